#!/usr/bin/env python3
"""Runs each peer RUNS times and prints the table (Markdown): start to first
present, start to exit, peak memory and frame time, medians, with the ratio to
the bare SDL2 floor.  measure.py RUNS NAME=COMMAND...  (COMMAND gets FRAMES
appended for the frame-time run; "present MS"/"frame MS" lines are read from
its output, and a trovik "first frame shown N ms" log line counts as present)."""
import os, re, shlex, statistics, subprocess, sys, time

runs = int(sys.argv[1])
peers = [a.split("=", 1) for a in sys.argv[2:]]


def once(command, frames=None):
    argv = shlex.split(command) + ([str(frames)] if frames is not None else [])
    env = dict(os.environ, T0_NS=str(time.monotonic_ns()))
    start = time.monotonic_ns()
    env["T0_NS"] = str(start)
    p = subprocess.run(["/usr/bin/time", "-f", "PEAK %M"] + argv, env=env, capture_output=True, text=True)
    end = time.monotonic_ns()
    out = p.stdout + p.stderr
    get = lambda pat: (float(m.group(1)) if (m := re.search(pat, out)) else None)
    return {"present": get(r"present ([\d.]+)") or get(r"first frame shown ([\d.]+) ms"),
            "exit": (end - start) / 1e6, "peak": (get(r"PEAK (\d+)") or 0) / 1024,
            "frame": get(r"frame ([\d.]+)"), "status": p.returncode, "out": out}


rows = []
for name, command in peers:
    once(command)  # file cache
    results = [once(command) for _ in range(runs)]
    frame = once(command, 120)["frame"] if not name.startswith("trovik") else None
    med = lambda k: statistics.median([r[k] for r in results if r[k] is not None] or [float("nan")])
    rows.append((name, med("present"), med("exit"), med("peak"), frame, results[-1]))
floor = rows[-1]
print("| Program | start to first present (ms) | start to exit (ms) | peak memory (MiB) | frame (ms) | present / floor | exit / floor | memory / floor |")
print("|---|---|---|---|---|---|---|---|")
for name, present, exit_, peak, frame, last in rows:
    f = lambda v: "n/a" if v is None or v != v else f"{v:.1f}"
    r = lambda a, b: "n/a" if a is None or b is None or a != a or b != b or b == 0 else f"{a / b:.2f}"
    print(f"| {name} | {f(present)} | {f(exit_)} | {f(peak)} | {f(frame) if frame is not None else 'see BM_GameStageFrame'} "
          f"| {r(present, floor[1])} | {r(exit_, floor[2])} | {r(peak, floor[3])} |")
    if last["status"] != 0:
        print(f"\n{name} exited {last['status']}:\n```\n{last['out'][-600:]}\n```", file=sys.stderr)
