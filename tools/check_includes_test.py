#!/usr/bin/env python3
"""The include check against planted files in a scratch tree: back-includes
across the game's floors and the engine's modules fail, declared ones pass."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = [
    # (file, what it includes, fails?)
    ("core/Planted.h", "flow/LevelManager.h", True),
    ("core/Planted.cpp", "character/Character.h", True),
    ("world/Planted.h", "character/Character.h", True),
    ("ui/Planted_test.cpp", "flow/MainMenuState.h", True),
    ("engine/scene/Planted.cpp", "engine/physics/Rigidbody.h", True),
    ("engine/render/Planted.cpp", "engine/ui/Canvas.h", True),
    ("level/Planted.cpp", "character/Character.h", True),
    ("character/Planted.cpp", "ui/BackpackFullUI.h", True),
    ("economy/Planted.cpp", "character/Character.h", True),
    ("economy/Planted.h", "character/CharacterRenderer.h", True),
    ("character/camera/Planted.cpp", "character/Character.h", True),
    ("character/camera/Planted.h", "economy/Block.h", True),
    ("character/Planted.cpp", "level/StartSegment.h", False),
    ("character/Planted.cpp", "character/camera/GameCamera.h", False),
    ("economy/Planted.cpp", "level/LevelCharacter.h", False),
    ("economy/Planted_test.cpp", "character/Character.h", False),
    ("ui/Planted.cpp", "character/camera/GameCamera.h", False),
    ("ui/Planted.cpp", "character/Character.h", False),
    ("flow/Planted.cpp", "ui/UIManager.h", False),
    ("app/Planted.cpp", "flow/GameTypes.h", False),
    ("core/Planted.cpp", "engine/physics/Rigidbody.h", False),
]


def run(layer_map, path, include):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, os.path.dirname(path)))
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(f'#pragma once\n#include <vector>\n#include "{include}"\n')
        done = subprocess.run([sys.executable, os.path.join(HERE, "check_includes.py"),
                               "--map", layer_map, "--root", root],
                              capture_output=True, text=True)
        return done.returncode, done.stderr


def main():
    layer_map = sys.argv[1]
    failures = 0
    for path, include, fails in CASES:
        code, err = run(layer_map, path, include)
        named = f"{path}:3: includes {include}" in err
        if (code != 0) != fails or (fails and not named):
            failures += 1
            print(f"FAIL {path} -> {include}: exit {code}, expected "
                  f"{'a failure naming it' if fails else 'success'}\n{err}")
    print(f"{len(CASES) - failures}/{len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
