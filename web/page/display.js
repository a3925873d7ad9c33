'use strict';
// The display's page in a browser: it receives each frame's drawing list over
// a WebSocket and paints it itself, at the screen's own resolution.
//
// What the page expects of the display:
// - GET /stream is a WebSocket of binary messages, each a drawing list
//   message (display/draw_list_message.h): the first a whole list, each
//   after it whole or the changes to the one before, in order. The display
//   says something at least once a second, the same list again when nothing
//   changed.
// - GET /assets/NAME.png is the artwork picture NAME as it is in assets/;
//   GET /font/ZelvarMfiSans-Regular.ttf and -Bold.ttf the face the texts are
//   drawn in, with its licence at /font/LICENSE. All may be cached.
// - GET /view.json says which part of the surface every browser shows:
//   {"shown": {"x": X, "y": Y, "width": W, "height": H}} in surface pixels,
//   the whole surface or the screen inside the bezel. A display without it
//   (404) is shown whole.
// - A display that will not feed this browser (it feeds as many as it may)
//   closes the stream with a reason, which the page shows; it then waits
//   longer before each new try.
// The page sends nothing on the stream. Nothing it receives is ever run or
// inserted as markup.
(() => {
  const kShownAreaPath = '/view.json';
  // The whole page is letterboxed at the window's 1.6 to 1, the surface's
  // 650 rows drawn into its 640; a part of it at that part's own proportions.
  const kWholePageAspect = 1.6;
  // Once a frame is shown, longer silence than this means the connection is
  // gone even where the network has not said so. Until then no timer runs:
  // the first pictures and frame may take long on a slow link.
  const kSilenceMs = 3000;
  const kReconnectMs = 1000;
  // A refused browser waits at least this long, and longer each time again.
  const kFirstRefusalWaitMs = 10000;
  const kRefusalGrowth = 1.5;
  const kLongestRefusalWaitMs = 120000;
  const kFontFiles = [['ZelvarMfiSans-Regular.ttf', '400'], ['ZelvarMfiSans-Bold.ttf', '700']];
  // The push-buttons that change the brightness, where the window has them
  // (app/bezel_layout.h): the last two of the ten in the top row, spread
  // over the screen's width half-way above it; a press counts within reach
  // of a button's centre. In surface pixels.
  const kTopButtonRow = { left: 77, width: 874, count: 10, y: 71 / 2 };
  const kButtonReach = 24;
  const topButtonCentre = (index) => ({
    x: kTopButtonRow.left + (kTopButtonRow.width / kTopButtonRow.count) * (index + 0.5),
    y: kTopButtonRow.y,
  });
  const kBrighterButton = topButtonCentre(kTopButtonRow.count - 1);
  const kDimmerButton = topButtonCentre(kTopButtonRow.count - 2);
  // What one press changes, and the keys that do it too, as in the window.
  const kBrightnessStepPercent = 10;
  const kBrighterKeys = new Set(['+', '=', 'PageUp']);
  const kDimmerKeys = new Set(['-', 'PageDown']);
  // Where this browser keeps its brightness between visits.
  const kBrightnessKey = 'zelvar-mfi.brightness';

  const view = document.getElementById('view');
  const status = document.getElementById('status');
  const statusDetail = status.querySelector('small');
  const pictures = new Map();
  const painter = new Painter.Painter(view, pictures);

  let framesShown = 0;
  let messagesReceived = 0;
  let shownList = null;
  let refusalWaitMs = kFirstRefusalWaitMs;
  let shown = Painter.kWholeSurface;

  // A face or picture that cannot be had is left out, not waited for again.
  let fontsReady = false;
  const fontsLoaded = Promise.all(kFontFiles.map(async ([file, weight]) => {
    const face = new FontFace(Painter.kFontFamily, `url(/font/${file})`, { weight });
    document.fonts.add(await face.load());
  })).catch(() => {}).then(() => { fontsReady = true; });
  const unavailable = new Set();

  const picturesLoading = new Map();
  function loadPicture(name) {
    let loading = picturesLoading.get(name);
    if (!loading) {
      loading = fetch(`/assets/${name}.png`)
        .then((response) => {
          if (!response.ok) throw new Error(`no picture ${name}`);
          return response.blob();
        })
        .then((blob) => createImageBitmap(blob, { premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none' }))
        .then((bitmap) => { pictures.set(name, bitmap); })
        .catch(() => { unavailable.add(name); });
      picturesLoading.set(name, loading);
    }
    return loading;
  }

  // The pictures and the face a list needs; nothing when they are all here.
  function readyFor(list) {
    const missing = [...Painter.picturesOf(list)].filter((name) => !pictures.has(name) && !unavailable.has(name));
    if (missing.length === 0 && fontsReady) return null;
    return Promise.all([fontsLoaded, ...missing.map(loadPicture)]);
  }

  function present() {
    if (!shownList || !painter.paint(shownList)) return;
    view.style.opacity = String(Painter.opacityOf(shownList) / 255);
  }

  // Letterboxed; the canvas holds the shown part at the screen's own pixels
  // across that box.
  function fit() {
    const aspect = shown === Painter.kWholeSurface ? kWholePageAspect : shown.width / shown.height;
    const width = Math.min(window.innerWidth, window.innerHeight * aspect);
    const height = width / aspect;
    const scale = (width * (window.devicePixelRatio || 1)) / shown.width;
    view.style.width = `${width}px`;
    view.style.height = `${height}px`;
    view.width = Math.max(1, Math.round(shown.width * scale));
    view.height = Math.max(1, Math.round(shown.height * scale));
    painter.show(shown);
    present();
  }

  // The part the display says it shows, if it is a part of the surface.
  function shownAreaOf(said) {
    const area = said && said.shown;
    if (!area) return null;
    const { x, y, width, height } = area;
    const integers = [x, y, width, height].every(Number.isInteger);
    if (!integers || x < 0 || y < 0 || width < 1 || height < 1 || x + width > Painter.kSurfaceWidth
      || y + height > Painter.kSurfaceHeight) return null;
    return { x, y, width, height };
  }

  const sameArea = (a, b) => ['x', 'y', 'width', 'height'].every((key) => a[key] === b[key]);

  function showArea(said) {
    const part = shownAreaOf(said);
    const area = part && !sameArea(part, Painter.kWholeSurface) ? part : Painter.kWholeSurface;
    if (sameArea(area, shown)) return;
    shown = area;
    fit();
  }

  // The brightness: kept in this browser, changed by the push-buttons and keys.
  function keptBrightness() {
    try {
      const kept = Number.parseInt(window.localStorage.getItem(kBrightnessKey), 10);
      if (Number.isInteger(kept)) return kept;
    } catch (error) {
      // No storage here: the picture starts at full brightness.
    }
    return Painter.kBrightestPercent;
  }

  function changeBrightness(stepPercent) {
    painter.dimTo(painter.brightnessPercent + stepPercent);
    try {
      window.localStorage.setItem(kBrightnessKey, String(painter.brightnessPercent));
    } catch (error) {
      // Not kept: it holds for this visit only.
    }
    document.body.dataset.brightness = String(painter.brightnessPercent);
    present();
  }

  // The surface pixel a click on the picture lands on; null off the picture.
  function surfacePointOf(event) {
    const box = view.getBoundingClientRect();
    const across = (event.clientX - box.left) / box.width;
    const down = (event.clientY - box.top) / box.height;
    if (!(across >= 0 && across < 1 && down >= 0 && down < 1)) return null;
    return { x: shown.x + across * shown.width, y: shown.y + down * shown.height };
  }

  const withinReach = (point, button) => Math.hypot(point.x - button.x, point.y - button.y) <= kButtonReach;

  function showStatus(connected, detail) {
    status.hidden = connected;
    statusDetail.textContent = detail || '';
    // The frozen picture must not pass for live instruments.
    view.classList.toggle('frozen', !connected);
    document.body.dataset.connected = String(connected);
  }

  // The connection now open, if any; live once a frame of it was shown.
  let connection = null;

  function listenFor(current) {
    clearTimeout(current.silence);
    current.silence = setTimeout(() => giveUp(current), kSilenceMs);
  }

  function frameShown() {
    document.body.dataset.frames = String(++framesShown);
    if (!connection || connection.live) return;
    connection.live = true;
    refusalWaitMs = kFirstRefusalWaitMs;
    showStatus(true);
    listenFor(connection);
  }

  // Lists are painted at most once a screen refresh, the latest of them,
  // once its pictures are here.
  let waiting = null;
  let painting = false;
  function paintLatest() {
    const ready = readyFor(waiting);
    if (ready) {
      ready.then(paintLatest);
      return;
    }
    requestAnimationFrame(() => {
      const list = waiting;
      painting = false;
      if (!painter.paint(list)) return;
      shownList = list;
      view.style.opacity = String(Painter.opacityOf(list) / 255);
      frameShown();
    });
  }
  function paintWhenReady(list) {
    waiting = list;
    if (painting) return;
    painting = true;
    paintLatest();
  }

  function giveUp(current, reason) {
    if (connection !== current) return;
    connection = null;
    clearTimeout(current.silence);
    current.socket.onmessage = current.socket.onclose = null;
    current.socket.close();
    showStatus(false, reason);
    let wait = kReconnectMs;
    if (reason) {
      wait = refusalWaitMs;
      refusalWaitMs = Math.min(kLongestRefusalWaitMs, refusalWaitMs * kRefusalGrowth);
    }
    setTimeout(connect, wait);
  }

  // The shown part first, so that the first frame is painted as it is
  // shown; a display that cannot say keeps the part shown last.
  function connect() {
    fetch(kShownAreaPath, { cache: 'no-cache' })
      .then((response) => (response.ok ? response.json() : null))
      .then(showArea, () => {})
      .then(openStream);
  }

  function openStream() {
    const scheme = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
    const current = {
      socket: new WebSocket(`${scheme}//${window.location.host}/stream`),
      received: [],
      live: false,
      silence: 0,
    };
    connection = current;
    current.socket.binaryType = 'arraybuffer';
    current.socket.onmessage = (event) => {
      if (!(event.data instanceof ArrayBuffer)) return;
      try {
        current.received = ListMessage.apply(event.data, current.received);
      } catch (error) {
        giveUp(current);
        return;
      }
      if (current.live) listenFor(current);
      document.body.dataset.received = String(++messagesReceived);
      paintWhenReady(current.received);
    };
    current.socket.onclose = (event) => giveUp(current, event.reason);
  }

  let wakeLock = null;
  async function keepAwake() {
    if (!('wakeLock' in navigator) || document.visibilityState !== 'visible' || wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch (error) {
      // Not granted now; asked again on the next tap or return to the page.
    }
  }

  function fillScreen() {
    const root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) return;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request) Promise.resolve(request.call(root)).catch(() => {});
  }

  // For tests: the list the page shows now, and the last it received.
  window.shownDrawingList = () => shownList;
  window.receivedDrawingList = () => (connection ? connection.received : null);

  document.addEventListener('click', (event) => {
    const point = surfacePointOf(event);
    if (point && withinReach(point, kBrighterButton)) {
      changeBrightness(kBrightnessStepPercent);
    } else if (point && withinReach(point, kDimmerButton)) {
      changeBrightness(-kBrightnessStepPercent);
    } else {
      fillScreen();
      keepAwake();
    }
  });
  document.addEventListener('keydown', (event) => {
    if (kBrighterKeys.has(event.key)) changeBrightness(kBrightnessStepPercent);
    if (kDimmerKeys.has(event.key)) changeBrightness(-kBrightnessStepPercent);
  });
  document.addEventListener('visibilitychange', keepAwake);
  window.addEventListener('resize', fit);
  painter.dimTo(keptBrightness());
  document.body.dataset.brightness = String(painter.brightnessPercent);
  showStatus(false);
  fit();
  keepAwake();
  connect();
})();
