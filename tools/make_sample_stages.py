#!/usr/bin/env python3
"""Writes the sample game's stage records into content/Stages/.

Stages are authored data; this script is the sample's authoring tool, so the
records stay readable and consistent. Run from the repository root.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
HINTS = ["jp", "us", "zh-cn", "zh-tw", "ko"]


def step(kind, ints=None, floats=None, strings=None, vectors=None, sprites=None, clips=None):
    s = {"_event": kind}
    if ints is not None: s["_intResources"] = ints
    if floats is not None: s["_floatResources"] = floats
    if strings is not None: s["_stringResources"] = strings
    if vectors is not None: s["_vectorResources"] = vectors
    if sprites is not None: s["_spriteResources"] = sprites
    if clips is not None: s["_clipResources"] = clips
    return s


TAP, DRAG, PAN, NONE = 1, 2, 3, 0


def on(trigger, events, sprite=""):
    return {"_trigger": trigger, "_triggerSprite": sprite, "_events": events}


def state(sprites, lists, animation=0.0):
    return {"_sprites": sprites, "animationTime": animation, "_eventResources": lists}


def obj(name, pos, states, layer=4, spawn=True, scale=(100, 100), children=None, reverse=False, mask=False):
    return {"_name": name, "_layer": layer, "_position": list(pos), "_scale": list(scale), "_isSpawn": spawn,
            "_isReverse": reverse, "_isMask": mask, "childObjects": children or [],
            "_stageObjectEventResource": states}


ROOM = "Stages/Room/"
DOOR_SOUND = "Sounds/door.wav"


def stage_locked_room():
    key = ROOM + "key.png"
    door = obj("Door", (-420, -80), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [step(10, clips=[DOOR_SOUND])]),
            on(DRAG, [step(5, strings=["Key"]), step(9, strings=["Door"], ints=[1]), step(10, clips=[DOOR_SOUND])],
               sprite=key),
        ]),
        state([ROOM + "door_open.png"], [
            on(TAP, [step(23, ints=[1]), step(8, floats=[0.5]), step(6, sprites=[""])]),
        ]),
    ])
    pot = obj("Pot", (420, -300), [
        state([ROOM + "pot.png"], [
            on(TAP, [step(1, strings=["Pot"], vectors=[[560, -300]], floats=[0.4], ints=[9]),
                     step(3, strings=["Key"]), step(9, strings=["Pot"], ints=[1])]),
        ]),
        state([ROOM + "pot.png"], []),
    ], layer=3)
    lamp = obj("Lamp", (150, 150), [
        state([ROOM + "lamp_off.png", ROOM + "lamp_on.png"], [], animation=0.5),
    ], layer=6)
    return {
        "_version": "1.0.6", "_stageNumber": 1, "_stageColor": [1, 1, 1, 1],
        "_playerData": {"_startPosition": [0, -380], "_sprite": "",
                        "_playerStateData": [{"_playerSprite": "Stages/Common/hero.png", "_triggerSprite": ""},
                                             {"_playerSprite": "Stages/Common/hero_happy.png", "_triggerSprite": ""}]},
        "_backGround": ROOM + "background.png", "_stageSelectImage": ROOM + "select.png",
        "_stageItems": [{"_sprite": key, "_name": "Key"}],
        "_stageObjects": [door, pot, lamp],
        "_startEventContainers": [step(11, floats=[0.5])],
        "_hintTexts": ["植木鉢を調べてみよう", "Take a look at the flower pot.", "看看花盆吧。", "看看花盆吧。",
                       "화분을 살펴보세요."],
        "_answerTexts": ["植木鉢をタップして鍵を取り、鍵をドアにドラッグ。開いたドアをタップ。",
                         "Tap the pot to find the key, drag the key onto the door, then tap the open door.",
                         "点击花盆拿到钥匙，把钥匙拖到门上，再点击打开的门。",
                         "點擊花盆拿到鑰匙，把鑰匙拖到門上，再點擊打開的門。",
                         "화분을 탭해 열쇠를 얻고, 열쇠를 문으로 드래그한 뒤 열린 문을 탭하세요."],
    }


def stage_dark_room():
    switch_obj = obj("Switch", (300, 0), [
        state([""], [on(TAP, [step(12, floats=[0.3]), step(0, strings=["Note"]), step(9, strings=["Lamp"], ints=[1]),
                              step(11, floats=[0.3]), step(9, strings=["Switch"], ints=[1])])]),
        state([""], []),
    ], scale=(120, 120))
    lamp = obj("Lamp", (-300, 200), [
        state([ROOM + "lamp_off.png"], []),
        state([ROOM + "lamp_on.png"], []),
    ])
    door = obj("Door", (-420, -80), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [step(21, strings=["", "Lamp"], ints=[0, 1, 2, 1])]),
            on(NONE, [step(9, strings=["Door"], ints=[1])]),
            on(NONE, [step(10, clips=[DOOR_SOUND])]),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [step(6, sprites=[""])])]),
    ])
    note = obj("Note", (420, -360), [state([ROOM + "key.png"], [])], spawn=False)
    return {
        "_version": "1.0.6", "_stageNumber": 2, "_stageColor": [0.8, 0.8, 0.9, 1],
        "_playerData": {"_startPosition": [0, -380], "_sprite": "",
                        "_playerStateData": [{"_playerSprite": "Stages/Common/hero.png", "_triggerSprite": ""}]},
        "_backGround": ROOM + "background.png", "_stageSelectImage": ROOM + "select.png",
        "_stageItems": [], "_stageObjects": [switch_obj, lamp, door, note], "_startEventContainers": [],
        "_hintTexts": ["明かりをつけよう", "Turn on the light.", "把灯打开。", "把燈打開。", "불을 켜 보세요."],
        "_answerTexts": ["右の壁のスイッチを押してからドアをタップ。", "Press the switch on the right wall, then tap the door.",
                         "按下右边墙上的开关，再点击门。", "按下右邊牆上的開關，再點擊門。", "오른쪽 벽의 스위치를 누른 뒤 문을 탭하세요."],
    }


def write(rel, record):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(record, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("Stages/stage001.json", stage_locked_room())
    write("Stages/stage002.json", stage_dark_room())


if __name__ == "__main__":
    main()
