"""Loopback ports for a display started by a browser test or benchmark."""

import socket


def free_port(kind):
    """A port the system has just handed out and taken back: free, as far as anything can be.
    `kind` is socket.SOCK_STREAM or socket.SOCK_DGRAM."""
    probe = socket.socket(socket.AF_INET, kind)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port
