# SPDX-License-Identifier: GPL-3.0-or-later
"""An X session for the end-to-end tests: Xvfb with openbox, handed over
only once openbox manages the windows mapped in it."""
import os
import subprocess
import tempfile
import time

# How long a step may take on a slow, busy machine before it counts as
# failed; a passing run never waits for it.
PATIENCE = 120.0


def wait_for(condition, timeout=PATIENCE, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return None


def end(process):
    """Ends a helper: politely, and for good if it does not listen."""
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_until_managing(env):
    """A window manager names itself on the root window before it has
    finished starting, and openbox can lose the map request of a window
    mapped in between: that window never shows. A probe window, asked
    again while it is not framed, tells when windows are managed. True once
    the probe was framed and is gone again."""
    def xprop_probe():
        return subprocess.run(["xprop", "-name", "lb-probe", "WM_STATE"], env=env, capture_output=True)

    def framed():
        if b"WM_STATE(WM_STATE)" in xprop_probe().stdout:
            return True
        time.sleep(0.2)
        subprocess.run(["xdotool", "search", "--name", "^lb-probe$", "windowmap"], env=env, capture_output=True)
        return False

    if not wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True).stdout):
        return False
    probe = subprocess.Popen(["xmessage", "-title", "lb-probe", "Probe"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        managing = wait_for(framed)
    finally:
        end(probe)
    return bool(managing and wait_for(lambda: xprop_probe().returncode != 0))


class OpenboxSession:
    """Xvfb at the given size and density with openbox managing it."""

    def __init__(self, width=1920, height=1080, dpi=96):
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", f"{width}x{height}x24",
                                      "-dpi", str(dpi), "-nolisten", "tcp"], stdout=subprocess.PIPE)
        self.display = ":" + self.xvfb.stdout.readline().decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        # openbox's own words are kept for the failure message.
        self.wm_log = tempfile.TemporaryFile()
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=self.wm_log, stderr=subprocess.STDOUT)
        if not wait_until_managing(self.env):
            state = "running" if self.wm.poll() is None else f"ended with {self.wm.returncode}"
            self.close()
            self.wm_log.seek(0)
            said = self.wm_log.read().decode(errors="replace").strip() or "nothing"
            raise RuntimeError(f"openbox on {self.display} did not start managing windows ({state}); it said: {said}")

    def close(self):
        for process in (self.wm, self.xvfb):
            end(process)
