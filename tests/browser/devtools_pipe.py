"""Chromium driven through its DevTools protocol over a pipe
(--remote-debugging-pipe): no WebSocket, no outside library."""

import fcntl
import json
import os
import select
import shutil
import subprocess
import time


class BrowserGone(Exception):
    pass


class HeadlessChromium:
    def __init__(self, profile_dir, width=1280, height=800):
        os.makedirs(profile_dir, exist_ok=True)
        self._commands_read, self._commands_write = os.pipe()
        self._replies_read, self._replies_write = os.pipe()
        arguments = [
            shutil.which("chromium") or "chromium",
            "--headless=new",
            "--remote-debugging-pipe",
            f"--user-data-dir={profile_dir}",
            f"--window-size={width},{height}",
            "--force-device-scale-factor=1",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--disable-gpu",
            "--mute-audio",
            "about:blank",
        ]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")

        def pipes_as_three_and_four():
            # Moved out of the way first: the pipes may already sit on 3 or 4.
            commands = fcntl.fcntl(self._commands_read, fcntl.F_DUPFD, 10)
            replies = fcntl.fcntl(self._replies_write, fcntl.F_DUPFD, 10)
            os.dup2(commands, 3)
            os.dup2(replies, 4)

        self.process = subprocess.Popen(
            arguments,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(profile_dir, "chromium.log"), "wb"),
            preexec_fn=pipes_as_three_and_four,
            close_fds=False,
        )
        os.close(self._commands_read)
        os.close(self._replies_write)
        self._next_id = 0
        self._buffer = b""
        self._session = None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._commands_write, self._replies_read):
            try:
                os.close(fd)
            except OSError:
                pass

    def _send(self, message):
        os.write(self._commands_write, json.dumps(message).encode() + b"\0")

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            ready, _, _ = select.select([self._replies_read], [], [], left)
            if ready:
                chunk = os.read(self._replies_read, 1 << 20)
                if not chunk:
                    raise BrowserGone("Chromium closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, timeout=60, on_page=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if on_page and self._session:
            message["sessionId"] = self._session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def open(self, url):
        target = self.call("Target.createTarget", {"url": url}, on_page=False)["targetId"]
        self._session = self.call(
            "Target.attachToTarget", {"targetId": target, "flatten": True}, on_page=False
        )["sessionId"]

    def evaluate(self, expression, timeout=60):
        result = self.call(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
            timeout,
        )
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        import base64

        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))
