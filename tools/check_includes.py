#!/usr/bin/env python3
"""Fails when a file includes a header of a folder its target does not declare.

The map (written by CMake at configure time, include_layers.txt in the build
folder) lists, for every folder of a library or test binary, the folders that
target may include: its own and those of its declared dependencies. A test
file (*_test.cpp, *_fuzz.cpp, or a header named *Test*.h) is held to its
folder's test binary; every other file to its folder's library.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TEST_FILE = re.compile(r'(_test\.cpp|_fuzz\.cpp|Test[A-Za-z]*\.h)$')


def read_map(path):
    """{(kind, folder): (target, allowed folders)}"""
    rules = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            head, _, allowed = line.partition(" : ")
            parts = head.split()
            if len(parts) != 3:
                continue
            kind, target, folder = parts
            rules[(kind, folder)] = (target, set(allowed.split()))
    return rules


def owner(path, folders):
    """The most specific mapped folder holding `path`, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root, rules):
    folders = {folder for _, folder in rules}
    problems = []
    for folder in sorted(folders):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if owner(rel, folders) != folder:
                    continue  # a deeper folder with a target of its own
                kind = "test" if TEST_FILE.search(name) and ("test", folder) in rules else "lib"
                if (kind, folder) not in rules:
                    continue
                target, allowed = rules[(kind, folder)]
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        used = owner(m.group(1), folders)
                        if used is not None and used not in allowed:
                            problems.append(f"{rel}:{number}: includes {m.group(1)}, but {target} "
                                            f"does not declare {used}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True, help="include_layers.txt from the build folder")
    parser.add_argument("--root", default=".", help="the source tree to check")
    args = parser.parse_args()
    problems = check(args.root, read_map(args.map))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) against the declared layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
