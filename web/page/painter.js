'use strict';
// Paints a drawing list (ListMessage's objects) with Canvas 2D, placing
// every operation as the display's own window places it, at any resolution:
// the canvas is a part of the 1024 x 650 surface (the whole of it, or the
// screen inside the bezel) scaled to the canvas's own pixels, dimmed as the
// window dims it.
const Painter = (() => {
  const kSurfaceWidth = 1024;
  const kSurfaceHeight = 650;
  const kMaxSectorRadius = 1000;
  const kFontFamily = 'Zelvar MFI Sans';
  const kScreenDotsPerInch = 96;
  const kPointsPerInch = 72;
  // The face's own figures (font units), which the window's text renderer reads from it too.
  const kUnitsPerEm = 2048;
  const kUnderlineThicknessUnits = 150;
  // The window's renderer holds metrics in 1/64 of a pixel.
  const kMetricSteps = 64;
  // The underline's centre below the baseline, as the window draws it.
  const kUnderlineOffset = 1.5;
  const kTextRenderers = {
    OmegaFont1: { points: 10, bold: true },
    OmegaFont2: { points: 16, bold: true },
    OmegaFont3: { points: 17, bold: false },
    OmegaFont4: { points: 16, bold: false },
    OmegaFont5: { points: 13, bold: true },
    OmegaFont6: { points: 12, bold: false },
    OmegaFont7: { points: 20, bold: false },
    OmegaFont8: { points: 10, bold: true },
    OmegaFont9: { points: 16, bold: true },
  };
  // Lines laid out are kept for the next frames, up to this many a font.
  const kLinesKeptEachFont = 256;
  // Only the artwork's own names become picture addresses.
  const kPictureName = /^[A-Za-z0-9_]{1,64}$/;
  const kWholeSurface = Object.freeze({ x: 0, y: 0, width: kSurfaceWidth, height: kSurfaceHeight });
  // The dimmer's range, as the window's (app/brightness.h).
  const kDimmestPercent = 10;
  const kBrightestPercent = 100;
  const kOpaqueAlpha = 255;

  function roundHalfEven(value) {
    const floor = Math.floor(value);
    const fraction = value - floor;
    if (fraction !== 0.5) return Math.round(value);
    return floor % 2 === 0 ? floor : floor + 1;
  }

  function roundHalfAway(value) {
    return Math.sign(value) * Math.round(Math.abs(value));
  }

  // Half up, as the window's renderer rounds a picture's place.
  function roundHalfUp(value) {
    return Math.floor(value + 0.5);
  }

  function finite(...values) {
    return values.every(Number.isFinite);
  }

  const colours = new Map();
  function cssColour(aarrggbb) {
    let css = colours.get(aarrggbb);
    if (css === undefined) {
      const value = parseInt(aarrggbb, 16);
      const alpha = Math.floor(value / 0x1000000) & 0xff;
      css = `rgba(${(value >> 16) & 0xff}, ${(value >> 8) & 0xff}, ${value & 0xff}, ${alpha / 255})`;
      colours.set(aarrggbb, css);
    }
    return css;
  }

  // Exact at right angles, as the window's renderer turns, so that a
  // picture turned a quarter lands on whole pixels.
  function turn(degrees) {
    if (degrees === 90 || degrees === -270) return { cos: 0, sin: 1 };
    if (degrees === 270 || degrees === -90) return { cos: 0, sin: -1 };
    if (degrees === 180 || degrees === -180) return { cos: -1, sin: 0 };
    const radians = degrees * (Math.PI / 180);
    return { cos: Math.cos(radians), sin: Math.sin(radians) };
  }

  class Fonts {
    constructor(context) {
      this.context = context;
      this.styles = new Map();
    }

    style(renderer) {
      let style = this.styles.get(renderer);
      if (style) return style;
      const setup = kTextRenderers[renderer];
      if (!setup) return null;
      const pixels = Math.max(1, roundHalfEven((setup.points * kScreenDotsPerInch) / kPointsPerInch));
      const font = `${setup.bold ? 'bold' : 'normal'} ${pixels}px "${kFontFamily}"`;
      this.context.save();
      this.context.font = font;
      const ascent = Math.round(this.context.measureText('0').fontBoundingBoxAscent);
      this.context.restore();
      // Underlined texts are the renderers that are not bold.
      const thickness = Math.max(1, Math.round((kUnderlineThicknessUnits * pixels * kMetricSteps) / kUnitsPerEm)
        / kMetricSteps);
      style = { font, ascent, underline: setup.bold ? null : { thickness, offset: kUnderlineOffset }, lines: new Map() };
      this.styles.set(renderer, style);
      return style;
    }
  }

  class Painter {
    constructor(canvas, pictures) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.pictures = pictures;
      this.fonts = new Fonts(this.context);
      this.surfacePixels = new Map();
      this.shown = kWholeSurface;
      this.brightnessPercent = kBrightestPercent;
    }

    // The part of the surface the canvas holds, from the next paint on.
    show(area) {
      this.shown = area;
    }

    // The brightness the picture is shown at, from the next paint on:
    // kDimmestPercent to kBrightestPercent.
    dimTo(percent) {
      this.brightnessPercent = Math.min(kBrightestPercent, Math.max(kDimmestPercent, percent));
    }

    // Draws a whole list; a list that broke off (it ends in an error) is
    // never shown, as the window never shows one.
    paint(list) {
      if (list.some((op) => op.op === 'error')) return false;
      const context = this.context;
      const scaleX = this.canvas.width / this.shown.width;
      const scaleY = this.canvas.height / this.shown.height;
      this.surface = new DOMMatrix([scaleX, 0, 0, scaleY, -this.shown.x * scaleX, -this.shown.y * scaleY]);
      // A picture laid on whole pixels is copied as it is, each pixel a block
      // of whole device pixels where the scale allows that; otherwise it is
      // resampled smoothly, as the picture itself is never blocky.
      this.wholeBlocks = Number.isInteger(scaleX) && Number.isInteger(scaleY);
      context.setTransform(this.surface);
      context.globalCompositeOperation = 'source-over';
      context.imageSmoothingEnabled = true;
      for (const op of list) this.draw(op);
      context.setTransform(1, 0, 0, 1, 0, 0);
      this.dim();
      return true;
    }

    // Black laid over the picture, as the window lays it: at alpha a, each
    // channel keeps (255 - a) / 255 of itself.
    dim() {
      const alpha = Math.round((kOpaqueAlpha * (kBrightestPercent - this.brightnessPercent)) / kBrightestPercent);
      if (alpha === 0) return;
      const context = this.context;
      context.globalCompositeOperation = 'source-over';
      context.fillStyle = `rgba(0, 0, 0, ${alpha / kOpaqueAlpha})`;
      context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }

    draw(op) {
      switch (op.op) {
        case 'clear': this.clear(op); break;
        case 'smoothing': this.context.imageSmoothingEnabled = op.on; break;
        case 'sprite': this.sprite(op); break;
        case 'text': this.text(op); break;
        case 'box': this.box(op); break;
        case 'rect': this.rect(op); break;
        case 'sector': this.sector(op); break;
        default: break;  // begin, end and the fade draw nothing here
      }
    }

    clear(op) {
      const context = this.context;
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.globalCompositeOperation = 'copy';
      context.fillStyle = cssColour(op.colour);
      context.fillRect(0, 0, this.canvas.width, this.canvas.height);
      context.restore();
    }

    sprite(op) {
      const picture = kPictureName.test(op.image) ? this.pictures.get(op.image) : undefined;
      if (!picture || !finite(op.x, op.y, op.offsetY, op.angle, op.scaleX, op.scaleY, op.pivotX, op.pivotY)) return;
      const x = roundHalfAway(op.x);
      const y = roundHalfAway(op.y + op.offsetY);
      const scaleX = op.scaleX === 0 ? 1 : op.scaleX;
      const scaleY = op.scaleY === 0 ? 1 : op.scaleY;
      const context = this.context;
      if (op.angle === 0 && scaleX === 1 && scaleY === 1) {
        const smoothing = context.imageSmoothingEnabled;
        if (this.wholeBlocks) context.imageSmoothingEnabled = false;
        context.drawImage(picture, x, y);
        context.imageSmoothingEnabled = smoothing;
        return;
      }
      const width = picture.width;
      const height = picture.height;
      const pivotX = width * op.pivotX;
      const pivotY = height * op.pivotY;
      const { cos, sin } = turn(op.angle);
      const a = cos * scaleX;
      const b = sin * scaleX;
      const c = -sin * scaleY;
      const d = cos * scaleY;
      let e = x + pivotX - (a * pivotX + c * pivotY);
      let f = y + pivotY - (b * pivotX + d * pivotY);
      if (cos === 0 && scaleX === 1 && scaleY === 1) {
        // The window draws a picture turned exactly a quarter as a turned
        // copy of it, unresampled, its corner put on the nearest pixel.
        const cornerX = sin > 0 ? 0 : width;
        const cornerY = sin > 0 ? height : 0;
        const landsX = a * cornerX + c * cornerY + e;
        const landsY = b * cornerX + d * cornerY + f;
        e += roundHalfUp(landsX) - landsX;
        f += roundHalfUp(landsY) - landsY;
      }
      const pictureToSurface = new DOMMatrix([a, b, c, d, e, f]);
      if (this.wholeBlocks && (this.surface.a !== 1 || this.surface.d !== 1)) {
        this.resampledOnSurfacePixels(picture, pictureToSurface);
        return;
      }
      context.setTransform(this.surface.multiply(pictureToSurface));
      context.drawImage(picture, 0, 0);
      context.setTransform(this.surface);
    }

    // A turned or scaled picture is resampled on the surface's own pixels,
    // as the window resamples it, and those pixels are then laid on the
    // canvas in whole blocks: resampled at the canvas's finer pixels it
    // would come out smoother than the window's and unlike it. Its source
    // is a picture of the surface's resolution anyway.
    resampledOnSurfacePixels(picture, pictureToSurface) {
      const corners = [[0, 0], [picture.width, 0], [0, picture.height], [picture.width, picture.height]]
        .map(([x, y]) => pictureToSurface.transformPoint(new DOMPoint(x, y)));
      // A pixel more each way for the edge that smoothing spreads.
      const left = Math.max(0, Math.floor(Math.min(...corners.map((p) => p.x))) - 1);
      const top = Math.max(0, Math.floor(Math.min(...corners.map((p) => p.y))) - 1);
      const right = Math.min(kSurfaceWidth, Math.ceil(Math.max(...corners.map((p) => p.x))) + 1);
      const bottom = Math.min(kSurfaceHeight, Math.ceil(Math.max(...corners.map((p) => p.y))) + 1);
      if (left >= right || top >= bottom) return;
      // One layer for each picture, just large enough; handed over whole
      // (transferToImageBitmap), it copies no pixels and starts clear again.
      const width = right - left;
      const height = bottom - top;
      let layer = this.surfacePixels.get(picture);
      if (!layer || layer.canvas.width !== width || layer.canvas.height !== height) {
        layer = new OffscreenCanvas(width, height).getContext('2d');
        this.surfacePixels.set(picture, layer);
      }
      layer.imageSmoothingEnabled = this.context.imageSmoothingEnabled;
      layer.setTransform(new DOMMatrix([1, 0, 0, 1, -left, -top]).multiply(pictureToSurface));
      layer.drawImage(picture, 0, 0);
      const resampled = layer.canvas.transferToImageBitmap();
      const context = this.context;
      const smoothing = context.imageSmoothingEnabled;
      context.imageSmoothingEnabled = false;
      context.drawImage(resampled, left, top);
      resampled.close();
      context.imageSmoothingEnabled = smoothing;
    }

    // Each character where the line's shaping (kerning included) puts it,
    // and the line's advance. Drawn a character at a time from these, the
    // glyphs land where the window puts them; a whole line drawn at once
    // may put a glyph a pixel off, depending on where the line starts.
    layOut(style, text) {
      let line = style.lines.get(text);
      if (line) return line;
      const context = this.context;
      const characters = Array.from(text);
      const places = [];
      let prefix = '';
      for (const character of characters) {
        prefix += character;
        places.push(context.measureText(prefix).width - context.measureText(character).width);
      }
      line = { characters, places, advance: context.measureText(text).width };
      if (style.lines.size >= kLinesKeptEachFont) style.lines.clear();
      style.lines.set(text, line);
      return line;
    }

    text(op) {
      const style = this.fonts.style(op.font);
      if (!style || op.text.length === 0) return;
      const context = this.context;
      context.font = style.font;
      context.fillStyle = cssColour(op.colour);
      const baseline = op.y + style.ascent;
      const line = this.layOut(style, op.text);
      line.characters.forEach((character, i) => context.fillText(character, op.x + line.places[i], baseline));
      if (!style.underline) return;
      // An aliased line: the rows whose centres it covers, from the text's
      // left edge to the last whole pixel of its advance.
      const { thickness, offset } = style.underline;
      const top = baseline + offset - thickness / 2;
      const firstRow = Math.ceil(top - 0.5);
      const endRow = Math.ceil(top + thickness - 0.5);
      const right = Math.floor(op.x + line.advance);
      this.fillPixels(op.x, firstRow, right, endRow);
    }

    // Columns [left, right) and rows [top, bottom), within the surface.
    fillPixels(left, top, right, bottom) {
      const l = Math.max(left, 0);
      const t = Math.max(top, 0);
      const r = Math.min(right, kSurfaceWidth);
      const b = Math.min(bottom, kSurfaceHeight);
      if (l < r && t < b) this.context.fillRect(l, t, r - l, b - t);
    }

    box(op) {
      if (op.x2 < op.x1 || op.y2 < op.y1) return;
      const context = this.context;
      context.fillStyle = `#${op.rgb}`;
      const left = op.x1;
      const top = op.y1;
      const right = op.x2 + 1;
      const bottom = op.y2 + 1;
      if (op.filled === 1) this.fillPixels(left, top, right, bottom);
      if (op.thickness === 0) return;
      // The ring between the box grown by a positive thickness and the box,
      // or the box and the box shrunk by a negative one.
      const width = Math.abs(op.thickness);
      const grow = op.thickness > 0 ? width : 0;
      const shrink = op.thickness > 0 ? 0 : width;
      const [outerLeft, outerTop, outerRight, outerBottom] = [left - grow, top - grow, right + grow, bottom + grow];
      const [innerLeft, innerTop, innerRight, innerBottom] = [left + shrink, top + shrink, right - shrink,
        bottom - shrink];
      if (innerLeft >= innerRight || innerTop >= innerBottom) {
        this.fillPixels(outerLeft, outerTop, outerRight, outerBottom);
        return;
      }
      this.fillPixels(outerLeft, outerTop, outerRight, innerTop);
      this.fillPixels(outerLeft, innerBottom, outerRight, outerBottom);
      this.fillPixels(outerLeft, innerTop, innerLeft, innerBottom);
      this.fillPixels(innerRight, innerTop, outerRight, innerBottom);
    }

    // The pixels whose centres lie inside the rectangle.
    rect(op) {
      if (!finite(op.x, op.y, op.width, op.height)) return;
      const edge = (value) => Math.ceil(value - 0.5);
      const [columnA, columnB, rowA, rowB] = [edge(op.x), edge(op.x + op.width), edge(op.y), edge(op.y + op.height)];
      this.context.fillStyle = cssColour(op.colour);
      this.fillPixels(Math.min(columnA, columnB), Math.min(rowA, rowB), Math.max(columnA, columnB),
        Math.max(rowA, rowB));
    }

    sector(op) {
      const { cx, cy, start, end } = op;
      if (!finite(cx, cy, op.radius, start, end) || op.radius < 0) return;
      const radius = Math.min(op.radius, kMaxSectorRadius);
      if (cx + radius <= 0 || cy + radius <= 0 || cx - radius >= kSurfaceWidth || cy - radius >= kSurfaceHeight) return;
      const segments = Math.max(1, roundHalfEven(radius));
      const context = this.context;
      context.beginPath();
      context.moveTo(cx, cy);
      for (let k = 0; k <= segments; ++k) {
        // The last rim point lies at the end angle itself.
        const degrees = k === segments ? end : start + (k * (end - start)) / segments;
        const radians = degrees * (Math.PI / 180);
        context.lineTo(cx + radius * Math.cos(radians), cy + radius * Math.sin(radians));
      }
      context.closePath();
      context.fillStyle = cssColour(op.colour);
      context.fill('nonzero');
    }
  }

  // The fade the list carries, 0 to 255; opaque when it carries none.
  function opacityOf(list) {
    const fade = list.find((op) => op.op === 'opacity');
    return fade ? Math.min(255, Math.max(0, fade.value)) : 255;
  }

  // The pictures a list draws, by name.
  function picturesOf(list) {
    const names = new Set();
    for (const op of list) {
      if (op.op === 'sprite' && kPictureName.test(op.image)) names.add(op.image);
    }
    return names;
  }

  return {
    Painter, opacityOf, picturesOf, kSurfaceWidth, kSurfaceHeight, kWholeSurface, kFontFamily, kDimmestPercent,
    kBrightestPercent,
  };
})();
