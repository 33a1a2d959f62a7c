#!/usr/bin/env python3
"""Draws the sample game's placeholder pictures and sounds into content/.

Pictures are simple flat shapes written as PNG with the standard library only,
so the sample content can be rebuilt on any machine. Run from the repository
root: tools/make_sample_art.py
"""
import math
import os
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def blend(self, x, y, c):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 4
        a = c[3] / 255.0
        if a >= 1.0:
            self.px[i:i + 4] = bytes(c)
            return
        for k in range(3):
            self.px[i + k] = int(c[k] * a + self.px[i + k] * (1 - a))
        self.px[i + 3] = min(255, int(c[3] + self.px[i + 3] * (1 - a)))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                dx = max(x0 + r - x, 0, x - (x1 - 1 - r))
                dy = max(y0 + r - y, 0, y - (y1 - 1 - r))
                if dx * dx + dy * dy <= r * r:
                    self.blend(x, y, c)

    def circle(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.blend(x, y, c)

    def erase_circle(self, cx, cy, r):
        """Makes a round hole: blending a transparent colour would leave the pixels as they are."""
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if 0 <= x < self.w and 0 <= y < self.h and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    i = (y * self.w + x) * 4
                    self.px[i:i + 4] = bytes(4)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(top[k] * (1 - t) + bottom[k] * t) for k in range(4))
            row = bytes(c) * self.w
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = row

    def save(self, rel):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def tone(rel, notes, seconds_per_note, volume=0.3, rate=22050):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for freq in notes:
        n = int(rate * seconds_per_note)
        for i in range(n):
            env = min(1.0, i / (rate * 0.01), (n - i) / (rate * 0.05))
            s = 0.0 if freq == 0 else math.sin(2 * math.pi * freq * i / rate) * volume * env
            frames += struct.pack("<h", int(s * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    # Stage 1: a locked room.
    bg = Canvas(1440, 1280)
    bg.vgradient((236, 226, 206, 255), (196, 178, 150, 255))
    bg.rect(0, 900, 1440, 1280, (140, 110, 80, 255))  # floor
    bg.rect(0, 890, 1440, 900, (90, 70, 50, 255))
    bg.save("Stages/Room/background.png")

    door = Canvas(260, 460)
    door.round_rect(0, 0, 260, 460, 12, (120, 78, 46, 255))
    door.round_rect(20, 20, 240, 210, 8, (140, 94, 58, 255))
    door.round_rect(20, 240, 240, 440, 8, (140, 94, 58, 255))
    door.circle(215, 250, 14, (230, 190, 60, 255))
    door.save("Stages/Room/door_closed.png")

    opened = Canvas(260, 460)
    opened.round_rect(0, 0, 260, 460, 12, (40, 34, 30, 255))
    opened.rect(0, 0, 40, 460, (120, 78, 46, 255))
    opened.save("Stages/Room/door_open.png")

    pot = Canvas(160, 200)
    pot.round_rect(20, 90, 140, 200, 16, (190, 90, 60, 255))
    pot.rect(10, 80, 150, 110, (170, 80, 50, 255))
    pot.circle(80, 50, 44, (70, 150, 70, 255))
    pot.circle(50, 40, 26, (90, 170, 80, 255))
    pot.save("Stages/Room/pot.png")

    key = Canvas(100, 100)
    key.circle(30, 50, 22, (230, 190, 60, 255))
    key.erase_circle(30, 50, 10)
    key.rect(48, 45, 92, 55, (230, 190, 60, 255))
    key.rect(78, 55, 86, 70, (230, 190, 60, 255))
    key.save("Stages/Room/key.png")

    lamp_off = Canvas(120, 220)
    lamp_off.rect(55, 60, 65, 220, (60, 60, 60, 255))
    lamp_off.round_rect(10, 0, 110, 70, 20, (200, 200, 190, 255))
    lamp_off.save("Stages/Room/lamp_off.png")
    lamp_on = Canvas(120, 220)
    lamp_on.rect(55, 60, 65, 220, (60, 60, 60, 255))
    lamp_on.round_rect(10, 0, 110, 70, 20, (255, 236, 140, 255))
    lamp_on.save("Stages/Room/lamp_on.png")

    hero = Canvas(180, 320)
    hero.circle(90, 60, 50, (250, 214, 180, 255))
    hero.round_rect(30, 110, 150, 300, 30, (70, 110, 190, 255))
    hero.rect(50, 290, 80, 320, (50, 50, 70, 255))
    hero.rect(100, 290, 130, 320, (50, 50, 70, 255))
    hero.circle(72, 56, 6, (40, 40, 40, 255))
    hero.circle(108, 56, 6, (40, 40, 40, 255))
    hero.save("Stages/Common/hero.png")
    happy = Canvas(180, 320)
    happy.px[:] = hero.px
    happy.round_rect(70, 80, 110, 92, 6, (200, 80, 80, 255))
    happy.save("Stages/Common/hero_happy.png")

    thumb = Canvas(200, 200)
    thumb.vgradient((236, 226, 206, 255), (140, 110, 80, 255))
    thumb.round_rect(70, 40, 130, 150, 6, (120, 78, 46, 255))
    thumb.save("Stages/Room/select.png")

    # Stage 2: a wall switch that powers the door, and a note that says so in pictures.
    switch_off = Canvas(80, 120)
    switch_off.round_rect(0, 0, 80, 120, 10, (236, 232, 222, 255))
    switch_off.round_rect(4, 4, 76, 116, 8, (210, 204, 190, 255))
    switch_off.round_rect(26, 22, 54, 98, 6, (120, 116, 108, 255))
    switch_off.round_rect(28, 62, 52, 96, 5, (70, 66, 60, 255))  # toggle down
    switch_off.save("Stages/Room/switch_off.png")
    switch_on = Canvas(80, 120)
    switch_on.round_rect(0, 0, 80, 120, 10, (236, 232, 222, 255))
    switch_on.round_rect(4, 4, 76, 116, 8, (210, 204, 190, 255))
    switch_on.round_rect(26, 22, 54, 98, 6, (120, 116, 108, 255))
    switch_on.round_rect(28, 24, 52, 58, 5, (70, 66, 60, 255))  # toggle up
    switch_on.circle(40, 108, 5, (255, 210, 60, 255))
    switch_on.save("Stages/Room/switch_on.png")

    # The note reads without words: a lit bulb, an arrow, an open door.
    note = Canvas(220, 140)
    note.rect(0, 0, 220, 140, (120, 100, 70, 255))
    note.rect(4, 4, 216, 136, (250, 246, 228, 255))
    note.circle(46, 60, 26, (255, 214, 70, 255))  # bulb
    note.rect(36, 84, 56, 104, (120, 116, 108, 255))
    note.rect(86, 64, 128, 76, (90, 80, 70, 255))  # arrow shaft
    for i in range(14):
        note.rect(128 + i, 56 + i, 129 + i, 84 - i, (90, 80, 70, 255))  # arrow head
    note.rect(156, 24, 200, 112, (40, 34, 30, 255))  # open doorway
    note.rect(156, 24, 164, 112, (120, 78, 46, 255))
    note.save("Stages/Room/note.png")

    # The clear windows' picture: the way out, open, with daylight beyond.
    out = Canvas(260, 260)
    out.round_rect(0, 0, 260, 260, 18, (236, 226, 206, 255))
    out.round_rect(60, 20, 200, 250, 8, (120, 78, 46, 255))
    out.rect(72, 32, 188, 250, (160, 210, 240, 255))  # sky through the doorway
    out.rect(72, 190, 188, 250, (110, 180, 90, 255))  # grass
    out.circle(160, 70, 16, (255, 236, 140, 255))  # sun
    out.circle(130, 150, 22, (250, 214, 180, 255))  # the protagonist, cheering
    out.round_rect(108, 172, 152, 236, 12, (70, 110, 190, 255))
    out.round_rect(122, 158, 138, 162, 2, (200, 80, 80, 255))
    out.rect(96, 150, 106, 180, (70, 110, 190, 255))
    out.rect(154, 150, 164, 180, (70, 110, 190, 255))
    out.save("Stages/Room/clear.png")

    # Stage 2's picture on the stage list: the same room, dim, with its switch.
    thumb2 = Canvas(200, 200)
    thumb2.vgradient((170, 168, 190, 255), (90, 80, 90, 255))
    thumb2.round_rect(30, 40, 90, 150, 6, (96, 62, 40, 255))
    thumb2.round_rect(140, 70, 160, 100, 3, (236, 232, 222, 255))
    thumb2.rect(147, 76, 153, 86, (70, 66, 60, 255))
    thumb2.round_rect(100, 30, 124, 44, 4, (255, 236, 140, 255))
    thumb2.save("Stages/Room/select2.png")

    # The loading screen's emblem: the room's door with its key, the same in every language.
    logo = Canvas(560, 280)
    logo.round_rect(0, 0, 560, 280, 36, (120, 78, 46, 255))
    logo.round_rect(12, 12, 548, 268, 28, (236, 226, 206, 255))
    logo.round_rect(210, 40, 350, 250, 10, (120, 78, 46, 255))
    logo.round_rect(222, 52, 338, 140, 6, (140, 94, 58, 255))
    logo.round_rect(222, 152, 338, 238, 6, (140, 94, 58, 255))
    logo.circle(325, 146, 8, (230, 190, 60, 255))
    logo.circle(110, 140, 44, (230, 190, 60, 255))
    logo.circle(110, 140, 20, (236, 226, 206, 255))
    logo.rect(150, 130, 196, 150, (230, 190, 60, 255))
    logo.rect(176, 150, 186, 172, (230, 190, 60, 255))
    logo.circle(450, 140, 46, (70, 110, 190, 255))
    logo.circle(450, 120, 20, (250, 214, 180, 255))
    logo.save("Stages/Common/title_logo.png")

    tone("Sounds/item.wav", [880, 1320], 0.08)
    tone("Sounds/switch.wav", [1760], 0.04, volume=0.25)
    tone("Sounds/load.wav", [660, 990], 0.07, volume=0.2)
    tone("Sounds/door.wav", [220, 180], 0.12)
    tone("Sounds/bgm.wav", [262, 330, 392, 330, 294, 349, 440, 349], 0.35, volume=0.15)


if __name__ == "__main__":
    main()
