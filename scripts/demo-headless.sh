#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display: runs the program on a virtual X display (Xvfb with the
# openbox window manager), walks it through three figures with real pointer
# and key events, saves a screenshot of each and prints their paths.
#   demo-headless.sh PROGRAM [OUTPUT-FOLDER]
set -euo pipefail

program=$(realpath "$1")
out=$(realpath -m "${2:-demo-screenshots}")
mkdir -p "$out"
echo "No display found: showing a demonstration on a virtual display instead (Xvfb)."

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds, for a minute: a slow or busy machine
# may take its time, and then the line says what did not happen.
#   wait_for WHAT COMMAND...
wait_for() {
    local what=$1
    shift
    local end=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$end" ]; do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    echo "demonstration stopped: $what did not happen within a minute" >&2
    return 1
}

Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for "the virtual display starting" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
wait_for "openbox starting" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
# Openbox names itself before it has finished starting and can lose the
# map request of a window mapped in between, which would then never show:
# a probe window, mapped again while it is not framed, tells when windows
# are managed.
probe_framed() {
    xprop -name lb-probe WM_STATE 2>/dev/null | grep -q 'WM_STATE(WM_STATE)' && return 0
    sleep 0.2
    xdotool search --name '^lb-probe$' windowmap >/dev/null 2>&1
    return 1
}
xmessage -title lb-probe Probe >/dev/null 2>&1 &
probe=$!
pids+=("$probe")
wait_for "openbox framing a probe window" probe_framed
kill "$probe"
wait_for "the probe window going" sh -c '! xprop -name lb-probe WM_STATE'

"$program" >/dev/null 2>&1 &
pids+=($!)
window() { xdotool search --onlyvisible --name '^Programm zur Lichtbrechung$' | head -n 1; }
wait_for "the program's window appearing" window
id=$(window)
geometry() { xwininfo -id "$id" | awk -F: "/$1/ {gsub(/ /, \"\", \$2); print \$2}"; }
wait_for "the window being maximised" sh -c "xwininfo -id $id | grep -q 'Width: 1920'"
cx=$(geometry 'Absolute upper-left X'); cy=$(geometry 'Absolute upper-left Y')
width=$(geometry 'Width'); height=$(geometry 'Height')

# The design as the window is built from it (window/control_design.h, one
# size or control a line), and its pixels at the display's 96 dpi, rounded
# as the window rounds them.
design=$(dirname "$(realpath "$0")")/../window/control_design.h
design_size() { sed -n "s/^inline constexpr [a-z]* $1 = \([0-9.]*\);.*/\1/p" "$design"; }
design_dpi=$(design_size kDesignDpi)
at96() { awk -v v="$1" -v dpi="$design_dpi" 'BEGIN { printf "%d\n", int(v * 96 / dpi + 0.5) }'; }
heading=$(at96 "$(design_size kHeadingHeight)")
status=$(at96 "$(design_size kStatusHeight)")
panel=$(at96 "$(design_size kPanelWidth)")

# The bands: heading, drawing area and control panel, status bar.
ax=$cx; ay=$((cy + heading)); aw=$((width - panel)); ah=$((height - heading - status))
x0=$((aw / 2)); y0=$((ah / 2))
panel_x=$((cx + width - panel)); panel_y=$((cy + heading))

black_at() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -q '#000000'; }
wait_for "the boundary line being drawn" black_at $((ax + 5)) $((ay + y0))

# Presses in the drawing area at an angle (degrees from the upper normal,
# negative: left of it) and a distance in pixels from the point of incidence.
press_at_angle() {
    read -r px py < <(awk -v a="$1" -v r="$2" -v x="$((ax + x0))" -v y="$((ay + y0))" \
        'BEGIN { t = a * 3.14159265358979 / 180; printf "%d %d\n", x + r * sin(t), y - r * cos(t) }')
    xdotool mousemove "$px" "$py" click 1
    wait_for "the ray from ($px, $py) being drawn" black_at "$px" "$py"
}
# A control's centre in design pixels from the panel's corner, from the
# table the window is built from (one row a line: name, parent, left, top,
# width, height), its parents' places added up.
design_centre() {
    sed -n 's/^ *{"\([A-Za-z0-9_]*\)", "\([A-Za-z0-9_]*\)", \(-*[0-9]*\), \(-*[0-9]*\), \([0-9]*\), \([0-9]*\), u".*/\1 \2 \3 \4 \5 \6/p' \
        "$design" | awk -v want="$1" '
        { parent[$1] = $2; left[$1] = $3; top[$1] = $4; w[$1] = $5; h[$1] = $6 }
        END {
            if (!(want in parent)) exit 1
            x = left[want] + int(w[want] / 2); y = top[want] + int(h[want] / 2)
            for (p = parent[want]; p != "Panel2"; p = parent[p]) { x += left[p]; y += top[p] }
            print x, y
        }'
}
# Controls of the panel by name.
click_panel() {
    local x y
    read -r x y < <(design_centre "$1")
    xdotool mousemove $((panel_x + $(at96 "$x"))) $((panel_y + $(at96 "$y"))) click 1
}
set_field() {
    click_panel "$1"
    xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 20 "$2"
    xdotool key Return
}
shot() { import -window root "$out/$1"; echo "$out/$1"; }

# 1. Refraction from above into the denser medium (n1 = 1,0, n2 = 1,5).
press_at_angle -50 $((ah * 2 / 5))
shot 1-brechung.png

# 2. Total reflection: the light comes from the denser medium (n1 = 1,5,
#    n2 = 1,0) at 60 degrees, beyond the critical angle of 41,8 degrees.
set_field ed_n_oben "1,5"
set_field ed_n_unten "1,0"
press_at_angle -60 $((ah * 2 / 5))
shot 2-totalreflexion.png

# 3. A tilted boundary, the light from below at 40 degrees to the turned
#    normal. From the clear button the Tab key reaches the tilt
#    scroll bar; thirty steps of the arrow key make 30 degrees.
click_panel btn_loeschen
xdotool key --delay 20 Tab Tab Tab Tab
for _ in $(seq 30); do xdotool key Right; done
press_at_angle 110 $((ah * 2 / 5))
shot 3-geneigt.png
