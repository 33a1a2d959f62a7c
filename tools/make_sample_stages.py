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
        "_hintTexts": ["植木鉢を調べてみよう", "Take a look at the flower pot.", "看看那个花盆吧。", "看看那個花盆吧。",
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


GUARD = "Stages/Guard/"
LAB = "Stages/Lab/"
CHIME_SOUND = "Sounds/chime.wav"
BUZZ_SOUND = "Sounds/buzz.wav"
POP_SOUND = "Sounds/pop.wav"
SNORE_SOUND = "Sounds/snore.wav"
WHOOSH_SOUND = "Sounds/whoosh.wav"
HERO = "Stages/Common/hero.png"
HERO_HAPPY = "Stages/Common/hero_happy.png"

# Step helpers named after what they do, so the stages below read as scripts.
def spawn(name): return step(0, strings=[name])
def move(name, x, y, seconds, ease=1): return step(1, strings=[name], vectors=[[x, y]], floats=[seconds], ints=[ease])
def hide(name): return step(2, strings=[name])
def get(item): return step(3, strings=[item])
def combine(result, *parts): return step(4, strings=[result, *parts])
def drop_item(item): return step(5, strings=[item])
def clear(picture=CLEAR_PICTURE): return step(6, sprites=[picture])
def fail(picture): return step(7, sprites=[picture])
def delay(seconds): return step(8, floats=[seconds])
def set_state(name, n): return step(9, strings=[name], ints=[n])
def sound(clip): return step(10, clips=[clip])
def fade_in(seconds): return step(11, floats=[seconds])
def fade_out(seconds): return step(12, floats=[seconds])
def hide_player(): return step(13)
def show_player(): return step(14)
def set_layer(name, layer): return step(15, strings=[name], ints=[layer])
def mirror(name): return step(16, strings=[name])
def rotate(name, degrees, seconds): return step(17, strings=[name], floats=[degrees, seconds])
def connect(record): return step(18, strings=[record])
# Branches: the owner's name and state (first slots) are filled in when the stage is built.
def if_item(item, then_list, else_list): return step(19, strings=["", item], ints=[0, then_list, else_list])
def if_shown(name, then_list, else_list): return step(20, strings=["", name], ints=[0, then_list, else_list])
def if_state(name, n, then_list, else_list): return step(21, strings=["", name], ints=[0, then_list, else_list, n])
def if_player(n, then_list, else_list): return step(22, strings=[""], ints=[0, then_list, else_list, n])
def player_state(n): return step(23, ints=[n])
def lock_screen(): return step(24)


def texts(ja, en, zh_hans, zh_hant, ko):
    return [ja, en, zh_hans, zh_hant, ko]


def player(*states):
    return dict(PLAYER, _playerStateData=[{"_playerSprite": s, "_triggerSprite": t} for s, t in states])


def stage_sleeping_guard():
    """The guard sleeps with the key on his belt; he wakes only for the boss in the portrait."""
    cap, moustache, disguise, key = GUARD + "cap.png", GUARD + "moustache.png", GUARD + "disguise.png", ROOM + "key.png"
    portrait = obj("Portrait", (-330, 250), [state([GUARD + "portrait.png"], [])], layer=6)
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [sound(DOOR_SOUND)]),
            on(DRAG, [drop_item("Key"), set_state("Door", 1), sound(DOOR_SOUND)], sprite=key),
        ]),
        state([ROOM + "door_open.png"], [
            on(TAP, [player_state(2), delay(0.5), clear()]),
        ]),
    ])
    # Asleep: two pictures (a small z, a big Z) and a snore; the boss gets a salute and the key.
    guard = obj("Guard", (-165, -130), [
        state([GUARD + "guard_sleep_a.png", GUARD + "guard_sleep_b.png"], [
            on(TAP, [if_player(1, 1, 2)]),
            on(NONE, [set_state("Guard", 1), sound(CHIME_SOUND), delay(0.8), get("Key")]),
            on(NONE, [sound(SNORE_SOUND)]),
        ], animation=0.6),
        state([GUARD + "guard_awake.png"], []),
    ])
    rack = obj("Rack", (540, -80), [
        state([GUARD + "rack_cap.png"], [on(TAP, [get("Cap"), set_state("Rack", 1)])]),
        state([GUARD + "rack_empty.png"], []),
    ])
    desk = obj("Desk", (150, -250), [
        state([GUARD + "desk_closed.png"], [on(TAP, [sound(SWITCH_SOUND), set_state("Desk", 1), get("Moustache")])]),
        state([GUARD + "desk_open.png"], []),
    ])
    # Cap and moustache become one disguise in front of the mirror, whichever is dropped there.
    mirror_obj = obj("Mirror", (330, 150), [
        state([GUARD + "mirror.png"], [
            on(DRAG, [if_item("Moustache", 2, 3)], sprite=cap),
            on(DRAG, [if_item("Cap", 2, 3)], sprite=moustache),
            on(NONE, [combine("Disguise", "Cap", "Moustache"), sound(CHIME_SOUND)]),
            on(NONE, [sound(BUZZ_SOUND)]),
        ]),
    ], layer=6)
    return {
        "_version": "1.0.6", "_stageNumber": 3, "_stageColor": [1, 0.95, 0.88, 1],
        "_playerData": player((HERO, ""), (GUARD + "hero_boss.png", disguise), (HERO_HAPPY, "")),
        "_backGround": ROOM + "background.png", "_stageSelectImage": GUARD + "select.png",
        "_stageItems": [{"_sprite": cap, "_name": "Cap"}, {"_sprite": moustache, "_name": "Moustache"},
                        {"_sprite": disguise, "_name": "Disguise"}, {"_sprite": key, "_name": "Key"}],
        "_stageObjects": [portrait, door, guard, rack, desk, mirror_obj],
        "_startEventContainers": [fade_in(0.5)],
        "_hintTexts": texts(
            "壁の肖像画をよく見てみよう。\nあの人になりきれば…？",
            "Look closely at the portrait on the wall. What if you looked like him?",
            "仔细看看墙上的肖像画。如果你打扮成他呢？",
            "仔細看看牆上的肖像畫。如果你打扮成他呢？",
            "벽에 걸린 초상화를 잘 보세요. 저 사람처럼 꾸민다면…?"),
        "_answerTexts": texts(
            "帽子掛けの帽子と机のひげを取る。\n帽子を鏡へ。できた変装を自分に。\n警備員をタップして鍵をもらい、\n鍵をドアに使ってドアをタップ。",
            "Cap from the rack, moustache from the desk: drop the cap on the mirror, wear the disguise, tap the "
            "guard, use his key.",
            "从衣帽架拿帽子，从书桌拿胡子。把帽子拖到镜子上做成伪装，再拖到自己身上。点击警卫拿到钥匙，用钥匙开门再点击门。",
            "從衣帽架拿帽子，從書桌拿鬍子。把帽子拖到鏡子上做成偽裝，再拖到自己身上。點擊警衛拿到鑰匙，用鑰匙開門再點擊門。",
            "옷걸이의 모자와 책상의 콧수염을 얻어 모자를 거울로 드래그하세요. "
            "변장을 자신에게 드래그하고 경비원을 탭해 받은 열쇠로 문을 여세요."),
    }


def stage_do_not_press():
    """A lab with a big red button that must not be pressed (it fails the stage); the real one hides
    behind a poster. The door leads on to the hall, a connected stage."""
    sign = obj("Sign", (-160, 200), [state([LAB + "sign.png"], [])], layer=6)
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [if_shown("LightOn", 1, 2)]),
            on(NONE, [sound(DOOR_SOUND), set_state("Door", 1)]),
            on(NONE, [sound(BUZZ_SOUND)]),
        ]),
        state([ROOM + "door_open.png"], [
            on(TAP, [lock_screen(), hide_player(), sound(WHOOSH_SOUND), fade_out(0.5), delay(0.6),
                     connect("stage004_hall")]),
        ]),
    ])
    light_off = obj("LightOff", (-400, 120), [state([LAB + "light_off.png"], [])], layer=6)
    light_on = obj("LightOn", (-400, 120), [state([LAB + "light_on.png"], [])], layer=3, spawn=False)
    red = obj("RedButton", (-160, -180), [
        state([LAB + "red_button.png"], [
            on(TAP, [sound(BUZZ_SOUND), fade_out(0.4), delay(0.5), fade_in(0.4), fail(LAB + "fail.png")]),
        ]),
    ])
    # The blue button starts behind the poster; tipping the poster brings it to the front.
    blue = obj("BlueButton", (300, 150), [
        state([LAB + "blue_button_off.png"], [
            on(TAP, [sound(SWITCH_SOUND), set_state("BlueButton", 1), spawn("LightOn"), sound(CHIME_SOUND)]),
        ]),
        state([LAB + "blue_button_on.png"], []),
    ], layer=6)
    poster = obj("Poster", (300, 150), [
        state([LAB + "poster.png"], [
            on(TAP, [rotate("Poster", 28, 0.5), move("Poster", 380, 90, 0.5, 9), delay(0.5),
                     set_layer("BlueButton", 0), set_state("Poster", 1), sound(POP_SOUND)]),
        ]),
        state([LAB + "poster.png"], []),
    ], layer=3)
    return {
        "_version": "1.0.6", "_stageNumber": 4, "_stageColor": [0.9, 0.94, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": ROOM + "background.png", "_stageSelectImage": LAB + "select.png",
        "_stageItems": [],
        "_stageObjects": [sign, door, light_off, light_on, red, blue, poster],
        "_startEventContainers": [fade_in(0.5)],
        "_hintTexts": texts(
            "赤いボタンを押すなと書いてある。\nポスターの裏に何かありそう。",
            "Don't press the red button: the sign means it. Something may be hiding behind the poster.",
            "告示说不要按红色按钮，还是相信它吧。海报后面好像藏着什么。",
            "告示說不要按紅色按鈕，還是相信它吧。海報後面好像藏著什麼。",
            "표지판에 빨간 버튼을 누르지 말라고 써 있어요. 믿으세요. 포스터 뒤에 뭔가 숨어 있을지도."),
        "_answerTexts": texts(
            "赤いボタンは押さずに、\n右のポスターをタップしてめくり、\n裏の青いボタンを押してから\nドアを2回タップ。",
            "Don't press the red button. Tap the poster on the right, press the blue button behind it, then tap the "
            "door twice.",
            "别按红色按钮。点击右边的海报把它掀开，按下后面的蓝色按钮，再点击两次门。",
            "別按紅色按鈕。點擊右邊的海報把它掀開，按下後面的藍色按鈕，再點擊兩次門。",
            "빨간 버튼은 누르지 마세요. 오른쪽 포스터를 탭해 젖히고 뒤에 있는 파란 버튼을 누른 뒤 문을 두 번 탭하세요."),
    }


def stage_do_not_press_hall():
    """Stage 4's second room: the hall, reached through the lab's door."""
    key = ROOM + "key.png"

    def shake(then):
        return [rotate("Vending", 6, 0.08), delay(0.1), rotate("Vending", -6, 0.12), delay(0.12),
                rotate("Vending", 0, 0.08), delay(0.1)] + then

    exit_door = obj("ExitDoor", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [sound(DOOR_SOUND)]),
            on(DRAG, [drop_item("Key"), sound(DOOR_SOUND), set_state("ExitDoor", 1)], sprite=key),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [player_state(1), delay(0.5), clear()])]),
    ])
    # The sign points the wrong way until someone sets it right.
    exit_sign = obj("ExitSign", (-300, 300), [
        state([LAB + "exit_sign.png"], [on(TAP, [mirror("ExitSign"), sound(POP_SOUND)])]),
    ], layer=6)
    vending = obj("Vending", (560, -100), [
        state([LAB + "vending.png"], [on(TAP, shake([sound(DOOR_SOUND), set_state("Vending", 1)]))]),
        state([LAB + "vending.png"], [on(TAP, shake([sound(DOOR_SOUND), set_state("Vending", 2)]))]),
        state([LAB + "vending.png"], [on(TAP, shake([get("Key"), set_state("Vending", 3)]))]),
        state([LAB + "vending.png"], [on(TAP, shake([sound(BUZZ_SOUND)]))]),
    ])
    return {
        "_version": "1.0.6", "_stageNumber": 4, "_stageColor": [0.88, 0.96, 0.9, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": ROOM + "background.png", "_stageSelectImage": LAB + "select.png",
        "_stageItems": [{"_sprite": key, "_name": "Key"}],
        "_stageObjects": [exit_door, exit_sign, vending],
        "_startEventContainers": [hide_player(), fade_in(0.6), delay(0.4), show_player()],
        "_hintTexts": texts(
            "自販機に何か光るものが\n引っかかっている。\nゆすってみよう。",
            "Something shiny is stuck in the snack machine. Give it a shake.",
            "自动售货机里卡着亮晶晶的东西。摇一摇吧。",
            "自動販賣機裡卡著亮晶晶的東西。搖一搖吧。",
            "자판기에 반짝이는 게 걸려 있어요. 흔들어 보세요."),
        "_answerTexts": texts(
            "自販機を3回タップして鍵を落とし、\n鍵を出口のドアにドラッグして\nドアをタップ。",
            "Tap the vending machine three times until the key falls out, drag the key onto the exit door, then tap "
            "the door.",
            "点击自动售货机三次让钥匙掉出来，把钥匙拖到出口门上，再点击门。",
            "點擊自動販賣機三次讓鑰匙掉出來，把鑰匙拖到出口門上，再點擊門。",
            "자판기를 세 번 탭해 열쇠를 떨어뜨리고, 열쇠를 출구 문으로 드래그한 뒤 문을 탭하세요."),
    }


LIFT = "Stages/Lift/"
DING_SOUND = "Sounds/ding.wav"
HUM_SOUND = "Sounds/hum.wav"
MUZAK_SOUND = "Sounds/muzak.wav"


def stage_stuck_lift():
    """The lift stopped between floors 3 and 4 because somebody pulled the stop lever behind a screwed hatch.
    The doors and the floor display are masks: the doors slide into the wall, the numbers scroll behind the window."""
    coin = LIFT + "coin.png"
    # The doorway clips its two door panels, so they vanish into the frame as they slide apart.
    doorway = obj("Doorway", (-585, FLOOR_Y + 230), [
        state([LIFT + "doorway.png"], [on(TAP, [sound(DOOR_SOUND)])]),
        state([LIFT + "doorway.png"], [on(TAP, [player_state(1), sound(CHIME_SOUND), delay(0.5), clear()])]),
    ], mask=True, children=[
        obj("DoorL", (-65, 0), [state([LIFT + "door_panel.png"], [on(TAP, [sound(DOOR_SOUND)])])]),
        obj("DoorR", (65, 0), [state([LIFT + "door_panel.png"], [on(TAP, [sound(DOOR_SOUND)])])], reverse=True),
    ])
    # The floor display: numbers 5..1 on a strip behind a window; stuck half-way between 3 and 4.
    indicator = obj("Indicator", (-585, 280), [state([LIFT + "indicator.png"], [])], layer=6, mask=True,
                    children=[obj("Strip", (0, -45), [state([LIFT + "strip.png"], [])])])
    hatch = obj("Hatch", (-130, FLOOR_Y + 60), [
        state([LIFT + "hatch.png"], [
            on(TAP, [sound(DOOR_SOUND)]),
            on(DRAG, [drop_item("Coin"), sound(SWITCH_SOUND), delay(0.35), sound(SWITCH_SOUND), delay(0.35),
                      sound(SWITCH_SOUND), delay(0.35), spawn("Lever"), rotate("Hatch", 80, 0.5),
                      move("Hatch", -80, -340, 0.6, 30), delay(0.7), sound(DOOR_SOUND), set_state("Hatch", 1)],
               sprite=coin),
        ]),
        state([LIFT + "hatch.png"], []),
    ], layer=3)
    # Pulled to the left; pushing it back is a mirror of the same picture. Then the lift creeps up to 4.
    lever = obj("Lever", (-130, FLOOR_Y + 60), [
        state([LIFT + "lever.png"], [on(TAP, [
            mirror("Lever"), sound(SWITCH_SOUND), set_state("Lever", 1), delay(0.8), sound(HUM_SOUND),
            move("Strip", 0, -90, 1.6, 10), delay(1.8), sound(DING_SOUND), delay(0.6),
            move("DoorL", -195, 0, 0.9, 7), move("DoorR", 195, 0, 0.9, 7), delay(1.0),
            hide("DoorL"), hide("DoorR"), set_state("Doorway", 1)])]),
        state([LIFT + "lever.png"], [on(TAP, [sound(SWITCH_SOUND)])]),
    ], layer=5, spawn=False)
    panel = obj("Panel", (560, 60), [state([LIFT + "panel.png"], [on(TAP, [sound(BUZZ_SOUND)])])])
    speaker = obj("Speaker", (150, 360), [
        state([LIFT + "speaker_a.png", LIFT + "speaker_b.png"], [on(TAP, [sound(MUZAK_SOUND), delay(1.2)])],
              animation=0.45),
    ], layer=6)
    coin_obj = obj("FloorCoin", (190, FLOOR_Y - 170), [
        state([coin], [on(TAP, [hide("FloorCoin"), get("Coin")])]),
    ])
    return {
        "_version": "1.0.6", "_stageNumber": 5, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": LIFT + "background.png", "_stageSelectImage": LIFT + "select.png",
        "_stageItems": [{"_sprite": coin, "_name": "Coin"}],
        "_stageObjects": [doorway, indicator, hatch, lever, panel, speaker, coin_obj],
        "_startEventContainers": [fade_in(0.5), sound(MUZAK_SOUND)],
        "_hintTexts": texts(
            "ボタンは反応しない。\n左下のパネルの絵をよく見よう。\nネジを回せる物はない？",
            "The buttons are dead. Look at the little hatch by the floor: what could turn its screws?",
            "按钮没有反应。看看地板旁边的小盖板，有什么能拧开螺丝？",
            "按鈕沒有反應。看看地板旁邊的小蓋板，有什麼能轉開螺絲？",
            "버튼은 반응이 없어요. 바닥 옆 작은 덮개를 보세요. 나사를 돌릴 만한 게 있나요?"),
        "_answerTexts": texts(
            "右の床の硬貨を左の小さな蓋に\nドラッグしてネジを外す。\nレバーを戻して開いたドアをタップ",
            "Drag the coin from the right onto the little hatch on the left. Tap the lever, then the doors.",
            "把右边地上的硬币拖到左边的小盖板上拧开螺丝。点击拉杆，再点击打开的门。",
            "把右邊地上的硬幣拖到左邊的小蓋板上轉開螺絲。點擊拉桿，再點擊打開的門。",
            "오른쪽 바닥의 동전을 왼쪽 작은 덮개로 드래그하세요. 레버를 탭한 뒤 열린 문을 탭하세요."),
    }


FLAT = "Stages/Flat/"
MEOW_SOUND = "Sounds/meow.wav"
HISS_SOUND = "Sounds/hiss.wav"


def stage_cat_sitter():
    """Cat-sitting, locked in: the spare key is under the cat, and the cat never moves while anyone watches.
    His screen-move list runs when the player pans away from him; with food in his bowl he goes to eat."""
    key, fish = ROOM + "key.png", FLAT + "fish.png"
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [sound(DOOR_SOUND)]),
            on(DRAG, [drop_item("Key"), set_state("Door", 1), sound(DOOR_SOUND)], sprite=key),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [player_state(1), sound(MEOW_SOUND), delay(0.6), clear()])]),
    ])
    fridge = obj("Fridge", (-195, FLOOR_Y + 180), [
        state([FLAT + "fridge_closed.png"], [on(TAP, [sound(DOOR_SOUND), set_state("Fridge", 1)])]),
        state([FLAT + "fridge_open.png"], [on(TAP, [get("Fish"), set_state("Fridge", 2)])]),
        state([FLAT + "fridge_empty.png"], [on(TAP, [sound(DOOR_SOUND), set_state("Fridge", 3)])]),
        state([FLAT + "fridge_closed.png"], [on(TAP, [sound(DOOR_SOUND), set_state("Fridge", 2)])]),
    ])
    chair = obj("Armchair", (580, FLOOR_Y + 90), [state([FLAT + "armchair.png"], [])], layer=7)
    # The key lies on the seat under the cat, its end poking out; reaching for it while he sits there earns a hiss.
    key_obj = obj("SpareKey", (640, FLOOR_Y + 110), [
        state([key], [
            on(TAP, [if_state("Cat", 1, 1, 2)]),
            on(NONE, [hide("SpareKey"), get("Key")]),
            on(NONE, [sound(HISS_SOUND), mirror("Cat")]),
        ]),
    ], layer=6)
    # Tapped, he turns his back on you. Once the player pans away, a full bowl gets him off the key; he eats
    # head-down behind the bowl's rim (a layer change).
    cat = obj("Cat", (570, FLOOR_Y + 175), [
        state([FLAT + "cat_sit_a.png", FLAT + "cat_sit_b.png"], [
            on(TAP, [mirror("Cat"), sound(MEOW_SOUND)]),
            on(PAN, [if_state("Bowl", 1, 2, 3)]),
            on(NONE, [set_state("Cat", 1), move("Cat", 150, FLOOR_Y - 130, 0), set_layer("Cat", 6)]),
            on(NONE, []),
        ], animation=0.7),
        state([FLAT + "cat_eat_a.png", FLAT + "cat_eat_b.png"], [on(TAP, [sound(MEOW_SOUND)])], animation=0.3),
    ], layer=3)
    bowl = obj("Bowl", (150, FLOOR_Y - 180), [
        state([FLAT + "bowl_empty.png"], [
            on(TAP, [sound(POP_SOUND)]),
            on(DRAG, [drop_item("Fish"), sound(POP_SOUND), set_state("Bowl", 1)], sprite=fish),
        ]),
        state([FLAT + "bowl_full.png"], []),
    ], layer=3)
    return {
        "_version": "1.0.6", "_stageNumber": 6, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": FLAT + "background.png", "_stageSelectImage": FLAT + "select.png",
        "_stageItems": [{"_sprite": fish, "_name": "Fish"}, {"_sprite": key, "_name": "Key"}],
        "_stageObjects": [door, fridge, chair, key_obj, cat, bowl],
        "_startEventContainers": [fade_in(0.5)],
        "_hintTexts": texts(
            "鍵は猫の下。\n猫は見られていると動かない。\nお腹がすいたら…？",
            "The key is under the cat, and he never moves while you watch. What if he got hungry?",
            "钥匙在猫身下，而猫被人看着时绝不动。要是它饿了呢？",
            "鑰匙在貓身下，而貓被人看著時絕不動。要是牠餓了呢？",
            "열쇠는 고양이 밑에 있어요. 고양이는 보는 동안엔 안 움직여요. 배가 고프다면…?"),
        "_answerTexts": texts(
            "冷蔵庫の魚を右の皿に入れる。\n左へ行って戻ると猫は食事中。\n鍵を取ってドアに使い、タップ。",
            "Fish from the fridge into the bowl. Pan away and back, then take the key to the door.",
            "把冰箱里的鱼放进右边的猫碗。去左边再回来，猫在吃饭。拿钥匙开门，再点击门。",
            "把冰箱裡的魚放進右邊的貓碗。去左邊再回來，貓在吃飯。拿鑰匙開門，再點擊門。",
            "냉장고의 생선을 오른쪽 밥그릇에 넣으세요. 왼쪽에 갔다 오면 고양이가 밥을 먹어요. 열쇠로 문을 여세요."),
    }


BUS = "Stages/BusStop/"
SPLASH_SOUND = "Sounds/splash.wav"
ENGINE_SOUND = "Sounds/engine.wav"
BUS_Y = FLOOR_Y + 110


def stage_rainy_bus_stop():
    """The last bus will not stop beside a puddle that big: it drives straight through and soaks whoever waits.
    Clear the drain (poke it with the umbrella from the bin) and the puddle runs away; then call the bus."""
    umbrella = BUS + "umbrella.png"

    def bus_gone(then):
        return then + [delay(0.5), hide("Splash"), delay(0.9), hide("Bus"), move("Bus", 900, BUS_Y, 0)]

    cloud_l = obj("CloudL", (-360, 380), [state([BUS + "cloud_a.png", BUS + "cloud_b.png"], [], animation=0.25)],
                  layer=6)
    cloud_r = obj("CloudR", (360, 380), [state([BUS + "cloud_b.png", BUS + "cloud_a.png"], [], animation=0.25)],
                  layer=6)
    bin_obj = obj("Bin", (-170, FLOOR_Y - 70), [
        state([BUS + "bin_full.png"], [on(TAP, [sound(POP_SOUND), get("Umbrella"), set_state("Bin", 1)])]),
        state([BUS + "bin_empty.png"], [on(TAP, [sound(POP_SOUND)])]),
    ])
    # The request button calls the bus; what it does then depends on the puddle and on the umbrella.
    sign = obj("Sign", (620, FLOOR_Y + 230), [
        state([BUS + "sign.png"], [
            on(TAP, [sound(DING_SOUND), delay(0.6), spawn("Bus"), sound(ENGINE_SOUND), if_shown("Puddle", 1, 2)]),
            on(NONE, [move("Bus", -500, BUS_Y, 2.2), delay(0.95), spawn("Splash"), sound(SPLASH_SOUND),
                      if_player(1, 3, 4)]),
            on(NONE, [move("Bus", 140, BUS_Y, 2.0, 6), delay(2.1), sound(DOOR_SOUND), set_state("Bus", 1),
                      set_state("Sign", 1)]),
            on(NONE, bus_gone([sound(POP_SOUND)])),
            on(NONE, bus_gone([player_state(2)])),
        ]),
        state([BUS + "sign.png"], []),
    ])
    puddle = obj("Puddle", (120, FLOOR_Y + 10), [
        state([BUS + "puddle_big.png"], [on(TAP, [sound(SPLASH_SOUND)])]),
        state([BUS + "puddle_small.png"], []),
    ], layer=6)
    drain = obj("Drain", (235, FLOOR_Y - 2), [
        state([BUS + "drain_clogged.png"], [
            on(TAP, [sound(BUZZ_SOUND)]),
            on(DRAG, [sound(POP_SOUND), set_state("Drain", 1), delay(0.5), sound(WHOOSH_SOUND),
                      set_state("Puddle", 1), delay(0.8), hide("Puddle"), sound(CHIME_SOUND)], sprite=umbrella),
        ]),
        state([BUS + "drain_clear.png"], []),
    ], layer=5)
    splash = obj("Splash", (230, FLOOR_Y + 40), [state([BUS + "splash.png"], [])], layer=0, spawn=False)
    # Doors open: step on, and the bus pulls away with you.
    bus = obj("Bus", (900, BUS_Y), [
        state([BUS + "bus_closed.png"], []),
        state([BUS + "bus_open.png"], [on(TAP, [
            hide_player(), sound(DOOR_SOUND), delay(0.4), set_state("Bus", 0), delay(0.3), sound(ENGINE_SOUND),
            move("Bus", -500, BUS_Y, 1.8, 5), delay(1.9), player_state(3), show_player(), clear(BUS + "clear.png")])]),
    ], layer=3, spawn=False)
    return {
        "_version": "1.0.6", "_stageNumber": 7, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (BUS + "hero_umbrella.png", umbrella), (BUS + "hero_soaked.png", ""),
                              (HERO_HAPPY, "")),
        "_backGround": BUS + "background.png", "_stageSelectImage": BUS + "select.png",
        "_stageItems": [{"_sprite": umbrella, "_name": "Umbrella"}],
        "_stageObjects": [cloud_l, cloud_r, bin_obj, sign, puddle, drain, splash, bus],
        "_startEventContainers": [fade_in(0.8)],
        "_hintTexts": texts(
            "運転手は大きな水たまりの横に\n止まりたくない。\n排水口が落ち葉で詰まっている…",
            "The driver won't stop by that huge puddle. The drain next to it is blocked with leaves...",
            "司机不想停在大水坑旁边。旁边的排水口被落叶堵住了……",
            "司機不想停在大水坑旁邊。旁邊的排水口被落葉堵住了……",
            "운전기사는 큰 물웅덩이 옆에 서기 싫어해요. 옆 배수구가 낙엽으로 막혀 있네요…"),
        "_answerTexts": texts(
            "ゴミ箱の傘で排水口の落ち葉を\nどけて水たまりを消す。\nボタンを押してバスをタップ。",
            "Poke the drain with the umbrella from the bin. Then press the stop button and tap the bus.",
            "用垃圾桶里的雨伞捅开排水口的落叶，水坑就没了。按下按钮，再点击公交车。",
            "用垃圾桶裡的雨傘捅開排水口的落葉，水坑就沒了。按下按鈕，再點擊公車。",
            "쓰레기통의 우산을 배수구로 드래그해 물웅덩이를 없애세요. 버튼을 누르고 버스를 탭하세요."),
    }


KITCHEN = "Stages/Kitchen/"
ALARM_SOUND = "Sounds/alarm.wav"
CHEF_Y = FLOOR_Y + 150


def stage_hungry_chef():
    """The chef stands in front of the back door and lets nobody out before his supper. Bread from the bin and
    cheese from the mousetrap make a sandwich on the board; the toaster burns everything (a fail)."""
    bread, cheese, sandwich = KITCHEN + "bread.png", KITCHEN + "cheese.png", KITCHEN + "sandwich.png"
    door = obj("BackDoor", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [if_state("Chef", 2, 1, 2)]),
            on(NONE, [sound(DOOR_SOUND), set_state("BackDoor", 1)]),
            on(NONE, [sound(BUZZ_SOUND)]),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [player_state(2), delay(0.5), clear()])]),
    ])
    # Fed, he munches, dozes off and shuffles over to lean on the counter, out of the doorway.
    chef = obj("Chef", (-560, CHEF_Y), [
        state([KITCHEN + "chef_wait_a.png", KITCHEN + "chef_wait_b.png"], [
            on(TAP, [sound(BUZZ_SOUND)]),
            on(DRAG, [drop_item("Sandwich"), set_state("Chef", 1), sound(POP_SOUND), delay(1.6), set_state("Chef", 2),
                      sound(SNORE_SOUND), delay(0.6), mirror("Chef"), move("Chef", 170, CHEF_Y, 1.8, 7), delay(1.9),
                      mirror("Chef"), sound(SNORE_SOUND)], sprite=sandwich),
            on(DRAG, [sound(BUZZ_SOUND)], sprite=bread),
            on(DRAG, [sound(BUZZ_SOUND)], sprite=cheese),
        ], animation=0.5),
        state([KITCHEN + "chef_eat_a.png", KITCHEN + "chef_eat_b.png"], [], animation=0.25),
        state([KITCHEN + "chef_nap_a.png", KITCHEN + "chef_nap_b.png"], [on(TAP, [sound(SNORE_SOUND)])],
              animation=0.7),
    ], layer=3)
    bin_obj = obj("BreadBin", (280, FLOOR_Y + 205), [
        state([KITCHEN + "breadbin_closed.png"], [on(TAP, [sound(DOOR_SOUND), get("Bread"), set_state("BreadBin", 1)])]),
        state([KITCHEN + "breadbin_open.png"], [on(TAP, [sound(DOOR_SOUND)])]),
    ], layer=5)
    # Bread and cheese become a sandwich on the board, whichever goes on first.
    board = obj("Board", (470, FLOOR_Y + 172), [
        state([KITCHEN + "board.png"], [
            on(DRAG, [if_item("Cheese", 2, 3)], sprite=bread),
            on(DRAG, [if_item("Bread", 2, 3)], sprite=cheese),
            on(NONE, [combine("Sandwich", "Bread", "Cheese"), sound(CHIME_SOUND)]),
            on(NONE, [sound(BUZZ_SOUND)]),
        ]),
    ], layer=5)
    toaster = obj("Toaster", (635, FLOOR_Y + 212), [
        state([KITCHEN + "toaster.png"], [
            on(TAP, [sound(POP_SOUND)]),
            on(DRAG, [drop_item("Bread"), sound(POP_SOUND), delay(0.8), spawn("Smoke"), sound(ALARM_SOUND),
                      delay(1.0), fade_out(0.4), delay(0.5), fade_in(0.4), fail(KITCHEN + "fail.png")], sprite=bread),
        ]),
    ], layer=5)
    smoke = obj("Smoke", (635, FLOOR_Y + 320), [state([KITCHEN + "smoke_a.png", KITCHEN + "smoke_b.png"], [],
                                                    animation=0.2)], layer=4, spawn=False)
    # The first grab snaps the trap on your finger; the cheese is safe to take after that.
    trap = obj("Mousetrap", (610, FLOOR_Y - 160), [
        state([KITCHEN + "mousetrap_armed.png"], [on(TAP, [sound(SWITCH_SOUND), player_state(1),
                                                           set_state("Mousetrap", 1)])]),
        state([KITCHEN + "mousetrap_sprung.png"], [on(TAP, [get("Cheese"), set_state("Mousetrap", 2)])]),
        state([KITCHEN + "mousetrap_empty.png"], []),
    ])
    return {
        "_version": "1.0.6", "_stageNumber": 8, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (KITCHEN + "hero_ouch.png", ""), (HERO_HAPPY, "")),
        "_backGround": KITCHEN + "background.png", "_stageSelectImage": KITCHEN + "select.png",
        "_stageItems": [{"_sprite": bread, "_name": "Bread"}, {"_sprite": cheese, "_name": "Cheese"},
                        {"_sprite": sandwich, "_name": "Sandwich"}],
        "_stageObjects": [door, chef, bin_obj, board, toaster, smoke, trap],
        "_startEventContainers": [fade_in(0.5)],
        "_hintTexts": texts(
            "シェフはお腹ぺこ。\n何か作ってあげよう。\nトースターの貼り紙に注意！",
            "The chef is starving: make him something. And read the note on the toaster!",
            "厨师饿坏了，给他做点吃的。注意烤面包机上的纸条！",
            "廚師餓壞了，給他做點吃的。注意烤麵包機上的紙條！",
            "셰프는 배가 고파요. 먹을 걸 만들어 주세요. 토스터의 쪽지를 조심하세요!"),
        "_answerTexts": texts(
            "パン箱のパンと罠のチーズを取り、\nまな板でサンドにしてシェフへ。\nどいたらドアを2回タップ。",
            "Bread and cheese on the board make a sandwich: feed it to the chef, then tap the door twice.",
            "拿面包箱里的面包和捕鼠夹上的奶酪，在砧板上做成三明治交给厨师，再点击两次门。",
            "拿麵包箱裡的麵包和捕鼠夾上的起司，在砧板上做成三明治交給廚師，再點擊兩次門。",
            "빵 통의 빵과 쥐덫의 치즈를 도마에 올려 샌드위치를 만들어 셰프에게 주고, 문을 두 번 탭하세요."),
    }


ATTIC = "Stages/Attic/"
SPLASH = "Sounds/splash.wav"


def stage_attic_sunflower():
    """Locked in the attic, the skylight far out of reach. A seedling given water and sunlight grows into a
    sunflower tall enough to climb; watered in the dark it only sulks. The blind rolls up inside its window
    frame (a mask), the grown flower turns its face to the sun (a mirror), and the screen locks: only up is left."""
    can, full = ATTIC + "can.png", ATTIC + "can_full.png"
    window = obj("Window", (-590, 80), [state([ATTIC + "window.png"], [])], layer=6, mask=True, children=[
        obj("Blind", (0, 0), [
            state([ATTIC + "blind.png"], [on(TAP, [sound(WHOOSH_SOUND), move("Blind", 0, 220, 0.9, 7), delay(1.0),
                                                   hide("Blind"), spawn("Sunbeam"), sound(CHIME_SOUND)])]),
        ]),
    ])
    sunbeam = obj("Sunbeam", (-400, FLOOR_Y + 105), [state([ATTIC + "sunbeam.png"], [])], layer=8, spawn=False)

    def seedling_lists(tap):
        return [
            on(TAP, tap),
            on(DRAG, [if_shown("Sunbeam", 2, 3)], sprite=full),
            on(NONE, [drop_item("FullCan"), sound(SPLASH), delay(0.6), set_state("Plant", 2), sound(POP_SOUND),
                      delay(0.8), set_state("Plant", 3), sound(POP_SOUND), delay(0.9), mirror("Plant"),
                      sound(CHIME_SOUND), lock_screen()]),
            on(NONE, [sound(SPLASH), set_state("Plant", 1), sound(BUZZ_SOUND)]),
        ]

    plant = obj("Plant", (-150, FLOOR_Y + 70), [
        state([ATTIC + "plant_seedling.png"], seedling_lists([sound(POP_SOUND)])),
        state([ATTIC + "plant_sulk.png"], seedling_lists([sound(BUZZ_SOUND)])),
        state([ATTIC + "plant_sprout.png"], []),
        state([ATTIC + "plant_giant.png"], [on(TAP, [
            hide_player(), spawn("Climber"), move("Climber", -170, 250, 1.8, 4), delay(1.9), hide("Climber"),
            sound(WHOOSH_SOUND), delay(0.4), player_state(1), show_player(), clear(ATTIC + "clear.png")])]),
    ], layer=4)
    climber = obj("Climber", (-150, FLOOR_Y + 40), [state([ATTIC + "climber.png"], [])], layer=0, spawn=False)
    sink = obj("Sink", (560, FLOOR_Y + 100), [
        state([ATTIC + "sink.png"], [
            on(TAP, [sound(SPLASH)]),
            on(DRAG, [drop_item("Can"), sound(SPLASH), get("FullCan")], sprite=can),
        ]),
    ])
    floor_can = obj("FloorCan", (200, FLOOR_Y - 160), [state([can], [on(TAP, [hide("FloorCan"), get("Can")])])])
    return {
        "_version": "1.0.6", "_stageNumber": 9, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": ATTIC + "background.png", "_stageSelectImage": ATTIC + "select.png",
        "_stageItems": [{"_sprite": can, "_name": "Can"}, {"_sprite": full, "_name": "FullCan"}],
        "_stageObjects": [window, sunbeam, plant, climber, sink, floor_can],
        "_startEventContainers": [fade_in(0.6)],
        "_hintTexts": texts(
            "天窓は高いが、植物は伸びる。\n植物に要るのは水と…？\n窓のブラインドが下りている。",
            "The skylight is too high, but plants grow. They need water and... The blind is down.",
            "天窗太高，可是植物会长。植物需要水和……？小窗的百叶帘还拉着。",
            "天窗太高，可是植物會長。植物需要水和……？小窗的捲簾還拉著。",
            "천창은 너무 높지만 식물은 자라요. 물과…? 창문 블라인드가 내려져 있어요."),
        "_answerTexts": texts(
            "ブラインドを上げ、じょうろに\n流しで水をくみ、日なたの苗へ。\n伸びたひまわりをタップ。",
            "Raise the blind. Fill the can at the sink, water the sunlit seedling, then tap the sunflower.",
            "卷起百叶帘，用水槽给喷壶装水，浇在晒太阳的幼苗上，再点击向日葵。",
            "捲起捲簾，用水槽給澆水壺裝水，澆在曬太陽的幼苗上，再點擊向日葵。",
            "블라인드를 올리고 싱크대에서 물뿌리개를 채워 햇빛 받는 새싹에 주세요. 해바라기를 탭하세요."),
    }


GHOST = "Stages/Ghost/"
BOO_SOUND = "Sounds/boo.wav"
GHOST_LEFT, GHOST_RIGHT, GHOST_Y = -585, 590, -20


def stage_clingy_ghost():
    """A ghost floats in front of the only door and follows the player from view to view: its screen-move lists
    carry it to whichever side the player pans to. Ghosts cannot stand light: once the lamp burns, following the
    player into that side is the end of it."""
    bulb = GHOST + "bulb.png"

    def wiggle():
        return [sound(BOO_SOUND), rotate("Ghost", 10, 0.1), delay(0.1), rotate("Ghost", -10, 0.15), delay(0.15),
                rotate("Ghost", 0, 0.1), delay(0.1)]

    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [if_shown("Ghost", 1, 2)]),
            on(NONE, [sound(BOO_SOUND)]),
            on(NONE, [sound(DOOR_SOUND), set_state("Door", 1)]),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [player_state(1), delay(0.5), clear()])]),
    ])
    drawer = obj("Drawer", (-160, FLOOR_Y + 75), [
        state([GHOST + "drawer_closed.png"], [on(TAP, [sound(DOOR_SOUND), set_state("Drawer", 1), get("Bulb")])]),
        state([GHOST + "drawer_open.png"], [on(TAP, [sound(DOOR_SOUND)])]),
    ])
    lamp = obj("Lamp", (GHOST_RIGHT, FLOOR_Y + 210), [
        state([GHOST + "lamp_off.png"], [
            on(DRAG, [drop_item("Bulb"), sound(SWITCH_SOUND), set_state("Lamp", 1), set_state("Ghost", 2),
                      sound(BOO_SOUND), delay(0.6), move("Ghost", GHOST_LEFT, GHOST_Y, 0.8, 5), delay(0.9),
                      set_state("Ghost", 0)], sprite=bulb),
        ]),
        state([GHOST + "lamp_on.png"], []),
    ], layer=5)
    floating = [GHOST + "ghost_a.png", GHOST + "ghost_b.png"]
    # State 0 haunts the left view, state 1 the right one; each pan away brings it along.
    ghost = obj("Ghost", (GHOST_LEFT, GHOST_Y), [
        state(floating, [
            on(TAP, wiggle()),
            on(PAN, [if_state("Lamp", 1, 2, 3)]),
            on(NONE, [move("Ghost", GHOST_RIGHT, GHOST_Y, 0.7, 6), delay(0.8), set_state("Ghost", 2),
                      sound(BOO_SOUND), delay(0.5), rotate("Ghost", 20, 0.15), delay(0.15), rotate("Ghost", -20, 0.2),
                      delay(0.2), hide("Ghost"), sound(POP_SOUND), sound(CHIME_SOUND)]),
            on(NONE, [move("Ghost", GHOST_RIGHT, GHOST_Y, 0.7, 6), set_state("Ghost", 1)]),
        ], animation=0.5),
        state(floating, [
            on(TAP, wiggle()),
            on(PAN, [move("Ghost", GHOST_LEFT, GHOST_Y, 0.7, 6), set_state("Ghost", 0)]),
        ], animation=0.5),
        state([GHOST + "ghost_scared.png"], []),
    ], layer=0)
    return {
        "_version": "1.0.6", "_stageNumber": 10, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": GHOST + "background.png", "_stageSelectImage": GHOST + "select.png",
        "_stageItems": [{"_sprite": bulb, "_name": "Bulb"}],
        "_stageObjects": [door, drawer, lamp, ghost],
        "_startEventContainers": [fade_in(0.6), sound(BOO_SOUND)],
        "_hintTexts": texts(
            "おばけはどこへでもついてくる。\nでも明るい光は大の苦手…",
            "The ghost follows you wherever you look. But ghosts can't stand bright light...",
            "幽灵走到哪儿跟到哪儿。可是幽灵最怕亮光……",
            "幽靈走到哪兒跟到哪兒。可是幽靈最怕亮光……",
            "유령은 어디든 따라와요. 하지만 유령은 밝은 빛을 정말 싫어하죠…"),
        "_answerTexts": texts(
            "引き出しの電球を右のスタンドへ。\n左へ行って右へ戻ると、\nおばけは光で消える。ドアへ。",
            "Put the bulb from the drawer in the lamp. Pan left and back: the ghost follows into the light.",
            "把抽屉里的灯泡装到右边的台灯上。去左边再回到右边，跟来的幽灵就消失了。然后开门。",
            "把抽屜裡的燈泡裝到右邊的檯燈上。去左邊再回到右邊，跟來的幽靈就消失了。然後開門。",
            "서랍의 전구를 오른쪽 스탠드에 끼우고 왼쪽에 갔다 오면 유령이 사라져요. 문을 여세요."),
    }


CLOCK = "Stages/Clock/"
CUCKOO_SOUND = "Sounds/cuckoo.wav"
TICK_SOUND = "Sounds/tick.wav"


def stage_cuckoo_clock():
    """The cuckoo has the door key, but the clock has stopped: its weight lies under the rug. Hung back on, the
    pendulum swings again; turn the hand to twelve and the cuckoo pops out in front of its little door."""
    key, weight = ROOM + "key.png", CLOCK + "weight.png"
    door = obj("Door", (-585, FLOOR_Y + 230), [
        state([ROOM + "door_closed.png"], [
            on(TAP, [sound(DOOR_SOUND)]),
            on(DRAG, [drop_item("Key"), set_state("Door", 1), sound(DOOR_SOUND)], sprite=key),
        ]),
        state([ROOM + "door_open.png"], [on(TAP, [player_state(1), sound(CUCKOO_SOUND), delay(0.6), clear()])]),
    ])
    clock = obj("Clock", (-250, 170), [state([CLOCK + "clock_case.png"], [on(TAP, [sound(DOOR_SOUND)])])], layer=5)
    # Behind the clock until the hour strikes; then in front of its door (a layer change) and back again.
    cuckoo = obj("Cuckoo", (-250, 252), [
        state([CLOCK + "cuckoo.png"], [on(TAP, [get("Key"), set_state("Cuckoo", 1), move("Cuckoo", -250, 252, 0.3, 5),
                                                delay(0.35), set_layer("Cuckoo", 7)])]),
        state([CLOCK + "cuckoo_empty.png"], []),
    ], layer=7)
    pendulum = obj("Pendulum", (-250, -65), [
        state([CLOCK + "pendulum_still.png"], [
            on(TAP, [sound(BUZZ_SOUND)]),
            on(DRAG, [drop_item("Weight"), sound(TICK_SOUND), set_state("Pendulum", 1)], sprite=weight),
        ]),
        state([CLOCK + "pendulum_a.png", CLOCK + "pendulum_b.png"], [], animation=0.5),
    ], layer=6)

    # The hand: four positions a quarter turn apart, clockwise from six o'clock; it only turns while the clock runs.
    def hand_state(angle, next_angle, next_state, strikes):
        turned = [rotate("Hand", next_angle, 0.3), sound(TICK_SOUND), delay(0.35), set_state("Hand", next_state)]
        lists = [
            on(TAP, [if_state("Pendulum", 1, 1, 2)]),
            on(NONE, turned),
            on(NONE, [sound(BUZZ_SOUND), rotate("Hand", angle - 6, 0.08), delay(0.1), rotate("Hand", angle, 0.08),
                      delay(0.1)]),
        ]
        if strikes:  # twelve o'clock: out comes the cuckoo, the first time with the key
            turned += [if_state("Cuckoo", 0, 3, 4)]
            lists += [on(NONE, [delay(0.2), sound(CUCKOO_SOUND), set_layer("Cuckoo", 0),
                                move("Cuckoo", -250, 226, 0.4, 27), delay(1.2)]),
                      on(NONE, [delay(0.2), sound(CUCKOO_SOUND), delay(1.0)])]
        return state([CLOCK + "hand.png"], lists)

    hand = obj("Hand", (-250, 130), [
        hand_state(180, 90, 1, False), hand_state(90, 0, 2, True), hand_state(0, -90, 3, False),
        hand_state(-90, -180, 0, False),
    ], layer=3)
    rug = obj("Rug", (150, FLOOR_Y - 170), [
        state([CLOCK + "rug.png"], [on(TAP, [sound(WHOOSH_SOUND), set_state("Rug", 1),
                                             move("Rug", 80, FLOOR_Y - 165, 0.4, 6), delay(0.4), spawn("FloorWeight")])]),
        state([CLOCK + "rug_folded.png"], []),
    ], layer=6)
    floor_weight = obj("FloorWeight", (215, FLOOR_Y - 165), [
        state([weight], [on(TAP, [hide("FloorWeight"), get("Weight")])]),
    ], spawn=False)
    return {
        "_version": "1.0.6", "_stageNumber": 11, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": CLOCK + "background.png", "_stageSelectImage": CLOCK + "select.png",
        "_stageItems": [{"_sprite": weight, "_name": "Weight"}, {"_sprite": key, "_name": "Key"}],
        "_stageObjects": [door, clock, cuckoo, pendulum, hand, rug, floor_weight],
        "_startEventContainers": [rotate("Hand", 180, 0), fade_in(0.5)],
        "_hintTexts": texts(
            "鳩時計が止まっている。\n振り子の重りがない。\n12時になると…？",
            "The cuckoo clock has stopped: its pendulum lacks a weight. And what happens at twelve?",
            "布谷鸟钟停了，钟摆少了个坠子。到了十二点会怎样？",
            "布穀鳥鐘停了，鐘擺少了個墜子。到了十二點會怎樣？",
            "뻐꾸기시계가 멈췄어요. 추가 없네요. 12시가 되면…?"),
        "_answerTexts": texts(
            "右の敷物をめくって重りを取り、\n振り子にドラッグ。針を12時まで\nタップし、鳩の鍵をドアに使う。",
            "Weight from under the rug onto the pendulum. Tap the hand to 12 and take the cuckoo's key.",
            "掀开右边的地毯拿到坠子，拖到钟摆上。点击指针转到十二点，拿走布谷鸟的钥匙开门。",
            "掀開右邊的地毯拿到墜子，拖到鐘擺上。點擊指針轉到十二點，拿走布穀鳥的鑰匙開門。",
            "오른쪽 깔개를 걷어 추를 얻고 시계추로 드래그하세요. 바늘을 탭해 12시로 맞추고 뻐꾸기의 열쇠로 문을 여세요."),
    }


LIBRARY = "Stages/Library/"


def stage_secret_library():
    """Locked in the library after closing. A note on the desk shows three signs in a row; pulling the books
    with those signs in that order swings the bookshelf aside (its books are its children and go with it)."""

    def tilt(book):
        return [rotate(book, 18, 0.12), sound(POP_SOUND), delay(0.3), rotate(book, 0, 0.12), delay(0.15)]

    def book(name, picture, x, lists):
        return obj(name, (x, 20), [state([LIBRARY + picture], lists)])

    restart = [set_state("Shelf", 0)]
    books = [
        book("BookHeart", "book_heart.png", -80, [on(TAP, tilt("BookHeart") + restart)]),
        book("BookSun", "book_sun.png", -40, [
            on(TAP, tilt("BookSun") + [if_state("Shelf", 2, 1, 2)]),
            on(NONE, [sound(SWITCH_SOUND), delay(0.4), sound(DOOR_SOUND), move("Shelf", -830, FLOOR_Y + 260, 1.4, 7),
                      delay(1.5), set_state("Shelf", 3), sound(CHIME_SOUND)]),
            on(NONE, restart),
        ]),
        book("BookStar", "book_star.png", 0, [on(TAP, tilt("BookStar") + [sound(SWITCH_SOUND), set_state("Shelf", 1)])]),
        book("BookLeaf", "book_leaf.png", 40, [on(TAP, tilt("BookLeaf") + restart)]),
        book("BookMoon", "book_moon.png", 80, [
            on(TAP, tilt("BookMoon") + [if_state("Shelf", 1, 1, 2)]),
            on(NONE, [sound(SWITCH_SOUND), set_state("Shelf", 2)]),
            on(NONE, restart),
        ]),
    ]
    # States 0 to 2 count the signs pulled in order so far; 3 is swung aside.
    shelf = obj("Shelf", (-580, FLOOR_Y + 260), [state([LIBRARY + "shelf.png"], []) for _ in range(4)],
                children=books)
    passage = obj("Passage", (-580, FLOOR_Y + 230), [
        state([LIBRARY + "passage.png"], [on(TAP, [hide_player(), sound(WHOOSH_SOUND), fade_out(0.6), delay(0.7),
                                                   player_state(1), show_player(), fade_in(0.4), delay(0.4), clear()])]),
    ], layer=8)
    note = obj("Note", (250, FLOOR_Y + 270), [state([LIBRARY + "note.png"], [])], layer=5)
    return {
        "_version": "1.0.6", "_stageNumber": 12, "_stageColor": [1, 1, 1, 1],
        "_playerData": player((HERO, ""), (HERO_HAPPY, "")),
        "_backGround": LIBRARY + "background.png", "_stageSelectImage": LIBRARY + "select.png",
        "_stageItems": [],
        "_stageObjects": [passage, shelf, note],
        "_startEventContainers": [fade_in(0.6)],
        "_hintTexts": texts(
            "机の上のメモに印が三つ。\n本棚の本の背にも同じ印が…",
            "The note on the desk shows three signs. The books on the shelf carry the same signs...",
            "桌上的纸条画着三个记号。书架上的书脊也有同样的记号……",
            "桌上的紙條畫著三個記號。書架上的書背也有同樣的記號……",
            "책상 위 쪽지에 표시가 세 개 있어요. 책장의 책등에도 같은 표시가…"),
        "_answerTexts": texts(
            "メモの順に本を引く：\n星、月、太陽。\n本棚が動いたら奥の通路をタップ。",
            "Pull the books in the note's order: star, moon, sun. The shelf slides away: tap the passage.",
            "按纸条的顺序拉书：星星、月亮、太阳。书架移开后，点击后面的通道。",
            "按紙條的順序拉書：星星、月亮、太陽。書架移開後，點擊後面的通道。",
            "쪽지 순서대로 책을 당기세요: 별, 달, 해. 책장이 밀리면 뒤의 통로를 탭하세요."),
    }


def write(rel, record):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(record, f, ensure_ascii=False, indent=1)
        f.write("\n")


# Play order: the stage list in GameData.json is rewritten from it.
STAGES = [
    ("Stages/stage001.json", stage_locked_room),
    ("Stages/stage002.json", stage_dark_room),
    ("Stages/stage003.json", stage_sleeping_guard),
    ("Stages/stage004.json", stage_do_not_press),
    ("Stages/stage005.json", stage_stuck_lift),
    ("Stages/stage006.json", stage_cat_sitter),
    ("Stages/stage007.json", stage_rainy_bus_stop),
    ("Stages/stage008.json", stage_hungry_chef),
    ("Stages/stage009.json", stage_attic_sunflower),
    ("Stages/stage010.json", stage_clingy_ghost),
    ("Stages/stage011.json", stage_cuckoo_clock),
    ("Stages/stage012.json", stage_secret_library),
]
# Connected stages, reached by a stage-change step, under LevelDatas/.
CONNECTED = [
    ("LevelDatas/stage004_hall.json", stage_do_not_press_hall),
]


def main():
    for rel, make in STAGES + CONNECTED:
        write(rel, make())
    game_data_path = os.path.join(ROOT, "GameData.json")
    with open(game_data_path, encoding="utf-8") as f:
        game_data = json.load(f)
    game_data["levelDatas"] = [rel for rel, _ in STAGES]
    with open(game_data_path, "w", encoding="utf-8") as f:
        json.dump(game_data, f, ensure_ascii=False, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
