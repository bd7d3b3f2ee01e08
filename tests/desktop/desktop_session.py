"""A private desktop session for tests that drive the program from outside: a virtual X screen
with a window manager, a session bus with its accessibility bus, and keys sent as a user types
them. Everything it starts runs in a fresh folder and is stopped again when the session ends."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class TestFailure(Exception):
    pass


def wait_for(what, condition, timeout=20.0, interval=0.05):
    """Polls `condition` until it gives a true value, which is returned; fails after `timeout`
    seconds naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure("timed out waiting for " + what)
        time.sleep(interval)


class Session:
    def __init__(self, name):
        self.name = name
        self.work = tempfile.mkdtemp(prefix=name + "-")
        self.processes = []  # (label, Popen), stopped in reverse order
        self.prefix = []  # put before every command it starts (chrt, for the benchmarks)
        self.env = dict(os.environ)
        # Nothing of the machine's own session may leak in.
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                         "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                         "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                         "SESSION_MANAGER", "XAUTHORITY", "SPEECHD_ADDRESS"):
            self.env.pop(variable, None)
        home = self.path("home")
        runtime = self.path("run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="0", LANG="C.UTF-8",
                        LC_ALL="C.UTF-8")

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def log_path(self, label):
        return self.path(label + ".log")

    def start(self, label, argv, env=None, **kwargs):
        """Starts a process with its output in a log of its own."""
        log = open(self.log_path(label), "wb")
        process = subprocess.Popen(self.prefix + list(argv), env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        log.close()
        self.processes.append((label, process))
        return process

    def log(self, label):
        try:
            with open(self.log_path(label), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def start_x(self, size="1280x800"):
        """Xvfb at 96 dpi on a display number it picks itself, and openbox on it."""
        read_end, write_end = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
                            "-dpi", "96", "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise TestFailure("Xvfb did not start:\n" + self.log("xvfb"))
            chunk = os.read(read_end, 16)
            if not chunk:
                raise TestFailure("Xvfb did not start:\n" + self.log("xvfb"))
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_window_manager(self):
        self.start("openbox", ["openbox", "--sm-disable"])
        # openbox names itself on the root window once it manages the screen.
        wait_for("openbox", lambda: self.run_quiet(
            ["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"]).startswith(
                "_NET_SUPPORTING_WM_CHECK: window id"), timeout=30)

    def start_bus(self):
        """A session bus of its own; the accessibility bus is started on it when first asked."""
        read_end, write_end = os.pipe()
        self.start("dbus", ["dbus-daemon", "--nofork", "--session",
                            "--address=unix:path=" + self.path("run", "bus"),
                            "--print-address=" + str(write_end)], pass_fds=(write_end,))
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 30)
        address = os.read(read_end, 4096).decode().strip() if ready else ""
        os.close(read_end)
        if not address:
            raise TestFailure("dbus-daemon did not start:\n" + self.log("dbus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def run_quiet(self, argv, timeout=30):
        """Runs a short command in the session; its standard output, or "" when it fails."""
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        except (subprocess.TimeoutExpired, FileNotFoundError):
            return ""
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True,
                              timeout=60)
        if done.returncode != 0:
            raise TestFailure("xdotool %s failed: %s" % (" ".join(arguments),
                                                         done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8", "replace")

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "40", "--", text)

    def stop(self, keep=False):
        for label, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for label, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        if keep:
            print("%s: the session's logs are in %s" % (self.name, self.work), file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)
