#!/usr/bin/env python3
"""Checks that every include points down the layers.

  python3 scripts/check-layers.py [--root DIR]

Reads two tables of docs/ARCHITECTURE.md under DIR (the repository by
default): the folders with the folders each stands on, and the allowed
exceptions. Then reads every '#include "X.h"' of every source and header,
finds the folder that holds X.h and fails, naming the file, the line and both
folders, when the including folder does not stand on the included one
(directly or through others). A header name held by two files is an error as
well: units include each other by name alone, so a name must be unique.
Headers not in the tree (libraries, the system) are not looked at.

Each folder of the layers table that the tree holds has a door, its
README.md, whose one "Stands on:" line names the same folders as the
folder's row of the table (or says "nothing"), and which stays short enough
to read (at most DOOR_LINES lines).
"""

import argparse
import os
import re
import sys

DOC = os.path.join("docs", "ARCHITECTURE.md")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")
NOT_CHECKED = "not checked"
DOOR = "README.md"
DOOR_LINES = 150
STANDS_ON = re.compile(r"^Stands on:(.*)$")


class Failure(Exception):
    pass


def table_rows(lines, marker):
    """The cells of the rows of the table between <!-- marker:begin/end -->."""
    begin, end = f"<!-- {marker}:begin -->", f"<!-- {marker}:end -->"
    rows, inside, seen = [], False, False
    for number, line in enumerate(lines, 1):
        text = line.strip()
        if text == begin:
            inside = seen = True
        elif text == end:
            inside = False
        elif inside and text.startswith("|"):
            cells = [c.strip() for c in text.strip("|").split("|")]
            if set("".join(cells)) <= set("-: "):
                continue  # the separator row
            rows.append((number, cells))
    if not seen:
        raise Failure(f"{DOC}: the table <!-- {marker}:begin --> is missing")
    return rows[1:]  # without the heading row


def read_tables(root):
    path = os.path.join(root, DOC)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise Failure(f"{DOC}: cannot read it ({e.strerror})")
    stands_on, skipped = {}, []
    for number, cells in table_rows(lines, "layers"):
        if len(cells) < 2:
            raise Failure(f"{DOC}:{number}: a row of the layers table needs a folder and what it stands on")
        for folder in TICKED.findall(cells[0]):
            folder = folder.strip("/")
            if NOT_CHECKED in cells[1]:
                skipped.append(folder)
            else:
                stands_on[folder] = [f.strip("/") for f in TICKED.findall(cells[1])]
    for folder, below in stands_on.items():
        for b in below:
            if b not in stands_on:
                raise Failure(f"{DOC}: {folder} stands on {b}, which is not a folder of the layers table")
    exceptions = {}
    for number, cells in table_rows(lines, "layer-exceptions"):
        units = TICKED.findall(cells[0])
        targets = TICKED.findall(cells[1]) if len(cells) > 1 else []
        if len(units) != 1 or not targets:
            raise Failure(f"{DOC}:{number}: an exception names one unit and what it may include")
        exceptions.setdefault(units[0], {})
        for t in targets:
            exceptions[units[0]][t] = number
    return stands_on, skipped, exceptions


def below_closure(stands_on):
    """For each folder, every folder it may include (itself included)."""
    closure = {}

    def visit(folder, path):
        if folder in closure:
            return closure[folder]
        if folder in path:
            raise Failure(f"{DOC}: the layers table runs in a circle: {' -> '.join(path + [folder])}")
        reach = {folder}
        for b in stands_on[folder]:
            reach |= visit(b, path + [folder])
        closure[folder] = reach
        return reach

    for folder in stands_on:
        visit(folder, [])
    return closure


def folder_of(rel, folders):
    """The deepest folder of the table that holds the file, or None."""
    best = None
    for folder in folders:
        if rel.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def walk(root, skipped):
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root).replace(os.sep, "/")
        rel_top = "" if rel_top == "." else rel_top + "/"
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".")
                         and not (rel_top == "" and d.startswith("build"))
                         and (rel_top + d) not in skipped)
        for name in sorted(files):
            if name.endswith(SOURCE_EXT):
                yield rel_top + name


def unit_of(rel):
    name = rel.rsplit("/", 1)[-1]
    return name[: name.rfind(".")]


DESTRUCTOR = re.compile(r"~\s*(\w+)\s*\(\s*\)[^;{}]*\{")
EXIT_NAMES = ("ExitProc", "ProfilerExit")
# A function's body: its name, the parameter list, qualifiers, the brace.
FUNCTION = re.compile(r"\b(\w+)\s*\([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*\)\s*(?:const\s*)?(?:noexcept\s*)?"
                      r"(?:override\s*)?(?:final\s*)?\{")
NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "defined"}
# A closure: the capture, the parameters, a trailing return type, the brace.
LAMBDA = re.compile(r"\[[^\[\]]*\]\s*(?:\([^()]*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{")
# The object declared round an argument list: "TType name(".
DECLARED = re.compile(r"\b([A-Z]\w*(?:<[^;(){}]*>)?)\s+(\w+)\s*[({]\s*$")
# The one destructor that leaves a profiler scope: it logs a profiler that
# fails to leave instead of raising out of the destructor, which would end
# the process. Every other scope derives from it.
SCOPE_DESTRUCTOR = ("profilere/uProfiler.cpp", "TZvProfilerScope")
SCOPE_CLASS = "TZvProfilerScope"


def body_end(text, at):
    """The index after the brace that closes the one opened just before at."""
    depth = 1
    while depth and at < len(text):
        depth += {"{": 1, "}": -1}.get(text[at], 0)
        at += 1
    return at


def exit_pattern(text):
    """Calls of a profiler's exit: ExitProc, ProfilerExit, and the functions
    of the file that reach one of them, however many calls deep."""
    names = set(EXIT_NAMES)
    bodies = [(m.group(1), m.end(), body_end(text, m.end())) for m in FUNCTION.finditer(text)
              if m.group(1) not in NOT_FUNCTIONS and not text[:m.start()].rstrip().endswith("~")]
    while True:
        calls = re.compile(r"\b(" + "|".join(sorted(names)) + r")\s*\(")
        more = {name for name, start, end in bodies if name not in names and calls.search(text, start, end)}
        if not more:
            return calls
        names |= more


DIRECT_EXIT = re.compile(r"\b(" + "|".join(EXIT_NAMES) + r")\s*\(")


def destructors_leaving_profilers(rel, text):
    """The classes whose destructor in text calls a profiler's ExitProc."""
    found = []
    calls = DIRECT_EXIT
    for m in DESTRUCTOR.finditer(text):
        at = body_end(text, m.end())
        if calls.search(text, m.end(), at) and (rel, m.group(1)) != SCOPE_DESTRUCTOR:
            found.append((text.count("\n", 0, m.start()) + 1, m.group(1)))
    return found


def closures_leaving_profilers(text):
    """The objects made with a closure that calls a profiler's exit: the
    object's destructor may call it ("TZvScopeExit atEnd([&] { ...ExitProc(...) })")."""
    found = []
    if not DIRECT_EXIT.search(text):
        return found
    calls = exit_pattern(text)
    for m in LAMBDA.finditer(text):
        if not calls.search(text, m.end(), body_end(text, m.end())):
            continue
        # The argument list the closure stands in: back to its open parenthesis.
        depth, at = 0, m.start() - 1
        while at >= 0:
            c = text[at]
            if c in ")]}":
                depth += 1
            elif c in "([{":
                if depth == 0:
                    break
                depth -= 1
            elif c == ";" and depth == 0:
                at = -1
                break
            at -= 1
        if at < 0:
            continue
        declared = DECLARED.search(text, 0, at + 1)
        if declared and declared.group(1) != SCOPE_CLASS:
            found.append((text.count("\n", 0, m.start()) + 1, declared.group(1)))
    return found


def door_problems(root, stands_on):
    """What is wrong with the doors of the folders of the layers table."""
    problems = []
    for folder, below in stands_on.items():
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        rel = f"{folder}/{DOOR}"
        try:
            with open(os.path.join(root, rel), encoding="utf-8") as f:
                lines = f.read().splitlines()
        except OSError:
            problems.append(f"{rel}: the folder {folder} has no door; it says what the folder is and stands on")
            continue
        if len(lines) > DOOR_LINES:
            problems.append(f"{rel}: {len(lines)} lines, more than a door's {DOOR_LINES}")
        said = [(n, m.group(1)) for n, m in ((n, STANDS_ON.match(l)) for n, l in enumerate(lines, 1)) if m]
        if len(said) != 1:
            problems.append(f"{rel}: a door says once what its folder stands on (a line \"Stands on: ...\"),"
                            f" this one {len(said)} times")
            continue
        number, text = said[0]
        named = [t.strip("/") for t in TICKED.findall(text)]
        if below:
            sound = sorted(named) == sorted(below)
        else:
            sound = not named and "nothing" in text
        if not sound:
            shown = ", ".join(named) if named else text.strip(" .") or "(nothing said)"
            problems.append(f"{rel}:{number}: stands on {shown}, but the layers table in {DOC} says"
                            f" {', '.join(below) if below else 'nothing'}")
    return problems


def check(root):
    """The list of problems of the tree under root (empty: it is sound)."""
    stands_on, skipped, exceptions = read_tables(root)
    closure = below_closure(stands_on)
    problems = door_problems(root, stands_on)
    files = list(walk(root, skipped))

    headers = {}
    for rel in files:
        if rel.endswith((".h", ".hpp")):
            headers.setdefault(rel.rsplit("/", 1)[-1], []).append(rel)
    for name, where in sorted(headers.items()):
        if len(where) > 1:
            problems.append(f"{where[1]}: header name {name} is also held by {', '.join(where[:1] + where[2:])}"
                            " (a unit's name is unique in the tree)")

    used = set()
    for rel in files:
        src = folder_of(rel, stands_on)
        if src is None:
            problems.append(f"{rel}: stands in no folder of the layers table in {DOC}")
            continue
        unit = unit_of(rel)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for number, cls in destructors_leaving_profilers(rel, text):
            problems.append(f"{rel}:{number}: the destructor of {cls} leaves a profiler itself; derive the scope"
                            " from TZvProfilerScope, whose destructor never raises")
        for number, cls in closures_leaving_profilers(text):
            problems.append(f"{rel}:{number}: a closure that leaves a profiler is given to a {cls}, whose"
                            " destructor may call it; use TZvProfilerScope, whose destructor never raises")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            included = m.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), included)).replace(os.sep, "/")
            if os.path.isfile(os.path.join(root, beside)):
                target = beside
            else:
                name = included.rsplit("/", 1)[-1]
                held = [h for h in headers.get(name, []) if h.endswith("/" + included) or h == included]
                if not held:
                    continue  # not ours: a library's or the system's
                target = held[0]
            dst = folder_of(target, stands_on)
            if dst is None or dst in closure[src]:
                continue
            allowed = exceptions.get(unit, {})
            key = unit_of(target) if unit_of(target) in allowed else "*" if "*" in allowed else None
            if key is not None:
                used.add((unit, key))
                continue
            problems.append(f"{rel}:{number}: includes \"{included}\" of {dst}, but {src} does not stand on {dst}")
    stale = [(n, u, t) for u, ts in exceptions.items() for t, n in ts.items() if (u, t) not in used]
    return problems, sorted(stale)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that every include points down the layers.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the tree to check (the repository by default)")
    args = parser.parse_args(argv)
    try:
        problems, stale = check(args.root)
    except Failure as e:
        print(f"check-layers: {e}", file=sys.stderr)
        return 2
    for number, unit, target in stale:
        print(f"check-layers: {DOC}:{number}: the exception {unit} -> {target} is no longer needed", file=sys.stderr)
    for p in problems:
        print(f"check-layers: {p}", file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} problem(s); the allowed directions are in {DOC}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
