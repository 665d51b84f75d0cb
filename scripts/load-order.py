#!/usr/bin/env python3
"""Writes the list of the functions the module's load runs (a linker script).

  load-order.py BUILD_DIR [OUT.ld]

Runs `hbd-host info` of a Release tree (-ffunction-sections: every function
in a section of its own) under callgrind: the module's load, its unit
initializations and project start, and the first calls a host makes. Every
function of the module that ran is named in OUT.ld (by default
drivers/homebank/Olvar/LoadOrder.ld), which the module's link places at
the head of its code; the load then pages in those functions and not every
page of the code one of them happens to lie in.

Run it again when the start changes much (docs/PERFORMANCE.md, "Load of the
module", says how to see it): a function the list names that is gone is no
matter to the link, a new one the list misses only stays where it was.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "drivers", "homebank", "Olvar", "LoadOrder.ld")
# What a function's section may be named after (mangled names, GCC's clones).
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_.$]*$")


def ran_functions(profile, module):
    """Mangled names of the module's functions that have a cost in a callgrind profile."""
    objects, functions = {}, {}
    current_ob = None
    ran = set()

    def resolve(table, value):
        m = re.match(r"^\((\d+)\)(?: (.*))?$", value)
        if not m:
            return value
        if m.group(2) is not None:
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), "")

    with open(profile, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current_ob = resolve(objects, line[3:])
            elif line.startswith(("cob=",)):
                resolve(objects, line[4:])
            elif line.startswith("fn="):
                name = resolve(functions, line[3:])
                if current_ob and os.path.realpath(current_ob) == module:
                    ran.add(re.sub(r"'\d+$", "", name))
            elif line.startswith(("cfn=", "cfi=", "cfl=", "fi=", "fe=", "fl=")):
                if line.startswith("cfn="):
                    resolve(functions, line[4:])
    return sorted(n for n in ran if NAME.match(n))


# _ZTh<offset>_<function>, _ZTv<offset>_<virtual offset>_<function>
THUNK = re.compile(r"^_ZT(?:h|vn?\d+_)n?\d+_(.*)$")


def with_aliases(names, module):
    """The names and every other name of the same code (a profile names an
    address by one of them, and the section is named after one of them)."""
    at, of = {}, {}
    for line in run_nm(module):
        parts = line.split()
        if len(parts) >= 3 and parts[1] in "tTwWi":
            at.setdefault(parts[0], []).append(parts[2])
            of[parts[2]] = parts[0]
    out = set(names)
    for n in names:
        out.update(at.get(of.get(n, ""), []))
    return sorted(n for n in out if NAME.match(n))


def run_nm(module):
    return subprocess.run(["nm", "--defined-only", module], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def sections_of(name):
    """The sections the function's code lies in. What GCC put among the
    start-up or the unlikely functions of its own accord lies together with
    those already."""
    if name.endswith(".cold"):
        return [".text.unlikely." + name[: -len(".cold")]]
    # The static objects' constructors of a unit lie among the start-up
    # functions, each in a section of its own.
    if name.startswith("_GLOBAL__sub_I_"):
        return [".text.startup." + name]
    out = []
    # A virtual thunk has a section of its own; a non-virtual one lies in
    # the section of the function it adjusts the object for.
    m = THUNK.match(name) if name.startswith(("_ZTh", "_ZTv")) else None
    if m:
        out.append(".text." + name)
        name = "_Z" + m.group(1)
    out.append(".text." + name)
    # The complete object's constructor and destructor are the base object's
    # under a second name, in the section named after that one.
    base = name.replace("C1E", "C2E").replace("D1E", "D2E")
    if base != name:
        out.append(".text." + base)
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else DEFAULT_OUT)
    module = os.path.realpath(os.path.join(build, "Olvar.hbd"))
    host = os.path.join(build, "hbd-host")
    with tempfile.TemporaryDirectory() as tmp:
        profile = os.path.join(tmp, "load.callgrind")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                        host, "--module", module, "info"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        names = with_aliases(ran_functions(profile, module), module)
    if not names:
        sys.exit("load-order: no function of the module ran")
    lines = ["/* The functions the module's load runs, placed at the head of the code",
             "   (written by scripts/load-order.py; see the module's CMakeLists.txt). */"]
    lines += ["*(" + " ".join(sections_of(n)) + ")" for n in names]
    lines += [""]
    with open(out + ".tmp", "w", encoding="ascii") as f:
        f.write("\n".join(lines))
    os.replace(out + ".tmp", out)
    print(f"{len(names)} functions in {out}")


if __name__ == "__main__":
    main()
