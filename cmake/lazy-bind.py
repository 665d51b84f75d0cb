#!/usr/bin/env python3
"""Writes the module's lazy bindings of shared libraries (x86-64, ELF).

  lazy-bind.py OUT.S --libs LIB.so... --archives LIB.a...

For every function of a LIB.so that one of the archives calls, OUT.S defines a
hidden function of the same name in the module: a jump through a slot of its
own. The slot starts at a binder that saves the argument registers, asks
OlvarLazyBind (LazyBind.cpp) to open the library and look the function up,
and goes on into the function with the registers as they were; from then on
the jump goes straight there. The module then links none of these libraries
(the link drops a library nothing calls any more, --as-needed), so loading the
module maps none of them until one of their functions is first called.

A library whose data (not functions) an archive uses cannot be bound late:
the script stops with the names.
"""
import argparse
import subprocess
import sys


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def soname(lib):
    for line in run("objdump", "-p", lib).splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "SONAME":
            return parts[1]
    sys.exit(f"lazy-bind: {lib} has no SONAME")


def exported(lib):
    """Name -> kind ('f' function, 'd' data) of the library's defined dynamic symbols."""
    out = {}
    for line in run("nm", "-D", "--defined-only", "--format=posix", lib).splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0].split("@")[0], parts[1]
        if kind in "TWi":
            out.setdefault(name, "f")
        elif kind in "DBRVGSu":
            out[name] = "d"
    return out


def undefined(archives):
    names = set()
    for a in archives:
        for line in run("nm", "--undefined-only", "--format=posix", a).splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[1] in "Uw":
                names.add(parts[0])
    return names


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--libs", nargs="+", required=True)
    p.add_argument("--archives", nargs="+", required=True)
    a = p.parse_args()

    wanted = undefined(a.archives)
    libs, funcs, data = [], [], []
    taken = set()
    for lib in a.libs:
        name = soname(lib)
        if name in libs:
            continue
        index = len(libs)
        libs.append(name)
        for sym, kind in sorted(exported(lib).items()):
            if sym not in wanted or sym in taken:
                continue
            taken.add(sym)
            if kind == "d":
                data.append(f"{sym} ({name})")
            else:
                funcs.append((sym, index))
    if data:
        sys.exit("lazy-bind: data of a late-bound library is used: " + ", ".join(data))

    s = ["# Written by cmake/lazy-bind.py: do not edit.", ".text"]
    for i, (sym, _) in enumerate(funcs):
        s += [f".globl {sym}", f".hidden {sym}", f".type {sym}, @function", ".p2align 3",
              f"{sym}:", f"  jmp *OlvarLazySlots+{8 * i}(%rip)", f".size {sym}, .-{sym}",
              f"OlvarLazyFirst{i}:", f"  pushq ${i}", "  jmp OlvarLazyBinder"]
    # The binder: the slot's index lies on the stack above the caller's
    # return address, so the stack is 16-aligned on entry and stays so with
    # the 208 bytes below; the argument registers and the vector count in %al
    # are kept across the look-up.
    s += [".p2align 4", ".type OlvarLazyBinder, @function", "OlvarLazyBinder:",
          "  .cfi_startproc", "  .cfi_adjust_cfa_offset 8",
          "  subq $208, %rsp", "  .cfi_adjust_cfa_offset 208",
          "  movq %rdi, 0(%rsp)", "  movq %rsi, 8(%rsp)", "  movq %rdx, 16(%rsp)", "  movq %rcx, 24(%rsp)",
          "  movq %r8, 32(%rsp)", "  movq %r9, 40(%rsp)", "  movq %rax, 48(%rsp)", "  movq %r10, 56(%rsp)"]
    s += [f"  movdqu %xmm{r}, {64 + 16 * r}(%rsp)" for r in range(8)]
    s += ["  movq 208(%rsp), %rdi", "  call OlvarLazyBind", "  movq %rax, %r11"]
    s += [f"  movdqu {64 + 16 * r}(%rsp), %xmm{r}" for r in range(8)]
    s += ["  movq 0(%rsp), %rdi", "  movq 8(%rsp), %rsi", "  movq 16(%rsp), %rdx", "  movq 24(%rsp), %rcx",
          "  movq 32(%rsp), %r8", "  movq 40(%rsp), %r9", "  movq 48(%rsp), %rax", "  movq 56(%rsp), %r10",
          "  addq $216, %rsp", "  .cfi_adjust_cfa_offset -216", "  jmp *%r11", "  .cfi_endproc",
          ".size OlvarLazyBinder, .-OlvarLazyBinder"]
    s += [".data", ".p2align 3", ".globl OlvarLazySlots", ".hidden OlvarLazySlots", "OlvarLazySlots:"]
    s += [f"  .quad OlvarLazyFirst{i}" for i in range(len(funcs))] or ["  .quad 0"]
    s += [".section .rodata", ".globl OlvarLazyCount", ".hidden OlvarLazyCount", ".p2align 2",
          "OlvarLazyCount:", f"  .long {len(funcs)}",
          ".globl OlvarLazyLibraryCount", ".hidden OlvarLazyLibraryCount", "OlvarLazyLibraryCount:",
          f"  .long {len(libs)}",
          ".globl OlvarLazyLibraryOf", ".hidden OlvarLazyLibraryOf", ".p2align 1", "OlvarLazyLibraryOf:"]
    s += [f"  .short {lib}" for _, lib in funcs] or ["  .short 0"]
    s += [".section .data.rel.ro", ".p2align 3", ".globl OlvarLazyNames", ".hidden OlvarLazyNames",
          "OlvarLazyNames:"]
    s += [f"  .quad OlvarLazyName{i}" for i in range(len(funcs))] or ["  .quad 0"]
    s += [".globl OlvarLazyLibraries", ".hidden OlvarLazyLibraries", "OlvarLazyLibraries:"]
    s += [f"  .quad OlvarLazyLibrary{i}" for i in range(len(libs))] or ["  .quad 0"]
    s += [".section .rodata.str1.1,\"aMS\",@progbits,1"]
    s += [f"OlvarLazyName{i}: .asciz \"{sym}\"" for i, (sym, _) in enumerate(funcs)]
    s += [f"OlvarLazyLibrary{i}: .asciz \"{name}\"" for i, name in enumerate(libs)]
    s += [".section .note.GNU-stack,\"\",@progbits", ""]
    text = "\n".join(s)
    try:
        with open(a.out) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(a.out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
