"""Speech and the launcher guard with the real program: the page's tirsa.tts
messages become runs of a recording spd-say with exact argument vectors, pings
are answered only when speech exists, stop cancels, the speech commands answer
direct calls, and a window that lands on the platform's entry page is sent back
to its start address, at most three times in a row (twice, counted in the
address, when the page has no session storage).

The speech page (tests/e2e/pages/speech-bridge.html) and the guard's case page
read their plan from the address's fragment; the entry page is scripted at "/"
with the body of tests/e2e/pages/launcher.html."""

import json
import os
import shutil
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path
from urllib.parse import quote

from e2e import Fakes, Mock, Shell, hosts, wait_until
from procs import zombie_children

H = hosts()
PANEL = f"https://{H.panel}"
PANEL_URL = f"{PANEL}/app/alerts?standalone=1&sv=1.1.0.15"
LAUNCHER_PAGE = (Path(__file__).resolve().parents[1] / "pages" / "launcher.html").read_text()
BASE_ENV = {"TIRSA_SHARED_SIGNIN": "0"}

NO_TTS_BACKEND = {"ok": False, "error": "no tts backend"}
NULL = {"ok": True, "value": None}
ARGUMENT_ERRORS = {
    "noText": {"ok": False, "error": "invalid args `text` for command `tts_speak`: "
                                     "command tts_speak missing required key text"},
    "numberText": {"ok": False, "error": "invalid args `text` for command `tts_speak`: "
                                         "invalid type: integer `5`, expected a string"},
}

# Speak messages posted by the page, and the arguments each gives spd-say (None:
# nothing is spoken).
WORDS = "word " * 100
SPEAK_CASES = [
    ({"text": "salaam", "lang": "fa-IR", "rate": 1.5}, ["-r", "50", "-l", "fa", "--", "salaam"]),
    ({"text": "-x --help"}, ["-r", "0", "-l", "fa", "--", "-x --help"]),
    ({"text": "  padded\n ", "lang": "", "rate": 2}, ["-r", "100", "-l", "", "--", "padded"]),
    ({"text": WORDS, "lang": "en_US"}, ["-r", "0", "-l", "en", "--", WORDS[:400].strip()]),
    ({"text": "too fast", "rate": 2.5, "lang": "de"}, ["-r", "0", "-l", "de", "--", "too fast"]),
    ({"text": "rate as text", "rate": "1.5"}, ["-r", "0", "-l", "fa", "--", "rate as text"]),
    ({"text": "rate zero", "rate": 0}, ["-r", "0", "-l", "fa", "--", "rate zero"]),
    ({"text": "slow", "rate": 0.375, "lang": "fa"}, ["-r", "-63", "-l", "fa", "--", "slow"]),
    ({"text": "سلام دنیا", "lang": "fa"}, ["-r", "0", "-l", "fa", "--", "سلام دنیا"]),
    ({"text": " \n\t "}, None),
    ({"text": 5}, None),
    ({}, None),
]
# Frames on other hosts that ask the page to speak.
FRAME_CASES = [
    (H.deep, "from a subdomain", ["-r", "0", "-l", "fa", "--", "from a subdomain"]),
    (H.foreign, "from a foreign host", None),
    (H.lookalike, "from a lookalike host", None),
]


def report_of(mock, kind, timeout=30):
    body = mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == kind, timeout)["body"]
    if "pageError" in body:
        raise AssertionError(f"the page failed: {body['pageError']}")
    return body


def speech_page(wait_for_go):
    plan = {
        "speak": [{"type": "tirsa.tts.speak", **message} for message, _ in SPEAK_CASES],
        "frames": [{"host": host, "text": text} for host, text, _ in FRAME_CASES],
        "waitForGo": wait_for_go,
    }
    return f"{PANEL}/speech-bridge.html#{quote(json.dumps(plan), safe='')}"


def search_path_without_speech():
    """A directory with `which` and nothing else: the search path of a program
    that must find no speech command but the test's own."""
    path = Path(tempfile.mkdtemp(prefix="no-speech-", dir=os.environ.get("E2E_WORKDIR")))
    (path / "which").symlink_to(shutil.which("which"))
    return str(path)


def expected_speech():
    spoken = [argv for _, argv in SPEAK_CASES if argv] + [argv for _, _, argv in FRAME_CASES if argv]
    # Every spoken text is preceded by a cancel; the stop message adds one more.
    return Counter([tuple(argv) for argv in spoken] + [("-C",)] * (len(spoken) + 1))


class SpeechAvailable(unittest.TestCase):
    def test_messages_are_spoken_pinged_and_stopped(self):
        fakes = Fakes("spd-say")
        mock = Mock()
        mock.reset()
        expected = expected_speech()
        env = {**BASE_ENV, "PATH": fakes.env({"PATH": search_path_without_speech()})["PATH"]}
        with Shell(speech_page(wait_for_go=True), env=env, name="speech") as shell:
            bridge = report_of(mock, "speech-bridge")
            self.assertEqual(bridge, {**bridge, "desktop": True, "installed": True,
                                      "pongsAfterFirstPing": 1, "pongs": 2})
            calls = lambda: Counter(tuple(call["argv"]) for call in fakes.calls("spd-say"))
            try:
                wait_until(lambda: sum(calls().values()) >= sum(expected.values()), 30, "spd-say runs")
            except TimeoutError:
                self.fail(f"spd-say ran {calls()}, expected {expected}")
            self.assertEqual(calls(), expected)
            # The speaking processes, never waited for by the commands, are collected.
            wait_until(lambda: not zombie_children(shell.pid), 10, "speaking processes collected")

            # Speech goes away: the first answer of tts_available is kept, while
            # speaking looks for spd-say afresh.
            (fakes.dir / "spd-say").unlink()
            mock.script("/speech-go", {"status": 200, "body": "go", "repeat": True})
            direct = report_of(mock, "speech")
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(direct, {**direct, "available": {"ok": True, "value": True},
                                  "speak": NO_TTS_BACKEND, "blank": NO_TTS_BACKEND, "stop": NULL,
                                  **ARGUMENT_ERRORS})
        self.assertEqual(calls(), expected)


class SlowSpeechService(unittest.TestCase):
    # A speech service that takes 5 s to cancel must not hold the window: the
    # cancel is waited for only briefly and finishes on its own.
    SLOW_CANCEL_S = 5
    # Generous, so that a loaded machine passes; a held main thread takes seconds.
    PING_BOUND_MS = 1500

    def test_cancels_do_not_hold_the_main_thread(self):
        fakes = Fakes()
        fakes.add("spd-say", action=f"time.sleep({self.SLOW_CANCEL_S}) if argv == ['-C'] else None")
        mock = Mock()
        mock.reset()
        calls = [["tts_stop", {}], ["tts_speak", {"text": "one"}], ["tts_stop", {}],
                 ["tts_speak", {"text": "two"}], ["tts_stop", {}]]
        plan = {"ping": ["tts_available", {}], "every": 100, "calls": calls}
        env = {**BASE_ENV, "PATH": fakes.env({"PATH": search_path_without_speech()})["PATH"]}
        with Shell(f"{PANEL}/main-thread-pings.html#{quote(json.dumps(plan), safe='')}", env=env,
                   name="slow-speech") as shell:
            body = report_of(mock, "main-thread-pings", timeout=60)
            self.assertEqual([call["result"] for call in body["calls"]], [NULL] * len(calls))
            times = f"calls took {[call['ms'] for call in body['calls']]} ms, pings {body['pings']} ms"
            self.assertLess(max(call["ms"] for call in body["calls"]), self.PING_BOUND_MS, times)
            self.assertGreater(len(body["pings"]), 0)
            self.assertLess(max(body["pings"]), self.PING_BOUND_MS, times)
            # Every cancel ends in its own time and is collected: no zombie stays.
            logged = lambda: Counter(tuple(call["argv"]) for call in fakes.calls("spd-say"))
            wait_until(lambda: logged()[("-C",)] == 5, 30, "the slow cancels' end")
            wait_until(lambda: not zombie_children(shell.pid), 10, "the cancels collected")
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(logged(), Counter({("-C",): 5, ("-r", "0", "--", "one"): 1, ("-r", "0", "--", "two"): 1}))


class SpeechUnavailable(unittest.TestCase):
    def test_no_answers_and_no_backend(self):
        mock = Mock()
        mock.reset()
        with Shell(speech_page(wait_for_go=False), env={**BASE_ENV, "PATH": search_path_without_speech()},
                   name="no-speech") as shell:
            bridge = report_of(mock, "speech-bridge")
            direct = report_of(mock, "speech")
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(bridge, {**bridge, "desktop": True, "pongsAfterFirstPing": 0, "pongs": 0})
        self.assertEqual(direct, {**direct, "available": {"ok": True, "value": False},
                                  "speak": NO_TTS_BACKEND, "blank": NO_TTS_BACKEND, "stop": NULL,
                                  **ARGUMENT_ERRORS})


class GuardTargets(unittest.TestCase):
    # (start, here, referrer, the guard's target)
    CASES = [
        (PANEL_URL, f"{PANEL}/", "", PANEL_URL),
        (PANEL_URL, PANEL, "", PANEL_URL),
        (PANEL_URL, f"{PANEL}/index.html", "", PANEL_URL),
        (PANEL_URL, f"{PANEL}/index.htm?x=1", "", PANEL_URL),
        (PANEL_URL, f"{PANEL}/home#top", "", PANEL_URL),
        (PANEL_URL, f"{PANEL}/home/", "", ""),
        (PANEL_URL, f"{PANEL}/?next=/app/alerts", "", ""),
        (PANEL_URL, f"{PANEL}/?ticket", "", ""),
        *[(PANEL_URL, f"{PANEL}/?{key}=1", "", "") for key in
          ("auth", "next", "redirect", "share", "tirsa_sso", "signin", "login", "ticket")],
        (PANEL_URL, f"{PANEL}/api/sso/session?ticket=t&next=%2Fapp%2Falerts", f"{PANEL}/", ""),
        (PANEL_URL, f"{PANEL}/app/alerts", "", ""),
        (PANEL_URL, f"{PANEL}/app/alerts/settings", f"{PANEL}/", ""),
        (PANEL_URL, f"{PANEL}/app/alertsmore", "", ""),
        (PANEL_URL, f"{PANEL}/app/alertsmore", f"{PANEL}/", PANEL_URL),
        (PANEL_URL, f"{PANEL}/app/other", f"{PANEL}/home", PANEL_URL),
        (PANEL_URL, f"{PANEL}/app/other", f"{PANEL}/app/alerts", ""),
        (PANEL_URL, f"{PANEL}/app/other", f"https://{H.companion}/", ""),
        (PANEL_URL, f"{PANEL}/app/other", "not a url", ""),
        (PANEL_URL, f"https://{H.companion}/", "", ""),
        (PANEL_URL, f"{PANEL}:8443/", "", ""),
        (PANEL_URL, f"http://{H.panel}/", "", ""),
        (f"{PANEL}/app/browser?x=1", f"{PANEL}/", "", ""),
        (f"{PANEL}/app/browser2", f"{PANEL}/", "", f"{PANEL}/app/browser2"),
        (f"{PANEL}/speech-bridge.html", f"{PANEL}/", "", ""),
        (f"{PANEL}/app/", f"{PANEL}/", "", ""),
        ("not a url", f"{PANEL}/", "", ""),
        (PANEL_URL, "not a url", "", ""),
    ]

    def test_targets(self):
        mock = Mock()
        mock.reset()
        plan = {"cases": [[start, here, ref] for start, here, ref, _ in self.CASES]}
        with Shell(f"{PANEL}/guard-cases.html#{quote(json.dumps(plan), safe='')}", env=BASE_ENV,
                   name="guard-cases"):
            body = report_of(mock, "guard-cases")
        self.assertTrue(body["guard"])
        for (start, here, ref, want), got in zip(self.CASES, body["targets"], strict=True):
            with self.subTest(start=start, here=here, ref=ref):
                self.assertEqual(got, want)


def paths(mock, path):
    return [record["path"] for record in mock.requests(path)]


class LauncherGuard(unittest.TestCase):
    def setUp(self):
        self.mock = Mock()
        self.mock.reset()

    def launcher_at_root(self, headers=None):
        self.mock.script("/", {"status": 200, "headers": headers or {}, "body": LAUNCHER_PAGE,
                               "repeat": True})

    def let_launcher_report(self):
        self.mock.script("/launcher-go", {"status": 200, "headers": {"Access-Control-Allow-Origin": "*"},
                                          "body": "go", "repeat": True})
        return report_of(self.mock, "launcher-stayed")

    def test_entry_page_is_sent_back_to_the_start_address(self):
        self.launcher_at_root()
        self.mock.script("/app/alerts", {"status": 302, "headers": {"Location": "/"}})
        with Shell(env=BASE_ENV, name="guard") as shell:
            painted = report_of(self.mock, "panel-painted")
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(painted["href"], PANEL_URL)
        self.assertEqual(paths(self.mock, "/"), ["/"])
        self.assertEqual(paths(self.mock, "/app/alerts"), ["/app/alerts?standalone=1&sv=1.1.0.15"] * 2)

    def test_three_bounces_in_a_row_then_the_entry_page_stays(self):
        self.launcher_at_root()
        self.mock.script("/app/alerts", {"status": 302, "headers": {"Location": "/"}, "repeat": True})
        with Shell(env=BASE_ENV, name="guard-loop") as shell:
            wait_until(lambda: len(paths(self.mock, "/")) >= 4, 30, "four loads of the entry page")
            stayed = self.let_launcher_report()
            self.assertTrue(shell.running(), shell.stderr())
        self.assertTrue(stayed["guard"])
        self.assertEqual(json.loads(stayed["bounce"])["n"], 3)
        self.assertEqual(list(json.loads(stayed["bounce"])), ["n", "t"])
        self.assertEqual(paths(self.mock, "/"), ["/"] * 4)
        self.assertEqual(paths(self.mock, "/app/alerts"), ["/app/alerts?standalone=1&sv=1.1.0.15"] * 4)

    def test_without_session_storage_the_count_travels_in_the_address(self):
        # A sandboxed entry page has an opaque origin and no session storage.
        self.launcher_at_root({"Content-Security-Policy": "sandbox allow-scripts"})
        panel = "/app/alerts?standalone=1&sv=1.1.0.15"
        self.mock.script(panel, {"status": 302, "headers": {"Location": "/"}, "repeat": True})
        for n in (1, 2):
            self.mock.script(f"{panel}&qxb={n}", {"status": 302, "headers": {"Location": f"/?qxb={n}"},
                                                  "repeat": True})
        with Shell(env=BASE_ENV, name="guard-fallback") as shell:
            wait_until(lambda: len(paths(self.mock, "/")) >= 3, 30, "three loads of the entry page")
            stayed = self.let_launcher_report()
            self.assertTrue(shell.running(), shell.stderr())
        self.assertEqual(stayed["bounce"], "unavailable")
        self.assertEqual(paths(self.mock, "/"), ["/", "/?qxb=1", "/?qxb=2"])
        self.assertEqual(paths(self.mock, "/app/alerts"), [panel, f"{panel}&qxb=1", f"{panel}&qxb=2"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
