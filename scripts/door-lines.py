#!/usr/bin/env python3
"""Prints the unit lines a folder's door (its README.md) still lacks.

  python3 scripts/door-lines.py [--root DIR] [FOLDER...]

For each folder named (every folder of the layers table of
docs/ARCHITECTURE.md by default) that has a door, lists the units of the
folder the door does not name in backticks, one line each in the doors' form:
"- `uUnit`: " and the first sentence of the unit's opening comment. A unit is
a header with its sources; a source without a header of its own whose name
begins with a header's name ("uGridsPaint.cpp" beside "uGrids.h") belongs to
that header's unit. The lines are a draft to paste and edit: the door stays
the place where a unit's purpose is said in plain words.
Exits 1 when some line is missing, 0 when every door names all its units.
"""

import argparse
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
UNIT_EXT = (".h", ".hpp", ".cpp", ".c", ".inc")
SENTENCE_END = re.compile(r"(?<![ (]e\.g)(?<!i\.e)\.(\s|$)")
LONGEST = 160


def load_check():
    spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def opening_comment(path):
    """The // lines at the top of a file (after a #pragma once), as one text."""
    words = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            text = line.strip()
            if text.startswith("//"):
                words.append(text[2:].strip())
            elif words or (text and not text.startswith("#pragma")):
                break
    return " ".join(w for w in words if w)


def first_sentence(text):
    """The comment's first sentence, cut at a clause when it is long."""
    m = SENTENCE_END.search(text)
    s = (text[: m.start()] if m else text).strip()
    if len(s) > LONGEST:
        cut = max(s.rfind(", ", 0, LONGEST), s.rfind("; ", 0, LONGEST), s.rfind(" (", 0, LONGEST))
        s = s[:cut] if cut > 50 else s[: s.rfind(" ", 0, LONGEST)]
        while s.count("(") > s.count(")"):
            s = s[: s.rfind("(")]
    return s.rstrip(" ,;:")


def units(folder_path):
    """The folder's units: name -> the file whose opening comment says it."""
    names = sorted(n for n in os.listdir(folder_path)
                   if n.endswith(UNIT_EXT) and os.path.isfile(os.path.join(folder_path, n)))
    stems = {}
    for n in names:
        stems.setdefault(n[: n.rfind(".")], []).append(n)
    headers = [s for s, files in stems.items() if any(f.endswith((".h", ".hpp")) for f in files)]
    found = {}
    for stem, files in stems.items():
        if stem not in headers and any(stem.startswith(h) and stem != h for h in headers):
            continue  # a split source of a unit with a header
        files = sorted(files, key=lambda f: not f.endswith((".h", ".hpp")))
        found[stem] = os.path.join(folder_path, files[0])
    return found


def missing_lines(root, folder):
    door = os.path.join(root, folder, "README.md")
    if not os.path.isfile(door):
        return None
    with open(door, encoding="utf-8") as f:
        named = set(re.findall(r"`([^`]+)`", f.read()))
    lines = []
    for unit, path in sorted(units(os.path.join(root, folder)).items(), key=lambda u: u[0].lower()):
        if unit in named:
            continue
        text = first_sentence(opening_comment(path))
        lines.append(f"- `{unit}`: {text}." if text else f"- `{unit}`: (no opening comment: say what it is for)")
    return lines


def main(argv):
    parser = argparse.ArgumentParser(description="Prints the unit lines the doors still lack.")
    parser.add_argument("--root", default=os.path.dirname(HERE), help="the tree (the repository by default)")
    parser.add_argument("folders", nargs="*", help="folders with a door (every folder of the layers table by default)")
    args = parser.parse_args(argv)
    check = load_check()
    folders = args.folders
    if not folders:
        try:
            stands_on, _, _ = check.read_tables(args.root)
        except check.Failure as e:
            print(f"door-lines: {e}", file=sys.stderr)
            return 2
        folders = list(stands_on)
    lacking = False
    for folder in folders:
        folder = folder.strip("/")
        if not os.path.isdir(os.path.join(args.root, folder)):
            continue
        lines = missing_lines(args.root, folder)
        if lines is None:
            if args.folders:
                print(f"door-lines: {folder}/README.md: no door", file=sys.stderr)
                lacking = True
            continue
        if lines:
            lacking = True
            print(f"{folder}/README.md:")
            print("\n".join(lines))
    return 1 if lacking else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
