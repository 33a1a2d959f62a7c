#!/usr/bin/env python3
"""Writes art/manifest.tsv: every picture and sound of content/ with the source
it is made from, and a hash of each, so a test can tell when an output no
longer matches its source (or was edited by hand).

Columns: source, source hash, output, output hash (paths from the repository
root). The hash is 64-bit FNV-1a in hex: a change detector, not a signature.
A sound's source hash covers tools/sounds/lib.sh followed by its recipe, since
every recipe is built from those words. Run by tools/make_content.sh.
"""
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def read(rel):
    with open(os.path.join(REPO, rel), "rb") as f:
        return f.read()


def main():
    rows = []
    for top, _, files in os.walk(os.path.join(REPO, "art")):
        for name in files:
            if name.endswith(".svg"):
                src = os.path.relpath(os.path.join(top, name), REPO)
                out = "content/" + os.path.relpath(src, "art")[:-4] + ".png"
                rows.append((src, fnv1a(read(src)), out, fnv1a(read(out))))
    lib = read("tools/sounds/lib.sh")
    for name in os.listdir(os.path.join(REPO, "tools/sounds")):
        if name.endswith(".sh") and name != "lib.sh":
            src = "tools/sounds/" + name
            vorbis = "# encode: vorbis" in read(src).decode().splitlines()
            out = "content/Sounds/" + name[:-3] + (".ogg" if vorbis else ".wav")
            rows.append((src, fnv1a(lib + read(src)), out, fnv1a(read(out))))
    rows.sort(key=lambda r: r[2])
    with open(os.path.join(REPO, "art/manifest.tsv"), "w") as f:
        f.write("# source\tsource hash\toutput\toutput hash (64-bit FNV-1a); written by tools/make_content.sh\n")
        for r in rows:
            f.write("\t".join(r) + "\n")


if __name__ == "__main__":
    main()
