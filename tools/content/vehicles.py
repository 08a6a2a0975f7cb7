#!/usr/bin/env python3
"""Writes the mission cars and helicopters under content/resources/:

- Cars/<Mode>Car<N>: the drivable cars of each story mode (tag "Car", collider on the root so
  parking points see the tag), on the vehicle kit's controller and wheel colliders.
- Cars/<Mode>Parked<N>: the static look-alike left where a car was parked (solid, untagged).
- Cars/<Mode>Waiting<N>: a car shown waiting its turn (no collider: the drivable car that
  replaces it appears in its place).
- Helicopters/Helicopter: the flyable helicopter (tag "Heli") on the drone controller, with a
  flat cargo deck that cars can drive onto when it stands inert.
- Helicopters/DummyHelicopter: the same airframe as static scenery, for unloading missions.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import life  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "content", "resources")

# Body size (width, height, length), wheel radius, wheelbase, track, mass, top speed, colours.
MODES = {
    "Sports": dict(size=[1.8, 1.15, 4.3], radius=0.34, base=2.6, track=1.55, mass=1300,
                   speed=170, colors=["#d22b2b", "#f2c12e", "#2b6fd2"]),
    "Limo": dict(size=[1.9, 1.4, 5.6], radius=0.36, base=3.6, track=1.6, mass=2100,
                 speed=140, colors=["#111111", "#f4f4f4", "#4a4a55"]),
    "Bike": dict(size=[1.3, 1.1, 2.2], radius=0.3, base=1.4, track=1.1, mass=420, speed=90,
                 colors=["#2e8b57", "#ff7f11", "#7d3cff"]),
    "Dog": dict(size=[2.0, 2.1, 4.8], radius=0.38, base=3.0, track=1.7, mass=2300, speed=120,
                colors=["#c96e2a", "#5b8c5a", "#e8d9b5"]),
}
COUNT = 3


def mesh(name, pos, scale, material, mesh="Cube", rotation=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                        {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    if rotation:
        o["rotation"] = rotation
    return o


def car_body(m, mat, mode="Sports", prefix=None):
    """The car's look by mode: a low coupe with a spoiler (Sports), a long saloon (Limo), an
    open buggy with a roll bar (Bike), a tall van (Dog); lamps front and back. With a prefix
    (the drivable car's name) the lit brake and reverse lamps come too, and their paths."""
    w, h, l = m["size"]
    r = m["radius"]
    base = r + h * 0.3
    top = base + h * 0.25
    parts = [mesh("Body", [0, base, 0], [w, h * 0.5, l], mat)]
    if mode == "Sports":
        parts += [mesh("Cabin", [0, top + h * 0.17, -l * 0.08], [w * 0.8, h * 0.36, l * 0.4], "Glass"),
                  mesh("Roof", [0, top + h * 0.36, -l * 0.1], [w * 0.78, 0.04, l * 0.3], mat),
                  mesh("Spoiler", [0, top + 0.12, -l * 0.46], [w * 0.9, 0.05, 0.3], "DarkMetal"),
                  mesh("SpoilerPost", [0, top + 0.05, -l * 0.46], [0.1, 0.12, 0.1], "DarkMetal")]
    elif mode == "Limo":
        parts += [mesh("Cabin", [0, top + h * 0.2, -l * 0.04], [w * 0.86, h * 0.4, l * 0.6], "Glass"),
                  mesh("Roof", [0, top + h * 0.41, -l * 0.04], [w * 0.84, 0.05, l * 0.56], mat),
                  mesh("Chrome", [0, base - h * 0.05, 0], [w + 0.02, 0.06, l * 0.9], "Chrome")]
    elif mode == "Bike":
        parts += [mesh("Seat", [0, top + 0.1, -l * 0.1], [w * 0.5, 0.2, l * 0.3], "DarkMetal"),
                  mesh("RollBarL", [-w * 0.4, top + 0.45, -l * 0.25], [0.07, 0.9, 0.07], "Chrome"),
                  mesh("RollBarR", [w * 0.4, top + 0.45, -l * 0.25], [0.07, 0.9, 0.07], "Chrome"),
                  mesh("RollBarTop", [0, top + 0.9, -l * 0.25], [w * 0.87, 0.07, 0.07], "Chrome")]
    else:
        parts += [mesh("Cabin", [0, top + h * 0.22, -l * 0.08], [w * 0.96, h * 0.44, l * 0.78], mat),
                  mesh("Windscreen", [0, top + h * 0.25, l * 0.31 + 0.01], [w * 0.86, h * 0.3, 0.04], "Glass"),
                  mesh("WindowL", [-w * 0.49, top + h * 0.27, -l * 0.05], [0.04, h * 0.24, l * 0.6], "Glass"),
                  mesh("WindowR", [w * 0.49, top + h * 0.27, -l * 0.05], [0.04, h * 0.24, l * 0.6], "Glass")]
    front, back = l / 2 + 0.01, -l / 2 - 0.01
    lamp_y = base + h * 0.05
    brake, reverse = [], []
    for side, x in (("L", -w * 0.36), ("R", w * 0.36)):
        parts.append(mesh(f"HeadLamp{side}", [x, lamp_y, front], [w * 0.2, 0.12, 0.04], "HeadLamp"))
        parts.append(mesh(f"TailLens{side}", [x, lamp_y, back], [w * 0.2, 0.12, 0.04], "TailLens"))
        if prefix:
            lit = mesh(f"BrakeLamp{side}", [x, lamp_y, back - 0.015], [w * 0.22, 0.14, 0.04], "BrakeLit")
            lit["active"] = False
            rev = mesh(f"ReverseLamp{side}", [x * 0.55, lamp_y, back - 0.015], [0.12, 0.1, 0.04],
                       "ReverseLit")
            rev["active"] = False
            parts += [lit, rev]
            brake.append(f"{prefix}/BrakeLamp{side}")
            reverse.append(f"{prefix}/ReverseLamp{side}")
    parts.append(mesh("BumperF", [0, base - h * 0.15, front], [w, 0.14, 0.08], "DarkMetal"))
    parts.append(mesh("BumperR", [0, base - h * 0.15, back], [w, 0.14, 0.08], "DarkMetal"))
    if prefix:
        return parts, brake, reverse
    return parts


def wheel_positions(m):
    r = m["radius"]
    half_b, half_t = m["base"] / 2, m["track"] / 2
    return {"FL": [-half_t, r + 0.1, half_b], "FR": [half_t, r + 0.1, half_b],
            "RL": [-half_t, r + 0.1, -half_b], "RR": [half_t, r + 0.1, -half_b]}


def drivable(mode, i, m, name):
    body, brake, reverse = car_body(m, f"{mode}Paint{i}", mode, name)
    w, h, l = m["size"]
    r = m["radius"]
    wheels, models = [], []
    for key, pos in wheel_positions(m).items():
        front = key.startswith("F")
        wheels.append({"name": key, "position": pos, "components": [
            {"type": "WheelCollider", "fields": {
                "radius": r, "suspensionDistance": 0.2,
                "suspensionSpring.spring": 30 * m["mass"], "suspensionSpring.damper": 3.5 * m["mass"]}},
            {"type": "KestroWheelCollider", "fields": {
                "canSteer": front, "canPower": not front, "canHandbrake": not front,
                "wheelModel": f"{name}/Wheel Models/{key}"}}]})
        side = -1 if pos[0] < 0 else 1
        models.append({"name": key, "position": pos, "children": [
            mesh("Tyre", [0, 0, 0], [r * 2, 0.25, r * 2], "Tyre", "Cylinder", [0, 0, 90]),
            mesh("Rim", [side * 0.01, 0, 0], [r * 1.2, 0.26, r * 1.2], "Chrome", "Cylinder",
                 [0, 0, 90]),
            mesh("Hub", [side * 0.13, 0, 0], [0.03, r * 1.1, 0.1], "DarkMetal")]})
    return {"objects": [{
        "name": name, "tag": "Car",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": m["mass"], "interpolation": "Interpolate"}},
            {"type": "BoxCollider", "fields": {"size": [w, h * 0.8, l],
                                               "center": [0, r + h * 0.45, 0]}},
            {"type": "KestroCarController", "fields": {
                "maxspeed": m["speed"], "engineTorque": 2.0 * m["mass"],
                "brakeTorque": 2.4 * m["mass"], "handbrakeTorque": 4.5 * m["mass"],
                "maxSteerAngle": 35, "highSpeedSteerAngle": 10, "highSpeedSteerAngleAtSpeed": 100,
                "antiRollFrontHorizontal": 0.8 * m["mass"], "antiRollRearHorizontal": 0.8 * m["mass"],
                "COM": f"{name}/COM", "registerAsPlayer": True}},
            # Pedestrian and traffic hits wear down the mission's vehicle health.
            {"type": "CollisionController"},
            # Sunk below the sea's surface, the view turns to the under-water look.
            {"type": "UnderWater", "fields": {"underwaterLevel": -1}}],
        "children": car_body(m, f"{mode}Paint{i}") + [
            # Over the roof, pointing at the parking point.
            dict(life.arrow(), position=[0, r + h + 1.2, 0]),
            {"name": "COM", "position": [0, r * 0.9, 0.05]},
            {"name": "Wheel Colliders", "children": wheels},
            {"name": "Wheel Models", "children": models}]}]}


def lookalike(mode, i, m, name, solid):
    w, h, l = m["size"]
    r = m["radius"]
    o = {"name": name, "components": [], "children": car_body(m, f"{mode}Paint{i}", mode) + [
        mesh(f"Tyre{k}", p, [r * 2, 0.25, r * 2], "Tyre", "Cylinder", [0, 0, 90])
        for k, p in wheel_positions(m).items()]}
    if solid:
        o["components"].append({"type": "BoxCollider", "fields": {
            "size": [w, h * 0.8, l], "center": [0, r + h * 0.45, 0]}})
    return {"objects": [o]}


def helicopter(name, flyable):
    deck_y = 0.55
    comps = []
    if flyable:
        comps += [
            {"type": "Rigidbody", "fields": {"mass": 3000, "angularDrag": 2}},
            {"type": "DroneController", "fields": {"maxForwardSpeed": 20, "tiltModel": f"{name}/Airframe"}},
            {"type": "AudioSource", "fields": {"clip": "rotor_loop", "loop": True, "spatialBlend": 1}},
            {"type": "DroneSound", "fields": {"controller": name, "source": name}},
            # The minimap follows the helicopter while it flies.
            {"type": "HeliMinimapFollow"},
        ]
    if flyable:
        # The fuselage as one hull: off while the helicopter stands inert so its deck can be
        # driven on (the hull spans the space over the deck).
        comps.append({"type": "MeshCollider", "fields": {"convex": True, "vertices": FUSELAGE}})
    else:
        # Scenery with cars on its deck: the cockpit and the tail boom only.
        comps += [{"type": "BoxCollider", "fields": {"size": [2.6, 2.2, 2.6],
                                                     "center": [0, 1.6, 3.6]}},
                  {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 5.0],
                                                     "center": [0, 3.6, -6.5]}}]
    comps += [
        # Cargo deck and skids stay solid in every state.
        {"type": "BoxCollider", "fields": {"size": [3.6, 0.3, 8.0], "center": [0, deck_y - 0.15, -1.5]}},
    ]
    airframe = [
        mesh("Cockpit", [0, 1.6, 3.6], [2.6, 2.2, 2.6], "HeliPaint"),
        mesh("Deck", [0, deck_y - 0.15, -1.5], [3.6, 0.3, 8.0], "HeliDeck"),
        mesh("Boom", [0, 3.6, -6.5], [0.6, 0.6, 5.0], "HeliPaint"),
        mesh("Mast", [0, 3.5, 0], [0.4, 1.4, 0.4], "Metal"),
        mesh("Windscreen", [0, 2.1, 4.91], [2.2, 1.0, 0.05], "Glass"),
        mesh("SideWindowL", [-1.31, 2.0, 3.8], [0.05, 0.9, 1.6], "Glass"),
        mesh("SideWindowR", [1.31, 2.0, 3.8], [0.05, 0.9, 1.6], "Glass"),
        mesh("Fin", [0, 4.3, -8.8], [0.12, 1.6, 1.0], "HeliPaint"),
        mesh("TailPlane", [0, 3.7, -8.2], [2.2, 0.08, 0.6], "HeliPaint"),
        mesh("Beacon", [0, 4.0, -1.5], [0.2, 0.15, 0.2], "BrakeLit"),
        mesh("SkidL", [-1.7, 0.1, 0], [0.15, 0.15, 8.5], "Metal"),
        mesh("SkidR", [1.7, 0.1, 0], [0.15, 0.15, 8.5], "Metal"),
    ]
    # The loading ramp behind the deck, solid in every state.
    # Blades on hubs the rotor component turns with the controller's rotor speed.
    spin = lambda axis: ([{"type": "DroneRotor", "fields": {"controller": name, "axis": axis}}]
                         if flyable else [])
    airframe += [
        {"name": "MainRotor", "position": [0, 4.2, 0], "components": spin([0, 1, 0]),
         "children": [mesh("Blade1", [0, 0, 0], [14, 0.08, 0.5], "DarkMetal"),
                      mesh("Blade2", [0, 0, 0], [0.5, 0.08, 14], "DarkMetal"),
                      mesh("Cap", [0, 0.1, 0], [0.6, 0.2, 0.6], "Metal", "Cylinder")]},
        {"name": "TailRotor", "position": [0.25, 3.9, -8.9], "components": spin([1, 0, 0]),
         "children": [mesh("Blade1", [0, 0, 0], [0.06, 2.2, 0.22], "DarkMetal"),
                      mesh("Blade2", [0, 0, 0], [0.06, 0.22, 2.2], "DarkMetal")]},
    ]
    ramp = {"name": "Ramp", "position": [0, 0.27, -6.75], "rotation": [-12, 0, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [3.6, 0.1, 2.7]}}],
            "children": [mesh("Mesh", [0, 0, 0], [3.6, 0.1, 2.7], "HeliDeck")]}
    return {"objects": [{
        "name": name, "tag": "Heli" if flyable else "Untagged",
        "components": comps,
        "children": [{"name": "Airframe", "children": airframe}, ramp]}]}


# Hull points of the cockpit block and tail boom, in the helicopter's space.
FUSELAGE = [[x, y, z] for x in (-1.3, 1.3) for y in (0.5, 2.7) for z in (2.3, 4.9)] + \
           [[x, y, z] for x in (-0.3, 0.3) for y in (3.3, 3.9) for z in (-9.0, -4.0)]

MATERIALS = {"Glass": [0.55, 0.7, 0.8, 0.85], "Tyre": "#1b1b1b", "HeliPaint": "#e0c21d",
             "HeliDeck": "#5a5a5a", "Metal": "#8d9399"}


def write(path, doc):
    full = os.path.join(RES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    mats = dict(MATERIALS)
    for mode, m in MODES.items():
        for i in range(1, COUNT + 1):
            mats[f"{mode}Paint{i}"] = m["colors"][i - 1]
            write(f"Cars/{mode}Car{i}", drivable(mode, i, m, f"{mode}Car{i}"))
            write(f"Cars/{mode}Parked{i}", lookalike(mode, i, m, f"{mode}Parked{i}", True))
            write(f"Cars/{mode}Waiting{i}", lookalike(mode, i, m, f"{mode}Waiting{i}", False))
    write("Helicopters/Helicopter", helicopter("Helicopter", True))
    write("Helicopters/DummyHelicopter", helicopter("DummyHelicopter", False))
    for name, color in mats.items():
        write(f"Materials/{name}", {"color": color})
    with open(os.path.join(RES, "Cars", "README.md"), "w") as f:
        f.write("# resources/Cars\n\nMission cars per story mode, written by "
                "`tools/content/vehicles.py`: drivable `<Mode>Car<N>`, the parked look-alike "
                "`<Mode>Parked<N>` and the waiting look-alike `<Mode>Waiting<N>`.\n")
    with open(os.path.join(RES, "Helicopters", "README.md"), "w") as f:
        f.write("# resources/Helicopters\n\nThe flyable `Helicopter` (drone controller, cargo "
                "deck) and its static `DummyHelicopter`, written by `tools/content/vehicles.py`.\n")


if __name__ == "__main__":
    main()
