"""The page bridge with the real program: which calls window main may make
from which page origin and what they answer, that frames inside the page can
never call, that the page API refuses what it cannot send, and that events
reach listeners in the page. The test pages (tests/e2e/pages/bridge-*) read
their plan from the address's fragment and post what they saw to the mock."""

import hashlib
import json
import re
import sys
import unittest
from pathlib import Path
from urllib.parse import quote, urlsplit

from e2e import Mock, Shell, hosts

H = hosts()
PANEL = f"https://{H.panel}"


def page(origin, name, plan):
    return f"{origin}/{name}#{quote(json.dumps(plan), safe='')}"


def start_address(target):
    """The program accepts a start address on the panel host only (any port):
    elsewhere it starts on a panel page that moves on to target."""
    parts = urlsplit(target)
    if parts.scheme == "https" and parts.hostname == H.panel:
        return target
    return f"{PANEL}/bridge-hop.html#{quote(target, safe='')}"


def run_page(target, kind, timeout=30):
    """Starts the program on target and returns the body of the page's report."""
    mock = Mock()
    mock.reset()
    with Shell(start_address(target), name="bridge") as shell:
        report = mock.wait_for_report(lambda body: isinstance(body, dict) and body.get("kind") == kind, timeout)
        if not shell.running():
            raise AssertionError(f"the program ended early:\n{shell.stderr()}")
    body = report["body"]
    if "pageError" in body:
        raise AssertionError(f"the page failed: {body['pageError']}")
    return body


class Matching:
    """Equal to every text that matches the regular expression."""

    def __init__(self, pattern):
        self.pattern = pattern

    def __eq__(self, other):
        return isinstance(other, str) and re.fullmatch(self.pattern, other) is not None

    def __repr__(self):
        return f"Matching({self.pattern!r})"


def ok(value):
    return {"ok": True, "value": value}


def error(text):
    return {"ok": False, "error": text}


def acl(name):
    return error(f"Command {name} not allowed by ACL")


# Each call, and what it gives in window main on the panel page, on another
# platform page that the access table grants, and on a page it does not.
CALLS = [
    # name, args, on the panel page, on another granted page (None: the same)
    ("plugin:app|version", {}, ok(Matching(r"\d+\.\d+\.\d+.*")), None),
    ("plugin:event|emit", {"event": "bridge-probe", "payload": 1}, ok(None), None),
    ("tirsa_app_ready", {}, ok(None), error("ready: not the application's own page")),
    ("tirsa_gate_open", {}, ok(None), error("gate: not the application's own page")),
    ("tirsa_gate_show", {}, ok(None), error("gate: not the application's own page")),
    ("teqa_devtools", {}, error("Command teqa_devtools not found"), None),
    ("teqa_private_window", {}, error("Command teqa_private_window not found"), None),
    ("teqa_set_options", {}, error("Command teqa_set_options not found"), None),
    ("plugin:tray|new", {}, error("plugin tray not found"), None),
    ("plugin:window|set_title", {"value": "x"}, acl("plugin:window|set_title"), None),
    ("TIRSA_APP_READY", {}, acl("TIRSA_APP_READY"), None),
    ("tirsa_app_ready ", {}, acl("tirsa_app_ready "), None),
    ("plugin:nosuch|thing", {}, acl("plugin:nosuch|thing"), None),
]

PANEL_PAGE, GRANTED_PAGE, REFUSED_PAGE = "panel", "granted", "refused"

# Window main on each origin: the origin, and which column of CALLS applies.
ORIGINS = [
    ("panel", PANEL, PANEL_PAGE),
    ("panel, port 443 written out", f"https://{H.panel}:443", PANEL_PAGE),
    ("panel, host in capitals", f"https://{H.panel.upper()}", PANEL_PAGE),
    ("companion site", f"https://{H.companion}", GRANTED_PAGE),
    ("two labels under the domain", f"https://{H.deep}", GRANTED_PAGE),
    ("the domain itself", f"https://{H.maker}", REFUSED_PAGE),
    ("lookalike host", f"https://{H.lookalike}", REFUSED_PAGE),
    ("panel over plain http", f"http://{H.panel}", REFUSED_PAGE),
    ("panel on port 8443", f"https://{H.panel}:8443", REFUSED_PAGE),
    ("foreign host", f"https://{H.foreign}", REFUSED_PAGE),
]


def expected(name, on_panel, on_granted, column):
    if column == REFUSED_PAGE:
        return acl(name)
    if column == GRANTED_PAGE and on_granted is not None:
        return on_granted
    return on_panel


class CallsByOrigin(unittest.TestCase):
    def test_each_origin_gets_its_answers(self):
        plan = {"calls": [[name, args] for name, args, _, _ in CALLS]}
        for label, origin, column in ORIGINS:
            with self.subTest(origin=label):
                body = run_page(page(origin, "bridge-calls.html", plan), "bridge-calls")
                self.assertEqual(body["origin"], origin.lower().replace(":443", ""))
                for (name, _, on_panel, on_granted), got in zip(CALLS, body["results"], strict=True):
                    self.assertEqual(got, expected(name, on_panel, on_granted, column), name)


class CallsAfterANavigation(unittest.TestCase):
    def test_each_page_of_one_webview_gets_the_answers_of_its_origin(self):
        """The panel page, then a refused page, then a granted one, in the same
        webview, each going on to the next: every page's calls are judged by its
        own address, whatever the one before it was given."""
        table = [c for c in CALLS if c[0] in ("plugin:app|version", "tirsa_app_ready", "plugin:window|set_title")]
        calls = [[name, args] for name, args, _, _ in table]
        visits = [(PANEL, PANEL_PAGE), (f"https://{H.foreign}", REFUSED_PAGE), (f"https://{H.companion}", GRANTED_PAGE)]
        address = None
        for origin, _ in reversed(visits):
            address = page(origin, "bridge-calls.html", {"calls": calls, **({"then": address} if address else {})})
        mock = Mock()
        mock.reset()
        with Shell(address, name="bridge-along") as shell:
            for origin, column in visits:
                with self.subTest(origin=origin):
                    body = mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == "bridge-calls"
                                                and b.get("origin") == origin, 30)["body"]
                    self.assertNotIn("pageError", body)
                    for (name, _, on_panel, on_granted), got in zip(table, body["results"], strict=True):
                        self.assertEqual(got, expected(name, on_panel, on_granted, column), name)
            self.assertTrue(shell.running(), shell.stderr())


# The name of the shell's script message handler, as a frame would have to guess it.
HANDLER = "shellBridge"
INTRUDER_EVENT = "bridge-intruder"


class FramesInsideThePanel(unittest.TestCase):
    FRAME_ORIGINS = [f"https://{H.foreign}", f"https://{H.companion}", f"https://{H.panel}:8443"]

    @classmethod
    def setUpClass(cls):
        plan = {"frames": [f"{o}/bridge-intruder.html" for o in cls.FRAME_ORIGINS], "handler": HANDLER,
                "event": INTRUDER_EVENT, "panel": PANEL, "guessedKey": "0123456789abcdef" * 4}
        cls.body = run_page(page(PANEL, "bridge-frames.html", plan), "bridge-frames")

    def test_every_frame_reported(self):
        self.assertEqual(sorted(self.body["frames"]), sorted(self.FRAME_ORIGINS))

    def test_no_global_leads_to_the_bridge(self):
        unreachable = {
            "window.__TIRSA_BRIDGE__": "undefined",
            "window.__shellDeliverEvent": "undefined",
            "parent.__TIRSA_BRIDGE__": "throws SecurityError",
            "top.__TIRSA_BRIDGE__": "throws SecurityError",
            "parent.__shellDeliverEvent": "throws SecurityError",
            "parent.webkit": "throws SecurityError",
            "window.opener": "null",
            "window.open(panel page)": "null",
        }
        for origin, found in self.body["frames"].items():
            with self.subTest(frame=origin):
                self.assertEqual(found["globals"], unreachable)

    def test_forged_messages_are_refused(self):
        # Nothing of a message without the key is read, not even the name it calls.
        refused = error("Command not allowed by ACL (the bridge message does not carry the page's key)")
        expected = {
            "no key, top origin": refused,
            "empty key, top origin": refused,
            "guessed key, top origin": refused,
            "guessed key, own origin": refused,
            "an object, not text": error(Matching(r"Command not allowed by ACL \(.*\)")),
            "not JSON": error(Matching(r"Command not allowed by ACL \(.*\)")),
        }
        for origin, found in self.body["frames"].items():
            with self.subTest(frame=origin):
                # The frame does reach the handler: the refusals below are the shell's.
                self.assertEqual(found["channel"], "object")
                self.assertEqual(found["forged"], expected)

    def test_nothing_forged_ran(self):
        self.assertEqual(self.body["controlEmit"], ok(None))
        self.assertEqual(self.body["control"], ["done"])
        self.assertEqual(self.body["delivered"], [])


class PageApiRefusesWhatItCannotSend(unittest.TestCase):
    def test_unsendable_arguments_reject_at_once_and_send_nothing(self):
        body = run_page(page(PANEL, "bridge-unsendable.html", {}), "bridge-unsendable")
        expected = {
            "function in args": 'a function cannot be sent (key "payload")',
            "nested function": 'a function cannot be sent (key "f")',
            "symbol in args": 'a symbol cannot be sent (key "payload")',
            "cyclic args": Matching(r".*cyclic.*"),
            "args a function": "a function cannot be sent",
        }
        for label, text in expected.items():
            with self.subTest(call=label):
                self.assertEqual(body["results"][label], {"atOnce": True, **error(text)})
        self.assertEqual(body["results"]["name not a string"], error("the command name must be a string"))
        self.assertEqual(body["seen"], ["control"], "only the control event reached the shell")


def envelope_bytes(origin, command, args_json):
    """The length of the page API's envelope for a call (the key: 64 digits)."""
    return len(f'{{"key":"{"k" * 64}","origin":{json.dumps(origin)},"cmd":{json.dumps(command)},'
               f'"args":{args_json}}}')


class PayloadShapesAndLimits(unittest.TestCase):
    """Payloads that are not objects reach the commands as payloads with no keys;
    names outside the access table get the access refusal, with a NUL shown as
    \\u0000; the bridge's limits answer with their own texts; a lone surrogate
    reads as U+FFFD."""

    @classmethod
    def setUpClass(cls):
        cls.body = run_page(page(PANEL, "bridge-shapes.html", {}), "bridge-shapes", timeout=60)

    def test_each_call_gives_its_answer(self):
        missing = "invalid args `{key}` for command `{command}`: command {command} missing required key {key}"
        bytes_payload = ("invalid args `text` for command `tts_speak`: command tts_speak expected a value for key "
                         "text but the IPC call used a bytes payload")
        event_rule = "event must be a non-empty string of letters, digits and the characters - / : _"
        large = envelope_bytes(PANEL, "tirsa_update_chunk", json.dumps({"data": "A" * self.body["largeData"]}, separators=(",", ":")))
        expected = {
            "tts_stop []": ok(None),
            "tts_stop null": ok(None),
            "tts_stop string": ok(None),
            "tts_stop number": ok(None),
            "tts_speak []": error(missing.format(key="text", command="tts_speak")),
            "tts_speak string": error(missing.format(key="text", command="tts_speak")),
            "tts_speak typed array": error(bytes_payload),
            "tts_speak ArrayBuffer": error(bytes_payload),
            "tts_speak DataView": error(bytes_payload),
            "tts_speak buffer look-alike": error(missing.format(key="text", command="tts_speak")),
            "tirsa_update_chunk null": error(missing.format(key="data", command="tirsa_update_chunk")),
            "tirsa_update_chunk number": error(missing.format(key="data", command="tirsa_update_chunk")),
            "plugin:event|emit []": error(f"plugin:event|emit: {event_rule}"),
            "plugin:event|listen null": error(f"plugin:event|listen: {event_rule}"),
            "name with NUL": error("Command tts_stop\\u0000x not allowed by ACL"),
            "empty name": error("Command  not allowed by ACL"),
            "300-byte name": error(f"Command {'n' * 300} not allowed by ACL"),
            "nested 65 levels": error("tts_speak: the arguments nest deeper than the limit of 64 levels"),
            "over 64 MiB": error(f"tirsa_update_chunk: the message is {large} bytes, over the limit of 67108864"),
            "lone surrogate": ok(None),
        }
        for label, want in expected.items():
            with self.subTest(call=label):
                self.assertEqual(self.body["results"][label], want)

    def test_a_lone_surrogate_reads_as_the_replacement_character(self):
        self.assertEqual(self.body["received"], ["a\ufffdb"])


class LongCallsTravelInPieces(unittest.TestCase):
    """An envelope longer than one piece reaches the command whole: every character
    of every text, whatever the piece boundaries cut, and several long calls made
    at once each get their own answer."""

    @classmethod
    def setUpClass(cls):
        cls.body = run_page(page(PANEL, "bridge-pieces.html", {}), "bridge-pieces", timeout=60)

    def test_texts_emitted_at_once_come_back_whole_and_in_order(self):
        self.assertEqual(self.body["emitted"], [ok(None)] * 3)
        self.assertEqual(self.body["receivedWhole"], [True] * 3)

    def test_a_command_answers_with_the_whole_text(self):
        self.assertTrue(self.body["echoedWhole"], self.body["echoed"])

    def test_an_update_chunk_in_pieces_writes_exactly_its_bytes(self):
        self.assertEqual(self.body["begun"]["ok"], True, self.body["begun"])
        self.assertEqual(self.body["chunk"], ok(1024 * 1024))
        written = Path(self.body["begun"]["value"]).read_bytes()
        self.assertEqual(hashlib.sha256(written).hexdigest(), self.body["digest"])


class EventsReachThePage(unittest.TestCase):
    PAYLOAD = {"text": "\u0633\u0644\u0627\u0645 \u2028 </script> \"q\" \\", "n": 1.5, "list": [None, True, -3]}

    @classmethod
    def setUpClass(cls):
        cls.body = run_page(page(PANEL, "bridge-events.html", {"payload": cls.PAYLOAD}), "bridge-events")
        cls.steps = cls.body["steps"]

    def test_emit_from_the_page_reaches_both_listeners(self):
        self.assertEqual(self.steps["emit"], ok(None))
        self.assertTrue(self.steps["emitSeen"])
        message = {"event": "bridge/ping", "payload": self.PAYLOAD}
        self.assertEqual(self.body["beforeUnlisten"]["first"][0], message)
        self.assertEqual(self.body["beforeUnlisten"]["second"][0], message)

    def test_emit_to_reaches_the_named_window_only(self):
        self.assertEqual(self.steps["emitTo"], ok(None))
        self.assertEqual(self.steps["emitToOther"], ok(None))
        self.assertTrue(self.steps["emitToSeen"])
        for listener in ("first", "second"):
            with self.subTest(listener=listener):
                payloads = [e["payload"] for e in self.body["beforeUnlisten"][listener]]
                self.assertEqual(payloads, [self.PAYLOAD, "to main"])

    def test_unlisten_stops_delivery_to_that_listener_only(self):
        self.assertEqual(self.steps["unlisten"], ok(None))
        self.assertEqual(self.steps["emitAfterUnlisten"], ok(None))
        self.assertTrue(self.steps["unlistenSeen"])
        after = self.body["after"]
        self.assertEqual(after["first"], self.body["beforeUnlisten"]["first"])
        self.assertEqual([e["payload"] for e in after["second"]], [self.PAYLOAD, "to main", "after unlisten"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
