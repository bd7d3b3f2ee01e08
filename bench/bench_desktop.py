"""What the start-up and session benchmarks share: a private desktop (tests/desktop's session),
run at real-time priority where this user may (root), so that builds running on the machine do
not swamp the figures, and medians."""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "desktop"))

from desktop_session import Session, TestFailure, wait_for  # noqa: E402,F401


def realtime_prefix():
    """The command prefix for real-time priority, and its name; none where it is not allowed."""
    try:
        allowed = subprocess.run(["chrt", "-f", "10", "true"], capture_output=True).returncode == 0
    except FileNotFoundError:
        allowed = False
    return (["chrt", "-f", "10"], "real-time priority") if allowed else ([], "normal priority")


def desktop(name, prefix, window_manager):
    """A private X screen at 96 dpi and a session bus of its own, as a desktop has: without one,
    every Qt program forks to try to start one, which is not what a user's start-up costs. With
    `window_manager`, openbox too, which gives the window the focus the keys go to."""
    session = Session(name)
    session.prefix = prefix
    session.env["QT_QPA_PLATFORM"] = "xcb"
    session.start_x("1280x1024")
    session.start_bus()
    if window_manager:
        session.start_window_manager()
    return session


def median(values):
    return statistics.median(values)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def fail(message):
    print("bench: " + message, file=sys.stderr)
    sys.exit(1)
