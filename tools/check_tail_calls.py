#!/usr/bin/env python3
"""Fails when a wasm object tail-calls with a pointer into a stack frame it has
already released.

    python3 tools/check_tail_calls.py BUILD_DIR

The web build's compiler (clang 14) may turn an ordinary call in tail position
into a wasm `return_call`, and it gets one shape wrong: it restores the stack
pointer, then tail-calls with an argument that points into the frame it has
just given back, which the callee's own frame then overwrites. The toolchain
flags forbid such calls (-fno-optimize-sibling-calls) and keep the tail calls
coroutine resumption must make; this check reads the machine code to prove it:

1. tools/testdata/tail_call_frame.cpp, compiled without the guard flag, must
   be rejected (the check still sees the fault);
2. the same file compiled with the build's own flags must pass;
3. every wasm object under BUILD_DIR must pass, and so must the linked
   app/index.wasm: with link-time optimisation the objects are LLVM bitcode
   and the machine code exists only there.

Disassembly is Debian's `llvm-objdump -d`. Within one straight run of code it
looks for `global.set` of the stack pointer that is not the frame's
allocation, followed by a `return_call` whose arguments include the frame
pointer (or a local copied from it) that is not merely read through.
"""
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PLANTED = os.path.join(HERE, "testdata", "tail_call_frame.cpp")
GUARD_FLAG = "-fno-optimize-sibling-calls"

FILE_RE = re.compile(r"^(.+):\s+file format ")
FUNC_RE = re.compile(r"^[0-9a-f]+ <(.*)>:$")
INSN_RE = re.compile(r"^\s*[0-9a-f]+:\s(?:[0-9a-f]{2} )+\s*\t(\S+)(?:\s+(.*))?$")
# Control flow ends a straight run of code.
BOUNDARIES = {"block", "loop", "if", "else", "end", "br", "br_if", "br_table", "return",
              "unreachable", "try", "catch", "catch_all", "delegate", "rethrow", "throw"}


def objdump():
    for tool in ("llvm-objdump", "llvm-objdump-14"):
        try:
            subprocess.run([tool, "--version"], capture_output=True, check=True)
            return tool
        except (OSError, subprocess.CalledProcessError):
            continue
    sys.exit("tail-call check: llvm-objdump is missing (Debian package llvm)")


def parse(text):
    """Yields (file, function, [(mnemonic, operand)]) from llvm-objdump -d output."""
    current_file, name, body = "?", None, []
    for line in text.splitlines():
        m = FILE_RE.match(line)
        if m:
            if name is not None:
                yield current_file, name, body
            current_file, name, body = m.group(1), None, []
            continue
        m = FUNC_RE.match(line)
        if m:
            if name is not None:
                yield current_file, name, body
            name, body = m.group(1), []
            continue
        m = INSN_RE.match(line)
        if m and name is not None:
            body.append((m.group(1), (m.group(2) or "").strip()))
    if name is not None:
        yield current_file, name, body


def stack_pointer(body):
    """The global a function allocates its frame from: get, constant, sub."""
    for i in range(len(body) - 2):
        if body[i][0] == "global.get" and body[i + 1][0] == "i32.const" and body[i + 2][0] == "i32.sub":
            return body[i][1]
    return None


def frame_locals(body, sp):
    """Locals that hold the frame's address or an address derived from it."""
    frame = set()
    for i, (op, arg) in enumerate(body):
        if op in ("local.set", "local.tee") and i > 0 and body[i - 1][0] == "i32.sub":
            if i >= 3 and body[i - 3] == ("global.get", sp):
                frame.add(arg)
    changed = True
    while changed:
        changed = False
        for i, (op, arg) in enumerate(body):
            if op != "local.get" or arg not in frame:
                continue
            j = i + 1
            if j + 1 < len(body) and body[j][0] == "i32.const" and body[j + 1][0] == "i32.add":
                j += 2
            if j < len(body) and body[j][0] in ("local.set", "local.tee") and body[j][1] not in frame:
                frame.add(body[j][1])
                changed = True
    return frame


def use_after(body, i):
    """The instruction that consumes the address pushed at i (past an offset)."""
    j = i + 1
    if j + 1 < len(body) and body[j][0] == "i32.const" and body[j + 1][0] == "i32.add":
        j += 2
    return body[j] if j < len(body) else ("", "")


def faults(body):
    """Tail calls issued after the frame was released with an argument into it."""
    sp = stack_pointer(body)
    if sp is None:
        return []
    frame = frame_locals(body, sp)
    found = []
    released_at = None
    for i, (op, arg) in enumerate(body):
        if op in BOUNDARIES:
            released_at = None
        elif op == "global.set" and arg == sp:
            allocation = i > 0 and (body[i - 1][0] == "i32.sub" or
                                    (body[i - 1][0] == "local.tee" and i > 1 and body[i - 2][0] == "i32.sub"))
            released_at = None if allocation else i
        elif op.startswith("return_call") and released_at is not None:
            for k in range(released_at + 1, i):
                if body[k][0] != "local.get" or body[k][1] not in frame:
                    continue
                if ".load" in use_after(body, k)[0]:
                    continue  # read through before the call: the value, not the address
                found.append(i)
                break
    return found


def check_objects(tool, paths, jobs=6):
    """(objects, functions with a frame, tail calls, [(file, function)] at fault)."""
    batches = [paths[i::jobs] for i in range(jobs) if paths[i::jobs]]

    def run(batch):
        r = subprocess.run([tool, "-d", *batch], capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError(f"llvm-objdump failed: {r.stderr.strip()}")
        return r.stdout

    with concurrent.futures.ThreadPoolExecutor(len(batches) or 1) as pool:
        outputs = list(pool.map(run, batches))
    framed = tails = 0
    bad = []
    for text in outputs:
        for file, name, body in parse(text):
            tails += sum(1 for op, _ in body if op.startswith("return_call"))
            if stack_pointer(body) is None:
                continue
            framed += 1
            if faults(body):
                bad.append((file, name))
    return len(paths), framed, tails, bad


def is_wasm(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\0asm"


def build_flags(build_dir):
    """The C++ flags the build compiles the game with, from its CMake cache."""
    flags = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^(CMAKE_CXX_FLAGS(?:_RELEASE)?|CMAKE_CXX_COMPILER):[A-Z]+=(.*)$", line.strip())
            if m:
                flags[m.group(1)] = m.group(2)
    return (flags.get("CMAKE_CXX_COMPILER", "em++"),
            shlex.split(flags.get("CMAKE_CXX_FLAGS", "") + " " + flags.get("CMAKE_CXX_FLAGS_RELEASE", "")))


def compile_planted(compiler, flags, out):
    # A wasm object, not bitcode, whatever the build links with.
    flags = [f for f in flags if not f.startswith("-flto")]
    cmd = [compiler, "-std=c++20", "-O3", *flags, "-c", PLANTED, "-o", out]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"tail-call check: the planted file does not compile: {r.stderr.strip()}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    tool = objdump()
    compiler, flags = build_flags(build_dir)
    if GUARD_FLAG not in flags:
        print(f"tail-call check: the build's C++ flags lack {GUARD_FLAG}", file=sys.stderr)
    with tempfile.TemporaryDirectory() as scratch:
        unguarded = os.path.join(scratch, "unguarded.o")
        guarded = os.path.join(scratch, "guarded.o")
        compile_planted(compiler, [f for f in flags if f != GUARD_FLAG], unguarded)
        compile_planted(compiler, flags, guarded)
        if not check_objects(tool, [unguarded])[3]:
            sys.exit("tail-call check: the planted fault went unseen; the check is blind")
        if check_objects(tool, [guarded])[3]:
            sys.exit("tail-call check: the build's flags still tail-call into a released frame "
                     "(tools/testdata/tail_call_frame.cpp)")

    objects = sorted(os.path.join(d, f) for d, _, files in os.walk(build_dir) for f in files
                     if f.endswith(".o") or f == "index.wasm")
    objects = [o for o in objects if is_wasm(o)]
    if not objects:
        sys.exit(f"tail-call check: no objects under {build_dir}")
    count, framed, tails, bad = check_objects(tool, objects)
    for file, name in bad:
        print(f"tail-call check: {os.path.relpath(file, build_dir)}: {name} tail-calls into "
              "the stack frame it has released", file=sys.stderr)
    print(f"web: tail-call check: {count} wasm files, {framed} functions with a stack frame, "
          f"{tails} tail calls, {len(bad)} into a released frame; the planted fault is caught")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
