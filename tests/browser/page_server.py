"""A stand-in for the display's web server, for the page's browser tests:
the page, its scripts, the artwork, the face, the pictures a test expects,
the part of the surface shown (/view.json, when the test sets `shown_area`),
and a WebSocket at /stream whose messages the test sends itself.

Loopback only, and only the files it is given: a test's own server."""

import base64
import hashlib
import http.server
import json
import os
import queue
import re
import socket
import struct
import threading
import time

WEBSOCKET_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
PICTURE_NAME = re.compile(r"^[A-Za-z0-9_-]{1,64}\.png$")
FONT_FILES = ("ZelvarMfiSans-Regular.ttf", "ZelvarMfiSans-Bold.ttf", "LICENSE")
PAGE_FILES = {"/": "index.html", "/list_message.js": "list_message.js", "/painter.js": "painter.js",
              "/display.js": "display.js"}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png", ".ttf": "font/ttf",
         "": "text/plain; charset=utf-8"}


def websocket_frame(opcode, payload):
    header = bytes([0x80 | opcode])
    if len(payload) < 126:
        header += bytes([len(payload)])
    elif len(payload) < 1 << 16:
        header += bytes([126]) + struct.pack(">H", len(payload))
    else:
        header += bytes([127]) + struct.pack(">Q", len(payload))
    return header + payload


class Stream:
    """One browser's WebSocket, fed by the test."""

    def __init__(self, connection):
        self._connection = connection
        self._outgoing = queue.Queue()
        self.opened = time.monotonic()
        self.closed = threading.Event()

    def send(self, message):
        self._outgoing.put(("message", message))

    def close(self, reason=""):
        self._outgoing.put(("close", reason))

    def _watch(self):
        """The page sends nothing but its close: whatever comes, or the end, closes the stream."""
        try:
            self._connection.recv(1)
        except OSError:
            pass
        self.closed.set()
        self._outgoing.put(("gone", None))

    def run(self, keep_alive):
        """Sends what the test queues, and `keep_alive()` (if any) every half second of quiet."""
        threading.Thread(target=self._watch, daemon=True).start()
        try:
            while not self.closed.is_set():
                try:
                    what, value = self._outgoing.get(timeout=0.5)
                except queue.Empty:
                    message = keep_alive()
                    if message is not None:
                        self._connection.sendall(websocket_frame(0x2, message))
                    continue
                if what == "gone":
                    return
                if what == "message":
                    self._connection.sendall(websocket_frame(0x2, value))
                else:
                    payload = struct.pack(">H", 1000 if not value else 1008) + value.encode()
                    self._connection.sendall(websocket_frame(0x8, payload))
                    time.sleep(0.2)
                    return
        except OSError:
            pass
        finally:
            self.closed.set()
            try:
                self._connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class PageServer:
    def __init__(self, page_dir, assets_dir, font_dir, expected_dir):
        self.streams = queue.Queue()
        self.keep_alive = lambda: None
        # {"x", "y", "width", "height"} in surface pixels; None: no /view.json, as an older display.
        self.shown_area = None
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *arguments):
                pass

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if path == "/stream" and self.headers.get("Upgrade", "").lower() == "websocket":
                    self._stream()
                    return
                if path == "/view.json" and server.shown_area is not None:
                    body, content_type = json.dumps({"shown": server.shown_area}).encode(), "application/json"
                else:
                    file = server._file(path)
                    if file is None:
                        self.send_error(404)
                        return
                    with open(file, "rb") as source:
                        body = source.read()
                    content_type = TYPES.get(os.path.splitext(file)[1], "application/octet-stream")
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                # The pictures and the face change only with the program, as
                # the display's own server says too; the page is asked again.
                cacheable = path.startswith(("/assets/", "/font/"))
                self.send_header("Cache-Control", "max-age=86400" if cacheable else "no-cache")
                self.end_headers()
                self.wfile.write(body)

            def _stream(self):
                key = self.headers["Sec-WebSocket-Key"]
                accept = base64.b64encode(hashlib.sha1((key + WEBSOCKET_GUID).encode()).digest()).decode()
                self.send_response(101)
                self.send_header("Upgrade", "websocket")
                self.send_header("Connection", "Upgrade")
                self.send_header("Sec-WebSocket-Accept", accept)
                self.end_headers()
                self.wfile.flush()
                stream = Stream(self.connection)
                server.streams.put(stream)
                stream.run(lambda: server.keep_alive())
                self.close_connection = True

        self._files = {path: os.path.join(page_dir, name) for path, name in PAGE_FILES.items()}
        self._assets_dir = assets_dir
        self._font_dir = font_dir
        self._expected_dir = expected_dir
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def _file(self, path):
        if path in self._files:
            return self._files[path]
        for prefix, directory in (("/assets/", self._assets_dir), ("/expected/", self._expected_dir)):
            if path.startswith(prefix) and PICTURE_NAME.match(path[len(prefix):]):
                file = os.path.join(directory, path[len(prefix):])
                return file if os.path.isfile(file) else None
        if path.startswith("/font/") and path[len("/font/"):] in FONT_FILES:
            return os.path.join(self._font_dir, path[len("/font/"):])
        return None

    def next_stream(self, timeout):
        return self.streams.get(timeout=timeout)

    def close(self):
        self._server.shutdown()
        self._server.server_close()
