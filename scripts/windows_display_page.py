"""Chromium on this machine opens the page a display serves on loopback:
first fed by the Linux mfi-send --demo at 60 lines a second (the page must
keep painting new frames meanwhile; the display's CPU and memory over the
demo are printed), then fed one fixed line after another, each of which the
page must show as mfi-render draws it, within the browser tests' bars.
Part of scripts/windows_display.sh, which starts and stops the display.

Usage: windows_display_page.py LINUX_BUILD WEB_PORT UDP_PORT DISPLAY_PID NAME"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "browser"))
from devtools_pipe import HeadlessChromium  # noqa: E402
from page_test import CRUISE, PAGE_STATE, PULL, Sender, rendered, wait_for_page, wait_until  # noqa: E402
from painter_test import set_screen  # noqa: E402

DEMO_SECONDS = 5
DEMO_RATE = 60
# New frames all through the demo, with room for a loaded machine: the page
# paints a frame only when the picture changed, at most 30 a second.
FEWEST_DEMO_FRAMES = DEMO_SECONDS * 5
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name, in brackets, may hold blanks: count from after it.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def resident_megabytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def demo(build, browser, udp_port, pid, name):
    send = os.path.join(build, "tools", "send", "mfi-send")
    wait_until(browser, "the page never connected", lambda state: state["connected"])
    frames_before = browser.evaluate(PAGE_STATE)["frames"]
    cpu_before, started = cpu_seconds(pid), time.monotonic()
    subprocess.run([send, "--demo", "--udp", "--port", str(udp_port), "--rate", str(DEMO_RATE),
                    "--seconds", str(DEMO_SECONDS)], check=True)
    cpu = (cpu_seconds(pid) - cpu_before) / (time.monotonic() - started)
    frames = browser.evaluate(PAGE_STATE)["frames"] - frames_before
    if frames < FEWEST_DEMO_FRAMES:
        raise SystemExit(f"FAIL: the page painted {frames} frames over {DEMO_SECONDS} s of the demo, "
                         f"fewer than {FEWEST_DEMO_FRAMES}")
    print(f"windows_display: the demo at {DEMO_RATE} lines a second: the page painted {frames} frames in "
          f"{DEMO_SECONDS} s; {name} used {cpu:.1%} of a core, {resident_megabytes(pid):.0f} MB resident")


def main():
    build, web_port, udp_port, pid, name = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    build = os.path.abspath(build)
    work = tempfile.mkdtemp(prefix="mfi-windows-display-")
    browser = HeadlessChromium(os.path.join(work, "profile"))
    sender = Sender(udp_port)
    try:
        browser.open(f"http://127.0.0.1:{web_port}/")
        set_screen(browser, 1024, 650, 1)
        demo(build, browser, udp_port, pid, name)
        for what, line in (("cruise", CRUISE), ("pull at 7.5 g", PULL)):
            sender.send(line)
            wait_for_page(browser, what, *rendered(build, work, line, stale=False))
        if os.environ.get("MFI_PAGE_SCREENSHOT"):
            browser.screenshot(os.environ["MFI_PAGE_SCREENSHOT"])
    finally:
        sender.close()
        browser.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
