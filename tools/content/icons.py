#!/usr/bin/env python3
"""Icons on the buttons. A button with a label gets a child "Icon" whose image draws one of the
built-in vector pictures (see src/engine/window/VectorSprites); a button without one (the HUD's)
shows the picture itself through its image's sprite. The scene scripts call decorate() on what
they write; run this file to do the same to the hand-edited scenes (only what is missing is
added, so running it again changes nothing).
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Object path suffix -> picture. The longest matching suffix wins.
ICONS = {
    "MainMenu/Settings": "Icons/Settings",
    "MainMenu/Language": "Icons/Language",
    "MainMenu/HowToPlay": "Icons/Help",
    "MainMenu/RateUs": "Icons/Star",
    "MainMenu/MoreApps": "Icons/Apps",
    "MainMenu/Privacy": "Icons/Privacy",
    "MainMenu/Exit": "Icons/Exit",
    "ModeSelection/Next": "Icons/Next",
    "Back": "Icons/Back",
    "VideoAdButton": "Icons/Video",
    "Steering": "SteeringWheel",
    "Buttons": "Icons/Controls",
    "Accelerometer": "Icons/Vibration",
    "ExitDialog/Panel/No": "Icons/Close",
    "ExitDialog/Panel/RateUs": "Icons/Star",
    "ExitDialog/Panel/Yes": "Icons/Check",
    "LanguagePanel/Panel/Close": "Icons/Close",
    "NotSupported/Ok": "Icons/Check",
    "MessagePanel/Close": "Icons/Close",
    "MessagePanel/Panel/Close": "Icons/Close",
    "SocialSettings/Controls/Close": "Icons/Close",
    "HowToPlay/Panel/Reset": "Icons/Restart",
    "HowToPlay/Panel/GotIt": "Icons/Check",
    "SettingsDialog/Panel/Ok": "Icons/Check",
    "SettingsDialog/Ok": "Icons/Check",
    "WatchAd": "Icons/Video",
    "Restart": "Icons/Restart",
    "GoToMenu": "Icons/Home",
    "FuelButton": "Icons/Fuel",
    "FuelPanel/FreeCash": "Icons/Video",
    "FuelPanel/Fill": "Icons/Fuel",
    "FuelPanel/Cancel": "Icons/Close",
    "QuillRewardedAdDialog/Watch": "Icons/Video",
    "QuillRewardedAdDialog/Close": "Icons/Close",
    "Resume": "Icons/Play",
    "Panel/Settings": "Icons/Settings",
    "RvButtonOld": "Icons/Video",
    "RvButtonNew": "Icons/Video",
    "MissionCompleteDialog/Panel/Next": "Icons/Next",
    "MissionCompleteDialog/Panel/Reset": "Icons/Restart",
    "PauseButton/Button": "Icons/Pause",
    "HUD/Pause": "Icons/Pause",
    "MapButton": "Icons/Map",
    "CloseMapButton": "Icons/Close",
    "SkipButton": "Icons/Next",
    "RespawnPanel": "Icons/Restart",
    "MoreRespawns/Close": "Icons/Close",
    "HelpDialog/Ok": "Icons/Check",
    "MissionCompleteDialog/Continue": "Icons/Next",
    "PlayButton": "Icons/Play",
    "Controls/Sound": "Icons/Sound",
    "Controls/Vibration": "Icons/Vibration",
    "Controls/Privacy": "Icons/Privacy",
    "Controls/Instagram": "Icons/Photo",
    "Controls/Twitter": "Icons/Chat",
    "MainPanel/Close": "Icons/Close",
    "MainPanel/Accept": "Icons/Star",
    "MainPanel/Later": "Icons/Close",
    "RateNow": "Icons/Star",
    "NotNow": "Icons/Close",
    "FeedBackPanel/Send": "Icons/Next",
    "FeedBackPanel/Cancel": "Icons/Close",
    "BtnSure": "Icons/Star",
    "BtnLater": "Icons/Close",
}

HAND_EDITED = [
    "content/scenes/garage_scene.json",
    "content/resources/Kit/VornixGdpr.json",
    "content/resources/Social/SocialSettings.json",
    "content/resources/Social/RatingPrompt.json",
    "content/resources/Social/RatingPanel.json",
]

WHITE = [1, 1, 1, 0.95]
# Labels that only stood in for a picture.
STAND_INS = {"II", "X"}


def picture(path):
    best = None
    for suffix, icon in ICONS.items():
        if (path == suffix or path.endswith("/" + suffix)) and (
                best is None or len(suffix) > len(best[0])):
            best = (suffix, icon)
    return best[1] if best else None


def component(obj, kind):
    for c in obj.get("components", []):
        if isinstance(c, dict) and c.get("type") == kind:
            return c
    return None


def label_of(obj):
    for child in obj.get("children", []):
        text = component(child, "Text")
        if text is not None:
            return child, text.get("fields", {}).get("text", "")
    return None, None


def icon_child(icon, size):
    w, h = size
    fields = {"color": WHITE, "sprite": icon, "raycastTarget": False}
    if w > 1.6 * h:  # a wide button: the picture before its label
        side = round(h * 0.55)
        rect = {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                "anchoredPosition": [round(h * 0.45), 0], "sizeDelta": [side, side]}
    elif h >= 100:  # a tall one: above its label
        side = round(h * 0.4)
        rect = {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                "anchoredPosition": [0, -round(h * 0.3)], "sizeDelta": [side, side]}
    else:
        side = round(min(w, h) * 0.6)
        rect = {"sizeDelta": [side, side]}
    return {"name": "Icon", "layer": 5, "components": [
        {"type": "RectTransform", "fields": rect}, {"type": "Image", "fields": fields}]}


def decorate_button(obj, icon):
    rect = component(obj, "RectTransform")
    size = (rect or {}).get("fields", {}).get("sizeDelta", [100, 100])
    children = obj.setdefault("children", [])
    if any(c.get("name") == "Icon" for c in children):
        return
    label, text = label_of(obj)
    if label is None:
        image = component(obj, "Image")
        if image is not None:
            image.setdefault("fields", {}).setdefault("sprite", icon)
        return
    if text in STAND_INS:
        label["active"] = False
    elif size[0] > 1.6 * size[1]:
        # The label takes the room right of the picture.
        fields = component(label, "RectTransform").setdefault("fields", {})
        inset = round(size[1] * 0.8)
        fields["anchoredPosition"] = [inset / 2, 0]
        fields["sizeDelta"] = [size[0] - inset - 8, size[1]]
    elif size[1] >= 100:
        # The label goes below the picture.
        fields = component(label, "RectTransform").setdefault("fields", {})
        fields["anchoredPosition"] = [0, -round(size[1] * 0.25)]
        fields["sizeDelta"] = [size[0], round(size[1] * 0.4)]
    children.append(icon_child(icon, size))


def decorate(node, path=""):
    """Adds the missing icons in a content tree (in place); returns it."""
    if isinstance(node, dict):
        if "components" in node and "name" in node:
            path = path + "/" + node["name"] if path else node["name"]
            if component(node, "Button") is not None:
                icon = picture(path)
                if icon:
                    decorate_button(node, icon)
            for child in node.get("children", []):
                decorate(child, path)
            return node
        for v in node.values():
            decorate(v, path)
    elif isinstance(node, list):
        for v in node:
            decorate(v, path)
    return node


def rewrite(rel):
    path = os.path.join(ROOT, rel)
    with open(path, encoding="utf-8") as f:
        original = f.read()
    doc = json.loads(original)
    end = "\n" if original.endswith("\n") else ""
    if json.dumps(doc, indent=1) + end != original:
        raise SystemExit(rel + ": not in the scripts' layout; add its icons by hand")
    decorate(doc)
    changed = json.dumps(doc, indent=1) + end
    if changed != original:
        with open(path, "w", encoding="utf-8") as f:
            f.write(changed)


if __name__ == "__main__":
    for rel in HAND_EDITED:
        rewrite(rel)
