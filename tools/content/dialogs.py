#!/usr/bin/env python3
"""The in-game dialogs: their templates under content/resources/Dialogs/ (written by running
this file), objects(), the gameplay scene's "Dialogs" root that instantiates them, and
controller_fields(), where NGameController's dialog fields point.
"""

import copy
import json
import os

import icons
import terms

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FOLDER = os.path.join(ROOT, "content", "resources", "Dialogs")
UI = 5

WHITE = [1, 1, 1, 1]
PANEL = [0.08, 0.1, 0.14, 0.94]
GREEN = [0.2, 0.65, 0.3, 1]
BLUE = [0.2, 0.45, 0.8, 1]
RED = [0.75, 0.22, 0.2, 1]
GOLD = [0.95, 0.7, 0.15, 1]


def rect(pos=(0, 0), size=(200, 60), **extra):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    fields.update(extra)
    return {"type": "RectTransform", "fields": fields}


def text(name, value, pos, size=(560, 60), font=32, color=WHITE):
    return {"name": name, "layer": UI, "components": [
        rect(pos, size),
        {"type": "Text", "fields": {"text": value, "fontSize": font, "alignment": "MiddleCenter",
                                    "color": color}}]}


# The app-wide button sounds (NAudioManager, kept from the first scene) by what a button does.
SOUNDS = {"GoToMenu": "PlayBackButtonAudio", "Cancel": "PlayBackButtonAudio",
          "Next": "PlayNextButtonAudio", "Resume": "PlayDialogClosingAudio",
          "Ok": "PlayDialogClosingAudio", "Settings": "PlayDialogOpeningAudio",
          "Open": "PlayDialogOpeningAudio", "Pause": "PlayDialogOpeningAudio",
          "FreeCash": "PlayDialogOpeningAudio"}


def sound(command):
    return {"service": "NAudioManager", "method": SOUNDS.get(command, "PlayGenaralAudio")}


def button(name, label, pos, target, component, command, color=BLUE, size=(220, 70),
           active=True):
    calls = [{"target": target, "component": component, "method": "Buttons", "arg": command},
             sound(command)]
    if command is None:  # a button the dialog only shows or hides
        calls = []
    obj = {"name": name, "layer": UI, "components": [
        rect(pos, size),
        {"type": "Image", "fields": {"color": color}},
        {"type": "Button", "fields": {"onClick": calls}}],
        "children": [text("Label", label, (0, 0), size, 26)]}
    if not active:
        obj["active"] = False
    return obj


def panel(children, scale, size=(640, 440), name="Panel"):
    # Opaque: whatever lies under a dialog must not read through its text.
    return {"name": name, "layer": UI, "scale": [scale] * 3,
            "components": [rect((0, 0), size),
                           {"type": "Image", "fields": {"color": PANEL[:3] + [1]}}],
            "children": children}


# Dims the game and the HUD behind a dialog, so nothing under its panel reads through it (the
# objective panel stays open until the player closes it). Taps still reach what it covers.
BACKDROP = {"name": "Backdrop", "layer": UI, "components": [
    rect((0, 0), (0, 0), anchorMin=[0, 0], anchorMax=[1, 1]),
    {"type": "Image", "fields": {"color": [0, 0, 0, 0.5], "raycastTarget": False}}]}


def dialog(name, component, fields, children, extra=(), active=False, order=500, backdrop=True):
    obj = {"name": name, "layer": UI, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": order}},
        *extra,
        {"type": component, "fields": fields}], "children": [dict(BACKDROP), *children] if backdrop else children}
    if not active:
        obj["active"] = False
    return obj


def failure(name, component, title, watch=None):
    """Time over, failed, repair and drowned: a title and the leave/restart buttons, with the
    rewarded button when `watch` names it."""
    me = name
    kids = [text("Title", title, (0, 150), font=44)]
    if watch:
        kids.append(button("WatchAd", watch, (0, 40), me, component, "WatchAd", GOLD,
                           (320, 80)))
    kids += [button("Restart", "RESTART", (-130, -120), me, component, "Restart", GREEN),
             button("GoToMenu", "MENU", (130, -120), me, component, "GoToMenu", RED)]
    return dialog(name, component, {"backGroundRectTrans": name + "/Panel"},
                  [panel(kids, 0.5)])


def mission_complete():
    me, c = "MissionCompleteDialog", "MissionCompletedDialog"
    p = me + "/Panel/"
    kids = [
        text("Title", "MISSION COMPLETE", (0, 170), font=44),
        text("YouEarnedText", "0$", (0, 90), font=40, color=GOLD),
        text("TimeText", "00:00", (0, 30)),
        button("RvButtonOld", "WATCH VIDEO: x2", (0, -50), me, c, "WatchVideoAd", GOLD, (320, 70)),
        button("RvButtonNew", "DOUBLE REWARD", (0, -50), me, c, "WatchVideoAd", GOLD, (320, 90),
               active=False),
        button("Next", "NEXT", (130, -150), me, c, "Next", GREEN),
        button("GoToMenu", "MENU", (-130, -150), me, c, "GoToMenu", RED),
        button("Reset", "RESET", (0, -220), me, c, None, BLUE, active=False),
        {"name": "VideoAdNotAvailable", "layer": UI, "active": False,
         "components": [rect((0, 0), (400, 80))], "children": [
             text("Label", "No video available", (0, 0), (400, 80), 26)]},
        {"name": "NativeAd", "layer": UI, "active": False, "components": [rect((0, 0), (300, 250))]},
    ]
    fields = {"youEarnedText": p + "YouEarnedText", "timeText": p + "TimeText",
              "vidoeAdNotAvailableDialog": p + "VideoAdNotAvailable",
              "nativeAdObject": p + "NativeAd", "nextButton": p + "Next",
              "resetButton": p + "Reset", "rvButtonOld": p + "RvButtonOld",
              "rvButtonNew": p + "RvButtonNew"}
    # The store review, disabled: the dialog enables it after missions 1, 11 and 21.
    return dialog(me, c, fields, [panel(kids, 1, (700, 520))],
                  extra=[{"type": "CanvasGroup", "fields": {"alpha": 0}},
                         {"type": "InAppReview", "enabled": False},
                         {"type": "MrecOnEnable"}])


def settings(parent):
    """The control settings over the pause panel (the menu's SettingsDialog)."""
    me = parent + "/SettingsDialog"
    c = "SettingsDialog"
    kinds = [("Steering", "STEERING", -186), ("Buttons", "BUTTONS", 12),
             ("Accelerometer", "TILT", 186)]
    kids = [text("Title", "CONTROLS", (0, 130), font=40),
            {"name": "HighLighter", "layer": UI, "components": [
                rect((12, 0), (170, 150)),
                {"type": "Image", "fields": {"color": [1, 0.85, 0.1, 0.35]}}]}]
    kids += [button(name, label, (x, 0), me, c, name, BLUE, (150, 130)) for name, label, x in kinds]
    kids.append(button("Ok", "OK", (0, -130), me, c, "Ok", GREEN))
    return {"name": "SettingsDialog", "layer": UI, "active": False,
            "components": [rect((0, 0), (640, 420)),
                           {"type": "Image", "fields": {"color": PANEL}},
                           {"type": c, "fields": {
                               "backGroundRectTrans": me,
                               "highLighter": me + "/HighLighter",
                               "controllersPosition": [me + "/" + k[0] for k in kinds]}}],
            "children": kids}


def game_paused():
    me, c = "GamePausedDialog", "GamePausedDialog"
    kids = [text("Title", "PAUSED", (0, 150), font=44),
            button("Resume", "RESUME", (0, 50), me, c, "Resume", GREEN, (320, 80)),
            button("Settings", "SETTINGS", (0, -40), me, c, "Settings", BLUE, (320, 70)),
            button("Restart", "RESTART", (-130, -140), me, c, "Restart", BLUE),
            button("GoToMenu", "MENU", (130, -140), me, c, "GoToMenu", RED)]
    # The medium rectangle beside the paused game.
    return dialog(me, c, {"backGroundRectTrans": me + "/Panel",
                          "settingsDialog": me + "/SettingsDialog"},
                  [panel(kids, 0.3), settings(me)], extra=[{"type": "MrecOnEnable"}],
                  order=600)


def objective():
    me = "ObjectiveDialog"
    banner = lambda name, line, active: {  # noqa: E731
        "name": name, "layer": UI, "active": active,
        "components": [rect((0, 0), (900, 120)), {"type": "Image", "fields": {"color": PANEL}}],
        "children": [text("Label", line, (0, 0), (880, 110), 30)]}
    return dialog(me, "ObjectiveDialog",
                  {"rectTrans": me, "truckObjectDialog": me + "/TruckObjective",
                   "carTransporterObjectiveDialog": me + "/CarTransporterObjective"},
                  [banner("TruckObjective", "Deliver the trailer to the marked point", False),
                   banner("CarTransporterObjective", "Load the cars on the transporter and "
                          "bring them to the marked point", True)],
                  extra=[{"type": "CanvasGroup", "fields": {"alpha": 0}}], backdrop=False)


def fuel():
    me, c = "FuelDialog", "FuelDialogScript"
    p = me + "/FuelPanel"
    coins = me + "/QuillRewardedAdDialog"
    kids = [text("Title", "FUEL", (0, 170), font=44),
            text("UserEarningText", "$0", (0, 100), color=GOLD),
            text("FuelFillingText", "0", (0, 30), font=40),
            button("Minus", "-", (-160, 30), p, c, "Minus", BLUE, (80, 80)),
            button("Plus", "+", (160, 30), p, c, "Plus", BLUE, (80, 80)),
            button("FreeCash", "FREE CASH", (0, -60), p, c, "FreeCash", GOLD, (300, 70)),
            button("Fill", "FILL", (130, -160), p, c, "Fill", GREEN),
            button("Cancel", "CANCEL", (-130, -160), p, c, "Cancel", RED)]
    fuel_panel = {"name": "FuelPanel", "layer": UI, "active": False,
                  "components": [rect((0, 0), (640, 460)),
                                 {"type": "Image", "fields": {"color": PANEL}},
                                 {"type": c, "fields": {
                                     "userEarningText": p + "/UserEarningText",
                                     "fuelFillingText": p + "/FuelFillingText",
                                     "audioSource": me, "fuelRefill": "refill",
                                     "warningClip": "beep", "quillRewardedAdDialog": coins}}],
                  "children": kids}
    watch = {"target": coins, "component": "QuillRewardedAd", "method": "ShowRewardedAd"}
    close = {"target": coins, "component": "QuillRewardedAd", "method": "Close"}
    closing = sound("Ok")
    coin_panel = {"name": "QuillRewardedAdDialog", "layer": UI, "active": False,
                  "components": [rect((0, 0), (520, 300)),
                                 {"type": "Image", "fields": {"color": PANEL}},
                                 {"type": "QuillRewardedAd"}],
                  "children": [
                      text("Title", "WATCH A VIDEO FOR 2000 COINS", (0, 80), (500, 60), 28),
                      {"name": "Watch", "layer": UI, "components": [
                          rect((0, -20), (260, 70)), {"type": "Image", "fields": {"color": GOLD}},
                          {"type": "Button", "fields": {"onClick": [watch]}}],
                       "children": [text("Label", "WATCH", (0, 0), (260, 70), 26)]},
                      {"name": "Close", "layer": UI, "components": [
                          rect((0, -110), (200, 60)), {"type": "Image", "fields": {"color": RED}},
                          {"type": "Button", "fields": {"onClick": [close, closing]}}],
                       "children": [text("Label", "CLOSE", (0, 0), (200, 60), 24)]}]}
    opener = button("FuelButton", "FUEL", (-90, -290), p, c, "Open", GOLD, (140, 70))
    # From the top-right corner, under the map button, at every screen size.
    opener["components"][0]["fields"].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
    return {"name": me, "layer": UI, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 450}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "loop": False}}],
        "children": [opener, fuel_panel, coin_panel]}


def pause_button():
    """The pause button; its click is wired where the scene places it (pause_button_in)."""
    return {"name": "PauseButton", "layer": UI, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 400}}],
        "children": [{"name": "Button", "layer": UI, "components": [
            # From the top-left corner, right of the health bar, at every screen size.
            rect((360, -55), (90, 90), anchorMin=[0, 1], anchorMax=[0, 1]),
            {"type": "Image", "fields": {"color": BLUE}},
            {"type": "Button", "fields": {"onClick": []}}],
            "children": [text("Label", "II", (0, 0), (90, 90), 40)]}]}


def rewarded_video_coin():
    return {"name": "RewardedVideoCoin", "active": False,
            "components": [{"type": "RewardedVideoCoin"}]}


TEMPLATES = {
    "MissionCompleteDialog": mission_complete,
    "TimeOverDialog": lambda: failure("TimeOverDialog", "TimeOverDialog", "TIME OVER",
                                      "WATCH VIDEO: +02:10"),
    "MissionFailedDialog": lambda: failure("MissionFailedDialog", "MissionFailedDialog",
                                           "MISSION FAILED"),
    "RepairDialog": lambda: failure("RepairDialog", "RepairDialog", "VEHICLE DAMAGED",
                                    "WATCH VIDEO: REPAIR"),
    "DrownedDialog": lambda: failure("DrownedDialog", "DrownedDialog", "VEHICLE DROWNED",
                                     "WATCH VIDEO: RESCUE"),
    "FuelDialog": fuel,
    "GamePausedDialog": game_paused,
    "ObjectiveDialog": objective,
    "PauseButton": pause_button,
    "RewardedVideoCoin": rewarded_video_coin,
}


def pause_button_in(parent):
    """The pause button as the scene holds it: the template's objects with the click wired to
    the pause dialog (an object made from a template takes no field values in a scene file)."""
    obj = copy.deepcopy(pause_button())
    obj["children"][0]["components"][2]["fields"]["onClick"] = [
        {"target": parent + "/GamePausedDialog", "component": "GamePausedDialog",
         "method": "Buttons", "arg": "Pause"}]
    return obj


def controller_fields():
    """Where NGameController's dialog fields point in the gameplay scene."""
    return {"missionCompleteDialog": "Dialogs/MissionCompleteDialog",
            "timeOverDialog": "Dialogs/TimeOverDialog",
            "repairDialog": "Dialogs/RepairDialog",
            "drownedDialog": "Dialogs/DrownedDialog"}


def objects():
    """The gameplay scene's dialogs, under one "Dialogs" root."""
    names = ["MissionCompleteDialog", "TimeOverDialog", "RepairDialog", "DrownedDialog",
             "FuelDialog", "GamePausedDialog"]
    children = [{"name": n, "template": "Dialogs/" + n} for n in names]
    children.append(pause_button_in("Dialogs"))
    # The bottom banner while a mission is played.
    return [{"name": "Dialogs", "components": [{"type": "BannerOnEnable"}],
             "children": children}]


def sample_scene_objects():
    """What "SampleScene" (the older trailer controller's scene, written by sample_scene.py)
    may hold of the dialogs: template lines for the failed, the complete, the pause and the
    objective dialog."""
    return [{"name": "MissionFailedDialog", "template": "Dialogs/MissionFailedDialog"},
            {"name": "MissionCompleteDialog", "template": "Dialogs/MissionCompleteDialog"},
            {"name": "GamePausedDialog", "template": "Dialogs/GamePausedDialog"},
            {"name": "ObjectiveDialog", "template": "Dialogs/ObjectiveDialog"}]


def write_templates():
    os.makedirs(FOLDER, exist_ok=True)
    for name, make in TEMPLATES.items():
        with open(os.path.join(FOLDER, name + ".json"), "w") as f:
            json.dump(icons.decorate(terms.localize({"objects": [make()]})), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    write_templates()
    print("wrote", os.path.relpath(FOLDER, ROOT))
