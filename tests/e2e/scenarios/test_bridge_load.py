"""The page bridge under load, with the real program:

KeylessFlood: a cross-origin frame posts large messages without the key while
the panel calls a cheap command every 100 ms; the panel's calls keep answering
and the UI process's memory comes back.

AsyncCallsThenClose: thousands of asynchronous calls, then the window closes and
the program ends cleanly (run it against a sanitizer build too: see
CMakeLists.txt).

MemorySoak: many sign-in calls and many windows opened and closed; the UI
process's memory comes back to where it was."""

import json
import os
import re
import sys
import time
import unittest
from urllib.parse import quote

from e2e import Mock, Shell, hosts
from procs import rss_bytes

H = hosts()
PANEL = f"https://{H.panel}"
HANDLER = "shellBridge"
MIB = 1024 * 1024


def page(name, plan):
    return f"{PANEL}/{name}#{quote(json.dumps(plan), safe='')}"


def report_of(mock, shell, kind, timeout):
    report = mock.wait_for_report(lambda body: isinstance(body, dict) and body.get("kind") == kind, timeout)
    body = report["body"]
    if "pageError" in body:
        raise AssertionError(f"the page failed: {body['pageError']}\n{shell.stderr()}")
    return body


def settled_rss(pid, ceiling, timeout):
    """The UI process's resident size once it is at most ceiling, or the last
    one seen after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        rss = rss_bytes(pid)
        if rss <= ceiling or time.monotonic() >= deadline:
            return rss
        time.sleep(0.5)


class KeylessFlood(unittest.TestCase):
    MESSAGES, MESSAGE_MIB = 10, 16
    LIVENESS_MS = 250
    KEPT_MIB = 16  # at most one message's text stays in the UI process

    def test_the_panel_keeps_answering_and_memory_comes_back(self):
        mock = Mock()
        mock.reset()
        plan = {"frame": f"https://{H.foreign}/bridge-flooder.html", "handler": HANDLER,
                "messages": self.MESSAGES, "mib": self.MESSAGE_MIB, "everyMs": 200}
        with Shell(page("bridge-flood.html", plan), name="flood") as shell:
            report_of(mock, shell, "bridge-flood-ready", 30)
            before = rss_bytes(shell.pid)
            body = report_of(mock, shell, "bridge-flood", 240)
            after = settled_rss(shell.pid, before + self.KEPT_MIB * MIB, 30)
            self.assertTrue(shell.running(), shell.stderr())
        rounds = body["rounds"]
        self.assertTrue(all(r["ok"] for r in rounds))
        slowest = max(r["ms"] for r in rounds)
        self.assertLess(slowest, self.LIVENESS_MS, f"the panel's slowest call took {slowest:.0f} ms")
        self.assertLessEqual(after - before, self.KEPT_MIB * MIB, f"the UI process kept {(after - before) / MIB:.0f} MiB")
        refused = {"ok": False, "error": "Command not allowed by ACL (the bridge message does not carry the page's key)"}
        self.assertEqual(body["frame"]["answers"], [refused] * self.MESSAGES)


class AsyncCallsThenClose(unittest.TestCase):
    """Every answer of an asynchronous command is made on a worker thread; the
    engine's reply objects must still be released on the main thread, or the
    window's disposal writes into freed memory (a sanitizer build reports it)."""

    CALLS = 2000

    def test_the_program_ends_cleanly(self):
        mock = Mock()
        mock.reset()
        shell = Shell(page("bridge-async-close.html", {"calls": self.CALLS}), name="async-close")
        with shell:
            body = report_of(mock, shell, "bridge-async-close-answers", 120)
            status = shell.wait(timeout=60)
        self.assertEqual(body["answers"], {json.dumps({"ok": False, "error": "tirsa_window_ctl: unknown op"},
                                                      separators=(",", ":")): self.CALLS})
        stderr = shell.stderr()
        for sign in ("ERROR: AddressSanitizer", "runtime error:", "malloc(): ", "free(): ", "double free",
                     "corrupted"):
            self.assertNotIn(sign, stderr)
        # A sanitizer build also reports the toolkit's own blocks still held at
        # exit, and then ends with its own status; none may be this program's.
        leaks = [record for record in stderr.split("\n\n") if " leak of " in record]
        ours = [record for record in leaks if re.search(r" in (shell|commands|bridge|app)::", record)]
        self.assertEqual(ours, [], stderr)
        if not leaks:
            self.assertEqual(status, 0, stderr)


class MemorySoak(unittest.TestCase):
    """5,000 sign-in calls (the shared sign-in off, so each answers at once from
    a worker) and 500 windows opened and closed: the UI process's resident
    memory comes back to within a few MiB of where it was after a warm-up round
    (500 calls, 50 windows)."""

    MINTS, WINDOWS, WARM = 5000, 500, 500
    KEPT_MIB = 8

    def test_memory_comes_back(self):
        mock = Mock()
        mock.reset()
        plan = {"mints": self.MINTS, "windows": self.WINDOWS, "warm": self.WARM, "batch": 100, "pauseMs": 3000,
                "child": f"{PANEL}/bridge-soak-child.html"}
        shell = Shell(page("bridge-soak.html", plan), env={"TIRSA_SHARED_SIGNIN": "0"}, name="soak")
        with shell:
            report_of(mock, shell, "bridge-soak-warm", 120)
            time.sleep(2)
            before = rss_bytes(shell.pid)
            body = report_of(mock, shell, "bridge-soak", 180)
            after = settled_rss(shell.pid, before + self.KEPT_MIB * MIB, 20)
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(body["answers"], {json.dumps({"ok": True, "value": False}, separators=(",", ":")): self.MINTS})
        self.assertLessEqual(after - before, self.KEPT_MIB * MIB,
                             f"the UI process kept {(after - before) / MIB:.1f} MiB")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[1:]], verbosity=2)
