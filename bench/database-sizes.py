#!/usr/bin/env python3
"""Product databases of growing size: peak memory of `Korrin ahu`, and the
ratio benchmarks on the same files.

Generates databases of 1,000, 10,000 and 100,000 AHU families with the
repository's generator (korrin-qpdc --synthetic N) into a directory outside
the source tree (kept for later runs), then runs `Korrin ahu` on each and
reports its peak resident memory, as the kernel counted it for the process,
against the goal of the file's size plus 32 MiB. With --bench it also runs
the side-by-side benchmarks (the unit type list against its floor, the open
against SQLite's own full read) with the large files.

  bench/database-sizes.py [--build DIR] [--dir DIR] [--bench] [--repetitions N]

The program runs with its own empty settings, state, data and temporary
directories, so nothing of the user's is read or written.
"""

import argparse
import os
import subprocess
import sys
import tempfile

FAMILIES = (1000, 10000, 100000)
MARGIN_MIB = 32
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def mib(n_bytes):
    return n_bytes / (1024.0 * 1024.0)


def generate(build, directory, families):
    path = os.path.join(directory, "families-%d.qpd" % families)
    if not os.path.isfile(path):
        print("generating %s" % path, file=sys.stderr)
        subprocess.run([os.path.join(build, "tools", "korrin-qpdc"), "--synthetic",
                        str(families), "-o", path], check=True)
    return path


def peak_memory(build, database, private):
    """Peak resident set of one `Korrin ahu` run on the database, in bytes."""
    env = dict(os.environ)
    for name in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "TMPDIR"):
        env[name] = os.path.join(private, name.lower())
        os.makedirs(env[name], exist_ok=True)
    command = [os.path.join(build, "bin", "Korrin"), "ahu", "--database-file", database,
               "--supply-flow", "150"]
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen(command, env=env, stdout=sink, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        errors = process.stderr.read().decode("utf-8", "replace")
        process.stderr.close()
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(command), process.returncode, errors))
    return usage.ru_maxrss * 1024  # Linux counts it in KiB


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE_DIR, "build"),
                        help="build directory (default: build)")
    parser.add_argument("--dir", default=os.path.join(tempfile.gettempdir(),
                                                      "korrin-bench-databases"),
                        help="where the generated databases are kept (outside the source tree)")
    parser.add_argument("--bench", action="store_true",
                        help="also run the side-by-side ratio benchmarks")
    parser.add_argument("--repetitions", type=int, default=3,
                        help="repetitions of the ratio benchmarks (default 3)")
    args = parser.parse_args()

    directory = os.path.realpath(args.dir)
    if os.path.commonpath([directory, SOURCE_DIR]) == SOURCE_DIR:
        sys.exit("the generated databases belong outside the source tree: %s" % directory)
    os.makedirs(directory, exist_ok=True)
    build = os.path.realpath(args.build)

    print("%9s %10s %12s %12s %8s %s" % ("families", "file MiB", "peak MiB", "goal MiB",
                                         "ratio", "goal met"))
    with tempfile.TemporaryDirectory(prefix="korrin-sizes-") as private:
        for families in FAMILIES:
            database = generate(build, directory, families)
            size = os.path.getsize(database)
            peak = peak_memory(build, database, private)
            goal = size + MARGIN_MIB * 1024 * 1024
            print("%9d %10.1f %12.1f %12.1f %8.2f %s" % (families, mib(size), mib(peak),
                                                         mib(goal), peak / goal,
                                                         "yes" if peak <= goal else "NO"))
            sys.stdout.flush()

    if args.bench:
        env = dict(os.environ, KORRIN_BENCH_DATABASES=directory)
        subprocess.run([os.path.join(build, "bin", "korrin_bench"),
                        "--benchmark_filter=AgainstFloor|AgainstSqliteRead",
                        "--benchmark_repetitions=%d" % args.repetitions,
                        "--benchmark_report_aggregates_only=false"], env=env, check=True)


if __name__ == "__main__":
    main()
