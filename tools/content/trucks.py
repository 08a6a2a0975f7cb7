#!/usr/bin/env python3
"""Writes the trucks and trailers under content/resources/:

- AmericanTrucks/AmericanTruck<N>: the drivable tractors of "TruckTransport" missions (tag "Car",
  colliders on the root), on the vehicle kit's controller and six wheel colliders, with the
  coupling point "TrailerConnector" on the ground under the fifth wheel and a wheel camera whose
  first child is the coupled view.
- KestroAssets/<Name>Trailer: the trailers (tag "Trailer"), parked (kinematic) until a truck
  couples them: origin on the ground under the kingpin, the kingpin connector child tagged
  "TrailerConnector", a six-dof joint at the kingpin, a TruckTrailer (QuadTrailer for
  KestroAssets/QuadTrailer) switched on by the coupling, a minimap marker, lifters.
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "content", "resources")


# The sea's surface lies at -0.6 (world.py); a vehicle whose origin is below this is under it.
UNDERWATER_LEVEL = -1


def box(name, size, center, mat="Metal", components=None):
    return {"name": name, "position": center, "scale": size,
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"materials": [mat]}}] + (components or [])}

def wheel(root, name, pos, radius, travel, spring, damper, kestro, kestro_enabled=True):
    kw = {"type": "KestroWheelCollider", "fields": dict(kestro, wheelModel=f"{root}/Wheel Models/{name}")}
    if not kestro_enabled:
        kw["enabled"] = False
    return {"name": name, "position": pos, "components": [
        {"type": "WheelCollider", "fields": {
            "radius": radius, "suspensionDistance": travel,
            "suspensionSpring.spring": spring, "suspensionSpring.damper": damper}},
        kw]}

def part(name, mesh, pos, scale, mat, rotation=None, active=True):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                        {"type": "MeshRenderer", "fields": {"materials": [mat]}}]}
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    return o


def wheel_model(name, pos):
    # Tyre, rim and a bar across the hub, so a turning wheel shows it turns.
    side = -1 if pos[0] < 0 else 1
    return {"name": name, "position": pos, "children": [
        part("Tyre", "Cylinder", [0, 0, 0], [R * 2, 0.35, R * 2], "Tyre", [0, 0, 90]),
        part("Rim", "Cylinder", [side * 0.02, 0, 0], [R * 1.2, 0.36, R * 1.2], "Chrome",
             [0, 0, 90]),
        part("Hub", "Cube", [side * 0.19, 0, 0], [0.04, R * 1.1, 0.16], "DarkMetal")]}


def lamps(prefix, z, y, xs, face):
    """Lenses (always there) and their lit covers (shown by KestroVehicleLights)."""
    out, brake, reverse = [], [], []
    for x in xs:
        out.append(part(f"TailLens{'L' if x < 0 else 'R'}", "Cube", [x, y, z], [0.34, 0.22, 0.05],
                        "TailLens"))
        out.append(part(f"BrakeLamp{'L' if x < 0 else 'R'}", "Cube", [x, y, z + face * 0.02],
                        [0.36, 0.24, 0.05], "BrakeLit", active=False))
        brake.append(f"{prefix}/BrakeLamp{'L' if x < 0 else 'R'}")
        rx = x * 0.62
        out.append(part(f"ReverseLens{'L' if x < 0 else 'R'}", "Cube", [rx, y, z],
                        [0.16, 0.16, 0.05], "Glass"))
        out.append(part(f"ReverseLamp{'L' if x < 0 else 'R'}", "Cube", [rx, y, z + face * 0.02],
                        [0.18, 0.18, 0.05], "ReverseLit", active=False))
        reverse.append(f"{prefix}/ReverseLamp{'L' if x < 0 else 'R'}")
    return out, brake, reverse


def truck_body(name, colour):
    """The tractor's look: long bonnet, cab with sleeper and windows, grille, lamps, stacks,
    tanks, the fifth wheel. Looks only; the colliders are on the root."""
    tail, brake, reverse = lamps(name, -3.44, 1.05, (-1.0, 1.0), -1)
    return [
        box("Chassis", [2.4, 0.5, 7.6], [0, 0.95, 0.4], "DarkMetal"),
        box("Cab", [2.5, 2.0, 2.4], [0, 2.2, 2.0], colour),
        box("Bonnet", [2.3, 1.1, 1.5], [0, 1.75, 3.75], colour),
        box("Sleeper", [2.4, 0.7, 1.6], [0, 3.55, 1.6], colour),
        box("Windscreen", [2.2, 0.8, 0.05], [0, 2.75, 3.22], "Glass"),
        box("SideWindowL", [0.05, 0.7, 1.0], [-1.26, 2.75, 2.55], "Glass"),
        box("SideWindowR", [0.05, 0.7, 1.0], [1.26, 2.75, 2.55], "Glass"),
        box("Grille", [1.3, 0.9, 0.05], [0, 1.7, 4.51], "Chrome"),
        box("Bumper", [2.5, 0.32, 0.3], [0, 0.95, 4.55], "Chrome"),
        box("HeadLampL", [0.42, 0.26, 0.05], [-0.9, 1.55, 4.51], "HeadLamp"),
        box("HeadLampR", [0.42, 0.26, 0.05], [0.9, 1.55, 4.51], "HeadLamp"),
        box("MirrorL", [0.08, 0.45, 0.25], [-1.45, 2.8, 3.1], "DarkMetal"),
        box("MirrorR", [0.08, 0.45, 0.25], [1.45, 2.8, 3.1], "DarkMetal"),
        part("StackL", "Cylinder", [-1.3, 3.0, 0.75], [0.2, 1.4, 0.2], "Chrome"),
        part("StackR", "Cylinder", [1.3, 3.0, 0.75], [0.2, 1.4, 0.2], "Chrome"),
        part("TankL", "Cylinder", [-1.22, 0.85, 1.6], [0.62, 0.6, 0.62], "Chrome", [90, 0, 0]),
        part("TankR", "Cylinder", [1.22, 0.85, 1.6], [0.62, 0.6, 0.62], "Chrome", [90, 0, 0]),
        part("FifthWheel", "Cylinder", [0, 1.24, HITCH_Z], [1.4, 0.05, 1.4], "DarkMetal"),
        box("MudFlapL", [0.6, 0.6, 0.04], [-1.05, 0.6, -3.5], "Tyre"),
        box("MudFlapR", [0.6, 0.6, 0.04], [1.05, 0.6, -3.5], "Tyre"),
    ] + tail, brake, reverse

R = 0.53      # tyre radius
TRAVEL = 0.25 # suspension travel; rest at half, so the tyres touch the ground at the origin
WY = R + TRAVEL * 0.5
HITCH_Z = -2.25  # fifth wheel, between the rear axles
# Car carriers: the gooseneck ends this far behind the kingpin (clear of the truck's tail), the
# low deck's top stands this high, the ramp up to it is this long.
CARRIER_NECK_END = -3.0
CARRIER_DECK_TOP = 1.0
CARRIER_WIDTH = 2.9
RAMP_LENGTH = 6.0
KINGPIN_Y = 1.3

def truck(n, mass, torque, maxspeed, brake, hb, colour):
    name = f"AmericanTruck{n}"
    wheels, models = [], []
    for z, front in ((3.0, True), (-1.6, False), (-2.9, False)):
        for x in (-1.05, 1.05):
            wn = ("F" if front else ("R1" if z > -2 else "R2")) + ("L" if x < 0 else "R")
            wheels.append(wheel(name, wn, [x, WY, z], R, TRAVEL, 150000, 15000,
                                {"canSteer": front, "canPower": not front, "canBrake": True,
                                 "canHandbrake": not front}))
            models.append(wheel_model(wn, [x, WY, z]))
    body, brake_lamps, reverse_lamps = truck_body(name, colour)
    obj = {
        # "Truck": the trailer parking point removes it with its trailer when the delivery is
        # done; only cars ("Car") park on car parking points.
        "name": name, "tag": "Truck",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": mass, "interpolation": "Interpolate"}},
            # Chassis rails low enough for a trailer's deck to pass over them, and the cab.
            {"type": "BoxCollider", "fields": {"size": [2.4, 0.5, 7.6], "center": [0, 0.95, 0.4]}},
            {"type": "BoxCollider", "fields": {"size": [2.5, 2.0, 3.4], "center": [0, 2.2, 2.5]}},
            {"type": "KestroCarController", "fields": {
                "maxspeed": maxspeed, "engineTorque": torque, "brakeTorque": brake,
                "handbrakeTorque": hb, "maxSteerAngle": 30, "highSpeedSteerAngle": 8,
                "highSpeedSteerAngleAtSpeed": 80, "antiRollFrontHorizontal": 20000,
                "antiRollRearHorizontal": 20000, "COM": f"{name}/COM"}},
            # Pedestrian and traffic hits wear down the mission's vehicle health.
            {"type": "CollisionController"},
            # Sunk below the sea's surface, the view turns to the under-water look.
            {"type": "UnderWater", "fields": {"underwaterLevel": UNDERWATER_LEVEL}},
            # Checkpoint guidance along the mission's paths, with its pass sound.
            {"type": "AudioSource", "fields": {"clip": "checkpoint", "playOnAwake": False}},
            {"type": "MissionPathFollower", "fields": {"checkPointAudioSource": name}},
            {"type": "KestroVehicleLights", "fields": {"brakeLamps": brake_lamps,
                                                       "reverseLamps": reverse_lamps}},
        ],
        "children": body + [
            {"name": "COM", "position": [0, 0.8, 0.4]},
            # The second camera: the driver's seat, looking down the road over the bonnet.
            {"name": "WheelCamera", "position": [-0.55, 3.0, 2.3], "rotation": [6, 0, 0],
             "components": [{"type": "KestroWheelCamera"}],
             # Coupled: high over the cab roof, to see the trailer behind as well.
             "children": [{"name": "TrailerView", "position": [0.55, 3.5, -9.0]}]},
            {"name": "TrailerConnector", "position": [0, 0, HITCH_Z],
             "components": [
                 {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 0.8, 1.4],
                                                     "center": [0, KINGPIN_Y, 0]}},
                 {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                 {"type": "MeshRenderer", "fields": {"materials": ["Metal"]}},
                 {"type": "AudioSource", "fields": {"clip": "coupling", "playOnAwake": False}},
                 {"type": "TrailerConnector",
                  "fields": {"audioSource": f"{name}/TrailerConnector"}}]},
            {"name": "Wheel Colliders", "children": wheels},
            {"name": "Wheel Models", "children": models},
        ]}
    write(f"AmericanTrucks/{name}", obj)

def trailer(path, mass, length, kind, component="TruckTrailer", lifter=False, double=False,
            tandem=2):
    name = path.split("/")[-1]
    front = 1.5                       # deck ahead of the kingpin
    rear = -(length - front)          # deck end
    axle0 = rear + 1.6
    axles = [axle0 + 1.3 * i for i in range(tandem)]
    wheels, models, refs = [], [], []
    for i, z in enumerate(axles):
        for x in (-1.05, 1.05):
            wn = f"A{i + 1}" + ("L" if x < 0 else "R")
            wheels.append(wheel(name, wn, [x, WY, z], R, TRAVEL, 150000, 15000,
                                {"canSteer": False, "canPower": False, "canBrake": True,
                                 "canHandbrake": False}, kestro_enabled=False))
            models.append(wheel_model(wn, [x, WY, z]))
            refs.append(f"{name}/Wheel Colliders/{wn}")
    deck_y = 1.55                      # deck 0.4 thick, bottom 1.35: over the truck's rails
    mid = (front + rear) / 2
    if kind == "carrier":
        # A gooseneck over the truck, then a low deck the cars drive onto up the ramp.
        neck_end = CARRIER_NECK_END
        low = rear - neck_end
        low_mid = (neck_end + rear) / 2
        colliders = [
            {"type": "BoxCollider", "fields": {"size": [CARRIER_WIDTH, 0.4, front - neck_end],
                                               "center": [0, deck_y, (front + neck_end) / 2]}},
            {"type": "BoxCollider", "fields": {"size": [CARRIER_WIDTH, 0.3, -low],
                                               "center": [0, CARRIER_DECK_TOP - 0.15, low_mid]}},
            # Upper deck on posts, for a second row of cars.
            {"type": "BoxCollider", "fields": {"size": [CARRIER_WIDTH, 0.2, -low - 1],
                                               "center": [0, 3.7, low_mid - 0.5]}}]
        children = [
            box("Neck", [CARRIER_WIDTH, 0.4, front - neck_end], [0, deck_y, (front + neck_end) / 2],
                "TrailerPaint"),
            box("Deck", [CARRIER_WIDTH, 0.3, -low], [0, CARRIER_DECK_TOP - 0.15, low_mid],
                "TrailerPaint"),
            box("UpperDeck", [CARRIER_WIDTH, 0.2, -low - 1], [0, 3.7, low_mid - 0.5])]
        for z in (neck_end - 0.2, low_mid, rear + 0.3):
            for x in (-CARRIER_WIDTH / 2 + 0.05, CARRIER_WIDTH / 2 - 0.05):
                children.append(box(f"Post{len(children)}", [0.1, 2.8, 0.1], [x, 2.3, z]))
    else:
        colliders = [{"type": "BoxCollider",
                      "fields": {"size": [2.5, 0.4, length], "center": [0, deck_y, mid]}}]
        children = [box("Deck", [2.5, 0.4, length], [0, deck_y, mid], "TrailerPaint")]
    if kind == "iron":
        # Steel beams chained down on the bed.
        for i, x in enumerate((-0.7, 0, 0.7)):
            colliders.append({"type": "BoxCollider",
                              "fields": {"size": [0.5, 0.5, length - 3], "center": [x, 2.0, mid]}})
            children.append(box(f"Beam{i + 1}", [0.5, 0.5, length - 3], [x, 2.0, mid]))
    # Landing legs behind the kingpin, the lamp bar and reflective stripes at the tail.
    tail, brake, reverse = lamps(name, rear - 0.03, 1.15, (-1.0, 1.0), -1)
    children += [
        box("LegL", [0.18, 1.2, 0.18], [-0.9, 0.75, -1.2], "DarkMetal"),
        box("LegR", [0.18, 1.2, 0.18], [0.9, 0.75, -1.2], "DarkMetal"),
        box("LegFoot", [2.0, 0.08, 0.3], [0, 0.2, -1.2], "DarkMetal"),
        box("TailBar", [2.5, 0.3, 0.12], [0, 1.15, rear + 0.06], "DarkMetal"),
        box("StripeL", [0.04, 0.12, min(length - 3, 10)], [-1.27, 1.45, mid], "DeckStripe")
        if kind != "carrier" else box("StripeL", [0.04, 0.1, -rear + CARRIER_NECK_END - 1],
                                      [-CARRIER_WIDTH / 2 - 0.02, CARRIER_DECK_TOP - 0.15,
                                       (CARRIER_NECK_END + rear) / 2], "DeckStripe"),
    ] + tail
    children += [
        # Its look is a glowing column over the kingpin, where to back the truck in; the
        # coupling hides it.
        {"name": "TrailerConnector", "tag": "TrailerConnector",
         "components": [
             {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.6, 0.6, 0.6],
                                                 "center": [0, KINGPIN_Y, 0]}},
             {"type": "MeshFilter", "fields": {"mesh": "CouplingBeacon"}},
             {"type": "MeshRenderer", "fields": {"materials": ["CouplingBeacon"],
                                                 "shadowCastingMode": "Off"}},
             {"type": "CouplingBeacon"}]},
        # Between the kingpin and the axles, nearer the axles.
        {"name": "COM", "position": [0, 1.4, axles[0] + 2.5]},
        {"name": "Wheel Colliders", "children": wheels},
        {"name": "Wheel Models", "children": models},
    ]
    fields = {"COM": f"{name}/COM", "wheelColliders": refs}
    lights = {"type": "KestroVehicleLights", "fields": {"brakeLamps": brake,
                                                        "reverseLamps": reverse}}
    if lifter:
        # The loading ramp at the back, from the ground up to the low deck: the cars drive up
        # it. Hidden while towing (the trailer hides its lifter in delivery missions).
        top = CARRIER_DECK_TOP if kind == "carrier" else deck_y + 0.2
        angle = math.degrees(math.asin(top / RAMP_LENGTH))
        run = math.sqrt(RAMP_LENGTH ** 2 - top ** 2)
        children.append({"name": "Lifter", "children": [{
            "name": "Ramp", "position": [0, top / 2, rear - run / 2], "rotation": [-angle, 0, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [CARRIER_WIDTH - 0.2, 0.08,
                                                                        RAMP_LENGTH]}},
                           {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"materials": ["Metal"]}}],
            "scale": [1, 1, 1]}]})
        fields["lifter"] = f"{name}/Lifter"
    if double:
        # Lifts the upper deck's rear down to the ramps: shown for the mission that needs it.
        children.append({"name": "DoubleDeckerLifter", "active": False, "children": [
            box("LiftPlatform", [2.5, 0.15, 3.0], [0, 2.5, rear + 1.5]),
            box("LiftPostL", [0.15, 3.0, 0.15], [-1.3, 1.9, rear + 0.1]),
            box("LiftPostR", [0.15, 3.0, 0.15], [1.3, 1.9, rear + 0.1]),
            *[lift_cable(name, side, x, rear) for side, x in (("L", -1.3), ("R", 1.3))]]})
        fields["doubleDeckerLifter"] = f"{name}/DoubleDeckerLifter"
    obj = {
        "name": name, "tag": "Trailer",
        "components": [
            # Parked until a truck couples it.
            {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True,
                                             "interpolation": "Interpolate"}},
            *colliders,
            {"type": "ConfigurableJoint", "fields": {
                "anchor": [0, KINGPIN_Y, 0],
                "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                "angularXMotion": "Limited", "lowAngularXLimit": -10, "highAngularXLimit": 10,
                "angularYMotion": "Free",
                "angularZMotion": "Limited", "angularZLimit": 3}},
            {"type": component, "enabled": False, "fields": fields},
            lights,
            {"type": "MinimapMarker", "enabled": False,
             "fields": {"icon": "trailer", "color": [1, 0.8, 0, 1], "clampToBorder": True}},
        ],
        "children": children}
    write(path, obj)

def lift_cable(name, side, x, rear):
    """A cable from a lift post's top down to the platform, redrawn as the trailer moves."""
    me = f"{name}/DoubleDeckerLifter/Cable{side}"
    return {"name": f"Cable{side}", "position": [x, 3.4, rear + 0.1], "components": [
        {"type": "LineRenderer", "fields": {"startWidth": 0.05, "endWidth": 0.05,
                                            "startColor": [0.2, 0.2, 0.2, 1],
                                            "endColor": [0.2, 0.2, 0.2, 1],
                                            "materials": ["Metal"]}},
        {"type": "RopeRenderer", "fields": {
            "target": f"{name}/DoubleDeckerLifter/LiftPlatform", "lineRenderer": me}}]}


def write(path, obj):
    full = os.path.join(RES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [obj]}, f, indent=1)
        f.write("\n")


MATERIALS = {"TruckPaint1": {"color": "#b3262e"}, "TruckPaint2": {"color": "#1f4e9c"},
             "TruckPaint3": {"color": "#e8e8e8"}, "TrailerPaint": {"color": "#6b6f75"},
             "Chrome": {"color": "#c8ccd0"}, "DarkMetal": {"color": "#2e3034"},
             "HeadLamp": {"color": "#fff6d8", "shader": "Unlit/Color"},
             "TailLens": {"color": "#5a1010"},
             "BrakeLit": {"color": "#ff2a1a", "shader": "Unlit/Color"},
             "ReverseLit": {"color": "#ffffff", "shader": "Unlit/Color"},
             "DeckStripe": {"color": "#e8b820"},
             "CouplingBeacon": {"color": [1.0, 0.6, 0.1, 0.5], "shader": "Unlit/Color"}}


def write_beacon():
    import sys
    sys.path.insert(0, os.path.dirname(__file__))
    import props
    m = props.Model()
    m.box((0, 5.5, 0), (0.7, 9.0, 0.7), "white")
    m.box((0, KINGPIN_Y, 0), (1.3, 0.12, 1.3), "white")
    os.makedirs(props.MODELS, exist_ok=True)
    m.write(os.path.join(props.MODELS, "CouplingBeacon.obj"))


def main():
    write_beacon()
    # Number, mass, engine torque, top speed, brake and handbrake torque.
    truck(1, 8000, 15000, 90, 9000, 15000, "TruckPaint1")
    truck(2, 8800, 17000, 95, 10000, 16000, "TruckPaint2")
    truck(3, 9600, 19000, 100, 11000, 17000, "TruckPaint3")
    # The story missions' carrier; Limo mission 11 shows its double-decker lifter.
    trailer("KestroAssets/CarCarrierTrailer", 7000, 18.0, "carrier", lifter=True, double=True)
    trailer("KestroAssets/DoubleDeckerTrailer", 8000, 18.0, "carrier", lifter=True, double=True)
    trailer("KestroAssets/FlatbedTrailer", 5500, 13.5, "flat")
    # The older trailer missions: cars on a carrier (even missions), steel (odd ones).
    trailer("KestroAssets/CarTrailer", 6500, 13.5, "carrier", lifter=True)
    trailer("KestroAssets/IronTrailer", 9000, 12.5, "iron", tandem=3)
    trailer("KestroAssets/QuadTrailer", 4500, 10.5, "flat", component="QuadTrailer")
    for name, color in MATERIALS.items():
        full = os.path.join(RES, "Materials", name + ".json")
        with open(full, "w") as f:
            json.dump(color, f, indent=1)
            f.write("\n")
    with open(os.path.join(RES, "AmericanTrucks", "README.md"), "w") as f:
        f.write("# resources/AmericanTrucks\n\nThe trucks of \"TruckTransport\" missions, "
                "`AmericanTruck<N>` for `GameManager.vehicle_number` N - 1, written by "
                "`tools/content/trucks.py`.\n")
    with open(os.path.join(RES, "KestroAssets", "README.md"), "w") as f:
        f.write("# resources/KestroAssets\n\nThe trailers the trucks couple, written by "
                "`tools/content/trucks.py`: `CarCarrierTrailer`, `DoubleDeckerTrailer` (with its "
                "double-decker lifter, hidden), `FlatbedTrailer`, `QuadTrailer`, and "
                "`CarTrailer`/`IronTrailer` for the older trailer missions.\n")


if __name__ == "__main__":
    main()
