"""A slow link on loopback: a relay that delays every byte by half the round
trip each way and paces each direction to a bit rate shared by all of its
connections, as a Wi-Fi or mobile link would."""

import socket
import threading
import time
import queue

CHUNK = 1400


class SlowLink:
    def __init__(self, target_port, bits_per_second, round_trip):
        self._target = ("127.0.0.1", target_port)
        self._bytes_per_second = bits_per_second / 8
        self._delay = round_trip / 2
        # Per direction: when the link is next free to carry a byte.
        self._free_at = {"down": 0.0, "up": 0.0}
        self._lock = threading.Lock()
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(64)
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                browser, _ = self._listener.accept()
            except OSError:
                return
            try:
                server = socket.create_connection(self._target)
            except OSError:
                browser.close()
                continue
            for source, sink, direction in ((browser, server, "up"), (server, browser, "down")):
                carried = queue.Queue()
                threading.Thread(target=self._read, args=(source, carried), daemon=True).start()
                threading.Thread(target=self._write, args=(carried, sink, direction), daemon=True).start()

    def _read(self, source, carried):
        while True:
            try:
                data = source.recv(CHUNK)
            except OSError:
                data = b""
            carried.put((time.monotonic(), data))
            if not data:
                return

    def _write(self, carried, sink, direction):
        while True:
            arrived, data = carried.get()
            if not data:
                try:
                    sink.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            with self._lock:
                start = max(arrived, self._free_at[direction])
                self._free_at[direction] = start + len(data) / self._bytes_per_second
                due = self._free_at[direction] + self._delay
            time.sleep(max(0.0, due - time.monotonic()))
            try:
                sink.sendall(data)
            except OSError:
                return

    def close(self):
        self._listener.close()
