#!/usr/bin/env python3
"""Race quality: every shipped track, 8 cars (7 opponents and the player's
car driven by the computer), 3 laps, several seeds. Prints, per track: cars
finished, the longest time a car stood stuck, respawns, cars that left the
world, the spread of best laps between identical cars, whether Hard
opponents beat Easy ones on average, and the simulation speed; then, over
all races, how many had identical opponents more than 5 % apart and how
each race's widest gap is spread.

Identical cars are opponents of the same vehicle: they all take the same
tuning from the player's car (torque, top speed, and brake torque equal to
the new torque). The player's own car keeps its authored brakes and full
torque, so it is no twin of theirs; its best lap is shown apart, as its gap
to the mean of the opponents of its vehicle ("player gap").

Then the mixed grids: every track again, 3 seeds, the opponents taking the
vehicle families in turn (`racer race --mixed`: formula car, race-kit car,
motorbike, ...): every racer must finish, none stand more than 10 s, none
leave the world.

    python3 bench/race/race_quality.py [--racer build/racer] [--seeds 3] [--laps 3]
                                       [--mixed-only]
"""
import argparse
import json
import statistics
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor


def run(racer, track, seed, laps, difficulty, vehicle=None, opponents=7, race_type="Circuit",
        mixed=False):
    cmd = [racer, "race", "--track", str(track), "--type", race_type, "--opponents", str(opponents),
           "--laps", str(laps), "--difficulty", difficulty, "--seed", str(seed), "--json"]
    if vehicle:
        cmd += ["--vehicle", str(vehicle)]
    if mixed:
        cmd += ["--mixed"]
    out = subprocess.run(cmd, capture_output=True, text=True)
    try:
        return json.loads(out.stdout)
    except json.JSONDecodeError:
        return {"complete": False, "error": (out.stderr or out.stdout).strip()[-300:], "racers": []}


def track_count(racer):
    # The command refuses a track past the catalogue and names the range.
    out = subprocess.run([racer, "race", "--track", "999"], capture_output=True, text=True)
    numbers = [int(w) for w in out.stderr.split() if w.isdigit()]
    return numbers[-1] if numbers else 0


def mixed_grids(args, tracks):
    """Every track with a mixed grid over the seeds; True when every target holds."""
    jobs = [(track, seed) for track in range(1, tracks + 1) for seed in range(1, args.seeds + 1)]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(
            lambda j: (j, run(args.racer, j[0], j[1], args.laps, "Medium", mixed=True)), jobs))
    print(f"\nmixed grids (--mixed, Medium, {args.seeds} seeds):")
    print(f"{'track':<24} {'finished':>9} {'stuck s':>8} {'respawns':>8} {'left':>5} "
          f"{'vehicles':>8} {'speed':>7}")
    by_track = defaultdict(list)
    for (track, _seed), res in results:
        by_track[track].append(res)
    all_ok = True
    for track in sorted(by_track):
        runs = by_track[track]
        name = next((r.get("track") for r in runs if r.get("track")), f"track {track}")
        cars = finished = respawns = left = 0
        stuck = 0.0
        kinds = set()
        errors = [r.get("error", "incomplete") for r in runs if not r.get("complete")]
        not_finished = []
        for res in runs:
            for r in res.get("racers", []):
                cars += 1
                finished += r["status"] == "finished"
                if r["status"] != "finished":
                    not_finished.append(f"{r['vehicle']} {r['status']}")
                respawns += r["respawns"]
                left += r["leftWorld"]
                stuck = max(stuck, r["longestStuck"])
                kinds.add(r["vehicle"])
        ok = cars > 0 and finished == cars and stuck <= 10 and left == 0 and not errors
        all_ok &= ok
        ratio = statistics.mean(r.get("ratio", 0) for r in runs)
        print(f"{name:<24} {finished:>4}/{cars:<4} {stuck:>8.1f} {respawns:>8} {left:>5} "
              f"{len(kinds):>8} {ratio:>6.0f}x{'' if ok else '  <-- below target'}")
        for e in sorted(set(errors)) + sorted(set(not_finished)):
            print(f"    {e}")
    print("targets: every racer finishes, stuck <= 10 s, none leaves the world")
    return all_ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--racer", default="build/racer")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--laps", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--mixed-only", action="store_true", help="run only the mixed grids")
    args = ap.parse_args()

    tracks = track_count(args.racer)
    if tracks == 0:
        sys.exit("could not read the number of tracks from " + args.racer)
    if args.mixed_only:
        return 0 if mixed_grids(args, tracks) else 1

    jobs = []
    for track in range(1, tracks + 1):
        for seed in range(1, args.seeds + 1):
            for difficulty in ("Easy", "Hard"):
                jobs.append((track, seed, difficulty))
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda j: (j, run(args.racer, j[0], j[1], args.laps, j[2])), jobs))

    all_ok = True
    race_gaps = []  # each race's widest gap between identical opponents
    print(f"{'track':<24} {'finished':>9} {'stuck s':>8} {'respawns':>8} {'left':>5} "
          f"{'lap spread':>10} {'player gap':>10} {'hard<easy':>9} {'speed':>7}")
    by_track = defaultdict(list)
    for (track, seed, difficulty), res in results:
        by_track[track].append((difficulty, res))
    for track in sorted(by_track):
        runs = by_track[track]
        name = next((r.get("track") for _, r in runs if r.get("track")), f"track {track}")
        cars = finished = respawns = left = 0
        stuck = 0.0
        spreads = []
        player_gaps = []
        mean_lap = {"Easy": [], "Hard": []}
        ratios = []
        errors = []
        for difficulty, res in runs:
            if not res.get("complete"):
                errors.append(res.get("error", "incomplete"))
            ratios.append(res.get("ratio", 0))
            by_vehicle = defaultdict(list)
            player_lap = None
            for r in res.get("racers", []):
                cars += 1
                finished += r["status"] == "finished"
                respawns += r["respawns"]
                left += r["leftWorld"]
                stuck = max(stuck, r["longestStuck"])
                if r["bestLap"] > 0:
                    if r["player"]:
                        player_lap = (r["vehicle"], r["bestLap"])
                    else:
                        by_vehicle[r["vehicle"]].append(r["bestLap"])
                        mean_lap[difficulty].append(r["bestLap"])
            gaps = [(max(laps) - min(laps)) / min(laps) for laps in by_vehicle.values() if len(laps) > 1]
            spreads += gaps
            if gaps:
                race_gaps.append(max(gaps) * 100)
            if player_lap and by_vehicle.get(player_lap[0]):
                twins = statistics.mean(by_vehicle[player_lap[0]])
                player_gaps.append((player_lap[1] - twins) / twins)
        spread = max(spreads) * 100 if spreads else 0.0
        hard_beats_easy = (statistics.mean(mean_lap["Hard"]) < statistics.mean(mean_lap["Easy"])
                           if mean_lap["Hard"] and mean_lap["Easy"] else None)
        ok = finished == cars and stuck <= 10 and left == 0 and spread <= 5 and not errors
        all_ok &= ok
        gap = (f"{max(player_gaps, key=abs) * 100:>+9.1f}%" if player_gaps else f"{'-':>10}")
        print(f"{name:<24} {finished:>4}/{cars:<4} {stuck:>8.1f} {respawns:>8} {left:>5} "
              f"{spread:>9.1f}% {gap} {str(hard_beats_easy):>9} {statistics.mean(ratios):>6.0f}x"
              f"{'' if ok else '  <-- below target'}")
        for e in sorted(set(errors)):
            print(f"    {e}")
    if race_gaps:
        race_gaps.sort()
        over = sum(g > 5 for g in race_gaps)
        print(f"races with identical opponents more than 5% apart: {over} of {len(race_gaps)}; "
              f"widest gap per race: median {statistics.median(race_gaps):.1f}%, "
              f"nine in ten within {race_gaps[int(0.9 * (len(race_gaps) - 1))]:.1f}%, "
              f"worst {race_gaps[-1]:.1f}%")
    print("targets: every car finishes, stuck <= 10 s, none leaves the world, "
          "best laps of identical cars within 5%\n"
          "player gap: the largest gap of the player's car (computer-driven, its own brakes "
          "and full torque) to the mean best lap of the opponents of its vehicle")
    all_ok &= mixed_grids(args, tracks)
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
