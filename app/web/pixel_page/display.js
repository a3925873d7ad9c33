'use strict';
// The display's picture in a browser. The display sends its whole picture
// first, then the parts that change (format: app/web/frame_message.h); this
// script only decodes those pictures and draws them. Nothing it receives is
// ever run or inserted as markup.
(() => {
  const kAspect = 1.6;
  const kFormat = 1;
  const kStaleFlag = 1;
  const kHeaderBytes = 10;
  const kPartHeaderBytes = 12;
  // The display says something at least once a second after each message
  // the page has shown; longer silence means the connection is gone even
  // where the network has not said so.
  const kSilenceMs = 3000;
  const kReconnectMs = 1000;
  const kAcknowledgement = new Uint8Array([1]);

  const view = document.getElementById('view');
  const viewContext = view.getContext('2d', { alpha: false });
  // The picture at the display's own size, pixel for pixel; the view shows it
  // stretched to the screen's pixels.
  const picture = document.getElementById('picture');
  const pictureContext = picture.getContext('2d', { alpha: false, willReadFrequently: true });
  const status = document.getElementById('status');
  const statusDetail = status.querySelector('small');

  let framesShown = 0;
  let socket = null;
  let silence = 0;

  function present() {
    viewContext.imageSmoothingEnabled = true;
    viewContext.imageSmoothingQuality = 'high';
    viewContext.drawImage(picture, 0, 0, view.width, view.height);
  }

  // Letterboxed at 1.6 to 1, sharp at the device's pixel ratio.
  function fit() {
    const width = Math.min(window.innerWidth, window.innerHeight * kAspect);
    const height = width / kAspect;
    const ratio = window.devicePixelRatio || 1;
    view.style.width = `${width}px`;
    view.style.height = `${height}px`;
    view.width = Math.max(1, Math.round(width * ratio));
    view.height = Math.max(1, Math.round(height * ratio));
    present();
  }

  function showStatus(connected, detail) {
    status.hidden = connected;
    statusDetail.textContent = detail || '';
  }

  // The parts of one message, each a PNG still to be decoded.
  function readMessage(buffer) {
    const data = new DataView(buffer);
    if (buffer.byteLength < kHeaderBytes || data.getUint8(0) !== kFormat) throw new Error('not a frame');
    const message = {
      stale: (data.getUint8(1) & kStaleFlag) !== 0,
      opacity: data.getUint8(2) / 255,
      width: data.getUint16(4, true),
      height: data.getUint16(6, true),
      parts: [],
    };
    let offset = kHeaderBytes;
    for (let count = data.getUint16(8, true); count > 0; --count) {
      if (offset + kPartHeaderBytes > buffer.byteLength) throw new Error('short frame');
      const part = {
        x: data.getUint16(offset, true),
        y: data.getUint16(offset + 2, true),
        length: data.getUint32(offset + 8, true),
      };
      offset += kPartHeaderBytes;
      if (part.length > buffer.byteLength - offset) throw new Error('short frame');
      part.png = new Blob([new Uint8Array(buffer, offset, part.length)], { type: 'image/png' });
      offset += part.length;
      message.parts.push(part);
    }
    return message;
  }

  async function show(buffer) {
    const message = readMessage(buffer);
    const images = await Promise.all(message.parts.map((part) =>
      createImageBitmap(part.png, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })));
    if (picture.width !== message.width || picture.height !== message.height) {
      picture.width = message.width;
      picture.height = message.height;
    }
    message.parts.forEach((part, i) => {
      pictureContext.drawImage(images[i], part.x, part.y);
      images[i].close();
    });
    view.style.opacity = String(message.opacity);
    document.body.dataset.stale = String(message.stale);
    document.body.dataset.frames = String(++framesShown);
    present();
  }

  function connect() {
    const scheme = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
    const current = new WebSocket(`${scheme}//${window.location.host}/stream`);
    current.binaryType = 'arraybuffer';
    socket = current;
    let shown = Promise.resolve();
    let refusal = '';
    const giveUp = () => {
      if (socket !== current) return;
      socket = null;
      clearTimeout(silence);
      current.onmessage = current.onclose = null;
      current.close();
      showStatus(false, refusal);
      setTimeout(connect, kReconnectMs);
    };
    const listen = () => {
      clearTimeout(silence);
      silence = setTimeout(giveUp, kSilenceMs);
    };
    listen();
    current.onmessage = (event) => {
      if (!(event.data instanceof ArrayBuffer)) return;
      // The display waits for this page while it draws: however slowly a
      // device decodes, that is no silence.
      clearTimeout(silence);
      shown = shown.then(() => show(event.data)).then(() => {
        if (socket !== current) return;
        showStatus(true);
        current.send(kAcknowledgement);
        listen();
      }, giveUp);
    };
    current.onclose = (event) => {
      refusal = event.reason;
      giveUp();
    };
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

  document.addEventListener('click', () => {
    fillScreen();
    keepAwake();
  });
  document.addEventListener('visibilitychange', keepAwake);
  window.addEventListener('resize', fit);
  fit();
  keepAwake();
  connect();
})();
