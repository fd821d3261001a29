"""The shared sign-in as the page and other shells see it, with the real program
on a display and a real keyring: the page's sign-in commands, the start-up
hand-off of a second shell, and the sign-out watch that brings back the sign-in
wall after another shell signed out. The test page (tests/e2e/pages/
signin-calls.html) reads its plan from the address's fragment and posts what
the calls gave to the mock. No captured output may hold a token or a ticket.

    python3 test_signin_page.py     (run-in-testnet --display --keyring)
"""

import itertools
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path
from urllib.parse import quote

from e2e import Mock, Shell, hosts, request_body, wait_until, xwin

H = hosts()
PANEL_URL = f"https://{H.panel}/app/alerts?standalone=1&sv=1.1.0.15"
PANEL_NEXT = "%2Fapp%2Falerts%3Fstandalone%3D1%26sv%3D1.1.0.15"
ENTRY = ["service", "ir.tirsa.desktop.signin", "username", "shared", "target", "default"]
LOG = "[tirsa-signin] "
ELSEWHERE = LOG + "signed out elsewhere: clearing this app's cookies and showing the sign-in wall\n"
CLEARS_NOW = LOG + "forget: this app clears its cookies now\n"

# Every secret a test hands out; none may appear in any captured output.
ACCESS = "page-access-token-0123456789"
TICKET = "ticket-from-the-page-0123456789"
MINTED_TICKET = "minted-ticket-abcdef0123456789"
HANDOFF_TICKET = "handoff-ticket-abcdef0123456789"
SESSION_ACCESS = "session-access-token-9876543210"
REFRESH_MINT = "Rt-minted-0123456789abcdef"
REFRESH_SHARE = "Rt-shared-0123456789abcdef"
REFRESH_STORED = "Rt-stored-0123456789abcdef"
REFRESH_ROTATED = "Rt-rotated-0123456789abcdef"
RENEWED_ACCESS = "renewed-access-token-0123456789"
SECRETS = [ACCESS, TICKET, MINTED_TICKET, HANDOFF_TICKET, SESSION_ACCESS, REFRESH_MINT, REFRESH_SHARE,
           REFRESH_STORED, REFRESH_ROTATED, RENEWED_ACCESS]

_nonces = itertools.count(1)


def record_text(user_id="u-7", refresh=REFRESH_STORED):
    return json.dumps({"v": 1, "user_id": user_id, "refresh_token": refresh, "updated_at": 5},
                      separators=(",", ":"))


def keyring_store(secret):
    subprocess.run(["secret-tool", "store", "--label=written by the test", *ENTRY], input=secret.encode(),
                   check=True)


def keyring_record():
    """The stored record as a dict, or None when there is no entry."""
    found = subprocess.run(["secret-tool", "lookup", *ENTRY], capture_output=True)
    return json.loads(found.stdout) if found.returncode == 0 else None


def keyring_clear():
    subprocess.run(["secret-tool", "clear", "service", "ir.tirsa.desktop.signin"], capture_output=True)


def json_answer(body, status=200, **delivery):
    return {"status": status, "body": body, **delivery}


def session_answer(user_id, refresh):
    return json_answer({"user": {"id": user_id}, "token": SESSION_ACCESS, "refreshToken": refresh})


def plan_address(plan, host=H.panel):
    return f"https://{host}/signin-calls.html#{quote(json.dumps(plan), safe='')}"


def ok(value):
    return {"ok": True, "value": value}


def error(text):
    return {"ok": False, "error": text}


SIGNED_IN = ok({"signed_in": True})
SIGNED_OUT = ok({"signed_in": False})


class SigninPageTest(unittest.TestCase):
    def setUp(self):
        self.mock = Mock()
        self.reset_mock()
        keyring_clear()
        self.addCleanup(keyring_clear)
        self.dir = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"])) / "signin"
        self.shells = []

    def reset_mock(self):
        """Forgets the mock's requests; a stored session is always renewed to
        REFRESH_ROTATED."""
        self.mock.reset()
        self.mock.script("/api/auth/refresh", json_answer({"token": RENEWED_ACCESS, "refreshToken": REFRESH_ROTATED},
                                                          repeat=True))

    def tearDown(self):
        for shell in self.shells:
            shell.terminate()
        for shell in self.shells:
            output = shell.stdout() + shell.stderr()
            for number, secret in enumerate(SECRETS):
                self.assertNotIn(secret, output, f"secret number {number} in the output of {shell.args}")

    def shell(self, *args, env=None, start=True, binary=None):
        """The program with this test's sign-in directory, started unless start is false."""
        shell = Shell(*args, env={"TIRSA_SIGNIN_DIR": self.dir, **(env or {})}, binary=binary, name="signin-page")
        self.shells.append(shell)
        return shell.start() if start else shell

    def report(self, kind, nonce=None, timeout=30):
        """The body of the first page report of that kind (and plan)."""
        def wanted(body):
            return isinstance(body, dict) and body.get("kind") == kind and (nonce is None or body.get("nonce") == nonce)
        body = self.mock.wait_for_report(wanted, timeout)["body"]
        self.assertNotIn("pageError", body, body.get("pageError"))
        return body

    def run_plan(self, calls, *, env=None, host=H.panel, cookie=False, last=None, last_after=0, pings=False,
                 binary=None):
        """Starts the program on a page of host that makes calls (and then the
        call last, unreported, last_after ms after the report; with pings, a
        cheap command every 100 ms while the calls run); gives (shell, nonce,
        the page's report)."""
        nonce = f"n{next(_nonces)}"
        plan = {"nonce": nonce, "calls": calls, "cookie": cookie, "last": last, "lastAfter": last_after,
                "pings": pings}
        address = plan_address(plan, host)
        if host != H.panel:  # the program starts only on the panel host: hop from there
            address = plan_address({"nonce": nonce, "goto": address})
        shell = self.shell(address, env=env, binary=binary)
        return shell, nonce, self.report("signin-calls", nonce)

    def stamp(self):
        path = self.dir / "signed-out-at"
        return int(path.read_text()) if path.exists() else None

    def log_lines(self, shell):
        return [line + "\n" for line in shell.stderr().splitlines() if line.startswith(LOG)]

    def wait_for_line(self, shell, line, timeout=15):
        return wait_until(lambda: line in self.log_lines(shell), timeout, f"the line {line!r}")


class PageCommands(SigninPageTest):
    def test_mint_and_share_write_the_shared_record(self):
        self.mock.script("/api/sso/ticket", json_answer({"ticket": MINTED_TICKET}), json_answer({}, status=401))
        self.mock.script("/api/sso/client-session", session_answer("u-mint", REFRESH_MINT),
                         session_answer("u-share", REFRESH_SHARE), json_answer({}, status=500))
        shell, _, page = self.run_plan([
            ["tirsa_signin_state", {}],
            ["tirsa_signin_mint", {"access": ACCESS}],
            ["tirsa_signin_state", {}],
            ["tirsa_signin_share", {"ticket": TICKET}],
            ["tirsa_signin_mint", {"access": ACCESS}],    # ticket refused
            ["tirsa_signin_share", {"ticket": TICKET}],   # client session fails
            ["tirsa_signin_mint", {"access": "  "}],
            ["tirsa_signin_share", {"ticket": ""}],
            ["tirsa_signin_mint", {}],
            ["tirsa_signin_share", {"ticket": 5}],
        ])
        results = page["results"]
        self.assertEqual(results[:8], [SIGNED_OUT, ok(True), SIGNED_IN, ok(True), error("refused"),
                                       error("unavailable"), error("bad-token"), error("bad-ticket")])
        self.assertEqual(results[8], error("invalid args `access` for command `tirsa_signin_mint`: "
                                           "command tirsa_signin_mint missing required key access"))
        self.assertFalse(results[9]["ok"])
        self.assertTrue(results[9]["error"].startswith("invalid args `ticket` for command `tirsa_signin_share`: "))

        record = keyring_record()
        self.assertEqual((record["v"], record["user_id"], record["refresh_token"]), (1, "u-share", REFRESH_SHARE))
        minted = self.mock.requests("/api/sso/ticket")[0]
        self.assertIn(["Authorization", f"Bearer {ACCESS}"], minted["headers"])
        sessions = [request_body(r) for r in self.mock.requests("/api/sso/client-session")]
        self.assertEqual(sessions, [f'{{"ticket":"{t}"}}'.encode() for t in (MINTED_TICKET, TICKET, TICKET)])
        self.assertEqual(self.log_lines(shell)[1:], [
            LOG + "mint: shared record written\n", LOG + "adopt: shared record written\n",
            LOG + "mint: refused\n", LOG + "adopt: unavailable\n",
            LOG + "mint: bad-token\n", LOG + "adopt: bad-ticket\n"])
        self.assertFalse((self.dir / "device.lock").exists())

    def test_a_held_device_lock_makes_the_jobs_busy(self):
        keyring_store(record_text())
        self.dir.mkdir(parents=True)
        (self.dir / "device.lock").write_text("4242\n")
        shell, nonce, page = self.run_plan([["tirsa_signin_mint", {"access": ACCESS}],
                                            ["tirsa_signin_forget_here", {}]])
        self.assertEqual(page["results"], [error("busy"), error("busy")])
        self.assertEqual([r["path"] for r in self.mock.requests() if r["path"].startswith("/api/")], [])
        # A busy forget_here clears nothing and stays on its page.
        self.assertEqual(self.log_lines(shell), [LOG + "start: own sign-in (busy)\n", LOG + "mint: busy\n",
                                                 LOG + "forget: busy\n"])
        self.assertEqual(keyring_record()["refresh_token"], REFRESH_STORED)
        self.assertEqual((self.dir / "device.lock").read_text(), "4242\n")

    def test_without_the_https_module_the_calls_are_unavailable(self):
        # A copy of the program with no HTTPS module beside it.
        alone = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"])) / "tirsa-alerts"
        shutil.copy(os.environ["TIRSA_BINARY"], alone)
        keyring_store(record_text())
        shell, _, page = self.run_plan([
            ["tirsa_signin_state", {}],
            ["tirsa_signin_mint", {"access": ACCESS}],
            ["tirsa_signin_share", {"ticket": TICKET}],
            ["tirsa_signin_forget", {}],
        ], binary=alone)
        self.assertEqual(page["results"], [SIGNED_IN, error("unavailable"), error("unavailable"), ok(True)])
        self.assertEqual(self.log_lines(shell)[:4], [
            LOG + "start: own sign-in (offline)\n", LOG + "mint: unavailable\n",
            LOG + "adopt: unavailable\n", LOG + "forget: record removed\n"])
        self.assertEqual([r["path"] for r in self.mock.requests() if r["path"].startswith("/api/")], [])
        self.assertIsNone(keyring_record())

    def test_the_https_module_is_loaded_on_first_use(self):
        # No shared record: the start-up sends nothing, so no TLS library is mapped
        # until the page's mint needs HTTPS.
        self.mock.script("/api/sso/ticket", json_answer({"ticket": MINTED_TICKET}))
        self.mock.script("/api/sso/client-session", session_answer("u-mint", REFRESH_MINT))
        shell, _, page = self.run_plan([["tirsa_signin_state", {}]], last=["tirsa_signin_mint", {"access": ACCESS}],
                                       last_after=5000)
        self.assertEqual(page["results"], [SIGNED_OUT])
        self.assertIn(LOG + "start: own sign-in (no-record)\n", self.log_lines(shell))

        def mapped():
            return Path(f"/proc/{shell.pid}/maps").read_text()
        before = mapped()
        self.wait_for_line(shell, LOG + "mint: shared record written\n")
        after = mapped()
        for library in ("tirsa-alerts-https.so", "libcurl", "libssl.so"):
            with self.subTest(library):
                self.assertFalse(library in before, f"{library} mapped before the first sign-in call")
                self.assertTrue(library in after, f"{library} not mapped after the mint")

    def test_state_of_an_entry_that_is_not_a_record(self):
        keyring_store(record_text(refresh="short"))
        _, _, page = self.run_plan([["tirsa_signin_state", {}]])
        self.assertEqual(page["results"], [SIGNED_OUT])

    def test_state_and_forget_from_the_page(self):
        keyring_store(record_text())
        started = time.time_ns() // 1_000_000
        shell, nonce, page = self.run_plan([
            ["tirsa_signin_state", {}],
            ["tirsa_signin_forget", {}],
            ["tirsa_signin_state", {}],
            ["tirsa_signin_forget", {}],
        ])
        self.assertEqual(page["results"], [SIGNED_IN, ok(True), SIGNED_OUT, ok(False)])
        self.assertIsNone(keyring_record())
        self.assertGreaterEqual(self.stamp(), started)
        logouts = [request_body(r) for r in self.mock.requests("/api/auth/logout")]
        # The hand-off at start-up renewed the stored session first.
        self.assertEqual(logouts, [f'{{"everywhere":true,"refreshToken":"{REFRESH_ROTATED}"}}'.encode()])
        # A plain forget leaves the stamp to this shell's own watch, which brings
        # the page back once for the two sign-outs.
        self.report("signin-again", nonce)
        self.wait_for_line(shell, ELSEWHERE)
        self.assertIn(LOG + "forget: record removed\n", self.log_lines(shell))
        self.assertIn(LOG + "forget: no record\n", self.log_lines(shell))
        self.assertEqual(self.log_lines(shell).count(ELSEWHERE), 1)

    def test_forget_here_takes_its_own_sign_out_as_seen(self):
        keyring_store(record_text())
        shell, _, page = self.run_plan([["tirsa_signin_state", {}]], last=["tirsa_signin_forget_here", {}])
        self.assertEqual(page["results"], [SIGNED_IN])
        # The built-in panel address, not the start address.
        painted = self.report("panel-painted")
        self.assertEqual(painted["href"], PANEL_URL)
        self.assertIsNone(keyring_record())
        self.assertIsNotNone(self.stamp())
        self.assertEqual(self.log_lines(shell)[1:], [LOG + "forget: record removed\n", CLEARS_NOW])
        time.sleep(3.5)  # two of the watch's rounds
        self.assertNotIn(ELSEWHERE, self.log_lines(shell))

    def test_shared_sign_in_switched_off(self):
        keyring_store(record_text())
        shell, _, page = self.run_plan([
            ["tirsa_signin_mint", {"access": ACCESS}],
            ["tirsa_signin_share", {"ticket": TICKET}],
            ["tirsa_signin_state", {}],
            ["tirsa_signin_forget", {}],
        ], env={"TIRSA_SHARED_SIGNIN": " 0\n"}, last=["tirsa_signin_forget_here", {}])
        self.assertEqual(page["results"], [ok(False), ok(False), SIGNED_OUT, ok(False)])
        # forget_here still wipes this shell's data and goes back to the panel.
        self.assertEqual(self.report("panel-painted")["href"], PANEL_URL)
        self.assertEqual(self.log_lines(shell), [LOG + "start: off\n", CLEARS_NOW])
        self.assertEqual(keyring_record()["refresh_token"], REFRESH_STORED)
        self.assertEqual([r["path"] for r in self.mock.requests() if r["path"].startswith("/api/")], [])
        self.assertIsNone(self.stamp())

    def test_a_page_that_is_not_the_panel_is_refused(self):
        calls = [["tirsa_signin_mint", {"access": ACCESS}], ["tirsa_signin_share", {"ticket": TICKET}],
                 ["tirsa_signin_state", {}], ["tirsa_signin_forget_here", {}], ["tirsa_signin_forget", {}]]
        # On: forget (no own-page check) removes the record; off: it answers false.
        for switch, forget in (("1", ok(True)), ("0", ok(False))):
            with self.subTest(TIRSA_SHARED_SIGNIN=switch):
                self.reset_mock()
                keyring_store(record_text())
                shell, _, page = self.run_plan(calls, host=H.companion, env={"TIRSA_SHARED_SIGNIN": switch})
                self.assertEqual(page["origin"], f"https://{H.companion}")
                self.assertEqual(page["results"], [error("no")] * 4 + [forget])
                # Only the start-up hand-off (when on) reached the server's sign-in calls.
                self.assertEqual(self.mock.requests("/api/sso/client-session"), [])
                self.assertFalse(any(["Authorization", f"Bearer {ACCESS}"] in r["headers"]
                                     for r in self.mock.requests("/api/sso/ticket")))
                self.assertNotIn(CLEARS_NOW, self.log_lines(shell))
                self.assertFalse(any("mint" in line or "adopt" in line for line in self.log_lines(shell)))
                shell.terminate()


class HandOffAndWatch(SigninPageTest):
    def test_a_second_shell_starts_signed_in_through_the_hand_off(self):
        self.mock.script("/api/sso/ticket", json_answer({"ticket": MINTED_TICKET}),
                         json_answer({"ticket": HANDOFF_TICKET}))
        self.mock.script("/api/sso/client-session", session_answer("u-mint", REFRESH_MINT))
        _, _, page = self.run_plan([["tirsa_signin_mint", {"access": ACCESS}]])
        self.assertEqual(page["results"], [ok(True)])

        second = self.shell()
        painted = self.report("panel-painted")
        self.assertEqual((painted["href"], painted["panelUrl"]), (PANEL_URL, PANEL_URL))
        self.assertIn(LOG + "start: shared session \u2192 ticket hand-off\n", self.log_lines(second))
        refresh = self.mock.requests("/api/auth/refresh")
        self.assertEqual([request_body(r) for r in refresh], [f'{{"refreshToken":"{REFRESH_MINT}"}}'.encode()])
        ticket = self.mock.requests("/api/sso/ticket")[1]
        self.assertIn(["Authorization", f"Bearer {RENEWED_ACCESS}"], ticket["headers"])
        sessions = self.mock.requests("/api/sso/session")
        self.assertEqual([(r["method"], r["path"]) for r in sessions],
                         [("GET", f"/api/sso/session?ticket={HANDOFF_TICKET}&next={PANEL_NEXT}")])
        self.assertEqual(keyring_record()["refresh_token"], REFRESH_ROTATED)

    def test_the_window_is_shown_only_after_the_hand_off_has_ended(self):
        # A held device lock keeps the start-up hand-off waiting for its 3 s.
        keyring_store(record_text())
        self.dir.mkdir(parents=True)
        (self.dir / "device.lock").write_text("4242\n")
        started = time.monotonic()
        shell = self.shell()
        xwin.find_window(pid=shell.pid, timeout=30)
        shown_after = time.monotonic() - started
        self.assertEqual(self.log_lines(shell), [LOG + "start: own sign-in (busy)\n"])
        self.assertGreater(shown_after, 2.5)
        self.assertEqual(self.report("panel-painted")["href"], PANEL_URL)

    def test_a_sign_out_elsewhere_brings_back_the_sign_in_wall(self):
        keyring_store(record_text())
        shell, nonce, page = self.run_plan([], cookie=True)
        self.assertEqual((page["hadCookie"], page["cookieSet"]), (False, True))
        self.assertIn(LOG + "start: shared session \u2192 ticket hand-off\n", self.log_lines(shell))
        self.assertEqual(len(self.mock.requests("/api/sso/session")), 1)

        status, out, err = self.shell("--tirsa-signout", start=False).run()
        self.assertEqual((status, out, err), (0, "shared sign-in: signed out (record removed)\n", ""))

        again = self.report("signin-again", nonce)
        self.assertFalse(again["hadCookie"], "the website data was not cleared")
        self.wait_for_line(shell, ELSEWHERE)
        # Back to the start address itself, not through the hand-off again.
        self.assertEqual(len(self.mock.requests("/api/sso/session")), 1)
        time.sleep(3.5)  # the stamp is acted on once
        self.assertEqual(self.log_lines(shell).count(ELSEWHERE), 1)

    def test_an_old_sign_out_does_not_clear_a_new_shell(self):
        self.dir.mkdir(parents=True)
        (self.dir / "signed-out-at").write_text(f"{time.time_ns() // 1_000_000}\n")
        shell, _, page = self.run_plan([])
        self.assertIn(LOG + "start: own sign-in (no-record)\n", self.log_lines(shell))
        time.sleep(3.5)
        self.assertNotIn(ELSEWHERE, self.log_lines(shell))

    def test_stamps_in_another_users_directory_sign_nobody_out(self):
        # Another local user made the predictable directory first and rewrites
        # the stamp at will: this user's shell must not take any of it as a sign-out.
        shared_tmp = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"]))
        shared_tmp.chmod(0o1777)
        self.dir = shared_tmp / "signin"
        as_other_user(lambda: self.dir.mkdir(mode=0o755))
        shell, nonce, page = self.run_plan([])
        self.assertIn(LOG + "start: own sign-in (busy)\n", self.log_lines(shell))
        for round_ in range(1, 4):
            stamp = time.time_ns() // 1_000_000 + round_ * 1000
            as_other_user(lambda: (self.dir / "signed-out-at").write_text(f"{stamp}\n"))
            time.sleep(2)  # more than one round of the watch
        self.assertEqual(int((self.dir / "signed-out-at").read_text()), stamp)
        self.assertNotIn(ELSEWHERE, self.log_lines(shell))
        self.assertTrue(shell.running())


class StuckSecretStore(SigninPageTest):
    """A Secret Service that takes the bus name and then never answers (run
    without a keyring; SILENT_SECRET_SERVICE is a program that does that when
    given --silent-secret-service)."""

    def setUp(self):
        super().setUp()
        service = subprocess.Popen([os.environ["SILENT_SECRET_SERVICE"], "--silent-secret-service"],
                                   stdout=subprocess.PIPE)
        self.addCleanup(lambda: (service.kill(), service.wait(), service.stdout.close()))
        self.assertEqual(service.stdout.readline(), b"ready\n")

    def test_the_state_read_never_holds_the_main_thread(self):
        shell, _, page = self.run_plan([["tirsa_signin_state", {}], ["tirsa_signin_state", {}]], pings=True)
        self.assertEqual(page["results"], [SIGNED_OUT, SIGNED_OUT])
        self.assertIn(LOG + "start: own sign-in (no-vault)\n", self.log_lines(shell))
        # Each state read waits about 2 s for the store; the pings go on meanwhile.
        self.assertGreaterEqual(page["pingCount"], 20)
        self.assertIsNotNone(page["slowestPing"], "a ping failed")
        self.assertLess(page["slowestPing"], 1000)


class FirstBusConnectionSilent(SigninPageTest):
    """A session bus whose first connection is never answered: the shell's
    first one, to the secret store, which the hand-off makes or waits for.
    Every later connection is relayed to the real bus (the toolkit's, for one,
    which no limit of ours covers)."""

    def setUp(self):
        super().setUp()
        real_bus = os.environ["DBUS_SESSION_BUS_ADDRESS"].split("unix:path=", 1)[1].split(",", 1)[0]
        path = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"])) / "bus"
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(str(path))
        listener.listen(16)
        held = []

        def pump(source, sink):
            try:
                while data := source.recv(65536):
                    sink.sendall(data)
                sink.shutdown(socket.SHUT_WR)
            except OSError:  # an end closed by the clean-up
                pass

        def serve():
            while True:
                try:
                    connection = listener.accept()[0]
                except OSError:  # closed by the clean-up
                    return
                held.append(connection)
                if len(held) == 1:
                    continue
                bus = socket.socket(socket.AF_UNIX)
                bus.connect(real_bus)
                held.append(bus)
                for ends in ((connection, bus), (bus, connection)):
                    threading.Thread(target=pump, args=ends, daemon=True).start()

        thread = threading.Thread(target=serve, daemon=True)
        thread.start()
        self.addCleanup(lambda: [end.close() for end in held])
        self.addCleanup(thread.join)
        self.addCleanup(lambda: (listener.shutdown(socket.SHUT_RDWR), listener.close()))
        # The toolkit's accessibility bridge would otherwise connect as early as
        # the shell does, and it waits for an answer without a limit.
        self.env = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={path}", "NO_AT_BRIDGE": "1"}

    def test_the_hand_off_gives_up_at_the_stores_limit(self):
        started = time.monotonic()
        shell, _, page = self.run_plan([["tirsa_signin_state", {}]], env=self.env)
        # The store's limit is 10 s: the hand-off ends then, with the early
        # connection's failure, and the page loads. (A connection waiting for
        # another one that never gave up would wait for ever.)
        self.assertGreater(time.monotonic() - started, 9)
        self.assertEqual(page["results"], [SIGNED_OUT])
        self.assertIn(LOG + "start: own sign-in (no-vault)\n", self.log_lines(shell))
        self.assertTrue(shell.running())

OTHER_USER = 65534


def as_other_user(act):
    """Runs act in a child process that has given up root for another uid."""
    pid = os.fork()
    if pid == 0:
        code = 1
        try:
            os.setgid(OTHER_USER)
            os.setuid(OTHER_USER)
            act()
            code = 0
        finally:
            os._exit(code)
    _, status = os.waitpid(pid, 0)
    assert os.waitstatus_to_exitcode(status) == 0, "the act as another user failed"


if __name__ == "__main__":
    unittest.main()
