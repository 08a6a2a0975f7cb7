#!/usr/bin/env python3
"""Life and guidance in the gameplay city: pedestrians walking the pavements round the city
blocks, a dog, a parked biker, passengers at a bus stop, and the guidance objects (the arrow,
the on-screen target canvas, the large map canvas, the guide line and the end-cinematic rig).

`objects()` gives the scene's root objects (make_gameplay.py adds them to GamePlay.json).
Run directly, it writes the templates under content/resources/People/, their animator
controllers and materials, and the pedestrians' voice clips under content/audio/.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Pavement loops run this far from the road centre lines: beyond the kerb (6 m) and well clear
# of the lanes (3 m), inside the buildings (20 m and more).
PAVEMENT_OFFSET = 8.5
WALK_SPEED = 1.3
FREEZE_Y_AND_ROTATION = 4 | 16 | 32 | 64  # Rigidbody constraint bits

# The gameplay rig's objects (rig.py) the map screen switches.
# The map hides the parent of both control panels, so closing it brings back whichever panel the
# mission had on.
RIG = {"kestroCam": "KestroCamera", "heliCam": "HeliCamera", "controls": "Controls"}

# City blocks (column, row) with walkers; lots are left to the missions.
WALK_BLOCKS = [(0, 0), (0, 1), (1, 2), (1, 3), (2, 1), (2, 2), (3, 0), (3, 2)]

MATERIALS = {
    "PeopleSkin": "#d9a77f", "PeopleShirtMale": "#2f5d8a", "PeopleShirtFemale": "#b0446b",
    "PeopleTrousers": "#33343a", "PeopleDog": "#8a6238", "PeopleBike": "#b8321f",
    "PeopleGuide": [0.1, 0.85, 0.3, 0.9], "PeopleArrow": "#ffd23a",
}


def mesh(name, pos, scale, material, shape="Cube", rotation=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                        {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def rect(anchor_min, anchor_max, size, pos, pivot=(0.5, 0.5)):
    return {"type": "RectTransform",
            "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                       "pivot": list(pivot), "sizeDelta": list(size),
                       "anchoredPosition": list(pos)}}


# --- Animator controllers ----------------------------------------------------------------------

def person_controller():
    return {"parameters": [{"name": "Walk", "type": "Bool"}],
            "defaultState": "Idle", "ikPass": False,
            "states": [{"name": "Idle", "clip": "person_idle", "length": 2, "loop": True},
                       {"name": "Walk", "clip": "person_walk", "length": 1.1, "loop": True}],
            "transitions": [
                {"from": "Idle", "to": "Walk",
                 "conditions": [{"parameter": "Walk", "mode": "If"}]},
                {"from": "Walk", "to": "Idle",
                 "conditions": [{"parameter": "Walk", "mode": "IfNot"}]}]}


def dog_controller():
    tricks = [f"R{i}" for i in range(1, 8)]
    states = [{"name": "Idle", "clip": "dog_idle", "length": 2, "loop": True}]
    states += [{"name": t, "clip": "dog_" + t.lower(), "length": 1.5} for t in tricks]
    transitions = [{"from": "Any", "to": t, "conditions": [{"parameter": t, "mode": "If"}]}
                   for t in tricks]
    transitions += [{"from": t, "to": "Idle", "exitTime": 1} for t in tricks]
    return {"parameters": [{"name": t, "type": "Trigger"} for t in tricks],
            "defaultState": "Idle", "ikPass": False, "states": states,
            "transitions": transitions}


def biker_controller():
    return {"parameters": [{"name": "right", "type": "Float", "default": 0}],
            "defaultState": "Ride", "ikPass": True,
            "states": [{"name": "Ride", "clip": "biker_ride", "length": 1, "loop": True}],
            "transitions": []}


# --- Templates ---------------------------------------------------------------------------------

def person(name, tag, shirt):
    """A walker on its route. Its body is dynamic and light, upright and on its height
    (constraints: position y and rotation frozen), so a vehicle that hits it keeps its speed
    through the contact, as the collision rules read it. Held at its height it needs no
    ground, so the capsule starts a hand above it: a resting contact with the ground cost the
    physics step as much as all the rest of the city."""
    return {"name": name, "tag": tag, "components": [
        {"type": "Rigidbody", "fields": {"mass": 70, "useGravity": False,
                                         "constraints": FREEZE_Y_AND_ROTATION}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.6,
                                               "center": [0, 1.0, 0]}},
        {"type": "Animator", "fields": {"controller": "People/PersonAnimator"}},
        {"type": "PedestrianWalker", "fields": {"speed": WALK_SPEED}}],
        "children": [mesh("Body", [0, 1.05, 0], [0.5, 0.55, 0.5], shirt, "Capsule"),
                     mesh("Legs", [0, 0.42, 0], [0.4, 0.42, 0.4], "PeopleTrousers", "Capsule"),
                     mesh("Head", [0, 1.62, 0], [0.26, 0.26, 0.26], "PeopleSkin", "Sphere")]}


def passenger(name):
    return {"name": name, "components": [
        {"type": "Animator", "fields": {"controller": "People/PersonAnimator"}},
        {"type": "Passanger", "fields": {"bus_door_pos": [0, 0, 1.5]}}],
        "children": [mesh("Body", [0, 1.05, 0], [0.5, 0.55, 0.5], "PeopleShirtMale", "Capsule"),
                     mesh("Legs", [0, 0.42, 0], [0.4, 0.42, 0.4], "PeopleTrousers", "Capsule"),
                     mesh("Head", [0, 1.62, 0], [0.26, 0.26, 0.26], "PeopleSkin", "Sphere")]}


def dog(name):
    return {"name": name, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.35, 0.5, 0.8], "center": [0, 0.3, 0]}},
        {"type": "Animator", "fields": {"controller": "People/DogAnimator"}},
        {"type": "DogAnimator"}],
        "children": [mesh("Body", [0, 0.35, 0], [0.3, 0.3, 0.7], "PeopleDog"),
                     mesh("Head", [0, 0.55, 0.4], [0.22, 0.22, 0.25], "PeopleDog"),
                     mesh("Tail", [0, 0.5, -0.4], [0.05, 0.05, 0.25], "PeopleDog",
                          rotation=[-30, 0, 0])]}


def biker(name):
    """A parked motorcycle (the vehicle kit's controller, engine off, not the player's) with its
    rider pinned to the grips and pegs; parked, the left foot stands on the ground."""
    rider = f"{name}/Rider"
    points = f"{name}/IKPoints"
    return {"name": name, "components": [
        {"type": "Rigidbody", "fields": {"mass": 180, "isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [0.5, 1.0, 2.0], "center": [0, 0.5, 0]}},
        {"type": "KestroCarController", "fields": {"registerAsPlayer": False,
                                                   "engineRunning": False,
                                                   "maxspeed": 120}}],
        "children": [
            mesh("Frame", [0, 0.55, 0], [0.3, 0.35, 1.5], "PeopleBike"),
            mesh("FrontWheel", [0, 0.33, 0.7], [0.12, 0.66, 0.66], "PeopleTrousers", "Cylinder",
                 rotation=[0, 0, 90]),
            mesh("RearWheel", [0, 0.33, -0.7], [0.12, 0.66, 0.66], "PeopleTrousers",
                 "Cylinder", rotation=[0, 0, 90]),
            {"name": "IKPoints", "children": [
                {"name": "RightHand", "position": [0.35, 1.0, 0.55]},
                {"name": "LeftHand", "position": [-0.35, 1.0, 0.55]},
                {"name": "RightFoot", "position": [0.2, 0.35, 0.0]},
                {"name": "LeftFoot", "position": [-0.2, 0.35, 0.0]}]},
            {"name": "Rider", "position": [0, 0.6, -0.15], "components": [
                {"type": "Animator", "fields": {"controller": "People/BikerAnimator"}},
                {"type": "MyBiker", "fields": {
                    "animator": f"{rider}", "myBike": name, "player": rider,
                    "IKPoints.rightHand": f"{points}/RightHand",
                    "IKPoints.leftHand": f"{points}/LeftHand",
                    "IKPoints.rightFoot": f"{points}/RightFoot",
                    "IKPoints.leftFoot": f"{points}/LeftFoot",
                    "ikActive": True, "rmc": name}}],
             "children": [mesh("Body", [0, 0.55, 0], [0.5, 0.5, 0.45], "PeopleShirtMale",
                               "Capsule"),
                          mesh("Head", [0, 1.1, 0], [0.28, 0.28, 0.28], "PeopleArrow",
                               "Sphere")]}]}


def templates():
    return {
        "People/Pedestrian": person("Pedestrian", "Pedestrain", "PeopleShirtMale"),
        "People/FemalePedestrian": person("FemalePedestrian", "FemalePedestrain",
                                          "PeopleShirtFemale"),
        "People/Passenger": passenger("Passenger"),
        "People/Dog": dog("Dog"),
        "People/Biker": biker("Biker"),
    }


def retarget(obj, old_root, new_root):
    """A template's object written inline under another name: its own references follow."""
    text = json.dumps(obj)
    text = text.replace(f'"{old_root}/', f'"{new_root}/').replace(f'"{old_root}"',
                                                                  f'"{new_root}"')
    out = json.loads(text)
    out["name"] = new_root.split("/")[-1]
    return out


# --- Voices ------------------------------------------------------------------------------------

def voice(base, rise, parts):
    """A short shout: a few saw-tooth syllables gliding in pitch, with a breath of noise."""
    tones = []
    for i, (seconds, glide) in enumerate(parts):
        tone = base * (1 + rise * i)
        tones.append({"wave": "saw", "seconds": seconds, "tone": round(tone, 1),
                      "endTone": round(tone * glide, 1), "gain": 0.35, "attack": 0.01,
                      "release": 0.04})
        tones.append({"wave": "noise", "seconds": 0.02, "gain": 0.05})
    return {"sampleRate": 22050, "channels": 1, "tones": tones}


VOICES = {
    "male_voice_1": voice(140, 0.1, [(0.12, 1.3), (0.25, 0.7)]),
    "male_voice_2": voice(120, 0.2, [(0.2, 0.8), (0.1, 1.1), (0.2, 0.6)]),
    "male_voice_3": voice(160, -0.1, [(0.3, 0.6)]),
    "female_voice_1": voice(260, 0.1, [(0.12, 1.4), (0.25, 0.7)]),
    "female_voice_2": voice(300, 0.15, [(0.18, 0.8), (0.1, 1.2), (0.2, 0.6)]),
    "female_voice_3": voice(280, -0.1, [(0.35, 0.55)]),
}


# --- Scene objects -----------------------------------------------------------------------------

def block_loop(c, r):
    """Corners of the pavement round block (c, r), anticlockwise seen from above."""
    x0, x1 = world.ROADS[c] + PAVEMENT_OFFSET, world.ROADS[c + 1] - PAVEMENT_OFFSET
    z0, z1 = world.ROADS[r] + PAVEMENT_OFFSET, world.ROADS[r + 1] - PAVEMENT_OFFSET
    return [[x0, 0, z0], [x1, 0, z0], [x1, 0, z1], [x0, 0, z1]]


def pedestrians():
    male, female = templates()["People/Pedestrian"], templates()["People/FemalePedestrian"]
    routes, walkers = [], []
    for k, (c, r) in enumerate(WALK_BLOCKS):
        route = f"Route{c}{r}"
        corners = block_loop(c, r)
        routes.append({"name": route, "children": [
            {"name": f"P{i}", "position": p} for i, p in enumerate(corners)]})
        # Two walkers per block, starting at opposite corners; men and women take turns.
        for j, start in enumerate((k % 4, (k + 2) % 4)):
            body = male if (k + j) % 2 == 0 else female
            w = retarget(body, body["name"], f"People/Walkers/Walker{c}{r}{j}")
            w["position"] = corners[start]
            fields = w["components"][3]["fields"]
            fields["route"] = f"People/Routes/{route}"
            fields["next"] = (start + 1) % 4
            walkers.append(w)
    return {"name": "People", "children": [{"name": "Routes", "children": routes},
                                           {"name": "Walkers", "children": walkers}]}


def animals():
    # On the pavement of block (2, 2), by the corner nearest the centre junction.
    d = retarget(templates()["People/Dog"], "Dog", "Animals/Dog")
    d["position"] = [10.5, 0, 14]
    d["rotation"] = [0, 200, 0]
    return {"name": "Animals", "children": [d]}


def bikers():
    b = retarget(templates()["People/Biker"], "Biker", "Bikers/Biker")
    b["position"] = [-141.5, 0, 40]  # kerbside of block (0, 1), facing north
    return {"name": "Bikers", "children": [b]}


def passengers():
    # A bus stop on the pavement of block (1, 2), beside the road at z = 150.
    stop_a, stop_b = [-60, 0, 141.5], [-40, 0, 141.5]
    kids = [{"name": "StopA", "tag": "StopA", "position": stop_a},
            {"name": "StopB", "tag": "StopB", "position": stop_b}]
    for i, dx in enumerate((-1.5, 0, 1.5)):
        p = retarget(templates()["People/Passenger"], "Passenger", f"Passengers/Passenger{i}")
        p["position"] = [stop_a[0] + dx, 0, stop_a[2] - 0.8]
        kids.append(p)
    return {"name": "Passengers", "children": kids}


def arrow(name="CarArrow"):
    """The arrow over a drivable car, pointing at the car parking point (vehicles.py puts it on
    the cars)."""
    return {"name": name, "position": [0, 3, 0], "components": [
        {"type": "CarArrow", "fields": {"pos": [0, 3, 0]}}],
        "children": [mesh("Shaft", [0, 0, 0.4], [0.25, 0.25, 1.6], "PeopleArrow"),
                     mesh("Head", [0, 0, 1.3], [0.7, 0.25, 0.5], "PeopleArrow",
                          rotation=[0, 45, 0])]}


def navigation(name, path, target):
    """The guide line from the player's vehicle to `target`, the checkpoint marker or the
    parking target (missions.py puts one in each driving mission's holder, so it picks up that
    mission's vehicle)."""
    return {"name": name, "components": [
        {"type": "LineRenderer", "fields": {"startWidth": 0.6, "endWidth": 0.6,
                                            "startColor": [0.1, 0.85, 0.3, 0.9],
                                            "endColor": [0.1, 0.85, 0.3, 0.3],
                                            "materials": ["PeopleGuide"]}},
        {"type": "Navigation", "fields": {"lineRenderer": path, "pathPoints": [target]}}]}


def heli_line(name, path, target):
    """The line from the helicopter to its pad, gone for good once within 50 units."""
    return {"name": name, "components": [
        {"type": "LineRenderer", "fields": {"startWidth": 0.8, "endWidth": 0.8,
                                            "startColor": [1, 0.82, 0.23, 0.9],
                                            "endColor": [1, 0.82, 0.23, 0.3],
                                            "materials": ["PeopleArrow"]}},
        {"type": "HeliLineRenderer", "fields": {"lr": path, "target": target}}]}


def on_screen(name, path, target, cam):
    """The screen-edge marker of the mission's target, seen through `cam` (missions.py puts one
    in each mission's holder)."""
    return {"name": name, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 2, "referenceResolution": [1280, 720]}},
        {"type": "OnScreenTarget", "fields": {
            "target": target, "cam": cam,
            "onScreenIndicator": path + "/Indicator",
            "distanceText": path + "/Indicator/Distance"}}],
        "children": [{"name": "Indicator", "components": [
            rect([0, 0], [0, 0], [64, 64], [640, 360]),
            {"type": "Image", "fields": {"color": [1, 0.82, 0.23, 0.9], "raycastTarget": False}}],
            "children": [{"name": "Distance", "components": [
                rect([0.5, 0], [0.5, 0], [120, 30], [0, -24]),
                {"type": "Text", "fields": {"text": "", "fontSize": 20,
                                            "alignment": "MiddleCenter"}}]}]}]}


def guidance():
    large_map = {"name": "LargeMap", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": [1280, 720]}},
        {"type": "LargeMap", "fields": {"map": "LargeMap/Map",
                                        "closeMapButton": "LargeMap/CloseMapButton",
                                        "mainCamera": RIG["kestroCam"],
                                        "heliCam": RIG["heliCam"],
                                        "mapParts": RIG["controls"]}}],
        "children": [
            {"name": "MapButton", "components": [
                rect([1, 1], [1, 1], [110, 110], [-80, -190]),
                {"type": "Image", "fields": {"color": [1, 1, 1, 0.8]}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": "LargeMap", "component": "LargeMap",
                     "method": "ShowMapButton"},
                    {"service": "NAudioManager", "method": "PlayGenaralAudio"}]}}]},
            # The map camera's picture shows through; the clear image takes the taps.
            {"name": "Map", "active": False, "components": [
                rect([0, 0], [1, 1], [0, 0], [0, 0]),
                {"type": "Image", "fields": {"color": [0.12, 0.16, 0.2, 0.05]}}]},
            {"name": "CloseMapButton", "active": False, "components": [
                rect([1, 1], [1, 1], [90, 90], [-70, -70]),
                {"type": "Image", "fields": {"color": [0.9, 0.25, 0.2, 1]}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": "LargeMap", "component": "LargeMap",
                     "method": "CloseMapButton"},
                    {"service": "NAudioManager", "method": "PlayBackButtonAudio"}]}}]}]}
    # The whole city from above, drawn into the map panel while it is open.
    map_camera = {"name": "MapCamera", "position": [0, 300, 0], "rotation": [90, 0, 0],
                  "components": [{"type": "Camera", "fields": {
                      "orthographic": True, "orthographicSize": world.WORLD_HALF,
                      "depth": 6, "clearFlags": "SolidColor",
                      "backgroundColor": [0.12, 0.16, 0.2, 1], "farClipPlane": 600,
                      "targetRect": "LargeMap/Map"}}]}
    cinematic = {"name": "MissionCompleteCinematic", "active": False, "components": [
        {"type": "MissionCompleteCinimatic",
         "fields": {"cam": "MissionCompleteCinematic/Camera"}}],
        "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 20, -15],
                      "components": [{"type": "Camera", "fields": {"depth": 2,
                                                                   "farClipPlane": 800}}]}]}
    # The map the game's follow rules retarget; it keeps the target set here (none: the
    # vehicle's collision set-up gives it one) while cars are carried.
    # The map camera looks straight down from the Minimap's place and draws into the HUD's
    # corner panel (rig.py "HUD/MinimapPanel"), over the main view.
    minimap = {"name": "Minimap", "components": [
        {"type": "Minimap", "fields": {"height": 120, "size": 120, "followRotation": True}},
        {"type": "MinimapFollow"},
        {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 120,
                                      "depth": 1, "clearFlags": "SolidColor",
                                      "backgroundColor": [0.25, 0.3, 0.25, 1],
                                      "farClipPlane": 400,
                                      # Everything but the street detail (layer 8).
                                      "cullingMask": -257,
                                      "targetRect": "HUD/MinimapPanel"}}]}
    return [large_map, map_camera, cinematic, minimap, double_decker(), harbour_boat()]


def double_decker():
    """The double-decker bus parked by the heliport (tag "DoubleDecker"): the helicopter
    shifting missions clear it away once their first car is aboard."""
    return {"name": "DoubleDecker", "tag": "DoubleDecker",
            "position": world.lot_point("Heliport", 0.08, 0.5), "rotation": [0, 0, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [2.5, 4.2, 10],
                                                              "center": [0, 2.1, 0]}},
                           {"type": "DoubleDecker"}],
            "children": [mesh("Lower", [0, 1.1, 0], [2.5, 1.9, 10], "PeopleShirtFemale"),
                         mesh("Upper", [0, 3.1, 0], [2.5, 1.9, 10], "PeopleShirtFemale"),
                         mesh("Windows", [0, 3.3, 0], [2.55, 0.7, 9.4], "PeopleTrousers")]}


def harbour_boat():
    """A boat that sails the harbour along a small waypoint graph (Graph, Node), from the west
    pier to the east one by the shortest way, at its own speed per frame (Follower)."""
    sea_z = world.SHORE_Z + 40
    pts = {"WestPier": (-300, sea_z), "Mid1": (-120, sea_z + 30), "Mid2": (80, sea_z + 20),
           "Far": (0, sea_z + 50), "EastPier": (300, sea_z)}
    links = [("WestPier", "Mid1"), ("Mid1", "Mid2"), ("Mid2", "EastPier"), ("Mid1", "Far"),
             ("Far", "EastPier")]
    conn = {k: [] for k in pts}
    for a, b in links:
        conn[a].append(b)
        conn[b].append(a)
    nodes = [{"name": n, "position": [x, -0.6, z],
              "components": [{"type": "Node", "fields": {
                  "m_Connections": [f"Harbour/Graph/{c}" for c in conn[n]]}}]}
             for n, (x, z) in pts.items()]
    boat = {"name": "Boat", "position": [-300, -0.6, sea_z],
            "components": [{"type": "Follower", "fields": {
                "m_Graph": "Harbour/Graph", "m_Start": "Harbour/Graph/WestPier",
                "m_End": "Harbour/Graph/EastPier", "m_Speed": 0.05}}],
            "children": [mesh("Hull", [0, 0.5, 0], [3, 1.2, 9], "PeopleShirtMale"),
                         mesh("Cabin", [0, 1.6, -1], [2.2, 1.2, 3], "PeopleSkin")]}
    return {"name": "Harbour", "children": [
        {"name": "Graph", "components": [{"type": "Graph", "fields": {
            "m_Nodes": [f"Harbour/Graph/{n}" for n in pts]}}], "children": nodes},
        boat]}


def objects():
    return [pedestrians(), animals(), bikers(), passengers()] + guidance()


def cinematic_path():
    """The end-cinematic rig, for `NGameController.mssionCompleteCinimatic`."""
    return "MissionCompleteCinematic"


def controller_fields():
    """`NGameController` fields this module supplies: the pedestrians' voice lines."""
    return {"maleAudioClips": sorted(n for n in VOICES if n.startswith("male_")),
            "femaleAudioClips": sorted(n for n in VOICES if n.startswith("female_"))}


# --- Writing -----------------------------------------------------------------------------------

def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    res = os.path.join(ROOT, "content", "resources")
    for path, obj in templates().items():
        write_json(os.path.join(res, path + ".json"), {"objects": [obj]})
    for name, doc in (("PersonAnimator", person_controller()), ("DogAnimator", dog_controller()),
                      ("BikerAnimator", biker_controller())):
        write_json(os.path.join(res, "People", name + ".json"), doc)
    for name, color in MATERIALS.items():
        write_json(os.path.join(res, "Materials", name + ".json"), {"color": color})
    for name, doc in VOICES.items():
        write_json(os.path.join(ROOT, "content", "audio", name + ".json"), doc)
    print("wrote People templates, controllers, materials and", len(VOICES), "voices")


if __name__ == "__main__":
    main()
