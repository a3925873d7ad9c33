"""What the page shows of the surface, and at what brightness.

A stand-in server (page_server.py) sends the page the cruise's drawing list
in headless Chromium.
- The brightness: a click on the dimmer push-button (the second last of
  the bezel's top row) dims every pixel of the canvas to 90 %, as the
  window dims it (black at alpha 26 over the picture, to within a level);
  the page comes back at 90 % after a reload; a tap elsewhere changes
  nothing; the brighter push-button brings back the picture as it was.
- The screen alone: with /view.json saying x 77, y 71, 874 x 500, the page
  is letterboxed to that part's proportions. At pixel ratio 1 its canvas is
  mfi-render's picture cropped to it (the painter's bars); at ratio 2 it is
  the whole page's canvas at ratio 2 cropped to it, all but a few smoothed
  edge pixels (the text fitted to finer pixels is further from mfi-render:
  painter_test.py says how far). The push-buttons are outside it; the - key dims it.

Usage: view_test.py BUILD_DIR [--shots DIR]
--shots also saves the page at phone (915 x 412 at 2.6) and tablet
(1280 x 800 at 2) sizes, showing the screen alone and the whole page at 30 %."""

import argparse
import json
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from devtools_pipe import HeadlessChromium  # noqa: E402
from page_server import PageServer  # noqa: E402
from painter_test import (CRUISE, State, WHOLE_SURFACE, compare, expected, messages, reloaded_stream,  # noqa: E402
                          set_screen, show, unchanged, wait_until, within_bars)

SCREEN_ALONE = {"x": 77, "y": 71, "width": 874, "height": 500}
# Smoothed edges (sectors, turned pictures) may fall a little otherwise
# when the canvas starts elsewhere on the surface: 5 pixels here, 11 levels.
CROP_CHANGED_LIMIT = 0.0001
CROP_LEVELS_LIMIT = 16
# The bezel's top row (app/bezel_layout.h): ten push-buttons over the
# screen's width, half-way above it; the last two change the brightness.
TOP_ROW_Y = 71 / 2


def top_button(index):
    return 77 + 874 / 10 * (index + 0.5), TOP_ROW_Y


DIMMER = top_button(8)
BRIGHTER = top_button(9)
ELSEWHERE = (512, 400)
# The window's dimmer: black at this alpha over the picture for 90 %.
ALPHA_AT_90 = round(255 * (100 - 90) / 100)

# Keeps the canvas's pixels as window.kept, and returns them as a PNG (lossless)
# to keep them across a reload with KEEP_AGAIN.
KEEP = """(() => {
  const view = document.getElementById('view');
  window.kept = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  return view.toDataURL('image/png');
})()"""
# The part `area` of the canvas at `ratio`, as a PNG, for KEEP_AGAIN.
CROP = """((area, ratio) => {
  const crop = document.createElement('canvas');
  crop.width = area.width * ratio;
  crop.height = area.height * ratio;
  crop.getContext('2d').drawImage(document.getElementById('view'), -area.x * ratio, -area.y * ratio);
  return crop.toDataURL('image/png');
})"""
KEEP_AGAIN = """(async (url) => {
  const bitmap = await createImageBitmap(await (await fetch(url)).blob(),
    { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  canvas.drawImage(bitmap, 0, 0);
  window.kept = canvas.getImageData(0, 0, bitmap.width, bitmap.height).data;
  return window.kept.length;
})"""
# How far each channel of the canvas is from the kept picture times `factor`.
AGAINST_KEPT = """((factor) => {
  const view = document.getElementById('view');
  const got = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
  if (got.length !== window.kept.length) return { size: got.length };
  let worst = 0, changed = 0;
  for (let i = 0; i < got.length; i += 4) {
    for (let c = 0; c < 3; ++c) {
      const difference = Math.abs(got[i + c] - window.kept[i + c] * factor);
      if (difference > worst) worst = difference;
    }
    if (got[i] !== window.kept[i] || got[i + 1] !== window.kept[i + 1] || got[i + 2] !== window.kept[i + 2]) ++changed;
  }
  return { worst, changed };
})"""


def brightness(browser):
    return int(browser.evaluate("Number(document.body.dataset.brightness)"))


def click_surface(browser, point, area=WHOLE_SURFACE):
    """A click on the surface pixel `point`, where the page shows it."""
    box = browser.evaluate("(() => { const b = document.getElementById('view').getBoundingClientRect();"
                           " return [b.left, b.top, b.width, b.height]; })()")
    x = box[0] + (point[0] - area["x"]) * box[2] / area["width"]
    y = box[1] + (point[1] - area["y"]) * box[3] / area["height"]
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def press_key(browser, key):
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "text": key if kind == "keyDown" else ""})


def against_kept(browser, factor):
    return browser.evaluate(f"{AGAINST_KEPT}({factor})")


def shown_again(browser, server, message, what):
    stream = reloaded_stream(browser, server)
    show(browser, stream, message, what)
    return stream


def check_brightness(browser, server, message):
    failures = []
    set_screen(browser, 1024, 640, 1)
    shown_again(browser, server, message, "the cruise")
    if brightness(browser) != 100:
        failures.append(f"a first visit starts at {brightness(browser)} %, not 100 %")
    picture = browser.evaluate(KEEP)
    factor = (255 - ALPHA_AT_90) / 255

    click_surface(browser, DIMMER)
    dimmed = against_kept(browser, factor)
    print(f"view_test: the dimmer button: {brightness(browser)} %, worst channel {dimmed['worst']:.2f} "
          f"levels from {factor:.4f} of the picture")
    if brightness(browser) != 90 or dimmed.get("worst", 99) > 1:
        failures.append(f"the dimmer button gave {brightness(browser)} % and {dimmed}")

    shown_again(browser, server, message, "the cruise after a reload")
    browser.evaluate(f"{KEEP_AGAIN}({json.dumps(picture)})")
    kept = against_kept(browser, factor)
    if brightness(browser) != 90 or kept.get("worst", 99) > 1:
        failures.append(f"after a reload: {brightness(browser)} % and {kept}, not 90 %")

    browser.evaluate(KEEP)
    click_surface(browser, ELSEWHERE)
    time.sleep(0.3)
    untouched = against_kept(browser, 1)
    if brightness(browser) != 90 or untouched.get("changed") != 0:
        failures.append(f"a tap elsewhere changed the picture: {brightness(browser)} %, {untouched}")

    click_surface(browser, BRIGHTER)
    brighter = against_kept(browser, 1 / factor)
    # Back from 90 %, a channel may be off by the level its dimming rounded away, times 1 / factor.
    if brightness(browser) != 100 or brighter.get("worst", 99) > 1 / factor + 0.01:
        failures.append(f"the brighter button gave {brightness(browser)} % and {brighter}")
    print("view_test: dimmed by the push-button, kept across a reload, a tap elsewhere changed nothing, "
          "brightened again")
    return failures


def check_screen_alone(browser, server, message, index):
    failures = []
    ratio = 2
    set_screen(browser, 1024, 640, ratio)
    shown_again(browser, server, message, f"the whole page at ratio {ratio}")
    whole_cropped = browser.evaluate(f"{CROP}({json.dumps(SCREEN_ALONE)}, {ratio})")
    server.shown_area = SCREEN_ALONE
    for ratio in (1, 2):
        # A wider screen than the part's proportions: bars at the sides.
        set_screen(browser, 1000, 500, ratio)
        shown_again(browser, server, message, f"the screen alone at ratio {ratio}")
        box = browser.evaluate("(() => { const b = document.getElementById('view').getBoundingClientRect();"
                               " return [b.left, b.top, b.width, b.height]; })()")
        if [round(value) for value in box] != [63, 0, 874, 500]:
            failures.append(f"at ratio {ratio} the screen alone is letterboxed at {box}, not 874 x 500 in the middle")
        if ratio == 1:
            result = compare(browser, index, ratio, SCREEN_ALONE)
            result.pop("list", None)
            if "size" in result or not within_bars(result, ratio):
                failures.append(f"the screen alone at ratio {ratio} against mfi-render: {result}")
                continue
            print(f"view_test: the screen alone at ratio {ratio} against mfi-render: mean {result['mean']:.3f}  "
                  f">16 {100 * result['off16']:.3f} %  >64 {100 * result['off64']:.4f} %")
        else:
            browser.evaluate(f"{KEEP_AGAIN}({json.dumps(whole_cropped)})")
            result = against_kept(browser, 1)
            pixels = SCREEN_ALONE["width"] * SCREEN_ALONE["height"] * ratio * ratio
            if "size" in result or result["changed"] > pixels * CROP_CHANGED_LIMIT or result["worst"] > CROP_LEVELS_LIMIT:
                failures.append(f"the screen alone at ratio {ratio} is not the whole page's cropped: {result}")
                continue
            print(f"view_test: the screen alone at ratio {ratio} is the whole page's canvas cropped: "
                  f"{result['changed']} pixels differ, by at most {result['worst']:.0f} levels")
    browser.evaluate(KEEP)
    press_key(browser, "-")
    dimmed = against_kept(browser, (255 - ALPHA_AT_90) / 255)
    if brightness(browser) != 90 or dimmed.get("worst", 99) > 1:
        failures.append(f"the - key gave {brightness(browser)} % and {dimmed}")
    press_key(browser, "+")
    server.shown_area = None
    return failures


def save_shots(browser, server, message, directory):
    os.makedirs(directory, exist_ok=True)
    for name, width, height, ratio in (("phone", 915, 412, 2.6), ("tablet", 1280, 800, 2)):
        set_screen(browser, width, height, ratio)
        server.shown_area = SCREEN_ALONE
        shown_again(browser, server, message, name)
        time.sleep(0.5)
        browser.screenshot(os.path.join(directory, f"page-{name}-screen-only.png"))
        server.shown_area = None
        shown_again(browser, server, message, name)
        for _ in range(7):
            press_key(browser, "-")
        wait_until(browser, "the page never dimmed to 30 %",
                   lambda s: browser.evaluate("document.body.dataset.brightness") == "30")
        time.sleep(0.5)
        browser.screenshot(os.path.join(directory, f"page-{name}-30-percent.png"))
        for _ in range(7):
            press_key(browser, "+")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    work = tempfile.mkdtemp(prefix="mfi-view-test-")
    sequence = [State("cruise", [CRUISE], 3, False, True)]
    all_ops = expected(build, work, sequence)
    ((message, count),) = messages(build, sequence)
    server = PageServer(os.path.join(SOURCE, "web", "page"), os.path.join(SOURCE, "assets"),
                        os.path.join(build, "web", "page", "font"), os.path.join(work, "expected"))
    server.keep_alive = lambda: unchanged(count)
    browser = HeadlessChromium(os.path.join(work, "profile"))
    failures = []
    try:
        browser.open(f"http://127.0.0.1:{server.port}/")
        failures += check_brightness(browser, server, message)
        failures += check_screen_alone(browser, server, message, 0)
        if options.shots:
            save_shots(browser, server, message, options.shots)
    finally:
        browser.close()
        server.close()
    if not all_ops[0]:
        failures.append("mfi-render listed nothing for the cruise")
    if failures:
        raise SystemExit("FAIL:\n  " + "\n  ".join(failures))
    shutil.rmtree(work, ignore_errors=True)
    print("view_test: passed")


if __name__ == "__main__":
    main()
