#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program on the desktops a school has, each on servers this
test starts and ends itself, started ten times in a row:

  x11-openbox-192, x11-openbox-144   Xvfb with openbox at Xft.dpi 192 / 144
  x11-openbox-restore                openbox; the window un-maximised and
                                     maximised again after the presses
  x11-xfwm4-panel                    xfwm4; xfce4-panel started after the
                                     presses, so the work area shrinks
  sway, sway-200                     sway at 1x and 2x (tiling: its first
                                     configure is 0 x 0, the tile comes later)
  sway-output-mode                   sway; its output resized to 1600 x 900
                                     and back after the presses
  x11-bare, x11-bare-120             Xvfb without a window manager, at
                                     96 and at Xft.dpi 120
  xwayland-weston                    XWayland under weston's desktop shell
  wayland-desktop, wayland-kiosk     native Wayland, weston's desktop shell
                                     (with its panel) and its kiosk shell
  wayland-desktop-200                the desktop shell with its output at 2x
  sway-150                           native Wayland under sway, its output
                                     scaled by 1.5 (fractional scaling)
  x11-openbox-laptop                 openbox, 1920 x 1080 at Xft.dpi 192 (a
                                     13-inch laptop at 200 %: too small for
                                     the window at its density)
  x11-openbox-900x600-120, -192      openbox at Xft.dpi 120 / 192; the window
                                     un-maximised and made 900 x 600 (smaller
                                     than it allows) after the presses
  sway-scale-change                  sway; its output's scale changed to 2
                                     and back to 1 while the program runs

Weston and sway run nested in Xvfb (their x11 backends), so that `import`
of the Xvfb root shows the Wayland window and xdotool's pointer reaches it
as a seat. Sway refuses to run as root; it runs as `nobody`.

Each start must give: the window filling what it is given, the drawing
area's canvas exactly the visible area (the boundary on its middle row, the
normal on its middle column, the status bar right below it), lines three
device pixels wide, presses on an odd and on an even device pixel drawing
the ray from the pressed pixel, and no protocol error.

With LB_BUSY_CORES=N, N busy loops run alongside, as on a school computer
whose cores are busy with other work.

  test_desktops.py ENVIRONMENT PROGRAM [STARTS]
"""
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time

from control_design import (DESIGN_DPI, HEADING_HEIGHT, PANEL_HEIGHT, PANEL_WIDTH, STATUS_HEIGHT, panel_centre,
                            panel_rect)
from openbox_session import PATIENCE, end, wait_for, wait_until_managing

ENVIRONMENT, PROGRAM = sys.argv[1], sys.argv[2]
STARTS = int(sys.argv[3]) if len(sys.argv) > 3 else 10

# Environment -> (screen width, height, dpi, window system[, output scale])
SETUPS = {
    "x11-openbox-192": (3840, 2160, 192, "openbox"),
    "x11-openbox-144": (2880, 1620, 144, "openbox"),
    "x11-bare": (1920, 1080, 96, "none"),
    "x11-bare-120": (1920, 1080, 120, "none"),
    "xwayland-weston": (1920, 1080, 96, "xwayland"),
    "wayland-desktop": (1920, 1080, 96, "desktop-shell.so"),
    "wayland-kiosk": (1920, 1080, 96, "kiosk-shell.so"),
    "wayland-desktop-200": (1920, 1080, 96, "desktop-shell.so", 2),
    "sway": (1920, 1080, 96, "sway"),
    "sway-200": (1920, 1080, 96, "sway", 2),
    "sway-150": (1920, 1080, 96, "sway", 1.5),
    "x11-openbox-restore": (1920, 1080, 96, "openbox"),
    "x11-xfwm4-panel": (1920, 1080, 96, "xfwm4"),
    "sway-output-mode": (1920, 1080, 96, "sway"),
    "x11-openbox-laptop": (1920, 1080, 192, "openbox"),
    "x11-openbox-900x600-120": (1920, 1080, 120, "openbox"),
    "x11-openbox-900x600-192": (1920, 1080, 192, "openbox"),
    "sway-scale-change": (1920, 1080, 96, "sway"),
}
WIDTH, HEIGHT, DPI, SYSTEM, SCALE = (SETUPS[ENVIRONMENT] + (1,))[:5]

# What happens to the shown window after the presses, step by step; after
# each step the figure must fit the drawing area's new size, the ray be
# drawn again from the same point of the display frame and the angle fields
# show the same texts.
TITLE = "Programm zur Lichtbrechung"
CHANGES = {
    "x11-openbox-restore": [
        ("un-maximised", ["wmctrl", "-F", "-r", TITLE, "-b", "remove,maximized_vert,maximized_horz"]),
        ("maximised again", ["wmctrl", "-F", "-r", TITLE, "-b", "add,maximized_vert,maximized_horz"]),
    ],
    "x11-xfwm4-panel": [
        ("xfce4-panel started", ["spawn", "xfce4-panel"]),
    ],
    "sway-output-mode": [
        ("output at 1600 x 900", ["swaymsg", "output", "X11-1", "mode", "1600x900"]),
        ("output at 1920 x 1080 again", ["swaymsg", "output", "X11-1", "mode", f"{WIDTH}x{HEIGHT}"]),
    ],
}
for smallest in ("x11-openbox-900x600-120", "x11-openbox-900x600-192"):
    CHANGES[smallest] = [
        ("un-maximised", ["wmctrl", "-F", "-r", TITLE, "-b", "remove,maximized_vert,maximized_horz"]),
        ("made 900 x 600", ["wmctrl", "-F", "-r", TITLE, "-e", "0,0,0,900,600"]),
    ]
# A change may give the output a new scale and the window a new room.
CHANGES["sway-scale-change"] = [
    ("output at scale 2", ["swaymsg", "output", "X11-1", "scale", "2"], {"scale": 2, "room": (960, 540)}),
    ("output at scale 1 again", ["swaymsg", "output", "X11-1", "scale", "1"], {"scale": 1, "room": (1920, 1080)}),
]
# After its changes the window is cleared with its button, by the pointer.
CLEARED_AFTER = {"x11-openbox-900x600-120", "x11-openbox-900x600-192"}

# The window's room in logical pixels on the Wayland outputs too small for
# it: sway's output at 2x, 960 x 540, undecorated; weston's at 2x less its
# panel (32) and Qt's decoration (a title bar of 30 and borders of 3). On
# X11 the window manager's frame says it.
ROOMS = {"sway-200": (960, 540), "wayland-desktop-200": (954, 475)}
STATUS_BORDER = (0xA7, 0x9C, 0xC7)  # the status bar's top line


def smallest_window(dpi):
    """The whole panel, heading and status bar and a drawing area as wide
    as the panel, each band rounded on its own."""
    at = lambda design: int(design * dpi / DESIGN_DPI + 0.5)
    return 2 * at(PANEL_WIDTH), at(HEADING_HEIGHT) + at(PANEL_HEIGHT) + at(STATUS_HEIGHT)


def layout_dpi(room):
    """The screen's density where the smallest window fits its room, else
    the largest quarter dot per inch below it at which it does."""
    dpi = DPI
    while dpi > 48 and not all(a <= b for a, b in zip(smallest_window(dpi), room)):
        dpi -= 0.25
    return dpi


# What the window is laid out at: the screen's density until the room of
# the started window is known.
LAYOUT_DPI = layout_dpi(ROOMS.get(ENVIRONMENT, (WIDTH, HEIGHT)))


def scaled(design):
    """Design pixels to this screen's device pixels, rounded as the window
    does at its layout density and then as the compositor's scale does."""
    return int(int(design * LAYOUT_DPI / DESIGN_DPI + 0.5) * SCALE + 0.5)



class Picture:
    """A screenshot of the Xvfb root as raw RGB."""

    def __init__(self, display):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             env=dict(os.environ, DISPLAY=display), capture_output=True, check=True).stdout
        self.raw = raw
        self.ok = len(raw) == WIDTH * HEIGHT * 3

    def rgb(self, x, y):
        if not (0 <= x < WIDTH and 0 <= y < HEIGHT):
            return None
        i = 3 * (y * WIDTH + x)
        return tuple(self.raw[i:i + 3])

    def black(self, x, y):
        return self.rgb(x, y) == (0, 0, 0)

    def white(self, x, y):
        return self.rgb(x, y) == (255, 255, 255)

    def boundary_rows(self):
        """Rows crossed by a black line of 150 pixels or more: the boundary
        at tilt 0 (the normal crossing it breaks it in two)."""
        run = b"\x00" * (3 * 150)
        row = 3 * WIDTH
        return [y for y in range(HEIGHT) if run in self.raw[y * row:(y + 1) * row]] if self.ok else []



class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Desktop:
    def __init__(self):
        self.processes = []
        # What a change started for one start only (a panel), ended with it.
        self.alongside = []
        self.failed = None
        self.runtime = tempfile.mkdtemp(prefix="lb-desktop-")
        os.chmod(self.runtime, 0o700)
        # -noreset: the server keeps the resources (Xft.dpi) when the last
        # client goes; -wr: a white root, so that its default stipple is not
        # taken for a line when no window covers it.
        xvfb = self.spawn(["Xvfb", "-displayfd", "1", "-noreset", "-wr", "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-dpi", str(DPI),
                           "-nolisten", "tcp"], stdout=subprocess.PIPE)
        self.display = ":" + xvfb.stdout.readline().decode().strip()
        self.x_env = dict(os.environ, DISPLAY=self.display)
        self.input_env = self.tool_env = self.x_env
        self.app_env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "LC_ALL"):
            self.app_env.pop(name, None)
        self.app_env["LANG"] = "de_DE.UTF-8"
        if SYSTEM in ("openbox", "xfwm4", "none"):
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {DPI}\n".encode(), env=self.x_env, check=True)
            self.app_env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
            if SYSTEM == "xfwm4":
                self.start_xfce_session()
            if SYSTEM != "none":
                wm = ["openbox"] if SYSTEM == "openbox" else ["xfwm4", "--compositor=off"]
                self.spawn(wm, env=self.x_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                check(wait_until_managing(self.x_env), f"{wm[0]} framed no window")
        elif SYSTEM == "sway":
            self.start_sway()
        else:
            self.start_weston()

    def start_xfce_session(self):
        """A session bus for Xfce's settings daemon, and a home of the
        test's own, so that the panel starts with its default layout."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        check(address, "no session bus")
        home = os.path.join(self.runtime, "home")
        os.makedirs(home)
        self.x_env = dict(self.x_env, DBUS_SESSION_BUS_ADDRESS=address, HOME=home, XDG_CONFIG_HOME=home)
        self.tool_env = self.input_env = self.x_env

    def start_sway(self):
        nobody = pwd.getpwnam("nobody")
        os.chown(self.runtime, nobody.pw_uid, nobody.pw_gid)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            # A white background, so that an empty output is not taken for
            # a boundary.
            f.write(f"output X11-1 mode {WIDTH}x{HEIGHT} scale {SCALE} bg #FFFFFF solid_color\n"
                    "default_border none\nxwayland disable\n")
        env = dict(self.x_env, HOME=self.runtime, XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="x11",
                   WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.spawn(["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups",
                    "sway", "-c", config], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = wait_for(lambda: [n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n)])
        check(socket, "sway did not start")
        ipc = wait_for(lambda: [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")])
        check(ipc, "sway's IPC socket did not appear")
        self.tool_env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, SWAYSOCK=os.path.join(self.runtime, ipc[0]))
        self.app_env.update(WAYLAND_DISPLAY=socket[0], QT_QPA_PLATFORM="wayland")

    def start_weston(self):
        shell = "desktop-shell.so" if SYSTEM == "xwayland" else SYSTEM
        log = os.path.join(self.runtime, "weston.log")
        # The output's size in logical pixels: its X window is that times the scale.
        args = ["weston", "--backend=x11-backend.so", f"--shell={shell}", f"--width={int(WIDTH / SCALE)}",
                f"--height={int(HEIGHT / SCALE)}", "--socket=lb-wayland", f"--log={log}"]
        if SYSTEM == "xwayland":
            args.append("--xwayland")
        if SCALE != 1:
            args.append(f"--scale={SCALE}")
        self.spawn(args, env=dict(self.x_env, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        socket = os.path.join(self.runtime, "lb-wayland")
        check(wait_for(lambda: os.path.exists(socket)), "weston did not start")
        if SYSTEM == "xwayland":
            number = wait_for(lambda: re.findall(r"xserver listening on display (:\d+)", open(log).read()))
            check(number, "weston's XWayland did not start")
            self.app_env.update(DISPLAY=number[0], QT_QPA_PLATFORM="xcb")
            # X clients of XWayland take XTEST input from XWayland itself; the
            # nested compositor's own pointer is not driven reliably from Xvfb.
            self.input_env = dict(os.environ, DISPLAY=number[0])
            # Xwayland 24 drops the press of the first XTEST click it gets
            # (only its release arrives, with or without a client): one
            # click now, while it has no window to hit, takes that place.
            subprocess.run(["xdotool", "click", "1"], env=self.input_env, check=True)
        else:
            self.app_env.update(WAYLAND_DISPLAY="lb-wayland", QT_QPA_PLATFORM="wayland")
        # A maximised window leaves out the desktop shell's panel only once
        # the shell's client has put it up: the panel's row darker than the
        # background below it.
        if shell == "desktop-shell.so":
            check(wait_for(self.panel_shown), "weston's panel never showed")

    def panel_shown(self):
        picture = self.shot()
        panel, below = picture.rgb(WIDTH // 2, int(5 * SCALE)), picture.rgb(WIDTH // 2, int(40 * SCALE))
        return picture.ok and panel != below and (255, 255, 255) not in (panel, below)

    def diagnosis(self, app):
        """Where a program that never showed its window stands: the window
        system's view of its windows, whether the servers still run, and
        the program's threads."""
        lines = ["", "servers: " + ", ".join(
            f"{os.path.basename(p.args[0])} {'running' if p.poll() is None else f'ended {p.poll()}'}"
            for p in self.processes)]
        if "DISPLAY" in self.app_env:
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=dict(os.environ, DISPLAY=self.app_env["DISPLAY"]),
                                  capture_output=True, text=True, timeout=30).stdout
            lines += ["windows:"] + [line for line in tree.splitlines() if '"' in line]
            for window in re.findall(r"(0x[0-9a-f]+) \"Programm zur Lichtbrechung\"", tree):
                lines += subprocess.run(["xwininfo", "-id", window], env=dict(os.environ, DISPLAY=self.app_env["DISPLAY"]),
                                        capture_output=True, text=True, timeout=30).stdout.splitlines()
        if shutil.which("gdb"):
            lines += subprocess.run(["gdb", "-p", str(app.pid), "-batch", "-ex", "thread apply all bt"],
                                    capture_output=True, text=True, timeout=120).stdout.splitlines()
        return "\n".join(lines)

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            end(process)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def shot(self):
        self.last = Picture(self.display)
        return self.last

    def keep_failed_shot(self, path):
        """The screenshot a failed check looked at, for whoever reads the log."""
        subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-", path],
                       input=(self.failed or self.last).raw, check=False)
        self.failed = None

    def press(self, x, y):
        self.align_pointer()
        # A pointer arrives before it presses; a nested compositor takes the
        # motion as its own event first. Nothing tells from outside when it
        # has, so this waits a time (without it, one press under openbox on
        # a heavily loaded machine came out as a drag to the parked pointer).
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.input_env, check=True)
        time.sleep(0.1)
        subprocess.run(["xdotool", "click", "1"], env=self.input_env, check=True)
        self.park_pointer()

    def align_pointer(self):
        """Weston's x11 backend moves its pointer by the difference between
        X motion events and clamps it at the output's edges, so its pointer
        can stray from the X pointer (it starts before the first motion is
        known). Pushing it into the far corner and then into the near one
        clamps away any offset, so that the next motion lands where X has it;
        the events keep their order, so nothing needs to be waited for."""
        if SYSTEM not in ("desktop-shell.so", "kiosk-shell.so"):
            return
        for x, y in ((WIDTH - 1, HEIGHT - 1), (0, 0)):
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.input_env, check=True)

    def park_pointer(self):
        """The pointer over the panel, away from the figure: a compositor
        draws it into the screenshot (weston 14 shows it from the start, in
        the middle of the output)."""
        subprocess.run(["xdotool", "mousemove", str(WIDTH - 2), str(HEIGHT // 2)], env=self.input_env, check=True)
        if SYSTEM == "xwayland":
            # Weston's own pointer as well: whenever weston enters the
            # window anew, Xwayland puts its pointer where weston's is, and
            # resting over the figure that shows the drawing area's tooltip
            # across the boundary.
            subprocess.run(["xdotool", "mousemove", str(WIDTH - 2), str(HEIGHT // 2)], env=self.x_env, check=True)


def middle(pixels):
    """The column of a figure's middle: half the area's width, rounded to
    even as every position of the figure is (an odd width puts it half a
    pixel right or left)."""
    return round(pixels / 2)


def measure(picture):
    """The visible drawing area and the figure's centre, from the start picture."""
    rows = picture.boundary_rows()
    check(rows, "no boundary line on the screen")
    check(len(rows) == 3 and rows[2] - rows[0] == 2, f"boundary rows {rows}: not one line 3 pixels wide")
    y0 = rows[1]
    # The boundary's run of black along its row, but for where the normal
    # crosses it (the inverting pen turns that back to white); the panel
    # beside it may have black letters on that row.
    left = next(x for x in range(WIDTH) if picture.black(x, y0))
    right = left
    while any(picture.black(right + d, y0) for d in range(1, 9)):
        right += next(d for d in range(1, 9) if picture.black(right + d, y0))
    # Left of the canvas the window's edge, right of it the panel.
    check(left == 0 or not picture.white(left - 1, y0), "white left of the boundary's start")
    check(not picture.white(right + 1, y0), "white right of the boundary's end")
    # The normal: three black columns just above the boundary's crossing
    # (a ray drawn there crosses that row as a run of its own).
    runs = []
    for x in range(left, right + 1):
        if picture.black(x, y0 - 8):
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    middle = (left + right) / 2
    check(runs, "no normal above the boundary")
    first, last = min(runs, key=lambda r: abs((r[0] + r[1]) / 2 - middle))
    check(last - first == 2, f"normal columns {first}..{last}: not 3 pixels wide")
    x0 = first + 1
    # The area's height: white up and down from the boundary, along
    # columns near both edges and beside the normal; a ray may cross one of
    # them, not all on the same side.
    top, bottom = y0, y0
    for probe in (left + 5, x0 - 12, x0 + 12, right - 5):
        up = y0 - 2
        while picture.white(probe, up - 1):
            up -= 1
        down = y0 + 2
        while picture.white(probe, down + 1):
            down += 1
        top, bottom = min(top, up), max(bottom, down)
    return left, right, top, bottom, x0, y0


def settled_start_picture(desktop):
    """The start picture once the window system has finished with it: the
    same boundary rows in two screenshots 0.3 s apart (a window may show a
    black frame first, or be maximised a moment after it appears)."""
    deadline = time.monotonic() + PATIENCE
    previous = None
    while time.monotonic() < deadline:
        picture = desktop.shot()
        rows = picture.boundary_rows() if picture.ok else []
        if rows and rows == previous:
            return picture
        previous = rows
        time.sleep(0.3)
    return None


def check_press(desktop, px, py, x0, y0):
    desktop.press(px, py)
    def start_drawn(p):
        return p.ok and all(p.black(px + dx, py + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    def white_beyond(p):
        return p.white(px - 3, py - 3) or p.white(px + 3, py - 3)
    mx, my = (px + x0) // 2, (py + y0) // 2
    def ray_between(p):
        return any(p.black(mx + dx, my + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    # A compositor draws the pointer into the screenshot: it has been
    # parked, and is gone from the figure once the frame after it shows.
    # So the picture is the first with all three, or the last one taken.
    wait_for(lambda: (lambda p: start_drawn(p) and white_beyond(p) and ray_between(p))(desktop.shot()))
    picture = desktop.last
    check(start_drawn(picture), f"the ray's start is not the pressed pixel ({px}, {py})")
    check(white_beyond(picture), f"black beyond the pressed pixel ({px}, {py})")
    check(ray_between(picture), f"no ray between the pressed pixel ({px}, {py}) and the centre")


def fields(picture, panel_left, panel_top):
    """The group box of the two angle fields, as shown."""
    left, top, width, height = panel_rect("GroupBox3")
    x, y = panel_left + scaled(left), panel_top + scaled(top)
    return [picture.rgb(i, j) for j in range(y, y + scaled(height)) for i in range(x, x + scaled(width))]


def settled_changed_picture(desktop, before):
    """The picture once the window has taken its new size: a boundary whose
    extent differs from `before`, the same in two screenshots 0.3 s apart."""
    deadline = time.monotonic() + PATIENCE
    previous = None
    while time.monotonic() < deadline:
        picture = desktop.shot()
        try:
            now = measure(picture)[:4] if picture.ok else None
        except Failure:
            now = None
        if now and now != before and now == previous:
            return picture
        previous = now
        time.sleep(0.3)
    return None


def check_changes(desktop, area, press):
    left, right, top, bottom, x0, y0 = area
    shown_fields = fields(desktop.last, right + 1, top)
    global SCALE
    for what, command, *after in CHANGES.get(ENVIRONMENT, []):
        if after:
            SCALE = after[0]["scale"]
            ROOMS[ENVIRONMENT] = after[0]["room"]
        if command[0] == "spawn":
            desktop.alongside.append(subprocess.Popen(command[1:], env=desktop.tool_env, stdout=subprocess.DEVNULL,
                                                      stderr=subprocess.DEVNULL))
        else:
            subprocess.run(command, env=desktop.tool_env, check=True, stdout=subprocess.DEVNULL)
        picture = settled_changed_picture(desktop, (left, right, top, bottom))
        check(picture, f"{what}: the figure never took a new size")
        height_before = bottom - top + 1
        left, right, top, bottom, new_x0, new_y0 = area = measure(picture)
        width, height = right - left + 1, bottom - top + 1
        check(new_x0 - left == middle(width), f"{what}: normal at column {new_x0 - left} of {width}")
        check(new_y0 - top == height // 2, f"{what}: boundary at row {new_y0 - top} of {height} visible rows")
        check(picture.rgb(left + 5, bottom + 1) == STATUS_BORDER, f"{what}: no status bar below the drawing area")
        # The room may change the density (a frame of another border):
        # then the fields are drawn anew at it, and only the texts stay.
        density = LAYOUT_DPI, SCALE
        follow_layout_density(desktop)
        if (LAYOUT_DPI, SCALE) == density:
            check(fields(picture, right + 1, top) == shown_fields, f"{what}: the angle fields changed")
        shown_fields = fields(picture, right + 1, top)
        # The ray's start is the same point of the display frame, whose
        # unit is half the drawing area's height.
        k = height / height_before
        sx, sy = new_x0 + round((press[0] - x0) * k), new_y0 + round((press[1] - y0) * k)
        if sx > right - 2:
            # A narrower area than the ray's start: the ray enters at the
            # area's right edge, on its way from there to the centre.
            ey = new_y0 + round((sy - new_y0) * (right - 2 - new_x0) / (sx - new_x0))
            check(any(picture.black(right - 2, ey + dy) for dy in range(-3, 4)),
                  f"{what}: the ray does not enter at ({right - 2}, {ey}) on its way from ({sx}, {sy})")
        else:
            check(any(picture.black(sx + dx, sy + dy) for dx in range(-2, 3) for dy in range(-2, 3)),
                  f"{what}: the ray does not start at ({sx}, {sy})")
        x0, y0 = new_x0, new_y0
        press = (sx, sy)
    return area, press


def check_clear_button(desktop, area, press):
    """The whole window on the screen, and its last control, "Lichtstrahl
    löschen", where the pointer reaches it: a click clears the ray."""
    left, right, top, bottom, x0, y0 = area
    check(right + 1 + scaled(PANEL_WIDTH) <= WIDTH and bottom + 1 + scaled(STATUS_HEIGHT) <= HEIGHT,
          "the window reaches off the screen")
    check(bottom - top + 1 >= scaled(PANEL_HEIGHT) - 2,
          f"the panel is {bottom - top + 1} px high, less than its controls need")
    # Halfway between the centre and the ray's start, which may lie
    # beyond a narrow area: on the ray before, white after.
    hx, hy = (x0 + press[0]) // 2, (y0 + press[1]) // 2
    near = [(hx + dx, hy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    check(any(desktop.shot().black(*p) for p in near), f"no ray at ({hx}, {hy}) to clear")
    clear_x, clear_y = panel_centre("btn_loeschen")
    desktop.press(right + 1 + scaled(clear_x), top + scaled(clear_y))
    check(wait_for(lambda: not any(desktop.shot().black(*p) for p in near)),
          "a click on \"Lichtstrahl löschen\" left the ray")


def follow_layout_density(desktop):
    """The density the started window is laid out at, from its room."""
    global LAYOUT_DPI
    room = ROOMS.get(ENVIRONMENT, (WIDTH, HEIGHT))
    if SYSTEM in ("openbox", "xfwm4"):
        frame = re.findall(r"\d+", subprocess.run(["xprop", "-name", TITLE, "_NET_FRAME_EXTENTS"], env=desktop.x_env,
                                                  capture_output=True, text=True).stdout)
        check(len(frame) == 4, "the window manager gave no frame extents")
        left, right, top, bottom = map(int, frame)
        room = (WIDTH - left - right, HEIGHT - top - bottom)
    LAYOUT_DPI = layout_dpi(room)


def one_start(desktop, index):
    log = tempfile.TemporaryFile()
    desktop.park_pointer()
    app = subprocess.Popen([PROGRAM], env=desktop.app_env, stdout=log, stderr=subprocess.STDOUT)
    picture = None
    try:
        picture = settled_start_picture(desktop)
        check(picture, "the start picture never appeared")
        follow_layout_density(desktop)
        left, right, top, bottom, x0, y0 = measure(picture)
        width, height = right - left + 1, bottom - top + 1
        check(x0 - left == middle(width), f"normal at column {x0 - left} of {width}")
        check(y0 - top == height // 2, f"boundary at row {y0 - top} of {height} visible rows")
        check(picture.rgb(probe := left + 5, bottom + 1) == STATUS_BORDER,
              f"below the drawing area {picture.rgb(probe, bottom + 1)}, not the status bar")
        # Filling what it is given: panel and status bar reach the output's
        # right and bottom edges, but for a window border of a few pixels.
        # At a fractional scale a band's edge can fall on half a device
        # pixel, which the bands on either side share.
        least = 0 if SCALE == int(SCALE) else -1
        panel_ends = WIDTH - (right + 1 + scaled(PANEL_WIDTH))
        check(least <= panel_ends <= 8, f"panel ends {panel_ends} px before the right edge")
        status_ends = HEIGHT - (bottom + 1 + scaled(STATUS_HEIGHT))
        check(least <= status_ends <= 8, f"status bar ends {status_ends} px above the bottom edge")

        # Presses on an odd and on an even device pixel: the ray starts on
        # the pressed pixel (its round cap covers the 3 x 3 block there) and
        # runs to the centre.
        quarter_x, quarter_y = left + width // 4, top + height // 4
        check_press(desktop, quarter_x | 1, quarter_y | 1, x0, y0)
        press = ((right - width // 4) & ~1, quarter_y & ~1)
        check_press(desktop, *press, x0, y0)
        area, press = check_changes(desktop, measure(desktop.last), press)
        if ENVIRONMENT in CLEARED_AFTER:
            check_clear_button(desktop, area, press)
        left, right, top, bottom, x0, y0 = area
        width, height = right - left + 1, bottom - top + 1
        check(app.poll() is None, "the program ended")
    except Failure as failure:
        desktop.failed = desktop.last
        # Whether the program was still there, and what it said, for
        # whoever reads the log.
        status = app.poll()
        log.seek(0)
        said = log.read().decode(errors="replace").strip()
        state = "still running" if status is None else f"ended with status {status}"
        seen = desktop.diagnosis(app) if status is None and picture is None else ""
        raise Failure(f"{failure} (the program {state}" + (f"; it said:\n{said})" if said else ")") + seen) from None
    finally:
        app.terminate()
        app.wait(10)
        for process in desktop.alongside:
            end(process)
        desktop.alongside.clear()
        # The next start begins on an empty desktop, not on this window's
        # last frame, which a compositor may show a moment longer.
        wait_for(lambda: not desktop.shot().boundary_rows(), timeout=10)
        log.seek(0)
        output = log.read().decode(errors="replace")
    check(not re.search(r"protocol error|Protocol error|fatal error", output), f"window system error:\n{output}")
    return f"start {index + 1}: area {width} x {height}, centre ({x0 - left}, {y0 - top})"


def busy_cores():
    """LB_BUSY_CORES loops that keep as many cores busy as the test runs."""
    loop = [sys.executable, "-c", "while True: pass"]
    return [subprocess.Popen(loop) for _ in range(int(os.environ.get("LB_BUSY_CORES", "0")))]


def main():
    busy = busy_cores()
    desktop = Desktop()
    failures = 0
    try:
        for i in range(STARTS):
            try:
                print(one_start(desktop, i), flush=True)
            except Failure as failure:
                failures += 1
                path = os.path.join(tempfile.gettempdir(), f"lichtbrechung-{ENVIRONMENT}-{i + 1}.png")
                desktop.keep_failed_shot(path)
                print(f"start {i + 1}: FAILED: {failure} (screenshot: {path})", flush=True)
    finally:
        desktop.close()
        for loop in busy:
            loop.kill()
    busy_note = f" with {len(busy)} cores busy" if busy else ""
    print(f"{ENVIRONMENT}: {STARTS - failures} of {STARTS} starts right{busy_note}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
