#!/usr/bin/env python3
"""Makes the seed corpora and dictionaries of the fuzz targets (tests/fuzz).

Seeds are the project's own files, sorted to the reader that takes them by
what they hold (a stage record, a scene, a language resource, ...), plus a few
small inputs written here for readers that have no file in the tree (the
progress and settings files, runner scripts, pictures in formats the sample
does not use). Files are deduplicated by content and capped in size, so the
committed corpus stays small; names are content hashes, so running this again
changes nothing unless the sources did.

Dictionaries (tests/fuzz/dict/<target>.dict) hold the JSON keys and string
values the seeds of a JSON target use most, so the fuzzer can put real field
names and content paths into what it makes.

    tools/make_fuzz_corpus.py    # rewrites tests/fuzz/corpus and tests/fuzz/dict
"""
import hashlib
import json
import shutil
import struct
import sys
import zlib
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FUZZ = ROOT / "tests" / "fuzz"
SOURCES = [ROOT / "content", ROOT / "tests" / "fixtures"]
MAX_SEED = 24 * 1024  # bytes; larger files are left out
MAX_SEEDS = 40        # per target, smallest first
DICT_ENTRIES = 120

JSON_TARGETS = ["stage_record", "stage_record_simdjson", "scene_file", "scene_list", "localize_resource",
                "game_data", "timeline", "outside_links", "save_data", "settings_store"]


def kind_of_json(value):
    """The reader that takes this parsed JSON file, or None."""
    if not isinstance(value, dict):
        return None
    keys = set(value)
    if keys & {"_stageObjects", "_stageNumber", "_playerData", "_stageItems"}:
        return "stage_record"
    if "roots" in keys:
        return "scene_file"
    if "scenes" in keys:
        return "scene_list"
    if keys & {"localizeTarget", "stageText", "itemGetText"}:
        return "localize_resource"
    if keys & {"levelDatas", "localizeResources"}:
        return "game_data"
    if "tracks" in keys:
        return "timeline"
    if keys and all(isinstance(v, str) and v.startswith("http") for v in value.values()):
        return "outside_links"
    if keys & {"_isFirstTime", "_progress"}:
        return "save_data"
    if keys and keys <= {"ints", "floats", "strings"}:
        return "settings_store"
    return None


def png(width, height, rgba_rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\0" + row for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def made_pictures():
    """Tiny pictures in the other formats stb_image reads."""
    w, h = 3, 2
    pixels = [bytes([255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0]), bytes([9, 9, 9, 255] * 3)]
    bmp_rows = b"".join(bytes(b for i in range(w) for b in (row[4 * i + 2], row[4 * i + 1], row[4 * i]))
                        + b"\0" * ((4 - (w * 3) % 4) % 4) for row in reversed(pixels))
    bmp = (b"BM" + struct.pack("<IHHI", 54 + len(bmp_rows), 0, 0, 54) +
           struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bmp_rows), 2835, 2835, 0, 0) + bmp_rows)
    tga = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 32, 8) + b"".join(
        bytes(b for i in range(w) for b in (row[4 * i + 2], row[4 * i + 1], row[4 * i], row[4 * i + 3]))
        for row in pixels)
    ppm = b"P6\n3 2\n255\n" + b"".join(bytes(b for i in range(w) for b in row[4 * i:4 * i + 3]) for row in pixels)
    pgm = b"P5 2 2 255 " + bytes([0, 64, 128, 255])
    gif = bytes.fromhex("474946383961010001008000000000ffffff21f90401000000002c00000000010001000002024401003b")
    hdr = b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n" + bytes([128, 64, 32, 129, 1, 2, 3, 128])
    return [png(w, h, pixels), png(1, 1, [b"\0\0\0\0"]), bmp, tga, ppm, pgm, gif, hdr]


def made_sounds():
    def wav(bits, channels, rate, frames):
        data = bytes((i * 37) & 0xff for i in range(frames * channels * bits // 8))
        fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
        return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
                b"data" + struct.pack("<I", len(data)) + data)
    return [wav(16, 2, 44100, 64), wav(8, 1, 22050, 32)]


SAVE_SEEDS = [
    '{"_isFirstTime":false,"_isOpeningWatch":true,"_isEndingWatch":false,"_isEndingWatch2":false,'
    '"_isLastStageWatch":false,"_isLastStageWatch2":false,"_isTutorialWatch":true,"_isSoundEnabled":true,'
    '"_isQuellinConnect":false,"_progress":12,"_random":3}',
    '{"_progress":2147483647,"_random":-1}',
    '{"_progress":1.5,"_isSoundEnabled":0}',
    '[]',
    '',
]
SETTINGS_SEEDS = [
    '{\n  "floats": {\n    "TotalRevenue": 0.25\n  },\n  "ints": {\n    "WindowFullscreen": 0,\n'
    '    "WindowHeight": 1280,\n    "WindowWidth": 720,\n    "WindowX": 100,\n    "WindowY": 50\n  },\n'
    '  "strings": {\n    "name": "value"\n  }\n}\n',
    '{"ints": {"WindowX": -2147483648, "WindowY": 2147483647, "WindowWidth": 2147483647, "WindowHeight": 320}}',
    '{"floats": {"TotalRevenue": 3.4e38}}',
    '{}',
]
SCRIPT_SEEDS = [
    "wait 1\ndump\n",
    "# a comment\nframes 2\nstage 0\nframes 2\ntap Door\ndump\n",
    "stage 0\ntapat 360 640\nhold 10 10\nmove 20 20\nrelease\nhold\nrelease 5 5\n",
    "scene Select load\nwait 0.5\nrandom\npan L\npan R\ndrag Key Hook\n",
    "ads ready\nads revenue rewarded 0.25\nads revenue banner -1\nads close\nads reward\nads unready\n",
    "online\noffline\npause\nresume\nfocus off\nfocus on\nquit\nscene Title\n",
    "wait 3600\nframes 216000\n",
    "wait 0.01\r\nframes 0\r\n",
]


def add(seeds, target, data):
    if len(data) <= MAX_SEED:
        seeds.setdefault(target, {})[hashlib.sha1(data).hexdigest()[:16]] = data


def gather():
    seeds = {}
    for source in SOURCES:
        for path in sorted(source.rglob("*")):
            if not path.is_file():
                continue
            data = path.read_bytes()
            suffix = path.suffix.lower()
            if suffix == ".json":
                try:
                    kind = kind_of_json(json.loads(data))
                except (ValueError, UnicodeDecodeError):
                    kind = None
                if kind is None and "bad" in path.parts:
                    kind = "stage_record"  # broken records are seeds of the record readers
                if kind:
                    add(seeds, kind, data)
                    if kind == "stage_record":
                        add(seeds, "stage_record_simdjson", data)
            elif suffix == ".png":
                add(seeds, "sprite", data)
                add(seeds, "sdl_picture", data)
            elif suffix in (".wav", ".ogg"):
                add(seeds, "sdl_sound", data)
    for data in made_pictures():
        add(seeds, "sprite", data)
        add(seeds, "sdl_picture", data)
    for data in made_sounds():
        add(seeds, "sdl_sound", data)
    for text in SAVE_SEEDS:
        add(seeds, "save_data", text.encode())
    for text in SETTINGS_SEEDS:
        add(seeds, "settings_store", text.encode())
    for text in SCRIPT_SEEDS:
        add(seeds, "runner_script", text.encode())
    # Smallest first: they run fastest and mutate best.
    return {t: dict(sorted(s.items(), key=lambda kv: (len(kv[1]), kv[0]))[:MAX_SEEDS]) for t, s in seeds.items()}


def dictionary(files):
    counts = Counter()

    def walk(value):
        if isinstance(value, dict):
            for k, v in value.items():
                counts[json.dumps(k, ensure_ascii=False) + ":"] += 1
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, str) and len(value) < 64:
            counts[json.dumps(value, ensure_ascii=False)] += 1

    for data in files:
        try:
            walk(json.loads(data))
        except (ValueError, UnicodeDecodeError):
            pass
    tokens = ['"', "{", "}", "[", "]", ":", ",", "null", "true", "false", "-1", "0", "1e308", "-0.0",
              "18446744073709551616", "9223372036854775807", "1e-400", "\\u0000", "\\ud800"]
    words = [w for w, _ in counts.most_common(DICT_ENTRIES)]
    lines = []
    for word in tokens + words:
        escaped = "".join(c if 0x20 <= ord(c) < 0x7f and c not in '"\\' else
                          "".join(f"\\x{b:02x}" for b in c.encode()) for c in word)
        lines.append(f'"{escaped}"')
    return "\n".join(lines) + "\n"


def main():
    seeds = gather()
    corpus = FUZZ / "corpus"
    if corpus.exists():
        shutil.rmtree(corpus)
    dicts = FUZZ / "dict"
    if dicts.exists():
        shutil.rmtree(dicts)
    dicts.mkdir(parents=True)
    total = 0
    for target, files in sorted(seeds.items()):
        folder = corpus / target
        folder.mkdir(parents=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)
            total += len(data)
        if target in JSON_TARGETS:
            (dicts / f"{target}.dict").write_text(dictionary(files.values()))
        print(f"{target}: {len(files)} seeds")
    print(f"total {total // 1024} KiB", file=sys.stderr)


if __name__ == "__main__":
    main()
