#!/usr/bin/env python3
"""Checks that the source folders include one another one way only.

The floors are read from the layout picture in docs/developing.md (lines such as
"  floor 2  model   ..."). A file may include its own folder, any folder on
a lower floor, or a folder beside it on the same floor, as long as the folder
graph has no cycle. Every folder under src/ that holds code must stand on a
floor. Prints each wrong include and exits 1 when there is one.

Usage: check_include_floors.py SRC_DIR LAYOUT_DOCUMENT
"""
import os
import re
import sys

FLOOR_LINE = re.compile(r"^\s*floor\s+(\d+)\s+(.*?)\s{2,}")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_floors(readme):
    floors = {}
    with open(readme, encoding="utf-8") as f:
        for line in f:
            m = FLOOR_LINE.match(line.rstrip("\n") + "  ")
            if m:
                for folder in m.group(2).split():
                    floors[folder.strip("/,")] = int(m.group(1))
    return floors


def folder_of(path, floors):
    """The deepest folder named on a floor that holds this path (relative to src)."""
    parts = os.path.dirname(path).split("/")
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in floors:
            return name
    return None


def find_cycle(edges):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(src, readme):
    floors = read_floors(readme)
    if not floors:
        print(f"{readme}: no floors found in the layout picture")
        return 1
    problems = []
    edges = {}
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(root, name), src)
            here = folder_of(rel, floors)
            if here is None:
                problems.append(f"{rel}: its folder stands on no floor of the layout")
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    there = folder_of(target, floors)
                    if there is None:
                        if os.path.exists(os.path.join(src, target)):
                            problems.append(f"{rel}:{number}: includes {target}, in a folder on no floor")
                        continue
                    if there == here:
                        continue
                    if floors[there] > floors[here]:
                        problems.append(
                            f"{rel}:{number}: {here} (floor {floors[here]}) includes {target} "
                            f"from {there} (floor {floors[there]}), which stands above it")
                    edges.setdefault(here, set()).add(there)
    cycle = find_cycle(edges)
    if cycle:
        problems.append("the folders include one another in a circle: " + " -> ".join(cycle))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
