"""Runs the bridge benchmark's page in bridge_bench_host inside run-in-testnet
--display. The ratio is the median over the batch pairs of bridge time over
bare time (the two batches of a pair run back to back, so slow drifts of the
machine cancel out); the times shown are the medians per call, and the spread
is the lowest and highest ratio of a pair. Two lines: empty arguments, and
arguments of one 1 MiB string; each followed by the ratio against the echo of a
text made once in advance, which leaves out making the envelope text."""

import json
import os
import statistics
import sys
from urllib.parse import quote

from e2e import Mock, Shell, hosts

PAIRS = int(os.environ.get("BENCH_BRIDGE_PAIRS", "40"))
CALLS = int(os.environ.get("BENCH_BRIDGE_CALLS", "1000"))
LARGE_CALLS = int(os.environ.get("BENCH_BRIDGE_LARGE_CALLS", "20"))
LARGE_BYTES = 1024 * 1024


def main():
    mock = Mock()
    mock.reset()
    plan = {"pairs": PAIRS, "calls": CALLS, "largeCalls": LARGE_CALLS, "largeBytes": LARGE_BYTES, "warmup": 8}
    address = f"https://{hosts().panel}/bridge-bench.html#{quote(json.dumps(plan), safe='')}"
    host = Shell(address, binary=os.environ["BRIDGE_BENCH_HOST"], name="bench-bridge")
    with host:
        report = mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == "bridge-bench",
                                      timeout=600)
    body = report["body"]
    if "pageError" in body or body["check"]["bridge"] != body["check"]["bare"]:
        sys.exit(f"bench bridge: the page failed: {body}\n{host.stderr()}")
    for name, size in (("bridge", "small"), ("bridge_1mib", "large")):
        times = body["times"][size]
        ratios = [b / a for b, a in zip(times["bridge"], times["bare"], strict=True)]
        bridge, bare = statistics.median(times["bridge"]), statistics.median(times["bare"])
        print(f"bench {name}: {statistics.median(ratios):.2f}x bare script-message round trip "
              f"({bridge * 1000:.0f} us against {bare * 1000:.0f} us per call; pairs {min(ratios):.2f}-{max(ratios):.2f})")
        premade = [b / a for b, a in zip(times["bridge"], times["premade"], strict=True)]
        print(f"  {statistics.median(premade):.2f}x the echo of a text made in advance "
              f"({statistics.median(times['premade']) * 1000:.0f} us per call; pairs {min(premade):.2f}-{max(premade):.2f})")


if __name__ == "__main__":
    main()
