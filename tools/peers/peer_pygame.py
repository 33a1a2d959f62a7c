#!/usr/bin/env python3
"""pygame drawing the same frame: scene.json [FRAMES]."""
import json, os, sys, time
os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
import pygame

scene = json.load(open(sys.argv[1]))
frames = int(sys.argv[2]) if len(sys.argv) > 2 else 0
now = lambda: time.monotonic_ns() / 1e6
pygame.init()
screen = pygame.display.set_mode((scene["width"], scene["height"]))
items = []
for p in [{"file": scene["background"], "x": 360, "y": 640, "w": 720, "h": 1280}] + scene["pictures"]:
    image = pygame.transform.smoothscale(pygame.image.load(p["file"]).convert_alpha(), (int(p["w"]), int(p["h"])))
    items.append((image, (int(p["x"] - p["w"] / 2), int(scene["height"] - p["y"] - p["h"] / 2))))
font = pygame.font.Font(None, 40)
label = font.render(scene["text"], True, (20, 20, 20))
t0 = os.environ.get("T0_NS")
spent = 0.0
for i in range(frames + 1):
    start = now()
    pygame.event.pump()
    screen.fill((0, 0, 0))
    for image, at in items:
        screen.blit(image, at)
    screen.blit(label, (40, 80))
    pygame.display.flip()
    if i == 0 and t0:
        print(f"present {now() - int(t0) / 1e6:.1f}", flush=True)
    if i > 0:
        spent += now() - start
if frames > 0:
    print(f"frame {spent / frames:.3f}", flush=True)
pygame.quit()
