#!/usr/bin/env python3
"""Gives every label a player reads its localisation key: a "Localize" component beside each Text
whose text is an English string of content/localization/en.json. The scene scripts call
localize() on what they write; run this file to do the same to the hand-edited scenes and
templates (it only adds what is missing, so running it again changes nothing).
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "content", "localization", "en.json")

# Hand-edited files with labels; the generated ones get their keys from their scripts.
HAND_EDITED = [
    "content/scenes/garage_scene.json",
    "content/resources/Loading/SceneLoader.json",
    "content/resources/Ads/AdGateway.json",
    "content/resources/Kit/VornixGdpr.json",
    "content/resources/Social/RatingPanel.json",
    "content/resources/Social/RatingPrompt.json",
    "content/resources/Social/SocialSettings.json",
]

_terms = None


def terms():
    """English text -> key."""
    global _terms
    if _terms is None:
        with open(TABLE, encoding="utf-8") as f:
            _terms = {text: key for key, text in json.load(f).items()}
    return _terms


def localize(node):
    """Adds the missing Localize components in a content tree (in place); returns it."""
    if isinstance(node, dict):
        comps = node.get("components")
        if isinstance(comps, list):
            has = any(c.get("type") == "Localize" for c in comps if isinstance(c, dict))
            for i, c in enumerate(comps):
                if has or not isinstance(c, dict) or c.get("type") != "Text":
                    continue
                key = terms().get(c.get("fields", {}).get("text"))
                if key:
                    comps.insert(i + 1, {"type": "Localize", "fields": {"term": key}})
                    break
        for v in node.values():
            localize(v)
    elif isinstance(node, list):
        for v in node:
            localize(v)
    return node


def localize_text(original):
    """localize() on a file's text, keeping its layout: each added component goes just before
    its Text, written in the style of the lines around it."""
    decoder = json.JSONDecoder()
    out, pos = [], 0
    marker = '"type": "Text"'
    while True:
        at = original.find(marker, pos)
        if at < 0:
            break
        brace = original.rfind("{", 0, at)
        field = original.find('"text":', at)
        closing = original.find("}", at)
        if field < 0 or brace < pos or "Localize" in original[max(0, brace - 160):brace]:
            out.append(original[pos:at + len(marker)])
            pos = at + len(marker)
            continue
        value_at = original.index('"', field + len('"text":'))
        value, _ = decoder.raw_decode(original, value_at)
        key = terms().get(value) if field < closing or closing < 0 else None
        out.append(original[pos:brace])
        if key:
            line_start = original.rfind("\n", 0, brace) + 1
            pad = original[line_start:brace]
            if original[brace + 1] == "\n" and not pad.strip():
                inner = pad + " "
                out.append("{\n%s\"type\": \"Localize\",\n%s\"fields\": {\n%s \"term\": %s\n"
                           "%s}\n%s},\n%s" % (inner, inner, inner, json.dumps(key), inner, pad,
                                               pad))
            else:
                out.append('{"type": "Localize", "fields": {"term": %s}}, ' % json.dumps(key))
        out.append(original[brace:at + len(marker)])
        pos = at + len(marker)
    out.append(original[pos:])
    return "".join(out)


def rewrite(rel):
    path = os.path.join(ROOT, rel)
    with open(path, encoding="utf-8") as f:
        original = f.read()
    changed = localize_text(original)
    if changed != original:
        json.loads(changed)  # still a valid file
        with open(path, "w", encoding="utf-8") as f:
            f.write(changed)


if __name__ == "__main__":
    for rel in HAND_EDITED:
        rewrite(rel)
