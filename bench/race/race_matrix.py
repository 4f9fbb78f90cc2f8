#!/usr/bin/env python3
"""Race matrix: every shipped track x every race type x 1, 3 and 7 opponents
x two seeds, each race read back from `racer race --json` and checked:

- the command exits 0 and says the race is complete;
- positions are a permutation of 1..N (a lone drift racer takes its medal
  place, 1 to 4);
- every racer finished, or was knocked out, and knock-outs happen only in
  the race types that knock out (LapKnockout, Elimination, Checkpoints);
- every lap time is positive, and a racer has as many lap times as laps.

Prints a table of track x race type (passed/run) and every failure, and
exits 1 when any race failed. A race type the build cannot run yet (the
command says so) shows as n/a.

    python3 bench/race/race_matrix.py [--racer build/racer] [--laps 2] [--jobs N]
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

TYPES = ["Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"]
KNOCK_OUT_TYPES = {"LapKnockout", "Elimination", "Checkpoints"}
OPPONENTS = [1, 3, 7]
SEEDS = [1, 2]


def track_count(racer):
    # The command refuses a track past the catalogue and names the range.
    out = subprocess.run([racer, "race", "--track", "999"], capture_output=True, text=True)
    numbers = [int(w) for w in out.stderr.split() if w.isdigit()]
    return numbers[-1] if numbers else 0


def check(race_type, opponents, code, results):
    """The faults of one race, as a list of short texts."""
    faults = []
    if code != 0:
        faults.append("exit %d" % code)
    if not isinstance(results, dict):
        return faults + ["no JSON"]
    if not results.get("complete"):
        faults.append("not complete: %s" % results.get("error", "?"))
    racers = results.get("racers", [])
    # Drift and time trials run the player alone.
    expected = 1 if race_type in ("Drift", "TimeTrial") else opponents + 1
    if len(racers) != expected:
        faults.append("%d racers, expected %d" % (len(racers), expected))
    positions = sorted(r.get("position", 0) for r in racers)
    if race_type == "Drift" and len(racers) == 1:
        if not 1 <= positions[0] <= 4:
            faults.append("drift place %d" % positions[0])
    elif positions != list(range(1, len(racers) + 1)):
        faults.append("positions %s" % positions)
    for r in racers:
        status = r.get("status")
        if status not in ("finished", "knocked out"):
            faults.append("%s is %s" % (r.get("name"), status))
        if status == "knocked out" and race_type not in KNOCK_OUT_TYPES:
            faults.append("%s knocked out in %s" % (r.get("name"), race_type))
        laps = r.get("lapTimes", [])
        if any(not (t > 0) for t in laps):
            faults.append("%s lap times %s" % (r.get("name"), laps))
        if len(laps) != r.get("laps"):
            faults.append("%s has %d lap times for %d laps" % (r.get("name"), len(laps), r.get("laps")))
    return faults


def run(racer, track, race_type, opponents, seed, laps):
    cmd = [racer, "race", "--track", str(track), "--type", race_type, "--opponents",
           str(opponents), "--laps", str(laps), "--seed", str(seed), "--json"]
    out = subprocess.run(cmd, capture_output=True, text=True)
    try:
        results = json.loads(out.stdout)
    except json.JSONDecodeError:
        results = None
    # A build without the time-trial start line says so and runs nothing.
    if out.returncode == 1 and "does not have yet" in out.stderr:
        return track, race_type, opponents, seed, None
    faults = check(race_type, opponents, out.returncode, results)
    if results is None:
        faults.append((out.stderr or out.stdout).strip()[-200:])
    return track, race_type, opponents, seed, faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--racer", default="build/racer")
    ap.add_argument("--laps", type=int, default=2)
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    args = ap.parse_args()

    tracks = track_count(args.racer)
    if tracks == 0:
        sys.exit("could not read the number of tracks from " + args.racer)
    jobs = [(t, ty, k, s) for t in range(1, tracks + 1) for ty in TYPES for k in OPPONENTS
            for s in SEEDS]
    with ThreadPoolExecutor(args.jobs) as pool:
        done = list(pool.map(lambda j: run(args.racer, *j, args.laps), jobs))

    table = {}
    failures = []
    skipped = 0
    for track, race_type, opponents, seed, faults in done:
        if faults is None:
            skipped += 1
            table.setdefault((track, race_type), None)
            continue
        passed, total = table.get((track, race_type)) or (0, 0)
        table[(track, race_type)] = (passed + (not faults), total + 1)
        if faults:
            failures.append("track %d %s, %d opponents, seed %d: %s" %
                            (track, race_type, opponents, seed, "; ".join(faults)))

    print("track  " + " ".join("%-12s" % t for t in TYPES))
    for track in range(1, tracks + 1):
        cells = ["%d/%d" % table[(track, t)] if table[(track, t)] else "n/a" for t in TYPES]
        print("%-6d " % track + " ".join("%-12s" % c for c in cells))
    passed = sum(v[0] for v in table.values() if v)
    print("%d of %d races passed (%d laps each)" % (passed, len(done) - skipped, args.laps))
    if skipped:
        print("%d races not run: this build has no time-trial start line (n/a)" % skipped)
    for f in failures:
        print("FAIL " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
