#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program as a blind pupil meets it: orca, the screen reader, on
a German desktop (Xvfb with openbox, LANG=de_DE.UTF-8), the program used
with the keyboard only. What orca would have spoken is read from its debug
log, which it writes with or without a speech synthesizer.

Run inside its own session bus: private_session.sh test_orca.py PROGRAM
"""
import fcntl
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import threading
import tty
import unittest

from openbox_session import PATIENCE, OpenboxSession, end, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "lichtbrechung"

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{")
# The last step of its start, as orca 43 and orca 48 log it.
STARTED = re.compile(r"ORCA: (Startup complete|Starting Atspi main event loop)")
# orca 48 keeps the descriptions it generated for up to two seconds, and
# logs each time it forgets them; orca 51.1 does the same in a cache
# manager of its own (51.0 kept none).
FORGOTTEN = re.compile(r"GENERATOR: Clearing cache\.|AXCacheManager: Invalidating caches Generator\.description")
KEEPING = ("CACHED_DESCRIPTION = {}", 'DESCRIPTION = "Generator.description"')
# orca's event queue: orca 48 and 51 number what they queue, orca 43 does
# not (it logs "Queueing" for each instead).
QUEUED = re.compile(r"EVENT MANAGER: Queued .*counter: (\d+)")
QUEUEING = re.compile(r"EVENT MANAGER: Queueing ")
DEQUEUED = re.compile(r"EVENT MANAGER: Dequeued (?:.*counter: (\d+))?")
PRUNED = re.compile(r"EVENT MANAGER: (\d+) events pruned")  # orca 43, in a flood of events


def orca_keeps_descriptions():
    package = importlib.util.find_spec("orca")
    source = os.path.join(package.submodule_search_locations[0], "generator.py") if package else ""
    try:
        with open(source, encoding="utf-8") as generator:
            text = generator.read()
            return any(sign in text for sign in KEEPING)
    except OSError:
        return False

# Kept for whoever reads a failure, beside the other tests' leftovers.
LOG_KEPT = os.path.join(tempfile.gettempdir(), "lichtbrechung-orca-debug.log")
OUTPUT_KEPT = os.path.join(tempfile.gettempdir(), "lichtbrechung-orca-output.log")

# Role names as orca 43, 48 and 51 say them.
BUTTON = "(Druckknopf|Knopf)"
SCROLL_BAR = "(Rollbalken|Horizontale Bildlaufleiste)"
# What orca says when a control takes the focus: its name and role, then
# the value it holds, each whole.
RESULT = [r"^Brechungswinkel in Grad nur lesbar Text\.?$"]
ANGLE = [r"^Einfallswinkel in Grad Text\.?$"]
TILT = [rf"^Neigung der brechenden Fläche in Grad {SCROLL_BAR} 0( 0 Prozent)?\.?$"]
N1 = [r"^Brechzahl n 1 Text\.?$", r"^1,0 ausgewählt\.?$"]
N2 = [r"^Brechzahl n 2 Text\.?$", r"^1,5 ausgewählt\.?$"]
CLEAR = [rf"^Lichtstrahl löschen {BUTTON}\.?$"]
QUIT = [rf"^Programm beenden {BUTTON}\.?$"]
# A tilt as orca 43 says it, and as orca 48, which adds its share of the
# scroll bar's range.
def tilt(degrees):
    return rf"^{degrees}( \d Prozent)?$"


# Each control once, from where the window puts the focus at start.
TAB_ORDER = [ANGLE, TILT, N1, N2, CLEAR, QUIT, RESULT]


def clock(line):
    """Seconds since midnight of an orca log line ("HH:MM:SS.ffffff - ...")."""
    h, m, sec = line[:15].split(":")
    return int(h) * 3600 + int(m) * 60 + float(sec)


def later(a, b):
    # Across midnight the clock starts again.
    return a > b if abs(a - b) < 43200 else a < b


class Speech:
    """What orca has said, in order, read from its debug log as it grows.
    The log is written to a terminal, the one kind of file orca's log
    reaches line by line rather than in blocks of several kilobytes."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.log = bytearray()
        self.lock = threading.Lock()
        self.read_to = 0
        self.heard = []
        self.next = 0
        self.started = False
        # When orca last said something and last forgot, by its log's clock.
        self.said_at = self.forgotten_at = None
        # What orca has queued and not yet taken from its queue: the
        # numbers, or without them the count.
        self.pending, self.pending_count, self.numbered = set(), 0, False
        self.keeps = orca_keeps_descriptions()
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        # Read at once, always: a full terminal would stop orca.
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.log += chunk

    def _read(self):
        with self.lock:
            end = self.log.rfind(b"\n") + 1
            complete = bytes(self.log[self.read_to:end])
            self.read_to = max(self.read_to, end)
        for line in complete.decode("utf-8", "replace").splitlines():
            self.started = self.started or bool(STARTED.search(line))
            if FORGOTTEN.search(line):
                self.forgotten_at = clock(line)
            self._follow_queue(line)
            match = SPOKEN.search(line)
            if match:
                self.heard.append(match.group(1))
                self.said_at = clock(line)

    def _follow_queue(self, line):
        queued, dequeued = QUEUED.search(line), DEQUEUED.search(line)
        if queued:
            self.numbered = True
            self.pending.add(queued.group(1))
        elif dequeued and dequeued.group(1):
            self.pending.discard(dequeued.group(1))
        elif not self.numbered and QUEUEING.search(line):
            self.pending_count += 1
        elif not self.numbered and dequeued:
            self.pending_count -= 1
        elif not self.numbered and PRUNED.search(line):
            self.pending_count -= int(PRUNED.search(line).group(1))

    def wait_until_settled(self):
        """Waits until orca has taken every event it queued: an event of the
        program's start still queued when a key is pressed is taken for
        that key's (orca 51 then takes the focus from a caret event and
        does not announce the field)."""
        def settled():
            self._read()
            return not self.pending if self.numbered else self.pending_count <= 0
        if not wait_for(settled, step=0.02):
            raise AssertionError(f"orca never emptied its event queue: {sorted(self.pending) or self.pending_count}")

    def keep(self, path):
        with self.lock, open(path, "wb") as kept:
            kept.write(self.log)

    def close(self):
        os.close(self.slave)
        os.close(self.master)

    def wait_for_start(self, orca, why_not):
        """Waits until orca has started, or has ended without starting."""
        def started_or_ended():
            self._read()
            return self.started or orca.poll() is not None
        wait_for(started_or_ended)
        self._read()
        if not self.started:
            raise AssertionError(f"orca never finished starting.\n{why_not()}")

    def last_lines(self, count):
        with self.lock:
            lines = bytes(self.log).decode("utf-8", "replace").splitlines()
        return "\n".join(lines[-count:]) or "nothing"

    def wait_until_forgotten(self):
        """Waits until orca has forgotten the descriptions of the objects it
        last spoke of, where it keeps them."""
        self._read()
        if not self.keeps:
            return
        said = self.said_at

        def forgotten():
            self._read()
            return self.forgotten_at is not None and later(self.forgotten_at, said)
        if not wait_for(forgotten):
            raise AssertionError("orca kept what it had said")

    def expect(self, *patterns):
        """Waits until orca has said something matching each pattern, in
        this order, and returns all it said on the way."""
        start = self.next
        for pattern in patterns:
            def said():
                self._read()
                for i in range(self.next, len(self.heard)):
                    if re.search(pattern, self.heard[i]):
                        self.next = i + 1
                        return True
                return False
            if not wait_for(said, step=0.02):
                raise AssertionError(f"orca never said {pattern!r}; it said: {self.heard[start:]}")
        return self.heard[start:self.next]


class OneScreenReader:
    """orca refuses to start while another orca of its user runs anywhere on
    the machine (it looks for the process name, which it sets itself), and
    make test runs this test in two tiers at once, one of them in the
    Debian 13 root. The tests take turns: a lock in /dev/shm, which the
    root shares with the machine, held from orca's start until it has
    ended. A screen reader of the user's own still stops orca, which then
    says so in its own words."""

    def __init__(self):
        folder = "/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir()
        self.file = open(os.path.join(folder, f"lichtbrechung-orca-{os.getuid()}.lock"), "w")
        try:
            fcntl.flock(self.file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print("waiting until the other test's orca has ended", file=sys.stderr, flush=True)
            fcntl.flock(self.file, fcntl.LOCK_EX)

    def release(self):
        self.file.close()


def dbus_call(bus, destination, path, method, *arguments):
    """A method call with dbus-send: its reply, or None and what it said."""
    try:
        call = subprocess.run(["dbus-send", bus, "--print-reply", "--reply-timeout=10000", f"--dest={destination}",
                               path, method, *arguments], capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return None, "no reply within 30 s"
    if call.returncode:
        return None, call.stderr.strip() or f"dbus-send ended with {call.returncode}"
    return call.stdout, ""


def accessibility_bus_state():
    """Whether the session's accessibility bus and its registry answer."""
    reply, error = dbus_call("--session", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
    if reply is None:
        return f"the AT-SPI bus launcher did not answer: {error}"
    address = re.search(r'string "(.*)"', reply)
    if not address:
        return f"the AT-SPI bus launcher gave no address: {reply.strip()}"
    reply, error = dbus_call(f"--bus={address.group(1)}", "org.a11y.atspi.Registry",
                             "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties.Get",
                             "string:org.a11y.atspi.Accessible", "string:ChildCount")
    if reply is None:
        return f"the AT-SPI bus is at {address.group(1)}, but its registry did not answer: {error}"
    count = re.search(r"int32 (\d+)", reply)
    return (f"the AT-SPI bus and its registry answered ({count.group(1) if count else '?'} applications "
            f"registered)")


class Orca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = OpenboxSession()
        cls.env = cls.session.env
        cls.home = tempfile.TemporaryDirectory(prefix="lb-orca-")
        german = dict(cls.env, LANG="de_DE.UTF-8", HOME=cls.home.name)
        for name in ("LC_ALL", "LANGUAGE", "QT_QPA_PLATFORM"):
            german.pop(name, None)
        cls.speech = Speech()
        # Its own preferences: what a fresh user has. Speech on (orca 48
        # logs a message only then) but no synthesizer to reach, and none
        # started: the log records every utterance all the same.
        quiet = dict(german, SPEECHD_ADDRESS=f"unix_socket:{cls.home.name}/speechd.sock", SPEECHD_CMD="/bin/false")
        # orca's own words, kept for a failure's message.
        cls.orca_output = tempfile.TemporaryFile()
        cls.turn = OneScreenReader()
        cls.orca = subprocess.Popen(["orca", "--user-prefs", cls.home.name, "--debug-file", cls.speech.path],
                                    env=quiet, stdout=cls.orca_output, stderr=subprocess.STDOUT)
        cls.app = None
        try:
            cls.speech.wait_for_start(cls.orca, cls.why_orca_has_not_started)
            cls.app = subprocess.Popen([PROGRAM], env=dict(german, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            cls.speech.expect(r"^Programm zur Lichtbrechung( Rahmen)?\.?$", *RESULT)
            cls.speech.wait_until_settled()
        except AssertionError:
            cls.tearDownClass()
            raise

    @classmethod
    def why_orca_has_not_started(cls):
        state = "still runs" if cls.orca.poll() is None else f"ended with {cls.orca.returncode}"
        cls.orca_output.seek(0)
        said = cls.orca_output.read().decode("utf-8", "replace").strip().splitlines()
        return (f"orca {state}; {accessibility_bus_state()}.\n"
                f"orca's output ({OUTPUT_KEPT}): " + ("\n".join(said[-40:]) or "nothing") + "\n"
                f"the last lines of its debug log ({LOG_KEPT}):\n{cls.speech.last_lines(25)}")

    @classmethod
    def tearDownClass(cls):
        for process in (cls.app, cls.orca):
            if process:
                end(process)
        cls.turn.release()
        cls.session.close()
        # Kept for whoever reads a failure.
        cls.speech.keep(LOG_KEPT)
        cls.orca_output.seek(0)
        with open(OUTPUT_KEPT, "wb") as kept:
            kept.write(cls.orca_output.read())
        cls.orca_output.close()
        cls.speech.close()
        cls.home.cleanup()

    def key(self, name, *then):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)
        return self.speech.expect(*then)

    def type(self, text):
        subprocess.run(["xdotool", "type", text], env=self.env, check=True)
        # orca echoes each key; the comma by its name.
        return self.speech.expect(*(f"^{re.escape(c)} ?$" for c in text if c != ","))

    def enter(self, text, *then):
        self.type(text)
        return self.key("Return", *then)

    def assert_nothing_cut(self, heard, echo):
        # A screen reader cuts off what it says when it says the next
        # thing: what came last before the next key was heard whole.
        self.assertEqual(heard[0].strip(), echo, f"said after the last step: {heard}")

    def test_1_tab_reaches_every_control_and_speaks_its_whole_value(self):
        for control in TAB_ORDER:
            self.key("Tab", *control)

    def test_2_typed_angle_speaks_the_result(self):
        self.key("Tab", *ANGLE, r"^Einfallswinkel in Grad, zwischen 0 und 90\.")
        self.enter("30", *RESULT, r"^19,4712206344907\.?$")

    def test_3_tilt_speaks_its_degrees_and_that_the_ray_is_gone(self):
        for control in (QUIT, CLEAR, N2, N1, TILT):
            self.key("shift+Tab", *control)
        self.key("Right", tilt(1), r"^(Benachrichtigung )?Neigung 1 Grad, Lichtstrahl gelöscht\.?$")
        # With no ray left the next degree is only the degree.
        heard = self.key("Right", tilt(2))
        self.assertEqual(len(heard), 1, heard)
        heard = self.key("shift+Tab", *ANGLE, r"^Einfallswinkel in Grad, zwischen 0 und 90\.")
        self.assertNotIn("Lichtstrahl gelöscht", " ".join(heard))

    def test_4_entering_the_angle_field_says_the_ray_is_gone(self):
        self.enter("30", *RESULT, r"^19,4712206344907\.?$")
        # Else orca 48 would say the field's description as it was on its
        # last visit, a moment ago.
        self.speech.wait_until_forgotten()
        self.key("Tab", *ANGLE, r"^30 ausgewählt\.?$",
                 r"^Lichtstrahl gelöscht\. Einfallswinkel in Grad, zwischen 0 und 90\.")

    def test_5_clear_button_with_space(self):
        self.enter("30", *RESULT, r"^19,4712206344907\.?$")
        for control in (QUIT, CLEAR):
            self.key("shift+Tab", *control)
        self.key("space", r"^(Benachrichtigung )?Lichtstrahl gelöscht\.?$")
        heard = self.key("shift+Tab", *N2)
        self.assert_nothing_cut(heard, "Umschalt links")

    def test_6_total_reflection_is_heard(self):
        # Light from glass (1,5) into air (1) at 60°, beyond the critical
        # angle of 41,8°: reflected at 60°.
        self.enter("1", r"^Enter ?$")
        self.key("shift+Tab", r"^Brechzahl n 1 Text\.?$")
        self.enter("1,5", r"^Enter ?$")
        self.key("shift+Tab", rf"^Neigung der brechenden Fläche in Grad {SCROLL_BAR} 2( \d Prozent)?\.?$")
        self.key("shift+Tab", *ANGLE)
        self.enter("60", r"^Reflexionswinkel in Grad, Totalreflexion nur lesbar Text\.?$", r"^60\.?$")


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
