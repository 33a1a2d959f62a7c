#!/usr/bin/env python3
"""Draws the in-game interface's placeholder pictures into content/Ui/.

Flat shapes and symbols only (no lettering), so one set serves every language;
the language resources point at these files. Uses the Canvas of
make_sample_art.py. Run from the repository root: tools/make_ui_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample_art import Canvas  # noqa: E402

WHITE = (255, 255, 255, 255)
INK = (70, 56, 44, 255)
CREAM = (250, 246, 238, 255)
GREEN = (86, 160, 108, 255)
BLUE = (78, 128, 200, 255)
SLATE = (96, 112, 138, 255)
ORANGE = (232, 150, 58, 255)
PURPLE = (140, 96, 186, 255)
RED = (204, 82, 72, 255)
GOLD = (246, 200, 64, 255)
SHADE = (40, 32, 26, 150)


def polygon(c, points, colour):
    """Fills a polygon (even-odd rule) given as (x, y) pairs in pixels, y down."""
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(c.h, int(max(ys)) + 1)):
        yc = y + 0.5
        xs = []
        for i, (x0, y0) in enumerate(points):
            x1, y1 = points[(i + 1) % len(points)]
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(math.ceil(a - 0.5))), min(c.w, int(math.floor(b - 0.5)) + 1)):
                c.blend(x, y, colour)


def line(c, x0, y0, x1, y1, width, colour):
    """A thick segment with round ends."""
    r = width / 2
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1
    for y in range(max(0, int(min(y0, y1) - r)), min(c.h, int(max(y0, y1) + r) + 1)):
        for x in range(max(0, int(min(x0, x1) - r)), min(c.w, int(max(x0, x1) + r) + 1)):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            if px * px + py * py <= r * r:
                c.blend(x, y, colour)


def ring(c, cx, cy, r_out, r_in, colour, start_deg=0.0, end_deg=360.0):
    """An annulus, optionally only the arc from start to end (degrees, counter-clockwise, 0 = right)."""
    for y in range(max(0, int(cy - r_out)), min(c.h, int(cy + r_out) + 1)):
        for x in range(max(0, int(cx - r_out)), min(c.w, int(cx + r_out) + 1)):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if not (r_in * r_in <= d2 <= r_out * r_out):
                continue
            angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
            if start_deg <= angle <= end_deg:
                c.blend(x, y, colour)


def star(c, cx, cy, r, colour):
    points = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(90 + 36 * i)
        points.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    polygon(c, points, colour)


def cross(c, cx, cy, half, width, colour):
    line(c, cx - half, cy - half, cx + half, cy + half, width, colour)
    line(c, cx - half, cy + half, cx + half, cy - half, width, colour)


def button(w, h, colour, radius=22):
    c = Canvas(w, h)
    c.round_rect(0, 6, w, h, radius, SHADE)  # drop shadow
    c.round_rect(0, 0, w, h - 6, radius, colour)
    return c


def panel(w, h, radius=36):
    """A window panel: ink rim, cream face and a faint inner line, all rounded."""
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, radius, INK)
    c.round_rect(8, 8, w - 8, h - 8, radius - 6, CREAM)
    c.round_rect(18, 18, w - 18, h - 18, radius - 14, (236, 226, 208, 255))
    c.round_rect(21, 21, w - 21, h - 21, radius - 16, CREAM)
    return c


def toast(w, h, radius=None, alpha=220):
    """A dark rounded strip for short notices and captions."""
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, radius or h // 2, (40, 32, 26, alpha))
    return c


def padlock(c, cx, cy, s, colour):
    ring(c, cx, cy - s * 0.35, s * 0.42, s * 0.26, colour, 0, 180)
    c.rect(int(cx - s * 0.42), int(cy - s * 0.36), int(cx - s * 0.26), int(cy - s * 0.05), colour)
    c.rect(int(cx + s * 0.26), int(cy - s * 0.36), int(cx + s * 0.42), int(cy - s * 0.05), colour)
    c.round_rect(int(cx - s * 0.6), int(cy - s * 0.08), int(cx + s * 0.6), int(cy + s * 0.72), int(s * 0.14), colour)
    c.circle(cx, cy + s * 0.25, s * 0.12, CREAM)
    c.rect(int(cx - s * 0.05), int(cy + s * 0.25), int(cx + s * 0.05), int(cy + s * 0.5), CREAM)


def burst(size, colour, peak_alpha=150, rays=12):
    """Soft rays around a glow, drawn behind a gained item; they fade outwards.

    The shapes are drawn opaque and the fade is written into the alpha channel
    afterwards, so the colour stays clean over the transparent background."""
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2
    solid = (colour[0], colour[1], colour[2], 255)
    for i in range(rays):
        a0 = math.radians(i * 360 / rays - 7)
        a1 = math.radians(i * 360 / rays + 7)
        polygon(c, [(cx, cy), (cx + r * math.cos(a0), cy - r * math.sin(a0)),
                    (cx + r * math.cos(a1), cy - r * math.sin(a1))], solid)
    c.circle(cx, cy, r * 0.42, solid)
    for y in range(size):
        for x in range(size):
            i = (y * size + x) * 4 + 3
            if c.px[i]:
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                c.px[i] = int(peak_alpha * max(0.0, 1.0 - d) ** 0.8)
    return c


def bulb(c, cx, cy, r, colour):
    c.circle(cx, cy, r, colour)
    c.rect(int(cx - r * 0.45), int(cy + r * 0.7), int(cx + r * 0.45), int(cy + r * 1.35), colour)
    c.rect(int(cx - r * 0.35), int(cy + r * 1.45), int(cx + r * 0.35), int(cy + r * 1.7), colour)


def play_mark(c, cx, cy, r):
    c.circle(cx, cy, r, WHITE)
    polygon(c, [(cx - r * 0.35, cy - r * 0.5), (cx - r * 0.35, cy + r * 0.5), (cx + r * 0.55, cy)], INK)


def key_mark(c, cx, cy, s, colour):
    ring(c, cx - s * 0.6, cy, s * 0.55, s * 0.28, colour)
    c.rect(int(cx - s * 0.1), int(cy - s * 0.12), int(cx + s * 1.2), int(cy + s * 0.12), colour)
    c.rect(int(cx + s * 0.75), int(cy), int(cx + s * 0.95), int(cy + s * 0.45), colour)
    c.rect(int(cx + s * 1.0), int(cy), int(cx + s * 1.2), int(cy + s * 0.35), colour)


def retry_mark(c, cx, cy, r, colour):
    ring(c, cx, cy, r, r * 0.68, colour, 40, 330)
    # arrow head at the arc's start (angle 40 degrees), pointing along the turn
    a = math.radians(40)
    hx, hy = cx + r * 0.84 * math.cos(a), cy - r * 0.84 * math.sin(a)
    polygon(c, [(hx - r * 0.42, hy - r * 0.05), (hx + r * 0.42, hy - r * 0.05), (hx, hy + r * 0.45)], colour)


def grid_mark(c, cx, cy, s, colour):
    step = s * 0.7
    for i in (-1, 0, 1):
        for j in (-1, 0, 1):
            x, y = cx + i * step, cy + j * step
            c.round_rect(int(x - s * 0.28), int(y - s * 0.28), int(x + s * 0.28), int(y + s * 0.28), 4, colour)


def main():
    # HUD
    menu = button(96, 96, INK, 20)
    for y in (28, 45, 62):
        menu.round_rect(22, y, 74, y + 8, 4, WHITE)
    menu.save("Ui/hud_menu.png")

    hint = button(96, 96, ORANGE, 20)
    bulb(hint, 48, 38, 18, WHITE)
    hint.save("Ui/hud_hint.png")

    plate = Canvas(300, 80)
    plate.round_rect(0, 6, 300, 80, 37, SHADE)
    plate.round_rect(0, 0, 300, 74, 37, INK)
    plate.round_rect(5, 5, 295, 69, 32, CREAM)
    plate.save("Ui/hud_plate.png")

    for name, pointing_right in (("Ui/arrow_left.png", False), ("Ui/arrow_right.png", True)):
        arrow = Canvas(96, 160)
        arrow.round_rect(0, 0, 96, 160, 24, (40, 32, 26, 140))
        if pointing_right:
            polygon(arrow, [(30, 40), (30, 120), (74, 80)], WHITE)
        else:
            polygon(arrow, [(66, 40), (66, 120), (22, 80)], WHITE)
        arrow.save(name)

    bar = Canvas(720, 140)
    bar.round_rect(0, 0, 720, 140, 28, (40, 32, 26, 120))
    for i in range(5):
        x = 360 - 272 + 136 * i
        bar.round_rect(x - 58, 12, x + 58, 128, 16, (255, 255, 255, 70))
    bar.save("Ui/item_bar.png")

    # Rectangular buttons (windows, menu and hint panels)
    retry = button(280, 100, GREEN)
    retry_mark(retry, 140, 47, 30, WHITE)
    retry.save("Ui/button_retry.png")

    nxt = button(280, 100, BLUE)
    polygon(nxt, [(104, 20), (104, 74), (144, 47)], WHITE)
    polygon(nxt, [(144, 20), (144, 74), (184, 47)], WHITE)
    nxt.save("Ui/button_next.png")

    other = button(280, 100, SLATE)
    grid_mark(other, 140, 47, 30, WHITE)
    other.save("Ui/button_other_stage.png")

    hint_rect = button(280, 100, ORANGE)
    bulb(hint_rect, 140, 38, 20, WHITE)
    hint_rect.save("Ui/button_hint.png")

    video_hint = button(400, 100, ORANGE)
    play_mark(video_hint, 150, 47, 30)
    bulb(video_hint, 250, 38, 20, WHITE)
    video_hint.save("Ui/button_video_hint.png")

    video_answer = button(400, 100, PURPLE)
    play_mark(video_answer, 150, 47, 30)
    key_mark(video_answer, 246, 47, 34, WHITE)
    video_answer.save("Ui/button_video_answer.png")

    ok = button(280, 100, GREEN)
    line(ok, 112, 48, 134, 68, 14, WHITE)
    line(ok, 134, 68, 172, 26, 14, WHITE)
    ok.save("Ui/button_ok.png")

    close = Canvas(80, 80)
    close.circle(40, 42, 36, SHADE)
    close.circle(40, 38, 36, RED)
    cross(close, 40, 38, 14, 9, WHITE)
    close.save("Ui/button_close.png")

    # Window art
    clear_header = Canvas(480, 120)
    clear_header.round_rect(0, 0, 480, 120, 30, GREEN)
    for x, r in ((150, 26), (240, 36), (330, 26)):
        star(clear_header, x, 62, r, GOLD)
    clear_header.save("Ui/header_clear.png")

    fail_header = Canvas(480, 120)
    fail_header.round_rect(0, 0, 480, 120, 30, RED)
    cross(fail_header, 240, 60, 30, 16, WHITE)
    fail_header.save("Ui/header_fail.png")

    panel(600, 760).save("Ui/window_panel.png")
    panel(600, 440).save("Ui/panel_small.png")
    panel(640, 900).save("Ui/panel_hint.png")

    picture_frame = Canvas(260, 260)
    picture_frame.round_rect(0, 0, 260, 260, 24, (222, 210, 188, 255))
    picture_frame.round_rect(8, 8, 252, 252, 18, (236, 228, 212, 255))
    picture_frame.save("Ui/picture_frame.png")

    # Frames of the clear and fail windows, with a faint emblem that a stage's
    # own picture covers when the stage gives one
    for name, emblem in (("Ui/frame_clear.png", "star"), ("Ui/frame_fail.png", "lock")):
        frame = Canvas(300, 300)
        frame.round_rect(0, 0, 300, 300, 26, (222, 210, 188, 255))
        frame.round_rect(8, 8, 292, 292, 20, (236, 228, 212, 255))
        if emblem == "star":
            star(frame, 150, 158, 96, (246, 214, 120, 255))
        else:
            padlock(frame, 150, 150, 150, (214, 200, 178, 255))
        frame.save(name)

    burst(440, GOLD).save("Ui/item_burst.png")

    # Hint panel: the two places the hint and the answer appear, locked until watched
    slot = Canvas(560, 170)
    slot.round_rect(0, 0, 560, 170, 24, (222, 210, 188, 255))
    slot.round_rect(4, 4, 556, 166, 20, (240, 233, 220, 255))
    slot.save("Ui/slot_box.png")

    for name, mark in (("Ui/lock_hint.png", "bulb"), ("Ui/lock_answer.png", "key")):
        lock = Canvas(200, 100)
        faint = (150, 130, 110, 255)
        padlock(lock, 60, 42, 52, faint)
        if mark == "bulb":
            bulb(lock, 148, 40, 20, faint)
        else:
            key_mark(lock, 146, 50, 26, faint)
        lock.save(name)

    toast(560, 88, 30).save("Ui/toast.png")
    toast(640, 140, 36, 200).save("Ui/tutorial_caption.png")

    # Review prompt
    dialog = Canvas(560, 440)
    dialog.round_rect(0, 0, 560, 440, 36, INK)
    dialog.round_rect(8, 8, 552, 432, 30, CREAM)
    for i in range(5):
        star(dialog, 120 + 80 * i, 170, 34, GOLD)
    dialog.save("Ui/review_dialog.png")

    review_button = button(320, 100, GOLD)
    star(review_button, 160, 47, 32, WHITE)
    review_button.save("Ui/review_button.png")

    # Tutorial marks
    tap = Canvas(160, 160)
    ring(tap, 80, 80, 76, 64, (255, 255, 255, 200))
    tap.circle(80, 80, 40, (255, 255, 255, 230))
    tap.save("Ui/tutorial_tap.png")

    down = Canvas(120, 160)
    polygon(down, [(40, 0), (80, 0), (80, 90), (112, 90), (60, 156), (8, 90), (40, 90)], (255, 255, 255, 230))
    down.save("Ui/tutorial_arrow_down.png")


if __name__ == "__main__":
    main()
