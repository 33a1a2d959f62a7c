#!/usr/bin/env python3
"""Turns the runner's STATE line of stage 1 into the frame the peers draw:
the background and every shown object's picture, placed as the engine placed
them on the 720 x 1280 canvas (origin lower left), and one line of text.

    scene_from_state.py CONTENT_DIR < runner-output > scene.json
"""
import json
import sys

content = sys.argv[1]
state = None
for line in sys.stdin:
    if line.startswith("STATE "):
        state = json.loads(line[6:])
if state is None:
    sys.exit("scene_from_state: no STATE line")

pictures = []


def walk(objects):
    for o in objects or []:
        if o.get("visible") and o.get("sprite"):
            pictures.append({"file": f"{content}/{o['sprite']}", "x": o["x"], "y": o["y"],
                             "w": o["width"], "h": o["height"]})
        walk(o.get("children"))


walk(state.get("objects"))
texts = state.get("texts") or {}
text = next((t for t in texts.values() if isinstance(t, str) and t.strip()), "Stage 1")
json.dump({"width": 720, "height": 1280, "background": f"{content}/Stages/Room/background.png",
           "pictures": pictures, "text": text}, sys.stdout)
