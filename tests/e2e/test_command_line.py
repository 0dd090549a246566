#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's answers before any window: help, version, a wrong
argument, and no display (unset, or named but not there).

    test_command_line.py PROGRAM VERSION
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM, VERSION = sys.argv[1], sys.argv[2]
NO_DISPLAY = ("lichtbrechung: Keine grafische Anzeige gefunden: weder DISPLAY noch "
              "WAYLAND_DISPLAY nennt eine erreichbare Anzeige.\n")
RUNTIME = tempfile.mkdtemp()
os.chmod(RUNTIME, 0o700)


def run(args, **env_changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
    env.update(env_changes, XDG_RUNTIME_DIR=RUNTIME, LANG="de_DE.UTF-8")
    return subprocess.run([PROGRAM] + args, env=env, capture_output=True, text=True, timeout=60)


class CommandLine(unittest.TestCase):
    # (arguments, environment, status, standard output starts with, standard error)
    CASES = [
        (["--help"], {}, 0, "Aufruf: lichtbrechung [OPTION]\n", ""),
        (["-h"], {"DISPLAY": ":0"}, 0, "Aufruf: lichtbrechung [OPTION]\n", ""),
        (["--version"], {}, 0, f"lichtbrechung {VERSION}\n", ""),
        (["-platform", "offscreen", "--version"], {}, 0, f"lichtbrechung {VERSION}\n", ""),
        (["--frob"], {}, 2, "", "lichtbrechung: Unbekanntes Argument „--frob“ (Hilfe mit --help).\n"),
        (["datei.txt"], {"DISPLAY": ":0"}, 2, "", "lichtbrechung: Unbekanntes Argument „datei.txt“ (Hilfe mit --help).\n"),
        (["-style"], {}, 2, "", "lichtbrechung: Der Option „-style“ fehlt ihr Wert (Hilfe mit --help).\n"),
        ([], {}, 1, "", NO_DISPLAY),
        ([], {"DISPLAY": "", "WAYLAND_DISPLAY": ""}, 1, "", NO_DISPLAY),
    ]

    def test_table(self):
        for args, env, status, out, err in self.CASES:
            with self.subTest(args=args, env=env):
                result = run(args, **env)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertTrue(result.stdout.startswith(out), result.stdout)
                if status:
                    self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, err)

    def test_help_needs_no_display_and_names_both_variables(self):
        text = run(["--help"]).stdout
        self.assertIn("DISPLAY", text)
        self.assertIn("WAYLAND_DISPLAY", text)

    def test_display_named_but_not_there(self):
        # An X display nobody serves, and a Wayland socket that does not exist.
        for env in ({"DISPLAY": ":93"}, {"WAYLAND_DISPLAY": "nirgends-0", "QT_QPA_PLATFORM": "wayland"},
                    {"DISPLAY": ":93", "WAYLAND_DISPLAY": "nirgends-0", "XDG_SESSION_TYPE": "wayland"}):
            with self.subTest(env=env):
                result = run([], **env)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertTrue(result.stderr.endswith(NO_DISPLAY), result.stderr)
                self.assertNotIn("qt.qpa", result.stderr)
                self.assertNotIn("Reinstalling", result.stderr)

    def test_platform_plugin_that_cannot_load(self):
        # A display is named, but Qt finds no platform plugin of the name
        # asked for in a plugin path that holds none: that is said, not
        # taken for a missing display.
        empty = tempfile.mkdtemp()
        result = run([], DISPLAY=":93", QT_QPA_PLATFORM_PLUGIN_PATH=empty, QT_QPA_PLATFORM="nirgends")
        self.assertEqual(result.returncode, 1, result.stderr)
        first, _, rest = result.stderr.partition("\n")
        self.assertEqual(first, "lichtbrechung: Die Anbindung von Qt an die grafische Anzeige "
                                "(das Plattform-Plugin) ließ sich nicht laden. Qt meldet:")
        self.assertIn('"nirgends"', rest)
        self.assertIn(empty, rest)
        self.assertNotIn("Keine grafische Anzeige", result.stderr)

    def test_display_option_names_the_display(self):
        # Qt's -display names the X display where DISPLAY is unset.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        display = ":" + xvfb.stdout.readline().decode().strip()
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        env.update(XDG_RUNTIME_DIR=RUNTIME, LANG="de_DE.UTF-8")
        app = subprocess.Popen([PROGRAM, "-display", display], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        finder = subprocess.Popen(["xdotool", "search", "--sync", "--name", "Programm zur Lichtbrechung"],
                                  env=dict(env, DISPLAY=display), stdout=subprocess.DEVNULL)
        try:
            # Whichever comes first: the window, or the program's end.
            end = time.monotonic() + 60
            while finder.poll() is None and app.poll() is None and time.monotonic() < end:
                time.sleep(0.05)
            self.assertIsNone(app.poll(), app.stderr.read() if app.poll() is not None else "")
            self.assertEqual(finder.poll(), 0, "no window appeared")
        finally:
            finder.kill()
            finder.wait()
            app.terminate()
            app.wait(10)
            xvfb.terminate()
            xvfb.wait(10)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
