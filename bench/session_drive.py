#!/usr/bin/env python3
"""One session of signrow on a real desktop, driven from outside (scripts/bench session).

Puts the row on the clipboard with an owner of the given kind, starts the program, and sends keys
with xdotool as a user would: Ctrl+V into the fresh window, "выполнить" five times, the paste
again three times and "выполнить", the lower row copied, "random" four times and "выполнить"
once more; then a check that the copy holds the row arranged by sign, read back from the
clipboard, and "выход" (on Wayland, an end by SIGTERM: the reader took the keyboard's focus). The buttons are reached with Tab, as on a desktop without a pointer
(Wayland's windows take no clicks from xdotool). Each step is measured from just before its key
until the process has gone idle again: CPU time of the whole process (all threads, from its CPU
clock, in nanoseconds; /proc/PID/stat's utime+stime are counted in 10 ms ticks, too coarse for
these steps) and minor page faults (/proc/PID/stat). The moves of the focus before a step are
made outside the measure.

Owner kinds:
  toolkit  bench/clipboard_owner on X11: many text targets, as a desktop toolkit offers them
  xclip    xclip -selection clipboard on X11: UTF8_STRING only, as terminals and scripts do
  wl-copy  wl-copy on Wayland (WAYLAND_DISPLAY names the compositor; keys go to its X window)

Prints one line per step: NAME CPU_MS FAULTS; then the process's high-water mark of resident
memory above what it held once started: "peak_paste BYTES" after the first paste,
"peak_first BYTES" after it and two runs (the output keeps the storage of the run before),
"peak BYTES" at the end, with the undo steps of the later pastes and of "random".
  session_drive.py PROGRAM OWNER_KIND TOOLS_BUILD_DIR TEXT_FILE
"""

import os
import subprocess
import sys
import time

IDLE_S = 0.25  # no CPU used for this long: the step is over
STEP_TIMEOUT_S = 240

# The tab order of the form: Input, "+", "-", "random", "выход", "выполнить", Output.
TO_RUN_FROM_INPUT = 5
TO_RANDOM_FROM_INPUT = 3


def fail(message):
    print("session_drive: " + message, file=sys.stderr)
    sys.exit(1)


class Process:
    def __init__(self, popen):
        self.popen = popen
        # The kernel's CPU clock of another process: MAKE_PROCESS_CPUCLOCK(pid, CPUCLOCK_SCHED).
        self.clock = ((~popen.pid) << 3) | 2

    def cpu_ns(self):
        return time.clock_gettime_ns(self.clock)

    def faults(self):
        with open(f"/proc/{self.popen.pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[7])

    def memory_kb(self, field):
        with open(f"/proc/{self.popen.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        fail(f"no {field} in /proc/{self.popen.pid}/status")

    def running(self):
        """Whether a thread is running or waiting for a core, which uses no CPU time yet."""
        for task in os.listdir(f"/proc/{self.popen.pid}/task"):
            try:
                with open(f"/proc/{self.popen.pid}/task/{task}/stat") as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "R":
                        return True
            except FileNotFoundError:
                pass  # the thread has ended
        return False

    def wait_idle(self):
        deadline = time.monotonic() + STEP_TIMEOUT_S
        last = self.cpu_ns()
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < IDLE_S:
            if time.monotonic() > deadline:
                fail("the program did not go idle")
            if self.popen.poll() is not None:
                fail(f"the program ended with {self.popen.returncode}")
            time.sleep(0.005)
            now = self.cpu_ns()
            if now != last or self.running():
                last = now
                quiet_since = time.monotonic()

    def measure(self, action):
        cpu, faults = self.cpu_ns(), self.faults()
        action()
        self.wait_idle()
        return (self.cpu_ns() - cpu) / 1e6, self.faults() - faults


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def wait_until(what, condition, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


def quiet(argv):
    try:
        return subprocess.run(argv, capture_output=True, timeout=10).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start_owner(kind, tools, text_file):
    """The owner of the clipboard, holding the file's text; it serves until it is ended."""
    if kind == "toolkit":
        owner = subprocess.Popen([f"{tools}/bench/clipboard_owner", text_file],
                                 stdout=subprocess.PIPE, text=True)
        if owner.stdout.readline().strip() != "ready":
            fail("the clipboard owner did not start")
        return owner
    if kind == "xclip":
        # -quiet keeps it in the foreground, where it can be ended.
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i", text_file],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("xclip to own the clipboard", lambda: quiet(
            ["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"]))
        return owner
    if kind == "wl-copy":
        with open(text_file, "rb") as text:
            owner = subprocess.Popen(["wl-copy", "--foreground"], stdin=text,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("wl-copy to own the clipboard", lambda: quiet(["wl-paste", "--list-types"]))
        return owner
    fail(f"unknown owner kind '{kind}'")


def clipboard_text(kind):
    argv = (["wl-paste", "--no-newline"] if kind == "wl-copy"
            else ["xclip", "-o", "-selection", "clipboard"])
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def main():
    if len(sys.argv) != 5:
        fail("usage: session_drive.py PROGRAM OWNER_KIND TOOLS_BUILD_DIR TEXT_FILE")
    program, kind, tools, text_file = sys.argv[1:]
    with open(text_file) as f:
        values = [int(t) for t in f.read().split("\t")]
    arranged = ([v for v in values if v > 0] + [0] * values.count(0) +
                [v for v in values if v < 0])

    owner = start_owner(kind, tools, text_file)
    env = dict(os.environ)
    if kind == "wl-copy":
        env["QT_QPA_PLATFORM"] = "wayland"
        env.pop("DISPLAY")
    else:
        env["QT_QPA_PLATFORM"] = "xcb"
        env.pop("WAYLAND_DISPLAY", None)
    app = Process(subprocess.Popen([program], env=env))
    try:
        if kind == "wl-copy":
            # The compositor gives a new window the keyboard; there is no window to wait for
            # from outside but the program's own quiet once it has drawn it.
            time.sleep(1.0)
        else:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                            str(app.popen.pid)], check=True, capture_output=True)
        app.wait_idle()
        started_kb = app.memory_kb("VmRSS")

        def keys(*names):
            xdotool("key", "--delay", "20", *names)
            app.wait_idle()

        def tab(count, back=False):
            if count:
                keys(*(["shift+Tab" if back else "Tab"] * count))

        steps = []

        def step(name, key):
            steps.append((name, *app.measure(lambda: xdotool("key", key))))

        # The focus starts in Input, on its first cell.
        step("paste1", "ctrl+v")
        paste_peak_kb = app.memory_kb("VmHWM")
        tab(TO_RUN_FROM_INPUT)
        for i in range(1, 6):
            step(f"run{i}", "Return")
            if i == 2:
                first_peak_kb = app.memory_kb("VmHWM")
        for i in range(2, 5):
            tab(TO_RUN_FROM_INPUT, back=True)
            keys("Home")
            step(f"paste{i}", "ctrl+v")
            tab(TO_RUN_FROM_INPUT)
        step("run6", "Return")

        # The lower row, copied out whole, is the row arranged by sign; it is read back at the
        # end, since a Wayland client that reads the clipboard takes the keyboard's focus.
        tab(1)
        keys("Home", "shift+End", "ctrl+c")

        tab(1 + TO_RANDOM_FROM_INPUT)  # past the end of the order, round to Input
        for i in range(1, 5):
            step(f"random{i}", "Return")
        # The numbers "random" wrote, arranged: the input's texts are its own now.
        tab(TO_RUN_FROM_INPUT - TO_RANDOM_FROM_INPUT)
        step("run_after_random", "Return")
        peak_kb = app.memory_kb("VmHWM")

        copied = clipboard_text(kind)
        if [int(t) for t in copied.split("\t")] != arranged:
            fail("the lower row is not the pasted row arranged by sign")
        if kind == "wl-copy":
            app.popen.terminate()  # the keys reach it no more
            app.popen.wait(timeout=60)
        else:
            tab(1, back=True)  # "выход"
            xdotool("key", "Return")
            if app.popen.wait(timeout=60) != 0:
                fail(f"the program ended with {app.popen.returncode}")
    finally:
        if app.popen.poll() is None:
            app.popen.kill()
            app.popen.wait()
        if owner.poll() is None:
            owner.terminate()
        owner.wait()
    for name, ms, faults in steps:
        print(f"{name} {ms:.3f} {faults}")
    print(f"peak_paste {(paste_peak_kb - started_kb) * 1024}")
    print(f"peak_first {(first_peak_kb - started_kb) * 1024}")
    print(f"peak {(peak_kb - started_kb) * 1024}")


if __name__ == "__main__":
    main()
