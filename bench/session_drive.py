#!/usr/bin/env python3
"""One session of signrow on a real X display, driven from outside (scripts/bench session).

Starts the clipboard owner with the row, starts the program, and sends keys and clicks with
xdotool as a user would: Ctrl+V into the fresh window, "выполнить" five times, the paste again
three times and "выполнить", then a check that the lower row holds the row arranged by sign
(copied out of it and read back with xclip), then "random" four times and "выполнить" once
more, then "выход". Each step is measured from just before its key or click until the process
has gone idle again: CPU time of the whole
process (all threads, from its CPU clock, in nanoseconds; /proc/PID/stat's utime+stime are
counted in 10 ms ticks, too coarse for these steps) and minor page faults (/proc/PID/stat).
Pointer moves and the moves of the focus before a step are made outside the measure.

Prints one line per step: NAME CPU_MS FAULTS.
  session_drive.py PROGRAM OWNER TEXT_FILE
"""

import os
import subprocess
import sys
import time

IDLE_S = 0.25  # no CPU used for this long: the step is over
STEP_TIMEOUT_S = 120

# Places in the window, from the form: the buttons' centres and a cell of each grid.
RUN = (229, 84)
RANDOM = (133, 84)
EXIT = (45, 124)
INPUT_THIRD_CELL = (168, 20)
OUTPUT_SECOND_CELL = (104, 156)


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


def main():
    if len(sys.argv) != 4:
        fail("usage: session_drive.py PROGRAM OWNER TEXT_FILE")
    program, owner_program, text_file = sys.argv[1:]
    with open(text_file) as f:
        values = [int(t) for t in f.read().split("\t")]
    arranged = ([v for v in values if v > 0] + [0] * values.count(0) +
                [v for v in values if v < 0])

    owner = subprocess.Popen([owner_program, text_file], stdout=subprocess.PIPE, text=True)
    if owner.stdout.readline().strip() != "ready":
        fail("the clipboard owner did not start")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    app = Process(subprocess.Popen([program], env=env))
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(app.popen.pid)], check=True, capture_output=True, text=True)
        window = found.stdout.split()[-1]
        app.wait_idle()

        def point(place):
            xdotool("mousemove", "--window", window, str(place[0]), str(place[1]))
            app.wait_idle()

        def key(*keys):
            return lambda: xdotool("key", *keys)

        click = lambda: xdotool("click", "1")  # noqa: E731
        steps = []

        def step(name, action):
            steps.append((name, *app.measure(action)))

        step("paste1", key("ctrl+v"))
        point(RUN)
        for i in range(1, 6):
            step(f"run{i}", click)
        for i in range(2, 5):
            point(INPUT_THIRD_CELL)
            xdotool("click", "1")
            app.wait_idle()
            xdotool("key", "Home")
            app.wait_idle()
            step(f"paste{i}", key("ctrl+v"))
        point(RUN)
        step("run6", click)

        # The lower row, copied out whole, is the row arranged by sign.
        point(OUTPUT_SECOND_CELL)
        xdotool("click", "1")
        xdotool("key", "Home", "shift+End", "ctrl+c")
        app.wait_idle()
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], check=True,
                                capture_output=True, text=True).stdout
        if [int(t) for t in copied.split("\t")] != arranged:
            fail("the lower row is not the pasted row arranged by sign")

        point(RANDOM)
        for i in range(1, 5):
            step(f"random{i}", click)
        # The numbers "random" wrote, arranged: the input's texts are its own now.
        point(RUN)
        step("run_after_random", click)

        point(EXIT)
        xdotool("click", "1")
        if app.popen.wait(timeout=30) != 0:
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


if __name__ == "__main__":
    main()
