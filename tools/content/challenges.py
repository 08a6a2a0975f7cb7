#!/usr/bin/env python3
"""The five challenge levels of the gameplay scene: the root "ChallengeMissions" with its
challenge UI (black screen, intro dialog, respawn button and its ad offer) and the holders
Challenge0..Challenge4, each a small parking puzzle in an open lot of world.py, clear of the
story missions' cells.

`objects()` gives the root object (rig.py adds it to GamePlay.json; the gameplay controller's
`challengeMissions` are `holder_paths()`). Run directly, it writes what the
holders use under content/resources/ (prop templates, the intro's animator controller, the
bay marking) and the check scene tests/game/mission/challengeContent/GamePlay.json, which the
challenge content test plays through.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import icons  # noqa: E402
import terms  # noqa: E402
import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

ROOT_NAME = "ChallengeMissions"
UI = ROOT_NAME + "/ChallengeUI"
CHALLENGE_PATHS = [f"{ROOT_NAME}/Challenge{i}" for i in range(5)]

INTRO_CONTROLLER = "Challenges/ChallengeIntro"
ANIMATOR_SPEED = 10
# Seconds at ANIMATOR_SPEED; the camera shots add up to the same. Long enough that the skip
# button, offered 5 s after the intro dialog shows, saves the returning player some of it.
INTRO_SECONDS = 12.0
CINEMATIC_DELAY = 5

# Each challenge: its lot cell (centre of the puzzle; the story missions' cells in
# missions.py lie at least 25 m away), car, look-alike, where the car starts, the bay, and the
# props as (template, x, z, heading) in metres from the centre.
WAITING = "Cars/SportsWaiting2"
CHALLENGES = [
    dict(cell=("Market", 0.5, 0.5), car="Cars/SportsCar1", parked="Cars/SportsParked1",
         spawn=(0, -14, 0), bay=(0, 12, 0),
         props=[(WAITING, -3.4, 12, 0), ("Cars/LimoWaiting1", 3.4, 12, 0),
                ("Challenges/Barrier", 0, 16.5, 0)]),
    dict(cell=("Depot", 0.72, 0.35), car="Cars/LimoCar1", parked="Cars/LimoParked1",
         spawn=(-6, -14, 0), bay=(3, 6, 0),
         props=[("Cars/BikeWaiting1", 3, -0.5, 0), ("Cars/DogWaiting1", 3, 12.5, 0),
                ("Challenges/Kerb", 5.6, 6, 0)]),
    dict(cell=("EastLot", 0.5, 0.5), car="Cars/BikeCar1", parked="Cars/BikeParked1",
         spawn=(0, -10, 0), bay=(0, 14, 180),
         props=[("Challenges/Cone", -3, 0, 0), ("Challenges/Cone", 3, 0, 0),
                ("Challenges/Cone", -3, 5, 0), ("Challenges/Cone", 3, 5, 0),
                (WAITING, -3.4, 14, 180), ("Cars/SportsWaiting3", 3.4, 14, 180)]),
    dict(cell=("Port", 0.52, 0.55), car="Cars/DogCar1", parked="Cars/DogParked1",
         spawn=(0, -16, 0), bay=(0, 16, 0),
         # Staggered barriers: their inner ends leave the 2 m wide dog car a 3.4 m lane, 8 m
         # apart (at 2 m of lane and 6 m apart it could only scrape through).
         props=[("Challenges/Barrier", -3.2, -8, 0), ("Challenges/Barrier", 3.2, 0, 0),
                ("Challenges/Barrier", -3.2, 8, 0), ("Cars/LimoWaiting2", -3.4, 16, 0),
                ("Cars/DogWaiting2", 3.4, 16, 0)]),
    dict(cell=("WestLot", 0.48, 0.5), car="Cars/SportsCar2", parked="Cars/SportsParked2",
         spawn=(-8, -12, 0), bay=(6, 10, 90),
         props=[("Cars/BikeWaiting2", 6, 6.9, 90), ("Cars/DogWaiting3", 6, 13.1, 90),
                ("Challenges/Kerb", 9.5, 10, 0), ("Challenges/Cone", 2, 4, 0),
                ("Challenges/Cone", 2, 16, 0)]),
]

BAY_SIZE = [3.0, 2.0, 5.6]  # trigger: a car's length and width with a little room


def _centre(spec):
    lot, u, v = spec["cell"]
    return world.lot_point(lot, u, v)


def _at(centre, x, z, y=0.0):
    return [round(centre[0] + x, 2), y, round(centre[2] + z, 2)]


def _place(name, pos, heading=0):
    return {"name": name, "position": pos, "rotation": [0, heading, 0]}


def _rect(pos=(0, 0), size=(100, 40), stretch=False):
    f = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        f = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "fields": f}


def _text(text, size=24):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": "MiddleCenter",
                                       "color": [1, 1, 1, 1]}}


def _button(name, pos, size, label, calls, color=(0.2, 0.45, 0.8, 1), active=True):
    o = {"name": name, "layer": 5,
         "components": [_rect(pos, size), {"type": "Image", "fields": {"color": list(color)}},
                        {"type": "Button", "fields": {"onClick": calls}}],
         "children": [{"name": "Label", "layer": 5,
                       "components": [_rect((0, 0), size), _text(label, 22)]}]}
    if not active:
        o["active"] = False
    return o


def _call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def challenge_ui():
    dialog = UI + "/ChallengeDialog"
    panel = UI + "/RespawnPanel"
    offer = UI + "/MoreRespawns"
    return {"name": "ChallengeUI", "layer": 5,
            "components": [_rect(stretch=True), {"type": "Canvas"}],
            "children": [
                # Over everything: the flash between the intro and play.
                {"name": "BlackScreen", "layer": 5, "active": False,
                 "components": [_rect(stretch=True),
                                {"type": "Image", "fields": {"color": [0, 0, 0, 0]}}]},
                {"name": "ChallengeDialog", "layer": 5, "active": False,
                 "components": [_rect((0, 220), (760, 180)),
                                {"type": "Image", "fields": {"color": [0.05, 0.08, 0.12, 0.85]}},
                                {"type": "NChallengeDialog",
                                 "fields": {"skipButton": dialog + "/SkipButton"}}],
                 "children": [
                     {"name": "Title", "layer": 5,
                      "components": [_rect((0, 50), (700, 50)), _text("CHALLENGE", 34)]},
                     {"name": "Objective", "layer": 5,
                      "components": [_rect((0, -5), (700, 50)),
                                     _text("Park the car in the marked bay without a scratch.",
                                           22)]},
                     _button("SkipButton", (280, -60), (160, 44), "SKIP",
                             [_call(dialog, "NChallengeDialog", "SkipCinematic")],
                             active=False)]},
                {"name": "RespawnPanel", "layer": 5, "active": False,
                 # Bottom centre, between the touch wheel and the pedals, at every screen size.
                 "components": [dict(_rect((0, 70), (200, 90)), fields={
                     "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 70],
                     "sizeDelta": [200, 90]}),
                                {"type": "Image", "fields": {"color": [0.1, 0.55, 0.35, 1]}},
                                {"type": "Button", "fields": {"onClick": [
                                    _call(panel, "RespawnCar", "RespawnMyCar")]}},
                                {"type": "RespawnCar",
                                 "fields": {"resetCountText": panel + "/Label",
                                            "rewardAdDialog": offer}}],
                 # RespawnCar writes the label (word and count) in the player's language.
                 "children": [{"name": "Label", "layer": 5,
                               "components": [_rect((0, 0), (200, 90)),
                                              _text("", 24)]}]},
                {"name": "MoreRespawns", "layer": 5, "active": False,
                 "components": [_rect((0, 0), (620, 240)),
                                {"type": "Image", "fields": {"color": [0.05, 0.08, 0.12, 0.92]}},
                                {"type": "FadeCanvasGroup"}],
                 "children": [
                     {"name": "Message", "layer": 5,
                      "components": [_rect((0, 50), (580, 80)),
                                     _text("No respawns left.\nWatch a video for 3 more?", 24)]},
                     _button("WatchAd", (-120, -60), (200, 56), "WATCH",
                             [_call(panel, "RespawnCar", "WatchVideoToGetMoreChance"),
                              _call(offer, "FadeCanvasGroup", "DisableMe")]),
                     _button("Close", (120, -60), (200, 56), "NO THANKS",
                             [_call(offer, "FadeCanvasGroup", "DisableMe")],
                             color=(0.45, 0.45, 0.48, 1))]},
            ]}


def challenge(index, spec, kestro_camera, controls, parking_progress):
    path = CHALLENGE_PATHS[index]
    c = _centre(spec)
    sx, sz, sh = spec["spawn"]
    bx, bz, bh = spec["bay"]
    spawn = _at(c, sx, sz)
    bay = _at(c, bx, bz)
    places = [_place("SpawnPoint", spawn, sh), _place("CarParkingSpawnPoint", bay, bh)]
    prop_places = []
    for i, (_, x, z, h) in enumerate(spec["props"]):
        prop_places.append(_place(f"PropPlace{i}", _at(c, x, z), h))
    parking = {"name": "CarParkingPoint", "active": False, "position": bay,
               "rotation": [0, bh, 0],
               "components": [{"type": "BoxCollider",
                               "fields": {"size": BAY_SIZE, "center": [0, 1, 0],
                                          "isTrigger": True}},
                              {"type": "CarParkingPoint",
                               "fields": {"parkingProgress": parking_progress}}],
               "children": [{"name": "Marking", "position": [0, 0.03, 0],
                             "scale": [BAY_SIZE[0], 0.02, BAY_SIZE[2]],
                             "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                            {"type": "MeshRenderer",
                                             "fields": {"materials": ["ChallengeBay"]}}]}]}
    # The intro: a high establishing cut, a sweep over the bay, down behind the car.
    shots = [
        {"name": "Establish", "position": _at(c, -22, -30, 24),
         "components": [{"type": "CameraShot",
                         "fields": {"duration": 2.5, "cut": True,
                                    "lookAt": path + "/CarParkingSpawnPoint"}}]},
        {"name": "OverTheBay", "position": _at(c, bx + 10, bz + 10, 9),
         "components": [{"type": "CameraShot",
                         "fields": {"duration": 5.0, "lookAt": path + "/CarParkingSpawnPoint"}}]},
        {"name": "BehindTheCar", "position": _at(c, sx, sz - 8, 3.5),
         "components": [{"type": "CameraShot",
                         "fields": {"duration": 4.5, "lookAt": path + "/SpawnPoint"}}]},
    ]
    vcam = {"name": "CM vcam1", "position": _at(c, -22, -30, 24),
            "components": [{"type": "Camera", "fields": {"depth": 1, "farClipPlane": 600}},
                           {"type": "Animator", "fields": {"controller": INTRO_CONTROLLER}},
                           {"type": "BlackScreenAnim",
                            "fields": {"blackScreen": UI + "/BlackScreen",
                                       "nChallengeControls": path,
                                       "challengeObjectDialog": UI + "/ChallengeDialog",
                                       "resetButton": UI + "/RespawnPanel"}}]}
    brain = {"name": "CamBrain", "active": False,
             "components": [{"type": "CameraDirector",
                             "fields": {"camera": path + "/CM vcam1", "playOnEnable": True}}],
             "children": shots}
    fields = {
        "car": {"template": spec["car"]},
        "parkedCar": {"template": spec["parked"]},
        "spawnPoints": path + "/SpawnPoint",
        "parakingPoint": path + "/CarParkingPoint",
        "totalCarToPark": 1,
        "probs": [{"template": t} for (t, _, _, _) in spec["props"]],
        "probsSpawnPoints": [f"{path}/PropPlace{i}" for i in range(len(spec["props"]))],
        "carParkingObj": path + "/CarParkingPoint",
        "carParkingSpawnPoint": path + "/CarParkingSpawnPoint",
        "kestroCamera": kestro_camera,
        "playControls": controls,
        "missionCam": path + "/CM vcam1",
        "camBrain": path + "/CamBrain",
        "cinimaticDelay": CINEMATIC_DELAY,
        "anim": path + "/CM vcam1",
        "animatorSpeed": ANIMATOR_SPEED,
    }
    # Coins on the way from the car to the bay, laid out a second after the challenge starts.
    coin_places = [_place(f"Coin{k}", [round(spawn[0] + (bay[0] - spawn[0]) * f, 2), 1.0,
                                       round(spawn[2] + (bay[2] - spawn[2]) * f, 2)])
                   for k, f in enumerate((0.3, 0.5, 0.7))]
    coins = {"name": "Coins", "components": [{"type": "CoinsPath", "fields": {
        "coin": {"template": "Challenges/Coin"},
        "coinSpawnPoints": [f"{path}/Coins/{p['name']}" for p in coin_places],
        "nChallenge": path}}], "children": coin_places}
    # A helicopter left from the story has no place in a challenge.
    return {"name": f"Challenge{index}", "active": False,
            "components": [{"type": "NChallengeControl", "fields": fields},
                           {"type": "NDestroyMe", "fields": {"gameTag": "Heli"}}],
            "children": places + prop_places + [parking, vcam, brain, coins]}


def holder_paths():
    """The gameplay controller's `challengeMissions`, in level order."""
    return list(CHALLENGE_PATHS)


def objects(kestro_camera="KestroCamera", controls="KestroControls",
            parking_progress="HUD/ParkingProgress"):
    """The "ChallengeMissions" root; the arguments are the paths of the scene's follow-camera
    rig, driving controls and parking progress ring."""
    holders = [challenge(i, s, kestro_camera, controls, parking_progress)
               for i, s in enumerate(CHALLENGES)]
    return [{"name": ROOT_NAME, "children": [challenge_ui()] + holders}]


# --- files written when run directly --------------------------------------------------------

def _box_template(name, size, material, tag=None):
    o = world.box(name, [0, size[1] / 2, 0], size, material, tag=tag)
    # Props are scenery: a static collider the car bumps into, the mesh above the ground.
    return {"objects": [{"name": name, "children": [o]}]}


def resources():
    out = {
        "resources/Challenges/Cone.json": _box_template("Cone", [0.4, 0.7, 0.4], "ChallengeCone"),
        "resources/Challenges/Barrier.json": _box_template("Barrier", [3.0, 1.0, 0.5],
                                                           "ChallengeBarrier"),
        "resources/Challenges/Kerb.json": _box_template("Kerb", [0.5, 0.3, 14.0], "Concrete"),
        "resources/Challenges/ChallengeIntro.json": {
            "parameters": [],
            "defaultState": "Intro",
            "states": [{"name": "Intro", "clip": "challenge_intro",
                        "length": INTRO_SECONDS * ANIMATOR_SPEED, "loop": False,
                        "events": [{"time": 0.1, "method": "EnableChallengeObjectDialog"},
                                   {"time": 0.99, "method": "BlackScreenAlphaFull"}]},
                       {"name": "Done", "clip": "challenge_intro_done", "length": 1,
                        "loop": True}],
            "transitions": [{"from": "Intro", "to": "Done", "exitTime": 1}]},
        "resources/Challenges/Coin.json": {"objects": [{"name": "Coin", "components": [
            {"type": "SphereCollider", "fields": {"radius": 1.0, "isTrigger": True}},
            {"type": "MCoin"},
            {"type": "ObjectRotation", "fields": {"speed": 180, "y": True}}], "children": [
            {"name": "Mesh", "rotation": [0, 0, 90], "scale": [1.0, 0.12, 1.0],
             "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                            {"type": "MeshRenderer", "fields": {"materials": ["ChallengeCoin"]}}]}]}]},
        "resources/Materials/ChallengeCoin.json": {"color": "#f5c518"},
        "resources/Materials/ChallengeBay.json": {"color": [0.95, 0.8, 0.1, 1]},
        "resources/Materials/ChallengeCone.json": {"color": "#e8641e"},
        "resources/Materials/ChallengeBarrier.json": {"color": "#c8c8c0"},
    }
    return out


def check_scene():
    """The rigs the holders point at and the holders themselves, for the content test."""
    return {"objects": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "KestroCamera", "template": "Vehicles/KestroCamera", "tag": "MainCamera"},
        {"name": "KestroControls", "template": "Vehicles/KestroControls"},
        {"name": "HUD", "layer": 5,
         "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "ParkingProgress", "layer": 5, "active": False,
                       "components": [{"type": "RectTransform"},
                                      {"type": "Image", "fields": {"type": "Filled"}}]}]},
        {"name": "Ground", "children": [world.box("Ground", [0, -0.5, 0],
                                                  [2 * world.WORLD_HALF, 1,
                                                   2 * world.WORLD_HALF], "Pavement")]},
    ] + objects()}


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(icons.decorate(terms.localize(doc)), f, indent=1)
        f.write("\n")
    print("wrote", rel)


def main():
    for rel, doc in resources().items():
        write(os.path.join("content", rel), doc)
    write("tests/game/mission/challengeContent/GamePlay.json", check_scene())


if __name__ == "__main__":
    main()
