#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 the guessinggame authors
# SPDX-License-Identifier: MIT

# Merges the coverage build's profiles and prints, per file of the product code (game/base,
# game/logic, game/platform, game/app, arith), the lines and branches its tests reach, and where
# each branch lies that no test takes. Then every line that none reaches, each with the reason
# unreached.txt gives. Fails when a total falls below its floor in floors.txt, when an unreached
# line has no reason, or when a line given a reason is reached now (unless its reason starts
# "at times:", for a line that only a race reaches).
import argparse
import glob
import json
import os
import subprocess
import sys

PRODUCT = ("game/base/", "game/logic/", "game/platform/", "game/app/", "arith/")
NOT_PRODUCT = ("_test.cpp", "/game/testing/", "/game/tests/", "/bench/", "/build/", "^/usr/")
SOMETIMES = "at times:"


def product_file(relative):
    return relative.startswith(PRODUCT) and not relative.endswith("_test.cpp") and "/consumer/" not in relative


# The build maps its source folder away (-ffile-prefix-map), so the names that llvm-cov gives are
# relative, under a folder of its choosing: the file is the shortest tail that names one here.
def source_name(root, filename):
    parts = filename.split("/")
    for i in range(len(parts)):
        tail = "/".join(parts[i:])
        if os.path.isfile(os.path.join(root, tail)):
            return tail
    return filename


def percent(covered, count):
    return 100.0 * covered / count if count else 100.0


# The ways of the branches that no test takes, per file: (line, column, "true" or "false").
# As llvm-cov counts them: of the instantiations of one function (a template's, an inline
# function's in each program), the one that takes the most ways stands for all.
def branches_missed(export, files, root):
    best = {}
    for function in export["data"][0]["functions"]:
        region = function["regions"][0]
        key = (function["filenames"][region[5]], region[0], region[1])
        ways = []
        for branch in function["branches"]:
            name = source_name(root, function["filenames"][branch[6]])
            ways += [(name, branch[0], branch[1], "true", branch[4] > 0),
                     (name, branch[0], branch[1], "false", branch[5] > 0)]
        taken = sum(way[4] for way in ways)
        if key not in best or taken > best[key][0]:
            best[key] = (taken, ways)
    missed = {}
    for _, ways in best.values():
        for name, line, column, way, taken in ways:
            if not taken and name in files:
                missed.setdefault(name, set()).add((line, column, way))
    return missed


def read_floors(path):
    floors = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                floors[line[0]] = float(line[1])
    return floors


# Each entry: FILE | REASON | LINE TEXT (the line as written, without its indentation).
def read_unreached(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.rstrip("\n").split("|", 2)]
            if len(parts) != 3 or not all(parts):
                sys.exit(f"{path}:{number}: want FILE | REASON | LINE TEXT")
            entries.append({"file": parts[0], "reason": parts[1], "text": parts[2], "seen": False})
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--profdata", required=True)
    ap.add_argument("--cov", required=True)
    ap.add_argument("--profiles", required=True)
    ap.add_argument("--source-root", required=True)
    ap.add_argument("--floors", required=True)
    ap.add_argument("--unreached", required=True)
    ap.add_argument("--object", action="append", required=True)
    args = ap.parse_args()
    root = os.path.realpath(args.source_root) + "/"

    raws = sorted(glob.glob(os.path.join(args.profiles, "*.profraw")))
    if not raws:
        sys.exit(f"no profiles in {args.profiles}: run the coverage tests first (ctest --preset coverage)")
    listing = os.path.join(args.profiles, "..", "profiles.txt")
    merged = os.path.join(args.profiles, "..", "coverage.profdata")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(raws) + "\n")
    # A process killed outright (SIGKILL, a test's timeout) leaves a profile it never finished.
    merging = subprocess.run([args.profdata, "merge", "-sparse", "-failure-mode=all", "-f", listing, "-o", merged],
                             capture_output=True, text=True)
    unfinished = merging.stderr.count("file header is corrupt")
    if merging.returncode != 0:
        sys.exit(merging.stderr)
    print(f"{len(raws)} profiles merged, {unfinished} of them unfinished")

    cov = [args.cov, "export", "-instr-profile", merged, args.object[0]]
    for obj in args.object[1:]:
        cov += ["-object", obj]
    cov += ["-ignore-filename-regex=" + "|".join(p.replace(".", r"\.") for p in NOT_PRODUCT)]
    summary = json.loads(subprocess.run(cov + ["-summary-only"], check=True, capture_output=True, text=True).stdout)
    lcov = subprocess.run(cov + ["-format=lcov"], check=True, capture_output=True, text=True).stdout
    export = json.loads(subprocess.run(cov, check=True, capture_output=True, text=True).stdout)

    files = {}
    for entry in summary["data"][0]["files"]:
        relative = source_name(root, entry["filename"])
        if product_file(relative):
            files[relative] = entry["summary"]
    # A file may come once for each program that has it: a line is unreached if none reaches it.
    counts = {}
    current = None
    for line in lcov.splitlines():
        if line.startswith("SF:"):
            relative = source_name(root, line[3:])
            current = relative if relative in files else None
        elif line.startswith("DA:") and current:
            number, count = line[3:].split(",")[:2]
            key = (current, int(number))
            counts[key] = max(counts.get(key, 0), int(count))
    unreached = {}
    for (name, number), count in sorted(counts.items()):
        if count == 0:
            unreached.setdefault(name, []).append(number)

    width = max(len(f) for f in files)
    print(f"{'file':<{width}}  {'lines':>17}  {'branches':>17}")
    totals = {"lines": [0, 0], "branches": [0, 0]}
    for name in sorted(files):
        cells = []
        for kind in totals:
            count, covered = files[name][kind]["count"], files[name][kind]["covered"]
            totals[kind][0] += covered
            totals[kind][1] += count
            cells.append(f"{covered:>5}/{count:<5} {percent(covered, count):5.1f}%")
        print(f"{name:<{width}}  {cells[0]}  {cells[1]}")
    cells = [f"{c:>5}/{n:<5} {percent(c, n):5.1f}%" for c, n in totals.values()]
    print(f"{'total':<{width}}  {cells[0]}  {cells[1]}")

    missed = branches_missed(export, files, root)
    print("\nBranches no test takes, per file (line:column of the condition, and the way not taken):")
    for name in sorted(missed):
        print(f"  {name}: " + ", ".join(f"{line}:{column} {way}" for line, column, way in sorted(missed[name])))

    failures = []
    floors = read_floors(args.floors)
    for kind, (covered, count) in totals.items():
        got = percent(covered, count)
        if got + 1e-9 < floors.get(kind, 0.0):
            failures.append(f"{kind}: {got:.2f}% covered, below the floor of {floors[kind]}%")

    entries = read_unreached(args.unreached)
    print("\nLines no test reaches, and why:")
    for name in sorted(unreached):
        with open(os.path.join(root, name), encoding="utf-8") as f:
            text = f.read().splitlines()
        for number in unreached[name]:
            line = text[number - 1].strip()
            reasons = [e for e in entries if e["file"] == name and e["text"] == line]
            for e in reasons:
                e["seen"] = True
            if reasons:
                print(f"  {name}:{number}: {line}\n      {reasons[0]['reason']}")
            else:
                print(f"  {name}:{number}: {line}\n      NO REASON GIVEN")
                failures.append(f"{name}:{number} is reached by no test, and unreached.txt gives no reason: {line}")
    for e in entries:
        if not e["seen"] and not e["reason"].startswith(SOMETIMES):
            failures.append(f"{e['file']}: a test reaches `{e['text']}` now: take it out of unreached.txt")

    if failures:
        print("\ncoverage_report failed:\n  " + "\n  ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
