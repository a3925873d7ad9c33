"""A slow link on loopback: a relay that paces each direction to a bit rate
shared by all of its connections and delays every byte by half the round
trip each way, as a Wi-Fi or mobile link would.

Each piece takes the link when it arrives and is delivered its delay after
crossing, so that the delay overlaps the pieces behind it: a connection is
held to the rate, never to one piece a round trip."""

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
                threading.Thread(target=self._read, args=(source, carried, direction), daemon=True).start()
                threading.Thread(target=self._write, args=(carried, sink), daemon=True).start()

    def _read(self, source, carried, direction):
        """Each piece takes its turn on the link as it arrives: the link
        carries pieces back to back, and each reaches the far end half the
        round trip after it has crossed, however many follow it."""
        while True:
            try:
                data = source.recv(CHUNK)
            except OSError:
                data = b""
            with self._lock:
                self._free_at[direction] = max(time.monotonic(), self._free_at[direction]) + len(data) / self._bytes_per_second
                due = self._free_at[direction] + self._delay
            carried.put((due, data))
            if not data:
                return

    def _write(self, carried, sink):
        while True:
            due, data = carried.get()
            time.sleep(max(0.0, due - time.monotonic()))
            if not data:
                try:
                    sink.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            try:
                sink.sendall(data)
            except OSError:
                return

    def close(self):
        self._listener.close()
