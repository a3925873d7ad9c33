"""A real browser shows what the display draws.

A headless display serves its page; Chromium opens it. Telemetry lines go
to the display over UDP: a cruise, a pull above 6 g (the fade), a gap long
enough for the stale mark, a return to level flight. After each step the
drawing list the page shows must equal mfi-render's list of the same state,
operation for operation; the page's fade must equal the one mfi-render
reports; and the page's picture, which it paints itself, must meet the bars
against mfi-render's picture. Then the display is stopped and started
again: the page must say it has no connection, then show the new display's
picture. The headless display leaves its settings file as it was.

Usage: page_test.py BUILD_DIR (MFI_PROGRAM names another display program, such as
the mfi built without Qt; mfi-render is always BUILD_DIR's)
Generous waits throughout: the machine may be busy."""

import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_pipe import HeadlessChromium  # noqa: E402
from loopback import free_port  # noqa: E402
from painter_test import MEAN_LIMIT, OFF_16_LIMIT, OFF_64_LIMIT, list_difference, set_screen  # noqa: E402

STEP_TIMEOUT = 90
SETTINGS = "0\r\n0\r\n1024\r\n1\r\nudp\r\n"
STALE_AFTER = 2.0
CRUISE = "6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 246.5 48600 0 0 0 $"


def with_load(line, load):
    values = line.split()
    values[7] = load
    return " ".join(values)


PULL = with_load(CRUISE.replace("-18.6", "-62.0"), "7.5")
LEVEL = "3000 550 85 0 0 0 3 1 0 0.6 0 0 90 45 20 0 760 0 0 0 85 600 600 1800 1200 160 12000 0.5 0 1 $"


class Sender:
    """Sends the current line to the display ten times a second, or nothing."""

    def __init__(self, port):
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._port = port
        self._line = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def send(self, line):
        self._line = line

    def _run(self):
        while not self._stop.wait(0.1):
            line = self._line
            if line is not None:
                self._socket.sendto(line.encode(), ("127.0.0.1", self._port))

    def close(self):
        self._stop.set()
        self._thread.join()


class Display:
    def __init__(self, build, work, web_port, udp_port, tcp_port):
        self._arguments = [
            # The mfi built without Qt, when named; the window's build with --headless runs the same way.
            os.environ.get("MFI_PROGRAM") or os.path.join(build, "app", "mfi"),
            "--headless",
            "--web", f"127.0.0.1:{web_port}",
            "--udp-port", str(udp_port),
            "--tcp-port", str(tcp_port),
            "--stale-after", str(STALE_AFTER),
            "--config", os.path.join(work, "config.txt"),
        ]
        self._work = work
        self._web_port = web_port
        self.process = None

    def start(self):
        log = open(os.path.join(self._work, "mfi.log"), "ab")
        self.process = subprocess.Popen(self._arguments, cwd=self._work, stdout=log, stderr=log)
        deadline = time.monotonic() + STEP_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SystemExit(f"FAIL: the display ended with {self.process.returncode}")
            try:
                socket.create_connection(("127.0.0.1", self._web_port), 1).close()
                return
            except OSError:
                time.sleep(0.2)
        raise SystemExit("FAIL: the display never served its page")

    def stop(self):
        # Ctrl+C, as in a terminal or a Windows console: Wine turns it into
        # the console's Ctrl+C for mfi.exe, where SIGTERM would kill it outright.
        self.process.send_signal(signal.SIGINT)
        status = self.process.wait(STEP_TIMEOUT)
        if status != 0:
            raise SystemExit(f"FAIL: the display ended with {status} on Ctrl+C")


def rendered(build, work, line, stale):
    """mfi-render's picture of `line` as RGBA bytes, its operations and its fade."""
    render = os.path.join(build, "tools", "render", "mfi-render")
    png = os.path.join(work, "expected.png")
    arguments = [render, "--line", line, "--frames", "3", "--png", png, "--ops"]
    if stale:
        arguments.append("--stale")
    ops = [json.loads(op) for op in subprocess.run(arguments, check=True, capture_output=True, text=True).stdout.splitlines()]
    opacity = next(op["value"] for op in ops if op["op"] == "opacity")
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return rgba, ops, opacity


# What the page shows: how many frames it painted, its list, its fade,
# whether it says it has no connection.
PAGE_STATE = """(() => {
  const view = document.getElementById('view');
  if (!view || !window.shownDrawingList) return { frames: 0, connected: false, opacity: 1, list: null };
  return {
    frames: Number(document.body.dataset.frames || 0),
    connected: document.body.dataset.connected === 'true',
    opacity: Number(view.style.opacity || 1),
    list: window.shownDrawingList(),
  };
})()"""

PAGE_PIXELS = """(() => {
  const view = document.getElementById('view');
  const pixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  let text = '';
  for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
  return btoa(text);
})()"""


def picture_difference(browser, expected):
    """Where the page's picture misses the bars against mfi-render's; None where it meets them."""
    shown = base64.b64decode(browser.evaluate(PAGE_PIXELS))
    if len(shown) != len(expected):
        return f"a picture of {len(shown)} bytes, not {len(expected)}"
    total = off16 = off64 = 0
    for at in range(0, len(expected), 4):
        worst = 0
        for c in range(3):
            difference = abs(shown[at + c] - expected[at + c])
            total += difference
            worst = max(worst, difference)
        off16 += worst > 16
        off64 += worst > 64
    pixels = len(expected) // 4
    mean, off16, off64 = total / (pixels * 3), off16 / pixels, off64 / pixels
    figures = f"mean {mean:.3f}, {off16:.4%} over 16, {off64:.4%} over 64"
    if mean > MEAN_LIMIT or off16 > OFF_16_LIMIT or off64 > OFF_64_LIMIT:
        return figures
    print(f"page_test:   the picture: {figures}")
    return None


def wait_for_page(browser, what, expected_rgba, expected_ops, expected_opacity):
    started = time.monotonic()
    deadline = started + STEP_TIMEOUT
    state = None
    why = "nothing shown"
    while time.monotonic() < deadline:
        state = browser.evaluate(PAGE_STATE)
        listed = state["list"] and list_difference(state["list"], expected_ops) is None
        if state["connected"] and listed and round(state["opacity"] * 255) == expected_opacity:
            # The list is painted once its pictures are in: a frame or two later.
            time.sleep(0.5)
            why = picture_difference(browser, expected_rgba)
            if why is None:
                print(f"page_test: {what}: the page shows mfi-render's list (opacity {expected_opacity}) "
                      f"after {time.monotonic() - started:.1f} s")
                return
        elif state["list"]:
            why = list_difference(state["list"], expected_ops) or f"opacity {state['opacity']}"
        time.sleep(0.3)
    raise SystemExit(f"FAIL: {what}: {why}; connected {state and state['connected']}")


def wait_until(browser, what, condition):
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        state = browser.evaluate(PAGE_STATE)
        if condition(state):
            return
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {what}")


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="mfi-page-test-")
    with open(os.path.join(work, "config.txt"), "w", newline="") as config:
        config.write(SETTINGS)
    web_port, udp_port, tcp_port = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM), free_port(socket.SOCK_STREAM)
    display = Display(build, work, web_port, udp_port, tcp_port)
    sender = Sender(udp_port)
    browser = None
    try:
        sender.send(CRUISE)
        display.start()
        browser = HeadlessChromium(os.path.join(work, "profile"))
        browser.open(f"http://127.0.0.1:{web_port}/")
        set_screen(browser, 1024, 650, 1)

        for what, line in (("cruise", CRUISE), ("pull at 7.5 g", PULL)):
            sender.send(line)
            wait_for_page(browser, what, *rendered(build, work, line, stale=False))

        sender.send(None)
        wait_for_page(browser, "telemetry stopped", *rendered(build, work, PULL, stale=True))
        sender.send(LEVEL)
        wait_for_page(browser, "telemetry back", *rendered(build, work, LEVEL, stale=False))
        if os.environ.get("MFI_PAGE_SCREENSHOT"):
            browser.screenshot(os.environ["MFI_PAGE_SCREENSHOT"])

        display.stop()
        with open(os.path.join(work, "config.txt"), newline="") as config:
            if config.read() != SETTINGS:
                raise SystemExit("FAIL: the headless display wrote its settings file")
        wait_until(browser, "the page never said it had no connection", lambda state: not state["connected"])
        print("page_test: display stopped: the page says it has no connection")
        sender.send(CRUISE)
        display.start()
        wait_for_page(browser, "display restarted", *rendered(build, work, CRUISE, stale=False))
        display.stop()
    finally:
        sender.close()
        if browser:
            browser.close()
        if display.process and display.process.poll() is None:
            display.process.kill()
            display.process.wait()
    shutil.rmtree(work, ignore_errors=True)
    print("page_test: passed")


if __name__ == "__main__":
    main()
