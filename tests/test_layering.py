#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's folders depend on one another one way only, and no file
includes itself through others.

Each folder may include the headers of the folders listed for it and its
own; the model and the drawing code know no window, no widget and no
platform, the widgets know neither the window nor the application object.
Within the window, each unit has a layer and includes only the units of
the layers below it.
"""
import pathlib
import re
import sys

ALLOWED = {
    "model": set(),
    "draw": {"model"},
    "platform": set(),
    "widgets": {"model", "draw"},
    "window": {"model", "draw", "widgets", "platform"},
    "app": {"model", "draw", "widgets", "platform", "window"},
    # What the end-to-end tests and the benchmark share of their X
    # sessions: nothing of the program.
    "tests/support": set(),
}
# The window's units from the bottom up: the parts the window is made of,
# the window class, and its jobs (each a file of the class's methods: the
# building and layout is the class's own unit), which know the class and
# its parts but not one another.
WINDOW_LAYERS = [
    {"layout_density", "control_design", "frame_pacer", "announcer", "accessible_tree"},
    {"tform_brechung"},
    {"screen_fit", "handler_binding", "figure_handlers"},
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root):
    for folder in ALLOWED:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield folder, path


def window_layer(unit):
    return next((i for i, layer in enumerate(WINDOW_LAYERS) if unit in layer), None)


def main(root):
    root = pathlib.Path(root).resolve()
    files = list(sources(root))
    folder_of = {}
    by_name = {}
    for folder, path in files:
        folder_of[path] = folder
        by_name.setdefault(path.name, []).append(path)
    faults = []
    for name, paths in by_name.items():
        if len(paths) > 1 and name.endswith(".h"):
            faults.append(f"{name}: a header name used twice ({', '.join(str(p.relative_to(root)) for p in paths)})")
    edges = {}
    for folder, path in files:
        edges[path] = []
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            targets = by_name.get(pathlib.Path(included).name)
            if not targets:
                continue  # a generated file (moc) or a system header
            target = targets[0]
            edges[path].append(target)
            other = folder_of[target]
            if other != folder and other not in ALLOWED[folder]:
                faults.append(f"{path.relative_to(root)} includes {target.relative_to(root)}: "
                              f"{folder}/ must not depend on {other}/")
            elif folder == other == "window" and target.stem != path.stem:
                mine, theirs = window_layer(path.stem), window_layer(target.stem)
                # The parts may use one another; a circle is caught below.
                if None not in (mine, theirs) and not (theirs < mine or mine == theirs == 0):
                    faults.append(f"{path.relative_to(root)} includes {target.relative_to(root)}: "
                                  f"not a layer below it in the window")
    for folder, path in files:
        if folder == "window" and window_layer(path.stem) is None:
            faults.append(f"{path.relative_to(root)}: a window unit without a layer in WINDOW_LAYERS")
    # A header and its source count as one unit; a circle is a unit that
    # reaches itself through the includes of others.
    def unit(path):
        return path.with_suffix("")
    unit_edges = {}
    for path, targets in edges.items():
        unit_edges.setdefault(unit(path), set()).update(unit(t) for t in targets if unit(t) != unit(path))
    state = {}
    stack = []

    def visit(u):
        state[u] = "open"
        stack.append(u)
        for v in sorted(unit_edges.get(u, ())):
            if state.get(v) == "open":
                circle = stack[stack.index(v):] + [v]
                faults.append("include circle: " + " -> ".join(str(c.relative_to(root)) for c in circle))
            elif v not in state:
                visit(v)
        stack.pop()
        state[u] = "done"

    for u in sorted(unit_edges):
        if u not in state:
            visit(u)
    for fault in faults:
        print(fault)
    print(f"{len(files)} files in {len(ALLOWED)} folders, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent))
