#!/usr/bin/env python3
"""Writes content/scenes/SampleScene.json: the older trailer-delivery mode run by GameHandler.

A small yard town: ground, a ring road with a cross, blocks of buildings and yard obstacles,
the depot in the west where the truck and the trailers start, the car lot in the north-east
where unloaded cars are parked, the delivery bay in the east. Four missions (GameManager.
mission_no 0..3): even ones unload cars from a frozen car trailer to the car parking places,
odd ones deliver the car trailer (mission 3: loaded with look-alike cars) to the bay.

Bindings of this scene (the mode's own classes leave them open): DeliveryModeStart on the
GameHandler object loads the first mission; the car parking point and the end parking point
are DeliveryParkingPoints, which report parkings to the running MissionHandler; the
countdown opens MissionFailedDialog, the game's own (dialogs.py); the other panels are the
scene's own.

Run from anywhere: tools/content/sample_scene.py. The output is committed.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import dialogs  # noqa: E402
import icons  # noqa: E402
import terms  # noqa: E402
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

HALF = 160.0
NODE_LAYER = 8  # graph nodes: the layer GameHandler.ignoreLayerMask takes
HANDLER = "GameHandler"
TRUCK = "Truck"
CAR_POINT = "CarParkingPoint"
END_POINT = "EndParkingPoint"

DEPOT = (-70.0, -40.0)     # trailer kingpin of the depot trailer, heading east
TRUCK_START = (-56.0, -40.0)
BAY = (90.0, -40.0)        # where the delivered trailer's kingpin stops, heading east
CAR_LOT = [(50.0, 70.0), (56.0, 70.0), (62.0, 70.0), (68.0, 70.0)]
CARRIER = (20.0, 80.0, 90.0)  # the frozen car trailer of the unloading missions
DECK_Y = 1.75
DECK_SPOTS = [-2.5, -7.5]  # along the trailer, behind the kingpin

MISSIONS = [
    # (minutes, seconds, reward, cars)
    dict(minutes=3, seconds=0, reward=500, cars=["Cars/SportsCar1", "Cars/SportsCar2"]),
    dict(minutes=4, seconds=0, reward=800, cars=[]),
    dict(minutes=3, seconds=30, reward=600, cars=["Cars/LimoCar1", "Cars/BikeCar1",
                                                   "Cars/DogCar1"]),
    dict(minutes=5, seconds=0, reward=1000, cars=["Cars/SportsParked1", "Cars/LimoParked1"]),
]


def place(name, x, z, heading=0.0, y=0.0):
    return {"name": name, "position": [x, y, z], "rotation": [0, heading, 0]}


def ground():
    objs = [world.box("Ground", [0, -0.5, 0], [2 * HALF, 1, 2 * HALF], "Grass")]
    for name, pos, size in [("EdgeN", [0, 2, HALF], [2 * HALF, 4, 1]),
                            ("EdgeS", [0, 2, -HALF], [2 * HALF, 4, 1]),
                            ("EdgeW", [-HALF, 2, 0], [1, 4, 2 * HALF]),
                            ("EdgeE", [HALF, 2, 0], [1, 4, 2 * HALF])]:
        objs.append(world.box(name, pos, size, "Concrete"))
    return {"name": "Ground", "children": objs}


def roads():
    w = world.ROAD_WIDTH
    strips = [("RoadEW", [0, 0.01, -40], [260, 0.02, w]),
              ("RoadNS", [0, 0.012, 10], [w, 0.02, 180]),
              ("RingN", [0, 0.011, 100], [260, 0.02, w]),
              ("RingW", [-124, 0.011, 30], [w, 0.02, 152]),
              ("RingE", [124, 0.011, 30], [w, 0.02, 152]),
              ("LotRoad", [40, 0.013, 70], [80, 0.02, w])]
    out = [world.box(n, p, s, "Asphalt", collider=False) for n, p, s in strips]
    for name, (x, z), size in [("DepotYard", (-70, -40), [60, 0.016, 40]),
                               ("CarLot", (59, 74), [40, 0.016, 22]),
                               ("DeliveryYard", (90, -40), [50, 0.016, 30])]:
        out.append(world.box(name, [x, 0.008, z], size, "Pavement", collider=False))
    return {"name": "Roads", "children": out}


def obstacles():
    out = []
    # Blocks between the roads; heights from a small table for variety without randomness.
    blocks = [(-70, 40, 18), (-30, 60, 24), (-40, 20, 12), (40, 20, 16), (90, 20, 28),
              (-90, -100, 14), (-30, -100, 20), (40, -100, 10), (100, -100, 22), (20, 130, 15)]
    for i, (x, z, h) in enumerate(blocks):
        out.append(world.box(f"Building{i}", [x, h / 2, z], [26, h, 22],
                             ["Building1", "Building2", "Building3"][i % 3]))
    # Yard clutter the truck must steer round.
    for i, (x, z, sx, sz) in enumerate([(-90, -25, 10, 2), (-45, -58, 2, 8), (70, -58, 14, 2),
                                        (110, -25, 2, 10), (30, 58, 8, 2), (20, -25, 3, 3)]):
        out.append(world.box(f"Barrier{i}", [x, 0.6, z], [sx, 1.2, sz], "Concrete"))
    return {"name": "Obstacles", "children": out}


def graph():
    """Guidance nodes along the roads, linked both ways, on the node layer."""
    # On the truck's line out of the depot, so each node is driven through.
    pts = {"Depot": (-40, -40), "W1": (-20, -40), "X": (4, -40), "E1": (40, -40),
           "E2": (70, -40), "Bay": (90, -40), "N1": (4, 20), "N2": (4, 66), "Lot": (40, 66)}
    links = [("Depot", "W1"), ("W1", "X"), ("X", "E1"), ("E1", "E2"), ("E2", "Bay"),
             ("X", "N1"), ("N1", "N2"), ("N2", "Lot")]
    conn = {k: [] for k in pts}
    for a, b in links:
        conn[a].append(b)
        conn[b].append(a)
    children = []
    for name, (x, z) in pts.items():
        children.append({"name": name, "layer": NODE_LAYER, "position": [x, 0, z],
                         "components": [{"type": "BoxCollider",
                                         "fields": {"size": [2, 2, 2], "isTrigger": True}},
                                        {"type": "Node", "fields": {"m_Connections": [
                                            f"Graph/{c}" for c in conn[name]]}}]})
    return {"name": "Graph",
            "components": [{"type": "Graph", "fields": {"m_Nodes": [f"Graph/{n}" for n in pts]}}],
            "children": children}


def marker(name, pos, heading, size, center, material, component):
    return {"name": name, "active": False, "position": pos, "rotation": [0, heading, 0],
            "components": [{"type": "BoxCollider",
                            "fields": {"size": size, "center": center, "isTrigger": True}},
                           component],
            "children": [{"name": "Marking", "position": [center[0], 0.03, center[2]],
                          "scale": [size[0], 0.02, size[2]],
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                         {"type": "MeshRenderer",
                                          "fields": {"materials": [material]}}]}]}


def parking_points():
    car = marker(CAR_POINT, [CAR_LOT[0][0], 0, CAR_LOT[0][1]], 0, [3, 2, 5.6], [0, 1, 0],
                 "ChallengeBay", {"type": "DeliveryParkingPoint",
                                  "fields": {"acceptTag": "Car", "gameHandler": HANDLER}})
    # The trailer stands in the bay when its body, behind the kingpin, is inside.
    end = marker(END_POINT, [BAY[0], 0, BAY[1]], 90, [4, 4, 16], [0, 2, -6.5], "ChallengeBay",
                 {"type": "DeliveryParkingPoint",
                  "fields": {"acceptTag": "Trailer", "parkingTime": 3, "gameHandler": HANDLER}})
    return [car, end]


def rect(pos, size, stretch=False):
    if stretch:
        return {"type": "RectTransform",
                "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def text(t, size=24):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": "MiddleCenter",
                                       "color": [1, 1, 1, 1]}}


def button(name, pos, label, calls, size=(200, 56)):
    return {"name": name, "layer": 5,
            "components": [rect(pos, size), {"type": "Image",
                                             "fields": {"color": [0.2, 0.45, 0.8, 1]}},
                           {"type": "Button", "fields": {"onClick": calls}}],
            "children": [{"name": "Label", "layer": 5,
                          "components": [rect((0, 0), size), text(label, 22)]}]}


def at_top(rect_component, x):
    """Anchors a rect at the top edge, `x` across (0 left, 1 right)."""
    rect_component["fields"].update({"anchorMin": [x, 1], "anchorMax": [x, 1]})
    return rect_component


def at_top_left(obj):
    at_top(obj["components"][0], 0)
    return obj


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def dialog(name, title, buttons, extra=()):
    path = "HUD/" + name
    return {"name": name, "layer": 5, "active": False,
            "components": [rect((0, 0), (640, 300)),
                           {"type": "Image", "fields": {"color": [0.05, 0.08, 0.12, 0.92]}},
                           {"type": "FadeCanvasGroup"}, *extra],
            "children": [{"name": "Title", "layer": 5,
                          "components": [rect((0, 80), (600, 60)), text(title, 36)]}]
            + [button(n, p, label, [c(path) for c in calls]) for n, p, label, calls in buttons]}


def sample_dialogs():
    """The dialogs this scene takes from dialogs.py, under a plain "Dialogs" root as in the
    gameplay scene (each is a canvas of its own, laid out on the whole screen): the failure
    dialog, the pause dialog (it mutes and freezes the game) and the objective banner, which
    shows the first mission's goal as the scene starts."""
    wanted = ("MissionFailedDialog", "GamePausedDialog", "ObjectiveDialog")
    out = [dict(o) for o in dialogs.sample_scene_objects() if o["name"] in wanted]
    for o in out:
        if o["name"] == "ObjectiveDialog":
            o["active"] = True
    return {"name": "Dialogs", "children": out}


def hud():
    close = lambda path: call(path, "FadeCanvasGroup", "DisableMe")  # noqa: E731
    return {"name": "HUD", "layer": 5, "components": [rect(None, None, stretch=True),
                                                      {"type": "Canvas"}],
            "children": [
                # Both from the top edge, clear of the kit's camera and detach buttons in the
                # top-right corner, at every screen size.
                {"name": "MissionTime", "layer": 5,
                 "components": [at_top(rect((0, -40), (200, 50)), 0.5), text("00:00", 34)]},
                at_top_left(button("Pause", (100, -40), "PAUSE",
                                   [call(HANDLER, "GameHandler", "Buttons", "Pause")], (140, 50))),
                dialog("MissionCompleteDialog", "DELIVERED!",
                       [("Continue", (0, -60), "CONTINUE", [close])],
                       [{"type": "InterstitialOnEnable", "fields": {"Intersitialstatic": True}}]),
                dialog("HelpDialog", "DELIVER THE TRAILER",
                       [("Ok", (0, -60), "OK", [close])]),
            ]}


def missions():
    holders = []
    for i, m in enumerate(MISSIONS):
        path = f"Missions/Mission{i}"
        even = i % 2 == 0
        kids = []
        # Even: the carrier stands north of the depot and its cars wait beside it; odd: the
        # trailer waits at the depot for the truck, its cars on the deck.
        if even:
            tx, tz, th = CARRIER
            kids.append(place("TrailerStart0", tx, tz, th))
            spawns = [place(f"CarSpawn{k}", tx - 4 - 6 * k, tz - 6, 90)
                      for k in range(len(m["cars"]))]
        else:
            tx, tz, th = DEPOT[0], DEPOT[1], 90.0
            kids.append(place("TrailerStart0", tx, tz, th))
            spawns = [place(f"CarSpawn{k}", tx + DECK_SPOTS[k], tz, 90, DECK_Y)
                      for k in range(len(m["cars"]))]
        kids.append(place("TrailerStart1", tx, tz + 20, th))
        kids.append(place("TrailerStart2", tx, tz + 40, th))
        kids.append(place("EndingPosition", BAY[0], BAY[1], 90))
        kids += spawns
        parks = []
        if even:
            parks = [place(f"CarPark{k}", x, z, 0)
                     for k, (x, z) in enumerate(CAR_LOT[:len(m["cars"])])]
            kids += parks
        fields = {
            "minutes": m["minutes"], "seconds": m["seconds"],
            "startingTrailerPositions": [f"{path}/TrailerStart{k}" for k in range(3)],
            "trailerRewards": [m["reward"]],
            "endingPosition": f"{path}/EndingPosition",
            "carSpawnPositions": [f"{path}/{s['name']}" for s in spawns],
            "cars": [{"template": c} for c in m["cars"]],
            "carParkingPoints": [f"{path}/{p['name']}" for p in parks],
            "carParkingPrefab": CAR_POINT,
            "gameHandler": HANDLER,
        }
        holders.append({"name": f"Mission{i}", "active": False,
                        "components": [{"type": "MissionHandler", "fields": fields}],
                        "children": kids})
    return {"name": "Missions", "children": holders}


def spawn_points():
    out = []
    for i in range(len(MISSIONS)):
        if i % 2 == 0:
            out.append(place(f"Spawn{i}", 20, 66, 90))  # the traffic round the car lot
        else:
            out.append(place(f"Spawn{i}", TRUCK_START[0], TRUCK_START[1], 90))
    return {"name": "SpawnPoints", "children": out}


def handler():
    n = len(MISSIONS)
    return {"name": HANDLER, "components": [
        {"type": "GameHandler", "fields": {
            "missions": [f"Missions/Mission{i}" for i in range(n)],
            "spwanPoints": [f"SpawnPoints/Spawn{i}" for i in range(n)],
            "audioSource": HANDLER + "/Voices",
            "mission_time_text": "HUD/MissionTime",
            "pauseDialog": "Dialogs/GamePausedDialog",
            "kestroCam": "KestroCamera",
            "selectedTruck": TRUCK,
            "trafficSpwaner": "TrafficSpawner",
            "missionCompleteDialog": "HUD/MissionCompleteDialog",
            "missionFailedDialog": "Dialogs/MissionFailedDialog",
            "helpDialog": "HUD/HelpDialog",
            "ignoreLayerMask": 1 << NODE_LAYER,
            "endParkingPoint": END_POINT,
            "carParkingPrefab": CAR_POINT,
            "checkPoint": "CheckPoint"}},
        {"type": "DeliveryModeStart", "fields": {"gameHandler": HANDLER,
                                                 "pathEnd": "Graph/Bay"}}],
        "children": [{"name": "Voices", "components": [{"type": "AudioSource"}]}]}


def scene():
    cam = {"name": "KestroCamera", "tag": "MainCamera",
           "position": [TRUCK_START[0] - 8, 3, TRUCK_START[1]],
           "components": [{"type": "Camera", "fields": {"farClipPlane": 600}},
                          {"type": "AudioListener"},
                          {"type": "KestroCamera", "fields": {"distance": 8, "height": 3,
                                                              "lookAtHeight": 1}}]}
    checkpoint = {"name": "CheckPoint", "tag": "CheckPoint", "position": [-40, 0, -40],
                  "components": [{"type": "BoxCollider",
                                  "fields": {"size": [8, 4, 3], "center": [0, 2, 0],
                                             "isTrigger": True}}],
                  "children": [{"name": "Beacon", "position": [0, 2, 0], "scale": [1.2, 4, 1.2],
                                "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                               {"type": "MeshRenderer",
                                                "fields": {"materials": ["SignalGreen"]}}]}]}
    truck = {"name": TRUCK, "template": "AmericanTrucks/AmericanTruck1",
             "position": [TRUCK_START[0], 0, TRUCK_START[1]], "rotation": [0, 90, 0]}
    return {"name": "SampleScene", "objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "SceneLoader", "template": "Loading/SceneLoader"},
        ground(), roads(), obstacles(), graph(), checkpoint, cam, truck,
        {"name": "TrafficSpawner", "active": False},
        {"name": "KestroControls", "template": "Vehicles/KestroControls"},
        spawn_points(), *parking_points(), missions(), handler(), hud(),
        # The game's own failure dialog (it freezes play; Restart and GoToMenu reset the
        # session and leave through the scene manager or the loader), pause and objective.
        sample_dialogs(),
    ]}


def main():
    out = os.path.join(ROOT, "content", "scenes", "SampleScene.json")
    with open(out, "w") as f:
        json.dump(icons.decorate(terms.localize(scene())), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
