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

def surface(texture, metres, color="#ffffff", offset=(0, 0), shader="Quill/Surface"):
    """A material whose texture lies on box faces, one tile every `metres` (x, y)."""
    mx, my = metres if isinstance(metres, (list, tuple)) else (metres, metres)
    return {"color": color, "mainTexture": texture, "mainTextureScale": [1 / mx, 1 / my],
            "mainTextureOffset": list(offset), "shader": shader}


MATERIALS = {
    "Grass": surface("Grass", 8), "SeaBed": "#3c4a52", "Concrete": surface("Concrete", 4),
    "Water": surface("Water", 16, [1, 1, 1, 0.86], shader="Quill/Water"),
    "Asphalt": surface("Asphalt", 6),
    "Road": surface("Road", 12, offset=(0.5, 0)),
    "Junction": surface("Junction", 12, offset=(0.5, 0.5)),
    "LotConcrete": surface("Concrete", 4, "#dcdcd6"),
    "Pavement": surface("Pavement", 2.4), "Kerb": surface("Kerb", (2, 0.3)),
    "Building1": surface("Facade1", (8, 7)), "Building2": surface("Facade2", (8, 7)),
    "Building3": surface("Facade3", (8, 7)), "Roof": surface("Roof", 8),
    "Props": {"color": "#ffffff", "mainTexture": "Props"},
}


def write_materials():
    folder = os.path.join(ROOT, "content", "resources", "Materials")
    os.makedirs(folder, exist_ok=True)
    mats = dict(MATERIALS, **missions.MATERIALS, **rig.MATERIALS)
    for name, color in mats.items():
        path = os.path.join(folder, name + ".json")
        with open(path, "w") as f:
            json.dump(color if isinstance(color, dict) else {"color": color}, f)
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
