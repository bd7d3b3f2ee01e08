"""The screen reader in a desktop session: speech-dispatcher speaking to a silent device, and
Orca with its debug log, from which every line it speaks is read as it is written."""

import os
import pty
import re
import threading
import time
import tty

from desktop_session import TestFailure, wait_for

# "SPEECH OUTPUT: 'text'" and then the voice, as a dictionary (in a list for a voice of its own)
# or as " voice=name". The echo of a key typed has a space before its voice, what Orca says of
# the program has none.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'( ?)(?:\[?\{.*\}\]?|voice=\S+)?\s*$")

# A private configuration: the speech goes to ALSA's null device through a module that needs no
# synthesizer; every text the server is asked to speak is also kept in a file, a second witness
# that the speech went through it.
SPEECHD_CONF = """\
LogLevel 3
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
LanguageDefaultModule "en" "silent"
LanguageDefaultModule "ru" "silent"
"""
SILENT_CONF = """\
GenericExecuteSynth "echo \\'$DATA\\' >> {heard}"
AddVoice "en" "MALE1" "en"
AddVoice "ru" "MALE1" "ru"
"""


class OrcaLog:
    """Orca's debug log, read through a terminal so that Python writes it line by line (to a
    plain file it writes in blocks of several kilobytes, which would hold back what was just
    spoken). Everything is kept; the lines spoken are picked out as they come."""

    def __init__(self, path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)  # no echo, no line-end translation
        self.device = os.ttyname(self.slave)
        self.lock = threading.Lock()
        self.lines = []  # every line
        self.spoken = []  # (text, whether it is the echo of a key)
        self.last_line_at = time.monotonic()
        self.file = open(path, "w", encoding="utf-8", errors="replace")
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for raw in complete:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    self.file.write(line + "\n")
                    self.lines.append(line)
                    match = SPOKEN.search(line)
                    if match:
                        self.spoken.append((match.group(1), match.group(2) == " "))
                self.last_line_at = time.monotonic()
                self.file.flush()

    def mark(self):
        with self.lock:
            return len(self.spoken)

    def spoken_since(self, mark, echo=False):
        """What was spoken since `mark`; the echo of keys only if asked for."""
        with self.lock:
            return [text for text, is_echo in self.spoken[mark:] if echo or not is_echo]

    def quiet_for(self, seconds):
        with self.lock:
            return time.monotonic() - self.last_line_at >= seconds

    def close(self):
        for fd in (self.slave, self.master):
            try:
                os.close(fd)
            except OSError:
                pass
        self.file.close()


def start_speech(session):
    config = session.path("speechd")
    os.makedirs(os.path.join(config, "modules"))
    heard = session.path("speechd-heard.txt")
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(config, "modules", "silent.conf"), "w") as f:
        f.write(SILENT_CONF.format(heard=heard))
    # Started here: its autospawn from Orca's side fails in a session like this one.
    session.start("speechd", ["speech-dispatcher", "-s", "-t", "0", "-C", config])
    socket = session.path("run", "speech-dispatcher", "speechd.sock")
    wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket), timeout=30)
    return heard


def start_orca(session):
    log = OrcaLog(session.path("orca-debug.log"))
    prefs = session.path("orca-prefs")
    os.makedirs(prefs)
    session.start("orca", ["orca", "--replace", "-u", prefs, "--disable", "braille", "--debug-file", log.device])
    return log
