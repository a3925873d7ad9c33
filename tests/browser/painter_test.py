"""The page paints the display's drawing lists as the display draws them.

A stand-in server (page_server.py) serves the page, and sends it the
drawing list messages mfi-list-messages makes for a scripted flight (a
cruise, a 7.5 g pull with its fade, a stale gap, level flight) and for
corpus states (scripts/render_corpus.py), each as the changes since the
last. After each, in headless Chromium at pixel ratios 1, 2 and 3:
- the list the page shows equals mfi-render --ops of the same state;
- its canvas holds the surface at the screen's own pixels, and scaled down
  to 1024 x 650 it is close to mfi-render --png: a mean difference of at
  most 0.5 levels a channel, at most 0.5 % of pixels more than 16 levels
  off, at most 0.05 % more than 64 (0.2 % at ratios 2 and 3, where text is
  fitted to the finer pixels: FINER_OFF_64_LIMIT);
- a frame that broke off is received and not shown.
The page's decoder refuses malformed messages whole. Then how the page
keeps its connection: no timer drops it while the first frame is coming;
a dropped stream shows "No connection" over a dimmed picture and comes
back by itself; a refused browser shows why and waits 10 s and longer
before each new try.

Usage: painter_test.py BUILD_DIR [--shots DIR]
--shots also saves the page at phone (915 x 412 at 2.6) and tablet
(1280 x 800 at 2) sizes, the tablet's without a connection, and
mfi-render's picture beside them."""

import argparse
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
from devtools_pipe import HeadlessChromium  # noqa: E402
from page_server import PageServer  # noqa: E402
import render_corpus  # noqa: E402

STEP_TIMEOUT = 60
CORPUS_STATES = 46  # 40 of them whole frames; six break off, and are checked as received
RATIOS = (1, 2, 3)
MEAN_LIMIT = 0.5
OFF_16_LIMIT = 0.005
OFF_64_LIMIT = 0.0005
# At a finer pixel ratio Chromium fits the face's stems and bars to the
# finer pixels, as it should for sharp text; scaled down (a box of ratio x
# ratio pixels each), their edges fall between the surface's pixels, where
# the window's text fits them to whole ones. Over the first 24 states, the
# pixels more than 64 levels off inside the texts' boxes were 194 at ratio
# 1, 7,357 at 2 and 4,363 at 3; outside them 347, 393 and 393. A page can
# choose neither the hinting nor the grid it fits to: putting each glyph on
# a whole surface pixel made it worse at every ratio (3,860 at ratio 1,
# 10,642 at 2), and so did unfitted text (textRendering geometricPrecision:
# 27,915 at 2). Text drawn at ratio 1 and stretched would meet the bar and
# be blurred.
FINER_OFF_64_LIMIT = 0.002
REFUSAL = "This display already feeds 16 browsers, as many as it was started for (--web-clients)."

CRUISE = ("6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 "
          "1455 246.5 48600 0 0 0 $")
PULL = CRUISE.replace("-18.6", "-62.0").replace(" 1.3 6.4 ", " 7.5 6.4 ")
LEVEL = "3000 550 85 0 0 0 3 1 0 0.6 0 0 90 45 20 0 760 0 0 0 85 600 600 1800 1200 160 12000 0.5 0 1 $"


class State:
    def __init__(self, name, lines, frames, stale, fresh):
        self.name, self.lines, self.frames, self.stale, self.fresh = name, lines, frames, stale, fresh


def states():
    yield State("cruise", [CRUISE], 3, False, True)
    yield State("pull at 7.5 g", [PULL], 3, False, False)
    yield State("telemetry stopped", [], 3, True, False)
    yield State("level flight", [LEVEL], 3, False, False)
    for number, (lines, frames) in enumerate(render_corpus.cases()):
        if number >= CORPUS_STATES:
            break
        yield State(f"corpus case {number}", lines, frames, False, True)


def arrivals_so_far(sequence, index):
    """The arrivals a fresh mfi-render needs for the state at `index`: those since the last fresh state."""
    start = max(i for i in range(index + 1) if sequence[i].fresh)
    return [line for state in sequence[start:index + 1] for line in state.lines]


def expected(build, work, sequence):
    """mfi-render's picture (expected/state-N.png) and operations of each state."""
    render = os.path.join(build, "tools", "render", "mfi-render")
    os.makedirs(os.path.join(work, "expected"), exist_ok=True)
    all_ops = []
    for index, state in enumerate(sequence):
        arguments = [render, "--frames", str(state.frames), "--ops",
                     "--png", os.path.join(work, "expected", f"state-{index}.png")]
        for line in arrivals_so_far(sequence, index):
            arguments += ["--line", line]
        if state.stale:
            arguments.append("--stale")
        out = subprocess.run(arguments, capture_output=True, text=True).stdout
        # Not JSON's own spelling of these numbers.
        out = re.sub(r":(-?)(inf|nan)\b", r':"\1\2"', out)
        all_ops.append([json.loads(line) for line in out.splitlines()])
    return all_ops


def messages(build, sequence):
    """Each state's message, as the changes since the last, and its list's length."""
    steps = "".join(
        "\t".join(["1" if state.fresh else "0", str(state.frames), "1" if state.stale else "0"] + state.lines) + "\n"
        for state in sequence)
    out = subprocess.run([os.path.join(build, "tests", "mfi-list-messages")], input=steps.encode(),
                         capture_output=True, check=True).stdout
    found = []
    at = 0
    while at < len(out):
        (length,) = struct.unpack_from("<I", out, at)
        message = out[at + 4:at + 4 + length]
        (count,) = struct.unpack_from("<I", out, at + 4 + length)
        found.append((message, count))
        at += 8 + length
    return found


def unchanged(count):
    """A message that changes nothing, for a list of `count` operations."""
    varint = bytearray()
    while True:
        byte = count & 0x7F
        count >>= 7
        varint.append(byte | (0x80 if count else 0))
        if not count:
            return bytes([1, 1]) + bytes(varint) + bytes([0])


def same_number(shown, printed):
    if isinstance(printed, str):
        return isinstance(shown, (int, float)) and printed.lstrip("-") in ("inf", "nan") and (
            math.isnan(shown) if "nan" in printed else shown == float(printed))
    if isinstance(printed, bool) or isinstance(shown, bool):
        return shown == printed
    if shown is None:
        return False
    return float("%.9g" % shown) == printed


def list_difference(shown, printed):
    """Where the list the page shows differs from mfi-render --ops; None where it does not."""
    if len(shown) != len(printed):
        return f"{len(shown)} operations, mfi-render lists {len(printed)}"
    for index, (a, b) in enumerate(zip(shown, printed)):
        if set(a) != set(b):
            return f"operation {index}: {a} against {b}"
        for key, value in b.items():
            if isinstance(value, str) and not re.fullmatch(r"-?(inf|nan)", value):
                ok = a[key] == value
            else:
                ok = same_number(a[key], value)
            if not ok:
                return f"operation {index} {key}: {a[key]!r} against {value!r}"
    return None


# The page's canvas scaled down by the pixel ratio (the mean of each block),
# against mfi-render's picture of the part of the surface the page shows.
COMPARE = """(async (index, ratio, area) => {
  const response = await fetch(`/expected/state-${index}.png`);
  const bitmap = await createImageBitmap(await response.blob(),
    { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const reference = new OffscreenCanvas(1024, 650).getContext('2d');
  reference.drawImage(bitmap, 0, 0);
  const want = reference.getImageData(area.x, area.y, area.width, area.height).data;
  const view = document.getElementById('view');
  if (view.width !== area.width * ratio || view.height !== area.height * ratio) {
    return { size: `${view.width} x ${view.height}` };
  }
  const got = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  const blockArea = ratio * ratio;
  let sum = 0, off16 = 0, off64 = 0;
  for (let y = 0; y < area.height; ++y) {
    for (let x = 0; x < area.width; ++x) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        let total = 0;
        for (let dy = 0; dy < ratio; ++dy) {
          let at = (((y * ratio + dy) * view.width) + x * ratio) * 4 + c;
          for (let dx = 0; dx < ratio; ++dx, at += 4) total += got[at];
        }
        const difference = Math.abs(total / blockArea - want[(y * area.width + x) * 4 + c]);
        sum += difference;
        if (difference > worst) worst = difference;
      }
      if (worst > 16) ++off16;
      if (worst > 64) ++off64;
    }
  }
  const pixels = area.width * area.height;
  return { mean: sum / (pixels * 3), off16: off16 / pixels, off64: off64 / pixels,
           list: window.shownDrawingList() };
})"""
WHOLE_SURFACE = {"x": 0, "y": 0, "width": 1024, "height": 650}


def compare(browser, index, ratio, area=WHOLE_SURFACE):
    """The page's picture of state `index` against mfi-render's, as COMPARE gives it."""
    return browser.evaluate(f"{COMPARE}({index}, {ratio}, {json.dumps(area)})")


def within_bars(result, ratio):
    off_64_limit = OFF_64_LIMIT if ratio == 1 else FINER_OFF_64_LIMIT
    return result["mean"] <= MEAN_LIMIT and result["off16"] <= OFF_16_LIMIT and result["off64"] <= off_64_limit

PAGE_STATE = """(() => ({
  frames: Number(document.body.dataset.frames || 0),
  received: Number(document.body.dataset.received || 0),
  connected: document.body.dataset.connected === 'true',
  frozen: document.getElementById('view').classList.contains('frozen'),
  status: document.getElementById('status').hidden ? '' : document.getElementById('status').textContent,
  opacity: Number(document.getElementById('view').style.opacity || 1),
}))()"""


def page_state(browser):
    return browser.evaluate(PAGE_STATE)


def wait_until(browser, what, condition, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    state = None
    while time.monotonic() < deadline:
        state = page_state(browser)
        if condition(state):
            return state
        time.sleep(0.05)
    raise SystemExit(f"FAIL: {what}; the page: {state}")


def set_screen(browser, width, height, ratio):
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})


def reloaded_stream(browser, server):
    """The stream of the page just reloaded: once it has loaded, the newest one open."""
    browser.call("Page.reload")
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        time.sleep(0.3)
        if browser.evaluate("document.readyState") != "complete":
            continue
        open_streams = []
        while not server.streams.empty():
            stream = server.streams.get()
            if not stream.closed.is_set():
                open_streams.append(stream)
        if open_streams:
            return open_streams[-1]
    raise SystemExit("FAIL: the reloaded page never opened its stream")


def show(browser, stream, message, what):
    before = page_state(browser)["frames"]
    stream.send(message)
    return wait_until(browser, f"{what}: the page never showed it", lambda s: s["frames"] > before)


def show_broken_off(browser, stream, message, what):
    """A list that broke off is received and never shown: the picture before it stays."""
    before = page_state(browser)
    stream.send(message)
    wait_until(browser, f"{what}: the page never received it", lambda s: s["received"] > before["received"])
    time.sleep(0.3)
    if page_state(browser)["frames"] != before["frames"]:
        raise SystemExit(f"FAIL: {what}: the page showed a frame that broke off")


def check_pictures(browser, server, sequence, all_messages, all_ops, ratio, figures):
    set_screen(browser, 1024, 640, ratio)
    stream = reloaded_stream(browser, server)
    failures = []
    for index, (state, (message, count), ops) in enumerate(zip(sequence, all_messages, all_ops)):
        server.keep_alive = lambda count=count: unchanged(count)
        if any(op["op"] == "error" for op in ops):
            show_broken_off(browser, stream, message, state.name)
            difference = list_difference(browser.evaluate("window.receivedDrawingList()"), ops)
            if difference:
                failures.append(f"{state.name}: the page's list differs from mfi-render --ops: {difference}")
            print(f"painter_test: ratio {ratio} {state.name:20} broke off: received, not shown, "
                  f"message {len(message)} bytes")
            continue
        shown = show(browser, stream, message, state.name)
        result = compare(browser, index, ratio)
        if "size" in result:
            raise SystemExit(f"FAIL: {state.name} at ratio {ratio}: the canvas is {result['size']}")
        difference = list_difference(result["list"], ops)
        if difference:
            failures.append(f"{state.name}: the page's list differs from mfi-render --ops: {difference}")
        expected_opacity = next((op["value"] for op in ops if op["op"] == "opacity"), 255)
        if round(shown["opacity"] * 255) != expected_opacity:
            failures.append(f"{state.name}: opacity {shown['opacity']}, mfi-render {expected_opacity}")
        within = within_bars(result, ratio)
        figures.append((ratio, state.name, result["mean"], result["off16"], result["off64"], len(message)))
        print(f"painter_test: ratio {ratio} {state.name:20} mean {result['mean']:.3f}  "
              f">16 {100 * result['off16']:.3f} %  >64 {100 * result['off64']:.4f} %  "
              f"message {len(message)} bytes{'' if within else '  OUT OF BOUNDS'}")
        if not within:
            failures.append(f"{state.name} at ratio {ratio}: mean {result['mean']:.3f}, "
                            f"{100 * result['off16']:.3f} % > 16, {100 * result['off64']:.4f} % > 64")
    return failures


# Messages the page must refuse whole, against a last list of begin, smoothing
# on, end; and well-formed ones of the same shapes, with the list they give.
MALFORMED = [
    ("another version", [2, 0, 0]),
    ("an unknown kind of message", [1, 2, 0]),
    ("an unknown operation", [1, 0, 1, 11]),
    ("a smoothing switch of 2", [1, 0, 1, 2, 2]),
    ("text renderer 0", [1, 0, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0]),
    ("text renderer 10", [1, 0, 1, 6, 10, 0, 0, 0, 0, 0, 0, 0]),
    ("a count beyond the message", [1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1]),
    ("a number of six bytes", [1, 0, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00]),
    ("a number past 32 bits", [1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F]),
    ("a string beyond the message", [1, 0, 1, 10, 5, ord("a")]),
    ("bytes after the last operation", [1, 0, 1, 1, 1]),
    ("a list grown past what the message holds", [1, 1, 200, 0]),
    ("a new operation left out", [1, 1, 4, 0]),
    ("a gap among new operations", [1, 1, 5, 1, 4, 1]),
    ("changes out of order", [1, 1, 3, 2, 2, 4, 1, 1]),
    ("a change past the new length", [1, 1, 2, 1, 2, 4]),
    ("a message cut short", [1, 0, 1, 0, 0xFF, 0xFF]),
]
WELL_FORMED = [
    ([1, 1, 4, 1, 3, 3, 0], ["begin", "smoothing", "end", "opacity"]),
    ([1, 1, 1, 0], ["begin"]),
    ([1, 1, 3, 0], ["begin", "smoothing", "end"]),
]
DECODE = """((bytes) => {
  const last = [{ op: 'begin' }, { op: 'smoothing', on: true }, { op: 'end' }];
  try {
    return ListMessage.apply(new Uint8Array(bytes).buffer, last).map((op) => op.op);
  } catch (error) {
    return null;
  }
})"""


def check_decoder(browser):
    # The page was only asked for: on a busy machine its scripts may not have run yet.
    deadline = time.monotonic() + STEP_TIMEOUT
    while not browser.evaluate("typeof ListMessage !== 'undefined'"):
        if time.monotonic() > deadline:
            raise SystemExit("FAIL: the page's scripts never loaded")
        time.sleep(0.1)
    failures = [what for what, message in MALFORMED if browser.evaluate(f"{DECODE}({message})") is not None]
    failures += [f"{message} gave {browser.evaluate(f'{DECODE}({message})')}" for message, ops in WELL_FORMED
                 if browser.evaluate(f"{DECODE}({message})") != ops]
    if failures:
        raise SystemExit("FAIL: the page's decoder took or misread: " + "; ".join(failures))
    print(f"painter_test: the page refuses {len(MALFORMED)} malformed messages and reads {len(WELL_FORMED)} others")


def check_connection(browser, server, first_message, count):
    """The page's connection: first frame, drops, reconnects and refusals."""
    set_screen(browser, 1024, 640, 1)
    server.keep_alive = lambda: None
    stream = reloaded_stream(browser, server)
    # A first frame that takes longer than the page's silence limit to come.
    time.sleep(5)
    if not server.streams.empty():
        raise SystemExit("FAIL: the page gave up on a connection whose first frame was still to come")
    show(browser, stream, first_message, "a first frame after 5 s")
    state = wait_until(browser, "the page never said it was connected", lambda s: s["connected"])
    if state["frozen"]:
        raise SystemExit("FAIL: a live picture is dimmed")
    print("painter_test: a first frame 5 s late is shown, on the same connection")

    server.keep_alive = lambda: unchanged(count)
    time.sleep(4)
    if not server.streams.empty():
        raise SystemExit("FAIL: the page dropped a connection that kept itself alive")
    server.keep_alive = lambda: None
    stream.close()
    state = wait_until(browser, "the page never said it had no connection", lambda s: not s["connected"])
    if not state["frozen"] or "No connection" not in state["status"]:
        raise SystemExit(f"FAIL: without a connection the picture must be dimmed under \"No connection\": {state}")
    dropped = time.monotonic()
    stream = server.next_stream(STEP_TIMEOUT)
    print(f"painter_test: after a dropped stream the page said so and tried again {time.monotonic() - dropped:.1f} s later")
    show(browser, stream, first_message, "after a reconnect")
    wait_until(browser, "the page never came back", lambda s: s["connected"] and not s["frozen"])

    # Silence after frames: the connection is gone even where the network says nothing.
    silent = time.monotonic()
    wait_until(browser, "the page never noticed a silent display", lambda s: not s["connected"], timeout=15)
    print(f"painter_test: a silent display was noticed after {time.monotonic() - silent:.1f} s")
    stream = server.next_stream(STEP_TIMEOUT)

    # Refused, twice: each wait at least 10 s, the second longer.
    waits = []
    for _ in range(2):
        refused = time.monotonic()
        stream.close(REFUSAL)
        wait_until(browser, "the page never showed why it was refused", lambda s: REFUSAL in s["status"])
        stream = server.next_stream(STEP_TIMEOUT + 60)
        waits.append(stream.opened - refused)
    print(f"painter_test: a refused page waited {waits[0]:.1f} s, then {waits[1]:.1f} s")
    if waits[0] < 10 or waits[1] < waits[0] * 1.2:
        raise SystemExit(f"FAIL: a refused page must wait 10 s and longer each time: {waits}")
    show(browser, stream, first_message, "after refusals")
    wait_until(browser, "the page never came back after refusals", lambda s: s["connected"])
    stream.close()


def save_shots(browser, server, work, message, count, directory, index):
    os.makedirs(directory, exist_ok=True)
    server.keep_alive = lambda: unchanged(count)
    for name, width, height, ratio in (("phone", 915, 412, 2.6), ("tablet", 1280, 800, 2)):
        set_screen(browser, width, height, ratio)
        stream = reloaded_stream(browser, server)
        show(browser, stream, message, name)
        time.sleep(0.5)
        browser.screenshot(os.path.join(directory, f"page-{name}.png"))
    # The last picture, frozen without a connection.
    server.keep_alive = lambda: None
    stream.close()
    wait_until(browser, "the page never said it had no connection", lambda s: not s["connected"])
    time.sleep(0.5)
    browser.screenshot(os.path.join(directory, "page-tablet-no-connection.png"))
    shutil.copy(os.path.join(work, "expected", f"state-{index}.png"), os.path.join(directory, "window.png"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    work = tempfile.mkdtemp(prefix="mfi-painter-test-")
    sequence = list(states())
    all_ops = expected(build, work, sequence)
    all_messages = messages(build, sequence)
    font_dir = os.path.join(build, "web", "page", "font")
    server = PageServer(os.path.join(SOURCE, "web", "page"), os.path.join(SOURCE, "assets"), font_dir,
                        os.path.join(work, "expected"))
    browser = HeadlessChromium(os.path.join(work, "profile"))
    failures = []
    figures = []
    try:
        browser.open(f"http://127.0.0.1:{server.port}/")
        check_decoder(browser)
        for ratio in RATIOS:
            failures += check_pictures(browser, server, sequence, all_messages, all_ops, ratio, figures)
        if options.shots:
            save_shots(browser, server, work, all_messages[0][0], all_messages[0][1], options.shots, 0)
        whole_cruise = subprocess.run([os.path.join(build, "tests", "mfi-list-messages")],
                                      input=("1\t3\t0\t" + CRUISE + "\n").encode(), capture_output=True,
                                      check=True).stdout
        (length,) = struct.unpack_from("<I", whole_cruise, 0)
        (count,) = struct.unpack_from("<I", whole_cruise, 4 + length)
        check_connection(browser, server, whole_cruise[4:4 + length], count)
    finally:
        browser.close()
        server.close()
    for ratio in RATIOS:
        mine = [f for f in figures if f[0] == ratio]
        print(f"painter_test: ratio {ratio}: worst mean {max(f[2] for f in mine):.3f}, "
              f"worst >16 {100 * max(f[3] for f in mine):.3f} %, worst >64 {100 * max(f[4] for f in mine):.4f} %")
    if failures:
        raise SystemExit("FAIL:\n  " + "\n  ".join(failures))
    shutil.rmtree(work, ignore_errors=True)
    print("painter_test: passed")


if __name__ == "__main__":
    main()
