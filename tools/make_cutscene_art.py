#!/usr/bin/env python3
"""Draws the story panels of the sample game's cutscenes into content/Cutscenes/.

Each cutscene shows three illustrated panels (320 x 320 pixels, drawn at twice
that size by the scenes) with flat shapes in a shared palette, so the five
stories look like one book. Standard library only, through the PNG writer of
make_sample_art.py. Run from the repository root: tools/make_cutscene_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample_art import Canvas  # noqa: E402

W = H = 320

NIGHT = ((24, 30, 66, 255), (70, 60, 120, 255))
DUSK = ((250, 170, 120, 255), (120, 80, 140, 255))
DAY = ((140, 200, 240, 255), (220, 236, 246, 255))
DAWN = ((255, 210, 150, 255), (250, 140, 120, 255))
STORM = ((60, 66, 84, 255), (110, 116, 130, 255))

SKIN = (250, 214, 180, 255)
SHIRT = (70, 110, 190, 255)
TROUSERS = (50, 50, 70, 255)
WOOD = (120, 78, 46, 255)
WOOD_LIGHT = (140, 94, 58, 255)
GOLD = (230, 190, 60, 255)
GRASS = (96, 150, 80, 255)
STONE = (150, 146, 140, 255)


def polygon(c, points, colour):
    """Fills a convex or concave polygon by scanlines (even-odd rule)."""
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(c.h, int(max(ys)) + 1)):
        xs = []
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(a)), min(c.w, int(b) + 1)):
                c.blend(x, y, colour)


def panel(sky):
    c = Canvas(W, H)
    c.vgradient(*sky)
    return c


def frame(c):
    """A thin dark border, as on a printed story panel."""
    border = (40, 34, 30, 255)
    c.rect(0, 0, W, 6, border)
    c.rect(0, H - 6, W, H, border)
    c.rect(0, 0, 6, H, border)
    c.rect(W - 6, 0, W, H, border)


def ground(c, top, colour=GRASS):
    c.rect(0, top, W, H, colour)
    c.rect(0, top, W, top + 4, tuple(max(0, v - 30) if i < 3 else v for i, v in enumerate(colour)))


def stars(c, count, seed):
    for i in range(count):
        x = (seed * 37 + i * 89) % W
        y = (seed * 53 + i * 47) % (H // 2)
        c.circle(x, y, 1 + (i % 2), (255, 250, 220, 230))


def hill(c, cx, top, width, colour):
    for x in range(max(0, cx - width), min(W, cx + width)):
        t = (x - cx) / width
        y = int(top + (H - top) * t * t * 0.6)
        c.rect(x, y, x + 1, H, colour)


def hero(c, x, y, scale=1.0, happy=False, asleep=False, arm_up=False):
    """The protagonist standing with feet at (x, y)."""
    s = scale
    c.rect(int(x - 18 * s), int(y - 30 * s), int(x - 6 * s), int(y), TROUSERS)
    c.rect(int(x + 6 * s), int(y - 30 * s), int(x + 18 * s), int(y), TROUSERS)
    c.round_rect(int(x - 26 * s), int(y - 100 * s), int(x + 26 * s), int(y - 26 * s), int(12 * s), SHIRT)
    if arm_up:
        polygon(c, [(x + 20 * s, y - 95 * s), (x + 30 * s, y - 98 * s), (x + 52 * s, y - 150 * s),
                    (x + 42 * s, y - 154 * s)], SHIRT)
        c.circle(int(x + 48 * s), int(y - 156 * s), int(8 * s), SKIN)
    c.circle(int(x), int(y - 124 * s), int(26 * s), SKIN)
    eye = (40, 40, 40, 255)
    if asleep:
        c.rect(int(x - 14 * s), int(y - 128 * s), int(x - 4 * s), int(y - 125 * s), eye)
        c.rect(int(x + 4 * s), int(y - 128 * s), int(x + 14 * s), int(y - 125 * s), eye)
    else:
        c.circle(int(x - 9 * s), int(y - 128 * s), max(1, int(3 * s)), eye)
        c.circle(int(x + 9 * s), int(y - 128 * s), max(1, int(3 * s)), eye)
    if happy:
        c.round_rect(int(x - 10 * s), int(y - 116 * s), int(x + 10 * s), int(y - 110 * s), int(3 * s),
                     (200, 80, 80, 255))


def door(c, x0, y0, x1, y1, open_=False, glow=False):
    if glow:
        for r in range(40, 0, -8):
            c.round_rect(x0 - r // 2, y0 - r // 2, x1 + r // 2, y1, 16, (255, 236, 150, 40))
    if open_:
        c.round_rect(x0, y0, x1, y1, 8, (255, 244, 200, 255))
        c.rect(x0, y0, x0 + (x1 - x0) // 5, y1, WOOD)
        return
    c.round_rect(x0, y0, x1, y1, 8, WOOD)
    mid = (y0 + y1) // 2
    c.round_rect(x0 + 10, y0 + 10, x1 - 10, mid - 6, 6, WOOD_LIGHT)
    c.round_rect(x0 + 10, mid + 6, x1 - 10, y1 - 10, 6, WOOD_LIGHT)
    c.circle(x1 - 16, mid, 6, GOLD)


def house(c, x, y, lit=True):
    c.rect(x - 60, y - 70, x + 60, y, (200, 170, 140, 255))
    polygon(c, [(x - 75, y - 68), (x, y - 130), (x + 75, y - 68)], (150, 60, 50, 255))
    window = (255, 226, 120, 255) if lit else (60, 70, 90, 255)
    c.rect(x - 42, y - 52, x - 16, y - 26, window)
    c.rect(x + 16, y - 52, x + 42, y - 26, window)
    c.rect(x - 12, y - 40, x + 12, y, WOOD)


def key(c, x, y, s=1.0):
    c.circle(int(x), int(y), int(18 * s), GOLD)
    c.circle(int(x), int(y), int(8 * s), (0, 0, 0, 0))
    c.rect(int(x + 14 * s), int(y - 4 * s), int(x + 56 * s), int(y + 4 * s), GOLD)
    c.rect(int(x + 44 * s), int(y + 4 * s), int(x + 52 * s), int(y + 16 * s), GOLD)


def tower(c, x, base, height, colour=STONE):
    c.rect(x - 40, base - height, x + 40, base, colour)
    for i in range(5):
        c.rect(x - 40 + i * 18, base - height - 14, x - 32 + i * 18, base - height, colour)
    c.round_rect(x - 10, base - height + 30, x + 10, base - height + 60, 8, (255, 226, 120, 255))


def burst(c, cx, cy, r, colour):
    for k in range(12):
        a = k * math.pi / 6
        for d in range(r // 3, r, 2):
            c.circle(int(cx + math.cos(a) * d), int(cy + math.sin(a) * d), 2, colour)


def opening():
    p = panel(NIGHT)
    stars(p, 24, 3)
    p.circle(250, 60, 26, (250, 244, 210, 255))
    p.circle(262, 52, 22, (40, 44, 86, 255))  # crescent: the sky's colour over the disc
    ground(p, 250, (60, 90, 70, 255))
    house(p, 150, 252, lit=True)
    frame(p)
    p.save("Cutscenes/opening_1.png")

    p = panel(((60, 54, 90, 255), (90, 76, 110, 255)))
    p.rect(40, 200, 280, 250, (230, 230, 240, 255))  # bed
    p.rect(40, 240, 50, 290, WOOD)
    p.rect(270, 240, 280, 290, WOOD)
    p.round_rect(50, 180, 110, 210, 10, (250, 250, 255, 255))  # pillow
    p.circle(88, 180, 24, SKIN)
    p.rect(76, 176, 86, 179, (40, 40, 40, 255))
    p.rect(94, 176, 104, 179, (40, 40, 40, 255))
    p.round_rect(100, 190, 270, 226, 12, SHIRT)  # blanket
    for i, (x, y) in enumerate([(150, 120), (170, 100), (192, 84)]):
        p.rect(x, y, x + 10 + i * 3, y + 2 + i, (250, 250, 255, 255))  # z z z
    frame(p)
    p.save("Cutscenes/opening_2.png")

    p = panel(((236, 226, 206, 255), (196, 178, 150, 255)))
    p.rect(0, 250, W, H, (140, 110, 80, 255))
    door(p, 190, 80, 280, 252)
    hero(p, 96, 280, 1.0)
    p.round_rect(114, 118, 146, 150, 10, (255, 255, 255, 255))  # thought bubble
    p.rect(127, 124, 133, 138, (200, 60, 60, 255))
    p.rect(127, 141, 133, 146, (200, 60, 60, 255))
    frame(p)
    p.save("Cutscenes/opening_3.png")


def last_stage_opening():
    p = panel(DUSK)
    hill(p, 80, 230, 200, (110, 90, 120, 255))
    ground(p, 260, (90, 80, 90, 255))
    p.rect(90, 90, 230, 262, STONE)
    p.round_rect(120, 130, 200, 262, 36, (70, 60, 60, 255))
    for i in range(7):
        p.rect(90 + i * 20, 78, 100 + i * 20, 92, STONE)
    frame(p)
    p.save("Cutscenes/last_stage_1.png")

    p = panel(((60, 54, 70, 255), (90, 80, 90, 255)))
    p.circle(160, 160, 90, (255, 236, 160, 60))
    key(p, 130, 160, 1.6)
    frame(p)
    p.save("Cutscenes/last_stage_2.png")

    p = panel(STORM)
    for x in (60, 150, 240):
        p.circle(x, 70, 40, (90, 94, 110, 255))
        p.circle(x + 30, 80, 34, (100, 104, 118, 255))
    polygon(p, [(170, 110), (140, 180), (162, 180), (136, 250), (196, 160), (172, 160), (196, 110)],
            (255, 240, 120, 255))
    ground(p, 270, (70, 76, 70, 255))
    hero(p, 70, 290, 0.8)
    frame(p)
    p.save("Cutscenes/last_stage_3.png")


def last_stage_opening2():
    p = panel(NIGHT)
    stars(p, 30, 7)
    ground(p, 270, (50, 60, 60, 255))
    tower(p, 160, 272, 210)
    frame(p)
    p.save("Cutscenes/last_stage2_1.png")

    p = panel(((80, 74, 70, 255), (50, 46, 44, 255)))
    for i in range(8):
        p.rect(20 + i * 36, 280 - i * 30, 60 + i * 36, 290 - i * 30, STONE)
        p.rect(20 + i * 36, 290 - i * 30, 60 + i * 36, H, (110, 106, 100, 255))
    hero(p, 110, 220, 0.6)
    frame(p)
    p.save("Cutscenes/last_stage2_2.png")

    p = panel(((40, 36, 50, 255), (60, 50, 70, 255)))
    p.rect(0, 260, W, H, (70, 60, 70, 255))
    door(p, 110, 70, 210, 262, glow=True)
    frame(p)
    p.save("Cutscenes/last_stage2_3.png")


def ending():
    p = panel(DAY)
    p.circle(250, 70, 34, (255, 230, 120, 255))
    hill(p, 240, 200, 220, (120, 180, 100, 255))
    ground(p, 250)
    door(p, 30, 120, 110, 252, open_=True)
    hero(p, 190, 286, 0.9)
    frame(p)
    p.save("Cutscenes/ending_1.png")

    p = panel(DAY)
    ground(p, 200)
    polygon(p, [(140, 200), (180, 200), (250, H), (70, H)], (210, 190, 150, 255))
    for x in (40, 280):
        p.rect(x - 5, 150, x + 5, 205, WOOD)
        p.circle(x, 140, 30, (70, 140, 70, 255))
    hero(p, 160, 250, 0.45)
    frame(p)
    p.save("Cutscenes/ending_2.png")

    p = panel(DAWN)
    ground(p, 260)
    hero(p, 160, 290, 1.1, happy=True, arm_up=True)
    frame(p)
    p.save("Cutscenes/ending_3.png")


def final_ending():
    p = panel(DAWN)
    p.circle(160, 230, 60, (255, 240, 170, 255))
    hill(p, 60, 210, 200, (140, 120, 130, 255))
    hill(p, 260, 220, 200, (120, 100, 120, 255))
    ground(p, 270, (110, 130, 90, 255))
    frame(p)
    p.save("Cutscenes/final_1.png")

    p = panel(DAY)
    ground(p, 240)
    house(p, 90, 242, lit=False)
    hero(p, 220, 290, 1.0, happy=True, arm_up=True)
    frame(p)
    p.save("Cutscenes/final_2.png")

    p = panel(NIGHT)
    stars(p, 20, 11)
    burst(p, 90, 90, 50, (255, 120, 120, 255))
    burst(p, 220, 70, 44, (120, 200, 255, 255))
    burst(p, 170, 150, 36, (255, 230, 120, 255))
    ground(p, 270, (50, 60, 60, 255))
    hero(p, 160, 300, 0.6, happy=True)
    frame(p)
    p.save("Cutscenes/final_3.png")

    # The caption band and the button face the cutscene scenes share.
    band = Canvas(640, 200, (20, 18, 24, 200))
    band.save("Cutscenes/caption_band.png")
    button = Canvas(200, 80)
    button.round_rect(0, 0, 200, 80, 24, (250, 246, 236, 235))
    button.round_rect(4, 4, 196, 76, 20, (60, 52, 70, 235))
    button.save("Cutscenes/button.png")


def main():
    opening()
    last_stage_opening()
    last_stage_opening2()
    ending()
    final_ending()


if __name__ == "__main__":
    main()
