#!/usr/bin/env python3
"""Per-language subsets of the Noto Sans CJK faces for the browser build.

Each face holds exactly the characters the content can show in that language:
printable ASCII, every character of the content's texts that are not a
language resource (scenes, stages, settings), and those of the language's own
resource (Languages/<code>.json). The Japanese face, which the game falls back
to for any text another face lacks, also holds every resource's characters.

Texts the program itself draws (the test SDKs' dialog and ads, the debug
panel) are added from the source files given with --drawn-by.

usage: web_fonts.py CONTENT_DIR OUT_DIR [--ttc FILE] [--drawn-by SOURCE...]
Needs fontTools' pyftsubset (Debian: fonttools).
"""
import argparse
import glob
import json
import os
import subprocess
import sys

# Face of the collection for each output file, and the language resource it serves.
FACES = [("ja", 0, "ja"), ("ko", 1, "ko"), ("zh-Hans", 2, "zh-Hans"), ("zh-Hant", 3, "zh-Hant")]


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(files):
    chars = set()
    for path in files:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue  # a broken file shows no text
        for s in strings(data):
            chars.update(s)
    return {c for c in chars if ord(c) >= 0x20 and c not in "\r\n\t"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("content")
    parser.add_argument("out")
    parser.add_argument("--ttc", default="/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
    parser.add_argument("--drawn-by", nargs="*", default=[])
    args = parser.parse_args()

    every = glob.glob(os.path.join(args.content, "**", "*.json"), recursive=True)
    languages = os.path.join(args.content, "Languages")
    resources = {os.path.splitext(os.path.basename(p))[0]: p for p in every if os.path.dirname(p) == languages}
    shared = characters([p for p in every if os.path.dirname(p) != languages])
    shared.update(chr(c) for c in range(0x20, 0x7F))
    for source in args.drawn_by:
        with open(source, encoding="utf-8") as f:
            shared.update(c for c in f.read() if ord(c) > 0x7F)
    every_resource = characters(resources.values())

    os.makedirs(args.out, exist_ok=True)
    for name, index, language in FACES:
        chars = set(shared)
        if language in resources:
            chars |= characters([resources[language]])
        if name == "ja":
            chars |= every_resource
        text_file = os.path.join(args.out, name + ".txt")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(sorted(chars)))
        out = os.path.join(args.out, name + ".otf")
        subprocess.run(["pyftsubset", args.ttc, f"--font-number={index}", f"--text-file={text_file}",
                        "--layout-features=", "--no-hinting", "--desubroutinize", "--name-IDs=*",
                        f"--output-file={out}"], check=True)
        os.remove(text_file)
        print(f"{out}: {len(chars)} characters, {os.path.getsize(out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
