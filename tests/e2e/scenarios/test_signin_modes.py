"""The program's two command-line sign-in modes, run on the real binary with no
display: the one line each prints, the exit status, and what they leave in the
keyring, the sign-in directory and the mock platform's request log.

    python3 test_signin_modes.py TestWithKeyring     (run-in-testnet --keyring)
    python3 test_signin_modes.py TestWithoutKeyring  (run-in-testnet, no keyring)
"""

import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from e2e import Mock, Shell, request_body

STATE = "--tirsa-signin-state"
SIGNOUT = "--tirsa-signout"

SIGNED_IN = "shared sign-in: signed in\n"
SIGNED_OUT = "shared sign-in: signed out\n"
REMOVED = "shared sign-in: signed out (record removed)\n"
NO_RECORD = "shared sign-in: signed out (no record)\n"

REFRESH = "Rt-0123456789abcdef.~_-+/="
ENTRY = ["service", "ir.tirsa.desktop.signin", "username", "shared", "target", "default"]


def record_text(refresh=REFRESH, v=1):
    return json.dumps({"v": v, "user_id": "u-7", "refresh_token": refresh, "updated_at": 5},
                      separators=(",", ":"))


def keyring_store(secret, *extra_attributes):
    """Writes an item as another client would; different attribute sets make
    separate items that all match the entry."""
    data = secret if isinstance(secret, bytes) else secret.encode()
    subprocess.run(["secret-tool", "store", "--label=written by the test", *ENTRY, *extra_attributes],
                   input=data, check=True)


def keyring_lookup():
    """The entry's secret, or None when no item matches."""
    found = subprocess.run(["secret-tool", "lookup", *ENTRY], capture_output=True)
    return found.stdout.decode() if found.returncode == 0 else None


def keyring_clear():
    subprocess.run(["secret-tool", "clear", "service", "ir.tirsa.desktop.signin"], capture_output=True)


def now_ms():
    return time.time_ns() // 1_000_000


class ModesTestCase(unittest.TestCase):
    def setUp(self):
        self.mock = Mock()
        self.mock.reset()
        self.dir = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"])) / "signin"
        self.lock = self.dir / "device.lock"
        self.stamp = self.dir / "signed-out-at"

    def run_program(self, *args, env=None, binary=None):
        """(status, stdout, stderr) of one run without a display; no run may
        show a refresh token."""
        base = {"TIRSA_SIGNIN_DIR": self.dir, "DISPLAY": None, "WAYLAND_DISPLAY": None}
        status, out, err = Shell(*args, env={**base, **(env or {})}, binary=binary, name="signin-mode").run()
        self.assertNotIn(REFRESH, out + err)
        return status, out, err

    def assert_line(self, args, line, status=0, stream="stdout", **kwargs):
        got_status, out, err = self.run_program(*args, **kwargs)
        expected = (status, line, "") if stream == "stdout" else (status, "", line)
        self.assertEqual((got_status, out, err), expected)

    def hold_lock(self):
        """Another holder's device lock, fresh, so it is not stale for 20 s."""
        self.dir.mkdir(parents=True, exist_ok=True)
        self.lock.write_text("4242\n")

    def write_stamp(self, text="1000\n"):
        self.dir.mkdir(parents=True, exist_ok=True)
        self.stamp.write_text(text)

    def stamp_text(self):
        return self.stamp.read_text() if self.stamp.exists() else None

    def assert_stamp_written(self, started):
        value = int(self.stamp_text())
        self.assertEqual(self.stamp_text(), f"{value}\n")
        self.assertGreaterEqual(value, started)
        self.assertLessEqual(value, now_ms())

    def logouts(self):
        return [request_body(r) for r in self.mock.requests("/api/auth/logout")]


class TestWithKeyring(ModesTestCase):
    def setUp(self):
        super().setUp()
        keyring_clear()
        self.addCleanup(keyring_clear)

    def test_state_with_a_valid_record(self):
        keyring_store(record_text())
        self.assert_line([STATE], SIGNED_IN)
        self.assertEqual(keyring_lookup(), record_text())
        self.assertEqual(self.mock.requests(), [])
        self.assertFalse(self.dir.exists(), "the state mode touched the sign-in directory")

    def test_state_without_a_valid_record(self):
        cases = {
            "no entry": [],
            "version 2": [record_text(v=2)],
            "refresh token too short": [record_text(refresh="short")],
            "not JSON": ["signed in"],
            "not UTF-8": [b"\xff\xfe"],
            "two entries": [record_text(), (record_text(), "application", "other")],
        }
        for name, items in cases.items():
            with self.subTest(name):
                keyring_clear()
                for item in items:
                    secret, *extra = item if isinstance(item, tuple) else (item,)
                    keyring_store(secret, *extra)
                self.assert_line([STATE], SIGNED_OUT)
        self.assertEqual(self.mock.requests(), [])

    def test_sign_out_of_a_record(self):
        for logout_status in (204, 500):
            with self.subTest(logout_answer=logout_status):
                self.mock.reset()
                self.mock.script("/api/auth/logout", {"status": logout_status})
                keyring_store(record_text())
                self.write_stamp()
                started = now_ms()
                self.assert_line([SIGNOUT], REMOVED)
                self.assertEqual(self.logouts(),
                                 [b'{"everywhere":true,"refreshToken":"' + REFRESH.encode() + b'"}'])
                self.assertEqual(len(self.mock.requests()), 1)
                self.assertIsNone(keyring_lookup())
                self.assert_stamp_written(started)
                self.assertFalse(self.lock.exists())

    def test_sign_out_without_a_record(self):
        for name, stored in {"no entry": None, "an entry that is not a record": record_text(v=2)}.items():
            with self.subTest(name):
                if stored:
                    keyring_store(stored)
                started = now_ms()
                self.assert_line([SIGNOUT], NO_RECORD)
                self.assertEqual(self.mock.requests(), [])
                self.assertIsNone(keyring_lookup())
                self.assert_stamp_written(started)
                self.assertFalse(self.lock.exists())

    def test_sign_out_failures(self):
        cases = {
            "busy": lambda: self.hold_lock(),
            "no-vault": lambda: keyring_store(record_text(), "application", "other"),
        }
        for code, obstacle in cases.items():
            with self.subTest(code):
                keyring_clear()
                shutil.rmtree(self.dir, ignore_errors=True)
                keyring_store(record_text())
                self.write_stamp()
                obstacle()
                self.assert_line([SIGNOUT], f"shared sign-in: sign-out failed ({code})\n",
                                 status=2, stream="stderr")
                self.assertEqual(self.logouts(), [])
                self.assertEqual(keyring_lookup(), record_text())
                self.assertEqual(self.stamp_text(), "1000\n")
                self.assertEqual(self.lock.exists(), code == "busy")
                if code == "busy":
                    self.assertEqual(self.lock.read_text(), "4242\n")

    def test_state_wins_over_sign_out_and_repeats_do_not_matter(self):
        keyring_store(record_text())
        for args in ([STATE, SIGNOUT], [SIGNOUT, STATE], [STATE, STATE], ["x", SIGNOUT, "y", STATE, SIGNOUT]):
            with self.subTest(args=args):
                self.assert_line(args, SIGNED_IN)
        self.assertEqual(keyring_lookup(), record_text())
        self.assertEqual(self.mock.requests(), [])
        self.assertIsNone(self.stamp_text())

    def test_sign_out_given_twice_is_one_sign_out(self):
        keyring_store(record_text())
        self.assert_line([SIGNOUT, "https://example.invalid/", SIGNOUT], REMOVED)
        self.assertEqual(len(self.logouts()), 1)

    def test_switched_off_shared_sign_in_does_not_stop_the_modes(self):
        off = {"TIRSA_SHARED_SIGNIN": " 0 "}
        keyring_store(record_text())
        self.assert_line([STATE], SIGNED_IN, env=off)
        self.assert_line([SIGNOUT], REMOVED, env=off)
        self.assert_line([STATE], SIGNED_OUT, env=off)

    def test_option_as_the_program_name(self):
        # Started through the search path, the program's name is the bare option.
        links = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"]))
        keyring_store(record_text())
        for option, line in ((STATE, SIGNED_IN), (SIGNOUT, REMOVED)):
            with self.subTest(option):
                (links / option).symlink_to(os.environ["TIRSA_BINARY"])
                self.assert_line([], line, binary=option, env={"PATH": f"{links}:{os.environ['PATH']}"})
        self.assertIsNone(keyring_lookup())

    def test_near_misses_start_the_window_instead(self):
        # Without a display the windowed start-up fails at the toolkit.
        keyring_store(record_text())
        near_misses = [f"{STATE}=1", f"{SIGNOUT}=yes", STATE.upper(), "--Tirsa-Signout", STATE[:-1],
                       f"{SIGNOUT} ", f" {STATE}", "-tirsa-signout", f"{STATE}{SIGNOUT}"]
        for arg in near_misses:
            with self.subTest(arg=arg):
                status, out, err = self.run_program(arg)
                self.assertEqual(status, 101)
                self.assertNotIn("shared sign-in", out + err)
                self.assertIn("Failed to initialize gtk backend!", err)
        self.assertEqual(keyring_lookup(), record_text())
        self.assertEqual(self.mock.requests(), [])
        self.assertFalse(self.dir.exists())

    def test_without_the_https_module_each_mode_ends_with_its_line(self):
        # A copy of the program with no HTTPS module beside it: the sign-out
        # cannot reach the server, and goes on as for any failed logout.
        alone = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"])) / "tirsa-alerts"
        shutil.copy(os.environ["TIRSA_BINARY"], alone)
        keyring_store(record_text())
        self.assert_line([STATE], SIGNED_IN, binary=alone)
        started = now_ms()
        self.assert_line([SIGNOUT], REMOVED, binary=alone)
        self.assertEqual(self.mock.requests(), [])
        self.assertIsNone(keyring_lookup())
        self.assert_stamp_written(started)
        self.assert_line([SIGNOUT], NO_RECORD, binary=alone)

    def test_the_installed_layout_finds_the_module(self):
        # bin/tirsa-alerts with lib/tirsa-alerts/<module>, as cmake --install lays them out.
        prefix = Path(tempfile.mkdtemp(dir=os.environ["E2E_WORKDIR"]))
        (prefix / "bin").mkdir()
        (prefix / "lib" / "tirsa-alerts").mkdir(parents=True)
        shutil.copy(os.environ["TIRSA_BINARY"], prefix / "bin")
        module = Path(os.environ["TIRSA_BINARY"]).parent / "tirsa-alerts-https.so"
        shutil.copy(module, prefix / "lib" / "tirsa-alerts")
        keyring_store(record_text())
        self.assert_line([SIGNOUT], REMOVED, binary=prefix / "bin" / "tirsa-alerts")
        self.assertEqual(len(self.logouts()), 1)

    def test_an_argument_that_is_not_utf8_stops_before_any_mode(self):
        keyring_store(record_text())
        not_utf8 = os.fsdecode(b"\xff")  # passed on as the single byte 0xff
        for args in ([SIGNOUT, not_utf8], [not_utf8, STATE]):
            with self.subTest(args=[os.fsencode(a) for a in args]):
                status, out, err = self.run_program(*args)
                self.assertEqual(status, 101)
                self.assertNotIn("shared sign-in", out + err)
        self.assertEqual(keyring_lookup(), record_text())
        self.assertEqual(self.mock.requests(), [])
        self.assertFalse(self.dir.exists())


class TestWithoutKeyring(ModesTestCase):
    """No Secret Service on the session bus: the store cannot be read."""

    def test_state_reports_signed_out(self):
        self.assert_line([STATE], SIGNED_OUT)

    def test_sign_out_fails_with_no_vault_and_writes_no_stamp(self):
        self.write_stamp()
        self.assert_line([SIGNOUT], "shared sign-in: sign-out failed (no-vault)\n", status=2, stream="stderr")
        self.assertEqual(self.mock.requests(), [])
        self.assertEqual(self.stamp_text(), "1000\n")
        self.assertFalse(self.lock.exists())


if __name__ == "__main__":
    unittest.main()
