"""Runs the update ingest benchmark's page in bridge_bench_host inside
run-in-testnet --display. Each pair streams the installer once through the
update commands and once as bare echoes of the same texts, back to back; the
ratio is the median over the pairs of bare time over bridge time (throughput),
with the lowest and highest. The UI process's peak resident memory is read
from its high-water mark, reset when the page is idle: over the whole stream,
for one 40 MiB chunk sent alone, and for the bare echo of that chunk (what the
web engine's own copies of the message take, whatever the handler does)."""

import json
import os
import statistics
import sys
import time
from pathlib import Path
from urllib.parse import quote

from e2e import Mock, Shell, hosts
from procs import rss_bytes

PAIRS = int(os.environ.get("BENCH_INGEST_PAIRS", "3"))
MIB_TOTAL = int(os.environ.get("BENCH_INGEST_MIB", "100"))
CHUNK = 1024 * 1024
BIG_CHUNK = 40 * CHUNK
MIB = 1024 * 1024


def peak_rss_bytes(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) * 1024
    return 0


def main():
    mock = Mock()
    mock.reset()
    plan = {"pairs": PAIRS, "chunks": MIB_TOTAL, "chunkBytes": CHUNK, "bigChunkBytes": BIG_CHUNK}
    address = f"https://{hosts().panel}/ingest-bench.html#{quote(json.dumps(plan), safe='')}"
    host = Shell(address, binary=os.environ["BRIDGE_BENCH_HOST"], name="bench-ingest")
    def steady_then_peak(ready, done, timeout):
        mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == ready, timeout=timeout)
        time.sleep(0.5)
        steady = rss_bytes(host.pid)
        Path(f"/proc/{host.pid}/clear_refs").write_text("5")  # resets the high-water mark
        report = mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == done, timeout=900)
        return report, peak_rss_bytes(host.pid) - steady

    with host:
        _, stream_over = steady_then_peak("ingest-ready", "ingest-big-ready", 60)
        _, big_over = steady_then_peak("ingest-big-ready", "ingest-big-bare-ready", 60)
        report, bare_over = steady_then_peak("ingest-big-bare-ready", "ingest-bench", 60)
    body = report["body"]
    if "pageError" in body or body["received"] != MIB_TOTAL * CHUNK or body["bigReceived"] != BIG_CHUNK:
        sys.exit(f"bench update_ingest: the page failed: {body}\n{host.stderr()}")
    times = body["times"]
    ratios = [a / b for b, a in zip(times["bridge"], times["bare"], strict=True)]
    bridge, bare = statistics.median(times["bridge"]), statistics.median(times["bare"])
    print(f"bench update_ingest: {statistics.median(ratios):.2f}x bare script-message echo throughput "
          f"({MIB_TOTAL / (bridge / 1000):.0f} against {MIB_TOTAL / (bare / 1000):.0f} MiB/s, "
          f"{bridge / MIB_TOTAL:.1f} ms per MiB; pairs {min(ratios):.2f}-{max(ratios):.2f}; UI peak over steady: "
          f"{stream_over / MIB:.0f} MiB while streaming, {big_over / MIB:.0f} MiB = {big_over / BIG_CHUNK:.1f}x "
          f"for one {BIG_CHUNK // MIB} MiB chunk, against {bare_over / MIB:.0f} MiB = {bare_over / BIG_CHUNK:.1f}x "
          f"for its bare echo)")


if __name__ == "__main__":
    main()
