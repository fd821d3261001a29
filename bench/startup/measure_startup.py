"""Measures start-up of the shell against the bare WebKitGTK window, inside
run-in-testnet --display. Both load the test panel page, which reports to the
mock after its first frame; the mock's arrival time less the moment the
process was started is the time to first paint. Memory is the resident size
of the process and all its (WebKit) children at that moment."""

import os
import statistics
import time

from e2e import Mock, Shell, descendants, hosts, tree_rss_bytes, wait_until

RUNS = int(os.environ.get("BENCH_STARTUP_RUNS", "7"))
PANEL_URL = f"https://{hosts().panel}/app/alerts?standalone=1"


def painted(body):
    return isinstance(body, dict) and body.get("kind") == "panel-painted"


def measure(mock, program):
    mock.reset()
    started = time.time()
    with program.start():
        report = mock.wait_for_report(painted, timeout=60)
        rss = tree_rss_bytes(program.pid)
        helpers = descendants(program.pid)
    # WebKit's helpers outlive the window briefly: let them go before the
    # next run starts, so that runs never overlap.
    wait_until(lambda: not any(os.path.exists(f"/proc/{p}") for p in helpers), 10, "helpers to exit")
    return report["time"] - started, rss


def main():
    mock = Mock()
    programs = {
        "shell": lambda: Shell(name="bench-shell"),
        "bare": lambda: Shell(PANEL_URL, binary=os.environ["BARE_WINDOW"], name="bench-bare"),
    }
    results = {name: [] for name in programs}
    for run in range(RUNS):
        order = ["bare", "shell"] if run % 2 == 0 else ["shell", "bare"]
        for name in order:
            results[name].append(measure(mock, programs[name]()))

    def median(name, index):
        return statistics.median(r[index] for r in results[name])

    ratio = median("shell", 0) / median("bare", 0)
    rss_mb = (median("shell", 1) - median("bare", 1)) / 2**20
    print(f"bench startup: {ratio:.2f}x bare WebKitGTK window (RSS {rss_mb:+.0f} MB)")


if __name__ == "__main__":
    main()
