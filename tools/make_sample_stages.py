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
SWITCH_SOUND = "Sounds/switch.wav"
CLEAR_PICTURE = ROOM + "clear.png"

# Layout of the 720 x 1280 view. The stage is 1440 wide; the left pan position
# shows stage x -720..0, the right one 0..720 (screen x = stage x +/- 360).
# The protagonist stands on the UI layer at the screen's centre, 180 x 320
# from y -485 to -165, so puzzle objects keep out of |x| < 90 below y -150:
# a tap there would reach the protagonist instead. The item bar takes y below
# -485, the pan buttons x beyond +/-256 around y 0, and the second tutorial's
# caption y -280..-140 across the view for as long as it is up.
PLAYER = {"_startPosition": [0, -325], "_sprite": ""}
FLOOR_Y = -260  # where the back wall meets the floor


def stage_locked_room():
    key = ROOM + "key.png"
    # The door stands on the floor in the left view, clear of the protagonist.
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [step(10, clips=[DOOR_SOUND])]),
            on(DRAG, [step(5, strings=["Key"]), step(9, strings=["Door"], ints=[1]), step(10, clips=[DOOR_SOUND])],
               sprite=key),
        ]),
        state([ROOM + "door_open.png"], [
            on(TAP, [step(23, ints=[1]), step(8, floats=[0.5]), step(6, sprites=[CLEAR_PICTURE])]),
        ]),
    ])
    # The pot sits on the floor right of the protagonist in the right view;
    # tapped, it slides further right (still in view) and gives the key.
    pot = obj("Pot", (550, -370), [
        state([ROOM + "pot.png"], [
            on(TAP, [step(1, strings=["Pot"], vectors=[[620, -370]], floats=[0.4], ints=[9]),
                     step(3, strings=["Key"]), step(9, strings=["Pot"], ints=[1])]),
        ]),
        state([ROOM + "pot.png"], []),
    ], layer=3)
    lamp = obj("Lamp", (220, 150), [
        state([ROOM + "lamp_off.png", ROOM + "lamp_on.png"], [], animation=0.5),
    ], layer=6)
    return {
        "_version": "1.0.6", "_stageNumber": 1, "_stageColor": [1, 1, 1, 1],
        "_playerData": dict(PLAYER, _playerStateData=[
            {"_playerSprite": "Stages/Common/hero.png", "_triggerSprite": ""},
            {"_playerSprite": "Stages/Common/hero_happy.png", "_triggerSprite": ""}]),
        "_backGround": ROOM + "background.png", "_stageSelectImage": ROOM + "select.png",
        "_stageItems": [{"_sprite": key, "_name": "Key"}],
        "_stageObjects": [door, pot, lamp],
        "_startEventContainers": [step(11, floats=[0.5])],
        "_hintTexts": ["植木鉢を調べてみよう", "Take a look at the flower pot.", "看看花盆吧。", "看看花盆吧。",
                       "화분을 살펴보세요."],
        "_answerTexts": ["植木鉢をタップして鍵を取り、\n鍵をドアにドラッグ。\n開いたドアをタップ。",
                         "Tap the pot to find the key, drag the key onto the door, then tap the open door.",
                         "点击花盆拿到钥匙，把钥匙拖到门上，再点击打开的门。",
                         "點擊花盆拿到鑰匙，把鑰匙拖到門上，再點擊打開的門。",
                         "화분을 탭해 열쇠를 얻고, 열쇠를 문으로 드래그한 뒤 열린 문을 탭하세요."],
    }


def stage_dark_room():
    # The wall switch in the right view powers the door; the lamp beside the
    # door in the left view shows whether it has power, and the note above the
    # lamp says so in pictures (lit bulb, arrow, open door).
    switch_obj = obj("Switch", (510, 20), [
        state([ROOM + "switch_off.png"], [on(TAP, [
            step(10, clips=[SWITCH_SOUND]), step(12, floats=[0.3]), step(9, strings=["Lamp"], ints=[1]),
            step(11, floats=[0.3]), step(9, strings=["Switch"], ints=[1])])]),
        state([ROOM + "switch_on.png"], [on(TAP, [step(10, clips=[SWITCH_SOUND])])]),
    ])
    lamp = obj("Lamp", (-180, FLOOR_Y + 110), [
        state([ROOM + "lamp_off.png"], []),
        state([ROOM + "lamp_on.png"], []),
    ])
    note = obj("Note", (-180, 200), [state([ROOM + "note.png"], [])], layer=6)
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [step(21, strings=["", "Lamp"], ints=[0, 1, 2, 1])]),
            on(NONE, [step(9, strings=["Door"], ints=[1]), step(10, clips=[DOOR_SOUND])]),
            on(NONE, [step(10, clips=[DOOR_SOUND])]),
        ]),
        state([ROOM + "door_open.png"], [
            on(TAP, [step(23, ints=[1]), step(8, floats=[0.5]), step(6, sprites=[CLEAR_PICTURE])]),
        ]),
    ])
    return {
        "_version": "1.0.6", "_stageNumber": 2, "_stageColor": [0.8, 0.8, 0.9, 1],
        "_playerData": dict(PLAYER, _playerStateData=[
            {"_playerSprite": "Stages/Common/hero.png", "_triggerSprite": ""},
            {"_playerSprite": "Stages/Common/hero_happy.png", "_triggerSprite": ""}]),
        "_backGround": ROOM + "background.png", "_stageSelectImage": ROOM + "select2.png",
        "_stageItems": [], "_stageObjects": [switch_obj, lamp, note, door],
        "_startEventContainers": [step(11, floats=[0.5])],
        "_hintTexts": ["ドアの横のランプをつけよう", "Get the lamp by the door to light up.", "让门边的灯亮起来。",
                       "讓門邊的燈亮起來。", "문 옆의 램프에 불을 켜 보세요."],
        "_answerTexts": ["右の壁のスイッチを押してから、\nドアを2回タップ。",
                         "Press the switch on the right wall, then tap the door twice.",
                         "按下右边墙上的开关，再点击两次门。", "按下右邊牆上的開關，再點擊兩次門。",
                         "오른쪽 벽의 스위치를 누른 뒤 문을 두 번 탭하세요."],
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
