"""The gameplay scene's own machinery: the controller and everything it points at (camera
rigs, on-screen controls, the HUD with the countdown and health bar, the traffic spawner, the
checkpoint marker, the holder for spawned objects), and the scene loader.

Optional modules written by other parts of the game add their objects and say where the
controller's fields point: dialogs.py (the in-game dialogs), challenges.py (the challenge
holders), life.py (pedestrians, animals, guidance, the end cinematic).
"""

import importlib


def optional(name):
    try:
        return importlib.import_module(name)
    except ImportError:
        return None


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min),
                                                "anchorMax": list(anchor_max),
                                                "pivot": list(pivot),
                                                "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def ui(name, rect_c, components, children=None, active=True):
    o = {"name": name, "layer": 5, "components": [rect_c] + components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def hud():
    top = ((0.5, 1), (0.5, 1))
    return {"name": "HUD", "layer": 5,
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "fields": {"sortingOrder": 2,
                                                         "referenceResolution": [1280, 720]}}],
            "children": [
                # The countdown sits below the top banner (320 x 50 at the top centre).
                ui("TimerPanel", rect(*top, (0, -90), (200, 60)),
                   [{"type": "Image", "fields": {"color": [0, 0, 0, 0.45]}}]),
                ui("Timer", rect(*top, (0, -90), (200, 60)),
                   [{"type": "Text", "fields": {"text": "00:00", "fontSize": 40,
                                                "alignment": "MiddleCenter"}}]),
                ui("HealthBar", rect((0, 1), (0, 1), (170, -40), (260, 26)),
                   [{"type": "Image", "fields": {"color": [0, 0, 0, 0.45]}}],
                   [ui("Fill", rect((0, 0), (1, 1), (0, 0), (-6, -6)),
                       [{"type": "Image", "fields": {"color": [0.2, 0.85, 0.3, 1],
                                                     "type": "Filled",
                                                     "fillMethod": "Horizontal",
                                                     "fillAmount": 1}}])]),
                ui("MinimapPanel", rect((0, 1), (0, 1), (130, -230), (220, 220)),
                   [{"type": "Image", "fields": {"color": [0, 0, 0, 0.35]}}]),
                ui("ParkingProgress", rect((0.5, 0.5), (0.5, 0.5), (0, 120), (140, 140)),
                   [{"type": "Image", "fields": {"color": [1, 0.85, 0.1, 0.9], "type": "Filled",
                                                 "fillMethod": "Radial360", "fillAmount": 0}}],
                   active=False),
            ]}


# The driving and flying controls under one parent: the large map hides and shows the parent,
# and each panel keeps the state the mission gave it.
CONTROLS = "Controls"


def controls():
    return {"name": CONTROLS, "children": [
        {"name": "KestroControls", "template": "Vehicles/KestroControls"},
        optional_heli_controls()]}


def message_panel():
    """The objective panel the mission scripts open (MessageDialog): faded in and out by its
    animator, closed by its button; it takes no taps while hidden."""
    me = "MessagePanel/Panel"
    label = lambda name, pos, size, font, color: ui(  # noqa: E731
        name, rect((0.5, 0.5), (0.5, 0.5), pos, size),
        [{"type": "Text", "fields": {"text": "", "fontSize": font, "alignment": "MiddleCenter",
                                     "color": color}}])
    close = ui("Close", rect((0.5, 0.5), (0.5, 0.5), (320, 70), (50, 50)),
               [{"type": "Image", "fields": {"color": [0.2, 0.45, 0.8, 1]}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": me, "component": "MessageDialog", "method": "ClosePanel"},
                    {"service": "NAudioManager", "method": "PlayDialogClosingAudio"}]}}],
               [ui("Label", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (50, 50)),
                   [{"type": "Text", "fields": {"text": "X", "fontSize": 24,
                                                "alignment": "MiddleCenter"}}])])
    panel = ui("Panel", rect((0.5, 1), (0.5, 1), (0, -230), (700, 200)),
               [{"type": "Image", "fields": {"color": [0.05, 0.05, 0.05, 0.85]}},
                {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                {"type": "Animator", "fields": {"controller": "UI/MessagePanel"}},
                {"type": "MessageDialog", "fields": {
                    "anim": me, "messangePanel": me, "headerText": me + "/Header",
                    "messageText": me + "/Message"}},
                {"type": "FadeCanvasGroup", "fields": {"cg": me, "alphaFadeSeconds": 0.01}}],
               [label("Header", (0, 60), (660, 50), 32, [1, 0.85, 0.1, 1]),
                label("Message", (0, -10), (660, 90), 24, [1, 1, 1, 1]), close])
    return {"name": "MessagePanel", "layer": 5,
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "fields": {"sortingOrder": 3,
                                                         "referenceResolution": [1280, 720]}}],
            "children": [panel]}


def placeholder(name):
    return {"name": name, "active": False}


def objects(mission_paths):
    dialogs = optional("dialogs")
    challenges = optional("challenges")
    life = optional("life")

    fields = {
        "missions": mission_paths,
        "challengeMissions": challenges.holder_paths() if challenges else [],
        "transpotationMissionHolder": "TransportationProps",
        "mssionCompleteCinimatic": life.cinematic_path() if life else "MissionCompleteCinematic",
        "kestroCam": "KestroCamera",
        "heliCam": "HeliCamera",
        "kestroControls": CONTROLS + "/KestroControls",
        "heliControls": CONTROLS + "/HeliControls",
        "trafficSpawner": "TrafficSpawner",
        "dataHolder": "DataHolder",
        "mission_time_text": "HUD/Timer",
        "healthBar": "HUD/HealthBar/Fill",
        "beepAudioSource": "GameController/Beep",
        "audioSource": "GameController/Voices",
        "checkPoint": "CheckPoint",
    }
    dialog_paths = dialogs.controller_fields() if dialogs else {
        "missionCompleteDialog": "Dialogs/MissionCompleteDialog",
        "timeOverDialog": "Dialogs/TimeOverDialog",
        "repairDialog": "Dialogs/RepairDialog",
        "drownedDialog": "Dialogs/DrownedDialog",
    }
    fields.update(dialog_paths)
    if life:
        fields.update(life.controller_fields())

    out = [
        {"name": "SceneLoader", "template": "Loading/SceneLoader"},
        {"name": "GameController",
         "components": [{"type": "NGameController", "fields": fields}],
         "children": [
             {"name": "Beep", "components": [{"type": "AudioSource",
                                              "fields": {"clip": "beep", "loop": True,
                                                         "playOnAwake": False}}]},
             {"name": "Voices", "components": [{"type": "AudioSource", "fields": {}}]}]},
        {"name": "KestroCamera", "template": "Vehicles/KestroCamera", "position": [0, 8, -20]},
        {"name": "HeliCamera", "active": False, "position": [0, 20, -20],
         "components": [{"type": "Camera", "fields": {"farClipPlane": 1500}},
                        {"type": "DroneCamera", "fields": {}}]},
        controls(),
        {"name": "TrafficSpawner", "active": False,
         "components": [{"type": "TrafficSpawner",
                         "fields": {"carTemplates": [{"template": f"Traffic/TrafficCar{i}"}
                                                     for i in (1, 2, 3)],
                                    "maxCars": 14, "spawnRadius": 220,
                                    "minSpawnDistance": 60, "despawnRadius": 260,
                                    "seed": 7}}]},
        {"name": "DataHolder"},
        {"name": "TransportationProps", "children": []},
        {"name": "CheckPoint", "tag": "CheckPoint", "active": False,
         "components": [{"type": "BoxCollider", "fields": {"size": [8, 4, 8],
                                                           "center": [0, 2, 0],
                                                           "isTrigger": True}}],
         # A tall glowing column, seen over the roofs from a street away.
         "children": [{"name": "Beacon", "position": [0, 12, 0], "scale": [2.2, 12, 2.2],
                       "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                                      {"type": "MeshRenderer",
                                       "fields": {"materials": ["CheckPointBeacon"]}}]}]},
        hud(),
        message_panel(),
    ]
    if dialogs:
        out += dialogs.objects()
    else:
        out.append({"name": "Dialogs", "children": [placeholder(p.split("/")[-1])
                                                    for p in dialog_paths.values()]})
    if challenges:
        out += challenges.objects(controls=CONTROLS + "/KestroControls")
    if life:
        out += life.objects()
    else:
        out.append({"name": "MissionCompleteCinematic", "active": False,
                    "components": [{"type": "Camera", "fields": {"farClipPlane": 1500}}]})
    return out


def optional_heli_controls():
    import os
    here = os.path.dirname(__file__)
    res = os.path.join(here, "..", "..", "content", "resources", "Controls", "HeliControls.json")
    if os.path.exists(res):
        return {"name": "HeliControls", "template": "Controls/HeliControls", "active": False}
    return {"name": "HeliControls", "active": False}


MATERIALS = {"CheckPointBeacon": {"color": [0.25, 0.7, 1.0, 0.45], "shader": "Unlit/Color"}}
