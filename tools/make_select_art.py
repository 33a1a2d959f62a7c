#!/usr/bin/env python3
"""Draws the stage-select screen's pictures into content/Select/.

Flat shapes and symbols only (no lettering), so one set serves every language.
Colours and button shapes follow the in-game interface (make_ui_art.py); the
paging arrows are the interface's own. Run from the repository root:
tools/make_select_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample_art import Canvas  # noqa: E402
from make_ui_art import (BLUE, CREAM, GOLD, GREEN, INK, ORANGE, PURPLE, RED, SHADE, SLATE,  # noqa: E402
                         WHITE, button, grid_mark, line, play_mark, polygon, ring, star)

ICON = 96


def speaker(c, cx, cy, s, colour):
    c.rect(int(cx - s * 0.9), int(cy - s * 0.3), int(cx - s * 0.4), int(cy + s * 0.3), colour)
    polygon(c, [(cx - s * 0.45, cy - s * 0.3), (cx + s * 0.1, cy - s * 0.75),
                (cx + s * 0.1, cy + s * 0.75), (cx - s * 0.45, cy + s * 0.3)], colour)


def sound_icon(enabled):
    c = button(ICON, ICON, INK if enabled else SLATE, 20)
    speaker(c, 40, 45, 26, WHITE)
    if enabled:
        for r in (20, 32):  # sound waves on the right, 50 degrees either side
            ring(c, 50, 45, r, r - 6, WHITE, 0, 50)
            ring(c, 50, 45, r, r - 6, WHITE, 310, 360)
    else:
        line(c, 58, 33, 80, 57, 6, RED)
        line(c, 58, 57, 80, 33, 6, RED)
    return c


def follow_icon():
    c = button(ICON, ICON, BLUE, 20)
    c.round_rect(20, 22, 76, 62, 14, WHITE)  # speech bubble
    polygon(c, [(32, 60), (46, 60), (30, 76)], WHITE)
    for x in (34, 48, 62):
        c.circle(x, 42, 4, BLUE)
    return c


def web_icon():
    c = button(ICON, ICON, GREEN, 20)
    ring(c, 48, 45, 28, 23, WHITE)
    line(c, 48, 19, 48, 71, 4, WHITE)
    line(c, 22, 45, 74, 45, 4, WHITE)
    for y in (30, 60):
        line(c, 27, y, 69, y, 3, WHITE)
    # the meridians as two flattened rings
    for y in range(17, 74):
        dy = (y - 45) / 28.0
        if abs(dy) < 1:
            half = 12 * math.sqrt(1 - dy * dy)
            for x in (int(48 - half), int(48 + half)):
                c.rect(x - 1, y, x + 2, y + 1, WHITE)
    return c


def policy_icon():
    c = button(ICON, ICON, SLATE, 20)
    c.round_rect(26, 16, 70, 76, 6, WHITE)  # a page
    for y in (28, 40, 52, 64):
        c.rect(34, y, 62, y + 4, SLATE)
    return c


def privacy_icon():
    c = button(ICON, ICON, PURPLE, 20)
    polygon(c, [(48, 16), (74, 26), (70, 56), (48, 76), (26, 56), (22, 26)], WHITE)  # a shield
    line(c, 36, 46, 45, 56, 6, PURPLE)
    line(c, 45, 56, 61, 36, 6, PURPLE)
    return c


def opening_icon():
    c = button(ICON, ICON, ORANGE, 20)
    c.round_rect(18, 26, 78, 66, 6, INK)  # a film strip
    for x in range(22, 76, 12):
        c.rect(x, 29, x + 6, 33, WHITE)
        c.rect(x, 59, x + 6, 63, WHITE)
    play_mark(c, 48, 46, 11)
    return c


def random_button():
    c = button(280, 100, PURPLE)
    # two dice
    for cx, pips in ((104, ((-1, -1), (0, 0), (1, 1))), (176, ((-1, -1), (1, -1), (-1, 1), (1, 1)))):
        c.round_rect(cx - 28, 19, cx + 28, 75, 10, WHITE)
        for px, py in pips:
            c.circle(cx + px * 14, 47 + py * 14, 5, INK)
    star(c, 140, 24, 10, GOLD)
    return c


def header():
    c = Canvas(400, 100)
    c.round_rect(0, 8, 400, 100, 26, SHADE)
    c.round_rect(0, 0, 400, 92, 26, CREAM)
    c.round_rect(6, 6, 394, 86, 22, (255, 255, 255, 255))
    grid_mark(c, 200, 46, 20, INK)
    for x in (90, 310):
        star(c, x, 46, 20, GOLD)
    return c


def page_panel():
    c = Canvas(200, 72)
    c.round_rect(0, 0, 200, 72, 36, (40, 32, 26, 120))
    return c


def main():
    sound_icon(True).save("Select/sound_on.png")
    sound_icon(False).save("Select/sound_off.png")
    follow_icon().save("Select/follow.png")
    web_icon().save("Select/web_page.png")
    policy_icon().save("Select/policy.png")
    privacy_icon().save("Select/privacy.png")
    opening_icon().save("Select/opening.png")
    random_button().save("Select/random.png")
    header().save("Select/header.png")
    page_panel().save("Select/page_panel.png")


if __name__ == "__main__":
    main()
