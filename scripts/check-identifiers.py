#!/usr/bin/env python3
"""Checks the identifier of every interface of the tree that the design
documents name with one: a wrong byte breaks the hosts, scripts and modules
that reach the interface by identifier, without a compile error.

  scripts/check-identifiers.py [--root DIR] [--spec DIR]

The design documents are the spec/*.md files of the shared folder beside the
source tree (for a linked git worktree: beside its main checkout).
"""

import argparse
import glob
import os
import re
import subprocess
import sys

GUID = r"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"
NAMED = re.compile(r"`(I[A-Z]\w*)`\s*\{(" + GUID + r")\}")
DECLARED = re.compile(r"(?:struct|class)\s+(I[A-Z]\w*)\b[^;{]*\{[^}]*?static\s+constexpr\s+TGUID\s+IID\s*"
                      r"\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*,\s*\{([^}]*)\}", re.S)


def default_spec(root):
    beside = os.path.join(root, "..", "shared", "spec")
    if os.path.isdir(beside):
        return beside
    try:
        common = subprocess.run(["git", "rev-parse", "--path-format=absolute", "--git-common-dir"], cwd=root,
                                capture_output=True, text=True, check=True).stdout.strip()
        return os.path.join(common, "..", "..", "shared", "spec")
    except (OSError, subprocess.CalledProcessError):
        return beside


def named(spec):
    found = {}
    for path in sorted(glob.glob(os.path.join(spec, "*.md"))):
        with open(path, encoding="utf-8") as f:
            for m in NAMED.finditer(f.read()):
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
    parser.add_argument("--spec")
    args = parser.parse_args(argv)
    spec = args.spec or default_spec(args.root)
    wanted = named(spec)
    if not wanted:
        print(f"check-identifiers: no identifiers found in {spec}", file=sys.stderr)
        return 2
    problems, checked = [], 0
    for name, guid, where in declared(args.root):
        if name not in wanted:
            continue
        checked += 1
        if guid not in wanted[name]:
            problems.append(f"{where}: {name} is {{{guid}}}, the design names {{{', '.join(sorted(wanted[name]))}}}")
    for p in problems:
        print(f"check-identifiers: {p}", file=sys.stderr)
    if problems:
        print(f"check-identifiers: {len(problems)} of {checked} identifiers differ", file=sys.stderr)
        return 1
    print(f"check-identifiers: {checked} identifiers as designed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
