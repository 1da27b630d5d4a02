#!/usr/bin/env python3
"""Whole-process speed of `Korrin ahu` against SQLite on the same files.

Each figure times a command and its floor alternately, one run of each per
round, and compares the medians:

  demo        `Korrin ahu` on the demo database against
              `sqlite3 FILE 'select count(*) from records'`;
  families    `Korrin ahu --database-file F` on a generated database of
              10,000 families against SQLite's full read of F as a process
              (korrin-sqlite-read F: every row of every table stepped and
              every value fetched);
  first-open  the first open of that database in a fresh process, as every
              command makes it (korrin-open-once F: the open and nothing
              else), against the same full read;
  ductwork    the cost per system of `Korrin ahu --ductwork-file F` on
              generated ductwork files of 10,000 and 300,000 systems: the
              run's time less the same run without the file, over the
              number of systems; the figure is the 300,000 cost over the
              10,000 cost.

  scripts/process-ratios.py [--build DIR] [--dir DIR] [--rounds N] [FIGURE...]

Generated files are kept in --dir (outside the source tree) for later runs.
The program runs with its own empty settings, state, data and temporary
directories, so nothing of the user's is read or written.
"""

import argparse
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIGURES = ("demo", "families", "first-open", "ductwork")
FAMILIES = 10000
SYSTEMS = (10000, 300000)


def private_env(private):
    """The environment of a program with its own empty directories."""
    env = dict(os.environ)
    for name in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "TMPDIR"):
        env[name] = os.path.join(private, name.lower())
        os.makedirs(env[name], exist_ok=True)
    return env


def timed(command, env):
    """Seconds of one run; exits when the command fails."""
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(command), result.returncode,
                                         result.stderr.decode("utf-8", "replace")))
    return elapsed


def alternate(commands, env, rounds):
    """Median seconds of each command, run alternately round by round."""
    for command in commands:  # warm the page cache once
        timed(command, env)
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, command in enumerate(commands):
            times[i].append(timed(command, env))
    return [statistics.median(t) for t in times]


def database_sizes():
    """bench/database-sizes.py as a module: it generates the databases."""
    path = os.path.join(SOURCE_DIR, "bench", "database-sizes.py")
    found = importlib.util.spec_from_file_location("database_sizes", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def generated_ductwork(directory, systems):
    """A ductwork system file of that many systems, of the four types in turn."""
    path = os.path.join(directory, "ductwork-%d.xml" % systems)
    if not os.path.isfile(path):
        print("generating %s" % path, file=sys.stderr)
        with open(path + ".new", "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<DuctworkSystems>\n')
            for i in range(1, systems + 1):
                out.write('  <DuctworkSystem ID="%d" Name="System %d" TypeID="%d"/>\n'
                          % (i, i, i % 4))
            out.write("</DuctworkSystems>\n")
        os.replace(path + ".new", path)
    return path


def report(name, ratio, goal, command, floor):
    print("%-11s %8.3f   (goal at most %.1f: %s)" % (name, ratio, goal,
                                                    "met" if ratio <= goal else "NOT met"))
    print("            %s\n            %s" % (command, floor))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE_DIR, "build"))
    parser.add_argument("--dir", default=os.path.join(tempfile.gettempdir(),
                                                      "korrin-bench-databases"),
                        help="where generated files are kept (outside the source tree)")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--floor", help="SQLite's full read program (default: the build's "
                        "korrin-sqlite-read), for timing an older build against the same floor")
    parser.add_argument("figures", nargs="*", default=list(FIGURES))
    args = parser.parse_args()
    unknown = [f for f in args.figures if f not in FIGURES]
    if unknown:
        sys.exit("unknown figure %s; the figures are %s" % (unknown, ", ".join(FIGURES)))
    if shutil.which("sqlite3") is None:
        sys.exit("the sqlite3 program is missing (scripts/setup.sh installs it)")

    directory = os.path.realpath(args.dir)
    if os.path.commonpath([directory, SOURCE_DIR]) == SOURCE_DIR:
        sys.exit("generated files belong outside the source tree: %s" % directory)
    os.makedirs(directory, exist_ok=True)
    build = os.path.realpath(args.build)
    korrin = os.path.join(build, "bin", "Korrin")
    demo = os.path.join(build, "bin", "Korrin_19d.qpd")

    floor_read = args.floor or os.path.join(build, "bin", "korrin-sqlite-read")
    # Each figure with settings of its own: a run stores the database and the
    # ductwork file it was given for the next one.
    with tempfile.TemporaryDirectory(prefix="korrin-ratios-") as private:
        if "demo" in args.figures:
            env = private_env(os.path.join(private, "demo"))
            ahu = [korrin, "ahu"]
            floor = ["sqlite3", demo, "select count(*) from records"]
            mine, base = alternate([ahu, floor], env, args.rounds)
            report("demo", mine / base, 2.5, "%s: %.1f ms" % (" ".join(ahu), mine * 1e3),
                   "%s: %.1f ms" % (" ".join(floor), base * 1e3))
        if "families" in args.figures or "first-open" in args.figures:
            database = database_sizes().generate(build, directory, FAMILIES)
            floor = [floor_read, database]
        if "families" in args.figures:
            env = private_env(os.path.join(private, "families"))
            ahu = [korrin, "ahu", "--database-file", database, "--supply-flow", "150"]
            mine, base = alternate([ahu, floor], env, args.rounds)
            report("families", mine / base, 2.0, "%s: %.1f ms" % (" ".join(ahu), mine * 1e3),
                   "%s: %.1f ms" % (" ".join(floor), base * 1e3))
        if "first-open" in args.figures:
            env = private_env(os.path.join(private, "first-open"))
            opening = [os.path.join(build, "bin", "korrin-open-once"), database]
            mine, base = alternate([opening, floor], env, args.rounds)
            report("first-open", mine / base, 1.5, "%s: %.1f ms" % (" ".join(opening), mine * 1e3),
                   "%s: %.1f ms" % (" ".join(floor), base * 1e3))
        if "ductwork" in args.figures:
            env = private_env(os.path.join(private, "ductwork"))
            # The same product and the same systems chosen in every run.
            base = [korrin, "ahu", "--ductwork-file", ""]
            costs = []
            for systems in SYSTEMS:
                ductwork = generated_ductwork(directory, systems)
                run = [korrin, "ahu", "--ductwork-file", ductwork]
                with_file, without = alternate([run, base], env, max(5, args.rounds // 3))
                costs.append((with_file - without) / systems)
                print("ductwork    %d systems: %.1f ms, without the file %.1f ms: %.3f us "
                      "per system" % (systems, with_file * 1e3, without * 1e3,
                                      costs[-1] * 1e6))
            report("ductwork", costs[1] / costs[0], 1.5,
                   "per system at %d over per system at %d" % (SYSTEMS[1], SYSTEMS[0]), "")


if __name__ == "__main__":
    main()
