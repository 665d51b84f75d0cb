#!/usr/bin/env python3
"""Checks the identifier of every interface of the tree that has a
published one: a wrong byte breaks the hosts, scripts and modules that reach
the interface by identifier, without a compile error.

  scripts/check-identifiers.py [--root DIR] [--table FILE]

The published identifiers stand in tests/com/interface-identifiers.txt, one
"IName {GUID}" a line.
"""

import argparse
import os
import re
import sys

GUID = r"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"
ROW = re.compile(r"^(I[A-Z]\w*)\s+\{(" + GUID + r")\}\s*$")
DECLARED = re.compile(r"(?:struct|class)\s+(I[A-Z]\w*)\b[^;{]*\{[^}]*?static\s+constexpr\s+TGUID\s+IID\s*"
                      r"\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*,\s*\{([^}]*)\}", re.S)


def published(table):
    found = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if m:
                found.setdefault(m.group(1), set()).add(m.group(2).upper())
    return found


def declared(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(".h"):
                continue
            path = os.path.join(top, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in DECLARED.finditer(text):
                d4 = [int(x, 16) for x in re.findall(r"0x([0-9A-Fa-f]+)", m.group(5))]
                if len(d4) != 8:
                    continue
                guid = "%08X-%04X-%04X-%02X%02X-%s" % (int(m.group(2), 16), int(m.group(3), 16), int(m.group(4), 16),
                                                      d4[0], d4[1], "".join("%02X" % x for x in d4[2:]))
                line = text.count("\n", 0, m.start()) + 1
                yield m.group(1), guid, os.path.relpath(path, root) + ":" + str(line)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--table")
    args = parser.parse_args(argv)
    table = args.table or os.path.join(args.root, "tests", "com", "interface-identifiers.txt")
    wanted = published(table)
    if not wanted:
        print(f"check-identifiers: no identifiers found in {table}", file=sys.stderr)
        return 2
    problems, checked = [], 0
    for name, guid, where in declared(args.root):
        if name not in wanted:
            continue
        checked += 1
        if guid not in wanted[name]:
            problems.append(f"{where}: {name} is {{{guid}}}, the published one is {{{', '.join(sorted(wanted[name]))}}}")
    for p in problems:
        print(f"check-identifiers: {p}", file=sys.stderr)
    if problems:
        print(f"check-identifiers: {len(problems)} of {checked} identifiers differ", file=sys.stderr)
        return 1
    print(f"check-identifiers: {checked} identifiers as published")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
