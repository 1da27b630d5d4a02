#!/usr/bin/env python3
"""Process-level cost of the model preview: "Korrin atd --model-preview FILE"
against "Korrin atd", run alternately, each as a new process in a private
settings store on the demo database, under /usr/bin/time for the peak
memory of the program alone. Prints the medians of processor time (user +
system) and of peak resident memory, and their ratios.

Usage: scripts/preview-cost.py [BUILD_DIR] [RUNS]   (default build, 21)
"""
import os
import statistics
import subprocess
import sys
import tempfile


def run(program, arguments, environment, peak_file):
    """Processor time (seconds) and peak resident set (kB) of one run.

    The program runs under /usr/bin/time, which reports the peak of the
    program alone: the ru_maxrss of a child forked from this interpreter
    would count the interpreter's own pages, copied into the child before
    it starts the program. The time is that of the program and the small
    reporter together, as the benchmark measures it (the reporter's own
    %U and %S are only to the hundredth of a second)."""
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file, program]
                               + arguments, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=environment)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("Korrin %s failed" % " ".join(arguments))
    with open(peak_file) as report:
        peak = int(report.read().split()[-1])
    return usage.ru_utime + usage.ru_stime, peak


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    program = os.path.abspath(os.path.join(build, "bin", "Korrin"))
    with tempfile.TemporaryDirectory(prefix="korrin-preview-cost.") as private:
        environment = dict(os.environ, XDG_CONFIG_HOME=private + "/config",
                           XDG_STATE_HOME=private + "/state", XDG_DATA_HOME=private + "/data",
                           TMPDIR=private)
        picture = private + "/atd.png"
        peak_file = private + "/peak"
        run(program, ["atd"], environment, peak_file)  # the settings store made once
        preview, plain = [], []
        for _ in range(runs):
            preview.append(run(program, ["atd", "--model-preview", picture], environment,
                               peak_file))
            plain.append(run(program, ["atd"], environment, peak_file))
    time_preview = statistics.median(t for t, _ in preview)
    time_plain = statistics.median(t for t, _ in plain)
    peak_preview = statistics.median(m for _, m in preview)
    peak_plain = statistics.median(m for _, m in plain)
    print("atd --model-preview: %.1f ms, peak %d kB" % (time_preview * 1e3, peak_preview))
    print("atd:                 %.1f ms, peak %d kB" % (time_plain * 1e3, peak_plain))
    print("ratio: time %.2f, peak memory %.2f" % (time_preview / time_plain,
                                                    peak_preview / peak_plain))


if __name__ == "__main__":
    main()
