#!/usr/bin/env python3
"""The page's own cost in headless Chromium (software drawing), painting the
recorded FlightGear flight at 30 frames a second.

The flight's lines are turned into one drawing list message a frame (the
changes since the last, as a browser is sent them) by mfi-list-messages,
and a stand-in server (tests/browser/page_server.py) sends them to the page
30 times a second. Printed, as "key value unit" lines:
- page_frames_per_second: frames the page painted a second;
- page_main_thread_percent: the page's main thread busy (DevTools'
  TaskDuration), in % of a core;
- chromium_cpu_percent: every Chromium process together (main thread,
  compositor, rasteriser, browser), in % of a core;
- page_bytes_per_second: what the messages come to a second.

Usage: page_cpu.py BUILD_DIR [SECONDS [PIXEL_RATIO]]
The page is 1024 x 640 (the canvas 1024 x 650 at pixel ratio 1)."""

import os
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "browser"))
from devtools_pipe import HeadlessChromium  # noqa: E402
from page_server import PageServer  # noqa: E402
from flight_messages import FRAMES_PER_SECOND, flight_messages  # noqa: E402

WARM_UP_SECONDS = 3


def process_tree_cpu_seconds(root):
    """User and system CPU of `root` and all its descendants, in seconds."""
    ticks = os.sysconf("SC_CLK_TCK")
    children = {}
    times = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(pid))
        times[int(pid)] = (int(fields[11]) + int(fields[12])) / ticks
    total, todo = 0.0, [root]
    while todo:
        pid = todo.pop()
        total += times.get(pid, 0.0)
        todo += children.get(pid, [])
    return total


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    ratio = float(sys.argv[3]) if len(sys.argv) > 3 else 1
    messages = flight_messages(build, seconds + WARM_UP_SECONDS)
    work = tempfile.mkdtemp(prefix="mfi-page-cpu-")
    server = PageServer(os.path.join(SOURCE, "web", "page"), os.path.join(SOURCE, "assets"),
                        os.path.join(build, "web", "page", "font"), work)
    browser = HeadlessChromium(os.path.join(work, "profile"))
    try:
        browser.open(f"http://127.0.0.1:{server.port}/")
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1024, "height": 640, "deviceScaleFactor": ratio, "mobile": False})
        browser.call("Performance.enable")
        stream = server.next_stream(60)
        done = threading.Event()

        def feed():
            start = time.monotonic()
            for index, message in enumerate(messages):
                time.sleep(max(0.0, start + index / FRAMES_PER_SECOND - time.monotonic()))
                stream.send(message)
            done.set()

        threading.Thread(target=feed, daemon=True).start()
        time.sleep(WARM_UP_SECONDS)

        def sample():
            metrics = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
            frames = int(browser.evaluate("Number(document.body.dataset.frames || 0)"))
            return time.monotonic(), metrics["TaskDuration"], process_tree_cpu_seconds(browser.process.pid), frames

        first = sample()
        sent_before = sum(len(m) for m in messages[:WARM_UP_SECONDS * FRAMES_PER_SECOND])
        done.wait(seconds + 30)
        last = sample()
    finally:
        browser.close()
        server.close()
    wall = last[0] - first[0]
    sent = sum(len(m) for m in messages) - sent_before
    print(f"page_frames_per_second {(last[3] - first[3]) / wall:.1f} frames/s")
    print(f"page_main_thread_percent {100 * (last[1] - first[1]) / wall:.1f} %")
    print(f"chromium_cpu_percent {100 * (last[2] - first[2]) / wall:.1f} %")
    print(f"page_bytes_per_second {sent / wall / 1000:.1f} kB/s")


if __name__ == "__main__":
    main()
