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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
