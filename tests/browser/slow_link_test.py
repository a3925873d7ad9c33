"""The page on a slow link: 1 Mbit/s each way with a 100 ms round trip
(slow_link.py, a relay on loopback), fed the recorded flight's drawing
lists at 30 frames a second by the stand-in server (page_server.py).
- A first visit, nothing cached, shows its first picture within 8 s: the
  page, its scripts, the face and the pictures all come over that link.
- The page then paints at least 20 frames a second of the flight.
- A later visit (the pictures and the face cached) shows its first picture
  within 2 s.

Usage: slow_link_test.py BUILD_DIR"""

import os
import queue
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from devtools_pipe import HeadlessChromium  # noqa: E402
from flight_messages import FRAMES_PER_SECOND, flight_messages  # noqa: E402
from page_server import PageServer  # noqa: E402
from slow_link import SlowLink  # noqa: E402

BITS_PER_SECOND = 1_000_000
ROUND_TRIP = 0.1
FIRST_VISIT_LIMIT = 8.0
LATER_VISIT_LIMIT = 2.0
LEAST_FRAMES_PER_SECOND = 20
FLIGHT_SECONDS = 20
COUNTED_SECONDS = 8


def feed(stream, messages):
    """The flight from its start, whole first, then its changes, over and over."""
    start = time.monotonic()
    frame = 0
    while not stream.closed.is_set():
        time.sleep(max(0.0, start + frame / FRAMES_PER_SECOND - time.monotonic()))
        stream.send(messages[frame % len(messages)])
        frame += 1


def frames(browser):
    return int(browser.evaluate("Number(document.body && document.body.dataset.frames || 0)"))


def first_picture_after(browser, url, limit):
    started = time.monotonic()
    browser.call("Page.navigate", {"url": url})
    while time.monotonic() - started < limit + 20:
        try:
            if frames(browser) >= 1:
                return time.monotonic() - started
        except RuntimeError:
            pass  # the page is between documents
        time.sleep(0.05)
    raise SystemExit(f"FAIL: no picture {limit + 20:.0f} s after opening the page")


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="mfi-slow-link-test-")
    messages = flight_messages(build, FLIGHT_SECONDS)
    server = PageServer(os.path.join(SOURCE, "web", "page"), os.path.join(SOURCE, "assets"),
                        os.path.join(build, "web", "page", "font"), work)
    link = SlowLink(server.port, BITS_PER_SECOND, ROUND_TRIP)
    browser = HeadlessChromium(os.path.join(work, "profile"))
    stop = threading.Event()

    def feed_every_stream():
        while not stop.is_set():
            try:
                stream = server.next_stream(0.5)
            except queue.Empty:
                continue
            threading.Thread(target=feed, args=(stream, messages), daemon=True).start()

    threading.Thread(target=feed_every_stream, daemon=True).start()
    failures = []
    try:
        browser.open("about:blank")
        url = f"http://127.0.0.1:{link.port}/"
        first = first_picture_after(browser, url, FIRST_VISIT_LIMIT)
        print(f"slow_link_test: first visit at 1 Mbit/s, 100 ms round trip: first picture after {first:.1f} s")
        if first > FIRST_VISIT_LIMIT:
            failures.append(f"a first visit showed its first picture after {first:.1f} s, not {FIRST_VISIT_LIMIT} s")
        time.sleep(2)
        before = frames(browser)
        time.sleep(COUNTED_SECONDS)
        rate = (frames(browser) - before) / COUNTED_SECONDS
        print(f"slow_link_test: the page painted {rate:.1f} frames a second of the flight")
        if rate < LEAST_FRAMES_PER_SECOND:
            failures.append(f"{rate:.1f} frames a second, not {LEAST_FRAMES_PER_SECOND}")
        later = first_picture_after(browser, url, LATER_VISIT_LIMIT)
        print(f"slow_link_test: a later visit: first picture after {later:.1f} s")
        if later > LATER_VISIT_LIMIT:
            failures.append(f"a later visit showed its first picture after {later:.1f} s, not {LATER_VISIT_LIMIT} s")
    finally:
        stop.set()
        browser.close()
        link.close()
        server.close()
    if failures:
        raise SystemExit("FAIL: " + "; ".join(failures))
    shutil.rmtree(work, ignore_errors=True)
    print("slow_link_test: passed")


if __name__ == "__main__":
    main()
