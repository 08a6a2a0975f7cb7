#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the city (world.py), the gameplay controller with its
cameras, controls, HUD and dialogs, and the 36 story mission holders (missions.py).

Run from anywhere: tools/content/make_gameplay.py. The output is committed; the content test
loads it like any other scene.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import missions  # noqa: E402
import rig  # noqa: E402
import icons  # noqa: E402
import terms  # noqa: E402
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

MATERIALS = {
    "Grass": "#5d8a3c", "SeaBed": "#3c4a52", "Concrete": "#9a9a94", "Water": [0.15, 0.35, 0.55, 0.8],
    "Asphalt": "#3a3a3d", "Pavement": "#6f6f6a", "Building1": "#b7a58c", "Building2": "#8c97a6",
    "Building3": "#a8766a",
}


def write_materials():
    folder = os.path.join(ROOT, "content", "resources", "Materials")
    os.makedirs(folder, exist_ok=True)
    mats = dict(MATERIALS, **missions.MATERIALS, **rig.MATERIALS)
    for name, color in mats.items():
        path = os.path.join(folder, name + ".json")
        with open(path, "w") as f:
            json.dump({"color": color}, f)
            f.write("\n")


def scene_objects():
    holders = missions.holders()
    paths = ["Missions/" + h["name"] for h in holders]
    return (world.all_objects() + rig.objects(paths) +
            [{"name": "Missions", "children": holders}])


def main():
    write_materials()
    doc = {"objects": scene_objects()}
    out = os.path.join(ROOT, "content", "scenes", "GamePlay.json")
    with open(out, "w") as f:
        json.dump(icons.decorate(terms.localize(doc)), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
