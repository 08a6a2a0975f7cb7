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


def car_body(m, mat):
    w, h, l = m["size"]
    r = m["radius"]
    return [
        mesh("Body", [0, r + h * 0.3, 0], [w, h * 0.5, l], mat),
        mesh("Cabin", [0, r + h * 0.75, -l * 0.05], [w * 0.85, h * 0.45, l * 0.5], "Glass"),
    ]


def wheel_positions(m):
    r = m["radius"]
    half_b, half_t = m["base"] / 2, m["track"] / 2
    return {"FL": [-half_t, r + 0.1, half_b], "FR": [half_t, r + 0.1, half_b],
            "RL": [-half_t, r + 0.1, -half_b], "RR": [half_t, r + 0.1, -half_b]}


def drivable(mode, i, m, name):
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
        models.append({"name": key, "position": pos, "children": [
            mesh("Tyre", [0, 0, 0], [r * 2, 0.25, r * 2], "Tyre", "Cylinder", [0, 0, 90])]})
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
    o = {"name": name, "components": [], "children": car_body(m, f"{mode}Paint{i}") + [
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
        mesh("Rotor", [0, 4.2, 0], [14, 0.08, 0.5], "Metal"),
        mesh("Rotor2", [0, 4.2, 0], [0.5, 0.08, 14], "Metal"),
        mesh("SkidL", [-1.7, 0.1, 0], [0.15, 0.15, 8.5], "Metal"),
        mesh("SkidR", [1.7, 0.1, 0], [0.15, 0.15, 8.5], "Metal"),
    ]
    # The loading ramp behind the deck, solid in every state.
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
