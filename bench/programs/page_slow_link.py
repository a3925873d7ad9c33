#!/usr/bin/env python3
"""The page in Chromium on a slow link to a real display.

A headless display (`mfi --headless --web`) on loopback, reached through the
pacing relay of tests/browser/slow_link.py at each rate given, with a 100 ms
round trip. For each rate, as "key value unit" lines:
- first_visit_seconds: from opening the page with nothing cached to its
  first picture with the artwork, while the recorded flight arrives at 60
  lines a second;
- frames_per_second: frames the page then paints a second of that flight;
- later_visit_seconds: the same page opened again, its pictures and face cached;
- latency_median / latency_p95: from a UDP line that changes the airspeed
  readout to the page's canvas showing it (browser_stream.py's measure).

Usage: page_slow_link.py BUILD_DIR FLIGHT_LOG [MBIT_PER_SECOND ...] (default 1 5)"""

import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "browser"))
from browser_stream import latency  # noqa: E402
from devtools_pipe import HeadlessChromium  # noqa: E402
from loopback import free_port  # noqa: E402
from slow_link import SlowLink  # noqa: E402

ROUND_TRIP = 0.1
SETTLE_SECONDS = 2
COUNTED_SECONDS = 10
FIRST_PICTURE_TIMEOUT = 60


def frames(browser):
    return int(browser.evaluate("Number(document.body && document.body.dataset.frames || 0)"))


# A frame shown with its artwork. The frame count alone is not enough: now
# and then the page's first frame here was a list that drew no picture,
# shown after 1.5 s with none of the pictures loaded.
PICTURE_SHOWN = """(() => {
  const list = window.shownDrawingList && window.shownDrawingList();
  return Boolean(list && list.some((op) => op.op === 'sprite'));
})()"""


def first_picture_after(browser, url):
    started = time.monotonic()
    browser.call("Page.navigate", {"url": url})
    while time.monotonic() - started < FIRST_PICTURE_TIMEOUT:
        try:
            if browser.evaluate(PICTURE_SHOWN):
                return time.monotonic() - started
        except RuntimeError:
            pass  # the page is between documents
        time.sleep(0.02)
    raise SystemExit(f"no picture {FIRST_PICTURE_TIMEOUT} s after opening the page")


def measure_rate(build, flight_log, work, web_port, udp_port, mbit):
    link = SlowLink(web_port, mbit * 1_000_000, ROUND_TRIP)
    url = f"http://127.0.0.1:{link.port}/"
    send = os.path.join(build, "tools", "send", "mfi-send")
    flight = subprocess.Popen([send, "--udp", "--port", str(udp_port), "--replay", flight_log],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    browser = HeadlessChromium(os.path.join(work, f"profile-{mbit}"))
    key = f"link_{mbit:g}mbit"
    try:
        browser.open("about:blank")
        print(f"{key}.first_visit_seconds {first_picture_after(browser, url):.2f} s", flush=True)
        time.sleep(SETTLE_SECONDS)
        before = frames(browser)
        time.sleep(COUNTED_SECONDS)
        print(f"{key}.frames_per_second {(frames(browser) - before) / COUNTED_SECONDS:.1f} /s", flush=True)
        print(f"{key}.later_visit_seconds {first_picture_after(browser, url):.2f} s", flush=True)
    finally:
        browser.close()
        flight.terminate()
        flight.wait()
    delays = latency(os.path.join(work, f"latency-{mbit}"), link.port, udp_port)
    link.close()
    print(f"{key}.latency_samples {len(delays)} lines")
    print(f"{key}.latency_median {statistics.median(delays):.1f} ms")
    print(f"{key}.latency_p95 {delays[int(0.95 * (len(delays) - 1))]:.1f} ms", flush=True)


def main():
    build = os.path.abspath(sys.argv[1])
    flight_log = os.path.abspath(sys.argv[2])
    rates = [float(rate) for rate in sys.argv[3:]] or [1, 5]
    work = tempfile.mkdtemp(prefix="mfi-slow-link-bench-")
    with open(os.path.join(work, "config.txt"), "w") as config:
        config.write("0\r\n0\r\n1024\r\n1\r\nudp\r\n")
    web_port, udp_port, tcp_port = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM), free_port(socket.SOCK_STREAM)
    display = subprocess.Popen(
        [os.path.join(build, "app", "mfi"), "--headless", "--web", f"127.0.0.1:{web_port}", "--udp-port", str(udp_port),
         "--tcp-port", str(tcp_port), "--config", os.path.join(work, "config.txt")],
        cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)
        for mbit in rates:
            os.makedirs(os.path.join(work, f"latency-{mbit}"), exist_ok=True)
            measure_rate(build, flight_log, work, web_port, udp_port, mbit)
    finally:
        display.terminate()
        display.wait()


if __name__ == "__main__":
    main()
