"""Measures start-up of the shell against the bare WebKitGTK window, inside
run-in-testnet --display. Both load the test panel page, which reports to the
mock after its first frame; the mock's arrival time less the moment the
process was started is the time to first paint. Three seconds after that,
the resident (RSS) and proportional (PSS) sizes of the process and all its
(WebKit) children are read, with the shared libraries the UI process maps.

One warm-up run of each program, then RUNS interleaved pairs. Each figure is
the median over the pairs of the shell's ratio to (or difference from) the bare
window in that pair, with the spread (lowest to highest) of the pairs: the two
runs of a pair follow each other, so what drifts over the whole run (the page
cache, memory the system reclaims) moves both alike and drops out."""

import os
import statistics
import time
from pathlib import Path

from e2e import Mock, Shell, descendants, hosts, wait_until

RUNS = int(os.environ.get("BENCH_STARTUP_RUNS", "15"))
SETTLE_SECONDS = 3
PANEL_URL = f"https://{hosts().panel}/app/alerts?standalone=1"


def painted(body):
    return isinstance(body, dict) and body.get("kind") == "panel-painted"


def memory_bytes(pid):
    """{"rss": ..., "pss": ...} of one process from its smaps_rollup; zeros when it is gone."""
    sizes = {"rss": 0, "pss": 0}
    try:
        text = Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return sizes
    for line in text.splitlines():
        field, _, rest = line.partition(":")
        if field.lower() in sizes:
            sizes[field.lower()] = int(rest.split()[0]) * 1024
    return sizes


def shared_libraries(pid):
    """File names of the shared libraries the process maps."""
    names = set()
    try:
        for line in Path(f"/proc/{pid}/maps").read_text().splitlines():
            fields = line.split(maxsplit=5)
            if len(fields) == 6 and fields[5].startswith("/"):
                name = os.path.basename(fields[5])
                if name.endswith(".so") or ".so." in name:
                    names.add(name)
    except OSError:
        pass
    return names


def measure(mock, program):
    mock.reset()
    started = time.time()
    with program.start():
        report = mock.wait_for_report(painted, timeout=60)
        time.sleep(max(0.0, report["time"] + SETTLE_SECONDS - time.time()))
        tree = [program.pid, *descendants(program.pid)]
        sizes = [memory_bytes(p) for p in tree]
        libraries = shared_libraries(program.pid)
    # WebKit's helpers outlive the window briefly: let them go before the
    # next run starts, so that runs never overlap.
    wait_until(lambda: not any(os.path.exists(f"/proc/{p}") for p in tree[1:]), 10, "helpers to exit")
    return {"time": report["time"] - started, "rss": sum(s["rss"] for s in sizes),
            "pss": sum(s["pss"] for s in sizes), "libraries": libraries}


def spread(values, form):
    return f"{form(min(values))} to {form(max(values))}"


def main():
    mock = Mock()
    programs = {
        "shell": lambda: Shell(name="bench-shell"),
        "bare": lambda: Shell(PANEL_URL, binary=os.environ["BARE_WINDOW"], name="bench-bare"),
    }
    for name in programs:  # warm-up: caches, fonts, the web process's first start
        measure(mock, programs[name]())
    pairs = []
    for run in range(RUNS):
        order = ["bare", "shell"] if run % 2 == 0 else ["shell", "bare"]
        pair = {name: measure(mock, programs[name]()) for name in order}
        pairs.append(pair)

    ratios = [p["shell"]["time"] / p["bare"]["time"] for p in pairs]
    print(f"bench startup: {statistics.median(ratios):.2f}x bare WebKitGTK window, start to first paint "
          f"(median of {RUNS} pairs; pairs {spread(ratios, lambda r: f'{r:.2f}x')})")
    for key, label in (("rss", "RSS"), ("pss", "PSS")):
        differences = [(p["shell"][key] - p["bare"][key]) / 2**20 for p in pairs]
        print(f"  {label} {statistics.median(differences):+.1f} MB over the bare window, process tree "
              f"{SETTLE_SECONDS} s after first paint (pairs {spread(differences, lambda d: f'{d:+.1f}')} MB)")
    extra = set().union(*(p["shell"]["libraries"] for p in pairs)) - set().union(
        *(p["bare"]["libraries"] for p in pairs))
    listed = " ".join(sorted(extra)) if extra else "none"
    print(f"  shared libraries the shell's UI process maps beyond the bare window ({len(extra)}): {listed}")


if __name__ == "__main__":
    main()
