#!/usr/bin/env python3
"""Writes docs/performance.md from Google Benchmark JSON files and the peer
table: performance_table.py BENCH_JSON PEER_TABLE_TEXT [MORE_BENCH_JSON...].

Each benchmark is taken at its fastest repetition: on a shared machine other
work only ever adds time, so the fastest is the nearest to what the code
costs (a median of three still moves with the machine's load)."""
import json, sys

peers = sys.argv[2]
benchmarks = []
for path in [sys.argv[1]] + sys.argv[3:]:
    benchmarks += json.load(open(path))["benchmarks"]
best = {}  # the fastest repetition of each benchmark
for b in benchmarks:
    if b.get("run_type") != "iteration": continue
    n = b["run_name"]
    if n not in best or b["cpu_time"] < best[n]["cpu_time"]:
        best[n] = b

def t(name):  # real time in ms
    b = best.get(name)
    if not b: return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def rate(name):
    b = best.get(name)
    return b.get("items_per_second") if b else None

checks = []  # (what, value, limit): met when the value is at most the limit
floors = []  # (what, value, floor): met when the value is at least the floor
for base in ["BM_StageBuildFromRecord", "BM_StageBuildFromFile", "BM_StageFrame", "BM_HitTestAll"]:
    a, b = t(base + "/1000"), t(base + "/10000")
    if a and b: checks.append((f"{base}/10000 ÷ /1000", b / a, 11.0))
plain = rate("BM_EventRunnerSteps")
for name in sorted(n for n in best if n.startswith("BM_EventRunnerBranchSteps")):
    if plain and rate(name): checks.append((f"{name}: cost ÷ a plain step", plain / rate(name), 3.0))
for n in ["1000", "10000"]:
    a, b = t("BM_StageFileDecode/" + n), t("BM_SimdjsonParseWalk/" + n)
    if a and b: checks.append((f"BM_StageFileDecode/{n} ÷ BM_SimdjsonParseWalk/{n}", a / b, 2.0))

# The stage checker's search: distinct states per CPU second of the search.
for name in ["BM_ProveSubPuzzles/5/iterations:1", "BM_ProveShippedStages/iterations:1"]:
    b = best.get(name)
    if b and b.get("states_per_cpu_s"):
        floors.append((f"{name}: distinct states per CPU second", b["states_per_cpu_s"], 100000))

out = ["# Performance", "",
       "Made by `tools/make_performance_doc.sh` (Release, one run, the fastest of 3 repetitions of each "
       "benchmark, of 15 for the checker's searches, which last tens of milliseconds; ratios are taken within that run; the resident-memory benchmark runs once, in a process of its own). "
       "Do not edit by hand.", "",
       "## Targets", "", "| What | Measured | Target | Met |", "|---|---|---|---|"]
for what, value, limit in checks:
    out.append(f"| {what} | {value:.2f} | ≤ {limit:g} | {'yes' if value <= limit else 'no'} |")
for what, value, floor in floors:
    out.append(f"| {what} | {value:,.0f} | ≥ {floor:,} | {'yes' if value >= floor else 'no'} |")
out += ["", "## Every benchmark", "", "| Benchmark | Time | CPU | Counters |", "|---|---|---|---|"]
skip = {"name", "run_name", "run_type", "repetitions", "threads", "aggregate_name", "aggregate_unit",
        "real_time", "cpu_time", "time_unit", "iterations", "family_index", "per_family_instance_index",
        "repetition_index"}
for name, b in best.items():
    counters = ", ".join(f"{k}={v:.4g}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
    out.append(f"| {name} | {b['real_time']:.4g} {b['time_unit']} | {b['cpu_time']:.4g} {b['time_unit']} | {counters} |")
out += ["", "## Peers (tools/compare_peers.sh)", "", peers.strip(), "",
        "trovik's start to first present is its own log line (from `main`); the peers' are from the process start. "
        "LÖVE's clock has another origin, so its present is left out; start to exit is measured from outside for all.", ""]
print("\n".join(out))
