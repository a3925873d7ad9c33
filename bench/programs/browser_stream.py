"""The browser stream's cost, side by side in one run.

A headless display (`mfi --headless --web`) on loopback:
- bytes a second per browser while nothing arrives (a still picture) and
  while the demo flight arrives at 60 lines a second (`mfi-send --demo`,
  its first 45 s, the same stretch for each number of browsers), and a
  recorded flight if one is given;
- the display's CPU (user + system of all its threads, /proc/PID/stat) and
  its frames a second (bench/probe/frame_probe.cpp) with 0, 1 and 8
  browsers during that stretch;
- the latency from a UDP line to the page's canvas in Chromium: a line that
  changes the airspeed readout is sent every 300 ms; the page's time is taken
  when its picture's readout changes (a MutationObserver on the frame count
  it keeps), the line's just before sendto; both clocks are this machine's.

The browsers of the byte and CPU figures are stand-ins in this script: a
WebSocket client each, which reads every message at once and asks for the
stream compressed, as a page does; the bytes counted are those on the wire. Prints "key value unit" lines.
With a recorded flight given (the log mfi-send --record writes), its first
45 s are measured the same way after the demo's.
Usage: browser_stream.py BUILD_DIR [FLIGHT_LOG]"""

import base64
import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "browser"))
from devtools_pipe import HeadlessChromium  # noqa: E402
from loopback import free_port  # noqa: E402

SPAN_SECONDS = 20
DEMO_SECONDS = int(os.environ.get("MFI_BENCH_DEMO_SECONDS", "45"))
WARM_UP_SECONDS = 3
LATENCY_SAMPLES = 100
LATENCY_GAP = 0.3


class StreamClient:
    """A browser stand-in: counts the bytes it is sent, as they come on the wire."""

    def __init__(self, port):
        self.bytes = 0
        self.messages = 0
        self._socket = socket.create_connection(("127.0.0.1", port))
        key = base64.b64encode(os.urandom(16)).decode()
        self._socket.sendall(
            f"GET /stream HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nOrigin: http://127.0.0.1:{port}\r\n"
            f"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
            f"Sec-WebSocket-Version: 13\r\nSec-WebSocket-Extensions: permessage-deflate\r\n\r\n".encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self._socket.recv(4096)
        if not reply.startswith(b"HTTP/1.1 101"):
            raise SystemExit(f"no WebSocket: {reply[:80]!r}")
        self._buffer = reply.split(b"\r\n\r\n", 1)[1]
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _take(self, count):
        while len(self._buffer) < count:
            chunk = self._socket.recv(1 << 16)
            if not chunk:
                raise EOFError
            self._buffer += chunk
        taken, self._buffer = self._buffer[:count], self._buffer[count:]
        return taken

    def _run(self):
        try:
            while True:
                first, second = self._take(2)
                length = second & 0x7F
                header = 2
                if length == 126:
                    length = struct.unpack(">H", self._take(2))[0]
                    header += 2
                elif length == 127:
                    length = struct.unpack(">Q", self._take(8))[0]
                    header += 8
                self._take(length)
                self.bytes += header + length
                if first & 0x80 and (first & 0x0F) in (0, 2):
                    self.messages += 1
        except (EOFError, OSError):
            pass

    def close(self):
        self._socket.close()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def frames_drawn(counts):
    """Frames the display has run so far, as bench/probe/frame_probe.cpp counts them."""
    with open(counts, "rb") as file:
        return struct.unpack("<q", file.read(8))[0]


def measure(pid, counts, clients, seconds):
    """CPU share and frames a second of the display, and bytes and messages a
    second per client, over `seconds`."""
    cpu0, frames0, wall0 = cpu_seconds(pid), frames_drawn(counts), time.monotonic()
    before = [(client.bytes, client.messages) for client in clients]
    time.sleep(seconds)
    cpu1, frames1, wall1 = cpu_seconds(pid), frames_drawn(counts), time.monotonic()
    wall = wall1 - wall0
    sent = [(client.bytes - b, client.messages - m) for client, (b, m) in zip(clients, before)]
    per_client = statistics.mean(b for b, _ in sent) / wall if sent else 0
    messages = statistics.mean(m for _, m in sent) / wall if sent else 0
    return 100 * (cpu1 - cpu0) / wall, (frames1 - frames0) / wall, per_client, messages


PAGE_WATCH = """(() => {
  const picture = document.getElementById('view');
  const context = picture.getContext('2d');
  window.readoutTimes = [];
  let last = '';
  new MutationObserver(() => {
    // The airspeed readout's box.
    const pixels = context.getImageData(84, 325, 54, 22).data;
    let key = '';
    for (let i = 0; i < pixels.length; i += 16) key += pixels[i];
    if (key !== last) { last = key; window.readoutTimes.push(performance.timeOrigin + performance.now()); }
  }).observe(document.body, { attributes: true, attributeFilter: ['data-frames'] });
  return true;
})()"""


def line_with_airspeed(speed):
    values = "6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 246.5 48600 0 0 0".split()
    values[1] = str(speed)
    return " ".join(values) + " $"


def latency(work, web_port, udp_port):
    browser = HeadlessChromium(os.path.join(work, "profile"))
    try:
        browser.open(f"http://127.0.0.1:{web_port}/")
        # The page draws the surface one to one, so the readout's box is where it is on the surface.
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 1024, "height": 650, "deviceScaleFactor": 1, "mobile": False})
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sender.sendto(line_with_airspeed(300).encode(), ("127.0.0.1", udp_port))
        deadline = time.monotonic() + 60
        while not browser.evaluate("Number(document.body && document.body.dataset.frames || 0) > 0"):
            if time.monotonic() > deadline:
                raise SystemExit("the page never showed a frame")
            time.sleep(0.2)
        time.sleep(1)
        browser.evaluate(PAGE_WATCH)
        sent = []
        for n in range(LATENCY_SAMPLES):
            time.sleep(LATENCY_GAP)
            sent.append(time.time() * 1000)
            sender.sendto(line_with_airspeed(400 + 10 * (n % 2)).encode(), ("127.0.0.1", udp_port))
        time.sleep(1)
        shown = browser.evaluate("window.readoutTimes")
        if os.environ.get("MFI_BENCH_SHOTS"):
            browser.screenshot(os.path.join(os.environ["MFI_BENCH_SHOTS"], "page.png"))
    finally:
        browser.close()
    delays = []
    for at in sent:
        later = [t for t in shown if t >= at]
        if later:
            delays.append(later[0] - at)
    delays.sort()
    return delays


def main():
    build = os.path.abspath(sys.argv[1])
    flight_log = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    work = tempfile.mkdtemp(prefix="mfi-browser-bench-")
    with open(os.path.join(work, "config.txt"), "w") as config:
        config.write("0\r\n0\r\n1024\r\n1\r\nudp\r\n")
    web_port, udp_port, tcp_port = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM), free_port(socket.SOCK_STREAM)
    counts = os.path.join(work, "counts")
    probe = {"LD_PRELOAD": os.path.join(build, "bench", "libmfi_frame_probe.so"), "MFI_PROBE_COUNTS": counts}
    display = subprocess.Popen(
        [os.path.join(build, "app", "mfi"), "--headless", "--web", f"127.0.0.1:{web_port}", "--udp-port", str(udp_port),
         "--tcp-port", str(tcp_port), "--config", os.path.join(work, "config.txt")],
        cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, **probe))
    sender = None
    clients = []
    try:
        time.sleep(3)
        pid = display.pid
        clients = [StreamClient(web_port)]
        time.sleep(WARM_UP_SECONDS)
        cpu, _, still, _ = measure(pid, counts, clients, SPAN_SECONDS / 2)
        print(f"still.bytes_per_second_per_browser {still:.0f} B/s")
        print(f"still.cpu_percent_1 {cpu:.2f} %")

        # The same stretch of each flight for each number of browsers.
        send = os.path.join(build, "tools", "send", "mfi-send")
        flights = [("demo", ["--demo", "--rate", "60"])]
        if flight_log:
            flights.append(("flight", ["--replay", flight_log]))
        for name, source in flights:
            for count in (0, 1, 8):
                for client in clients:
                    client.close()
                clients = [StreamClient(web_port) for _ in range(count)]
                time.sleep(WARM_UP_SECONDS)
                sender = subprocess.Popen([send, "--udp", "--port", str(udp_port), *source],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                cpu, frames, flying, messages = measure(pid, counts, clients, DEMO_SECONDS)
                sender.terminate()
                sender.wait()
                sender = None
                print(f"{name}.cpu_percent_{count} {cpu:.2f} %")
                print(f"{name}.frames_per_second_{count} {frames:.1f} /s")
                if count:
                    print(f"{name}.bytes_per_second_per_browser_{count} {flying / 1000:.1f} kB/s")
                    print(f"{name}.messages_per_second_per_browser_{count} {messages:.1f} /s")
        for client in clients:
            client.close()
        clients = []

        delays = latency(work, web_port, udp_port)
        if len(delays) < LATENCY_SAMPLES * 0.9:
            raise SystemExit(f"only {len(delays)} of {LATENCY_SAMPLES} lines reached the canvas")
        print(f"latency_samples {len(delays)} lines")
        print(f"latency_median {statistics.median(delays):.1f} ms")
        print(f"latency_p95 {delays[int(0.95 * (len(delays) - 1))]:.1f} ms")
        print(f"latency_max {delays[-1]:.1f} ms")
    finally:
        for client in clients:
            client.close()
        if sender:
            sender.terminate()
            sender.wait()
        display.terminate()
        display.wait()


if __name__ == "__main__":
    main()
