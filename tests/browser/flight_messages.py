"""The drawing list messages a browser is sent for the recorded FlightGear
flight (bench/flights/), one a frame at 30 frames a second, each the changes
since the last: made by mfi-list-messages (tests/browser/list_messages.cpp)."""

import gzip
import os
import struct
import subprocess

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FRAMES_PER_SECOND = 30


def flight_messages(build, seconds):
    """One message a frame of the flight's first `seconds`, each frame drawn after the lines due by then."""
    with gzip.open(os.path.join(SOURCE, "bench", "flights", "flightgear_tour.log.gz"), "rt") as log:
        arrivals = [line.rstrip("\n").split("\t", 1) for line in log]
    arrivals = [(float(when), text) for when, text in arrivals]
    steps = []
    next_arrival = 0
    for frame in range(int(seconds * FRAMES_PER_SECOND)):
        due = frame / FRAMES_PER_SECOND
        lines = []
        while next_arrival < len(arrivals) and arrivals[next_arrival][0] <= due:
            lines.append(arrivals[next_arrival][1])
            next_arrival += 1
        steps.append("\t".join(["1" if frame == 0 else "0", "1", "0"] + lines))
    out = subprocess.run([os.path.join(build, "tests", "mfi-list-messages")], input=("\n".join(steps) + "\n").encode(),
                         capture_output=True, check=True).stdout
    messages = []
    at = 0
    while at < len(out):
        (length,) = struct.unpack_from("<I", out, at)
        messages.append(out[at + 4:at + 4 + length])
        at += 8 + length
    return messages
