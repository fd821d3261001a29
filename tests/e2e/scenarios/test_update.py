"""Self-update with the real program: the page streams an installer in base64
chunks, every page hears the progress, and the shell starts the installer
only when the file is whole and signed by the publisher, then exits.

Installer runs need a build whose publisher key is a key pair made by the
test (TIRSA_SIGNED_BINARY, private key TIRSA_UPDATE_KEY; made by
update_signed_build.py). The release build (TIRSA_BINARY) is used for the
empty key when TIRSA_RELEASE_KEY_EMPTY is 1. The installer is a recording
fake program; the desktop opener is a recording fake on PATH."""

import base64
import hashlib
import json
import os
import subprocess
import tempfile
import unittest
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path
from urllib.parse import quote

from e2e import Fakes, Mock, Shell, hosts, wait_until

H = hosts()
SIGNED_BINARY = os.environ["TIRSA_SIGNED_BINARY"]
PUBLISHER_KEY = Path(os.environ["TIRSA_UPDATE_KEY"])
RELEASE_KEY_EMPTY = os.environ.get("TIRSA_RELEASE_KEY_EMPTY") == "1"
WORK = Path(os.environ.get("E2E_WORKDIR") or tempfile.mkdtemp())
STILL_THERE_AFTER_MS = 1500  # longer than the shell's wait before it exits


def sign(data, key=PUBLISHER_KEY):
    """The base64 SHA-256 signature of data with the private key."""
    signed = subprocess.run(["openssl", "dgst", "-sha256", "-sign", str(key)], input=data,
                            check=True, capture_output=True).stdout
    return base64.b64encode(signed).decode()


def other_key():
    path = WORK / "other-publisher.pem"
    if not path.exists():
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-out", str(path)], check=True)
    return path


def begin(filename, total=None):
    return ["tirsa_update_begin", {"filename": filename} if total is None else {"filename": filename, "total": total}]


def chunk(text):
    return ["tirsa_update_chunk", {"data": text}]


def install(signature=None):
    return ["tirsa_update_install", {} if signature is None else {"signature": signature}]


def pause(ms):
    return ["pause", ms]


def pieces(data, count=3):
    """data in count pieces cut at multiples of three bytes."""
    size = -(-len(data) // (3 * count)) * 3
    return [data[i:i + size] for i in range(0, len(data), size)]


def stream(filename, data, total=None):
    """begin, then the chunks; one chunk's text split into lines and spaced."""
    texts = [base64.b64encode(piece).decode() for piece in pieces(data)]
    texts[0] = "\n".join(texts[0][i:i + 8] for i in range(0, len(texts[0]), 8)) + " \r\n"
    return [begin(filename, total), *[chunk(text) for text in texts]]


def received_after_each(data):
    """What each chunk of stream(data) answers: the bytes received so far."""
    parts = pieces(data)
    return [sum(map(len, parts[:i + 1])) for i in range(len(parts))]


def ok(value):
    return {"ok": True, "value": value}


def file_path_answer(name):
    """The answer of a begin: the file's path, in the run's download directory."""
    return lambda download_dir: ok(str(download_dir / name))


def error(text):
    return {"ok": False, "error": text}


def bad_args(key, command, reason):
    return error(f"invalid args `{key}` for command `{command}`: {reason}")


def expected_progress(data, total):
    """The events of stream(): received after each piece, total, percent."""
    events, received = [], 0
    for piece in pieces(data):
        received += len(piece)
        percent = -1 if not total else min(100, int(received * 100 / total + 0.5))
        events.append({"keys": ["received", "total", "percent"],
                       "payload": {"received": received, "total": total or 0, "percent": percent}})
    return events


@dataclass
class Flow:
    shell: Shell
    body: dict      # the page's "update-flow" report
    dir: Path       # the download directory in the shell's TMPDIR


@contextmanager
def updating(plan, fakes, binary=SIGNED_BINARY):
    """Starts the program on the update page with plan; yields once the page
    has reported its steps."""
    mock = Mock()
    mock.reset()
    tmp = Path(tempfile.mkdtemp(prefix="tmp-", dir=WORK))
    env = {"TIRSA_SHARED_SIGNIN": "0", "TMPDIR": tmp, "PATH": fakes.env()["PATH"]}
    address = f"https://{H.panel}/update-flow.html#{quote(json.dumps(plan), safe='')}"
    with Shell(address, env=env, binary=binary, name="update") as shell:
        report = mock.wait_for_report(lambda b: isinstance(b, dict) and b.get("kind") == "update-flow", 30)
        body = report["body"]
        if "pageError" in body:
            raise AssertionError(f"the page failed: {body['pageError']}\n{shell.stderr()}")
        yield Flow(shell, body, tmp / "tirsa-update")


def sealed_file(download_dir, name):
    """The one file `name` that an install moved into a private directory of
    its own in the download directory."""
    found = list(download_dir.glob(f"install-*/{name}"))
    if len(found) != 1:
        raise AssertionError(f"sealed {name}: {found}")
    return found[0]


def installer_program(fakes):
    """A program that records that it ran (in fakes' "installer" log)."""
    return fakes.add("installer").read_bytes()


class InstallerRuns(unittest.TestCase):
    def test_appimage_streamed_verified_started_then_the_shell_exits(self):
        fakes = Fakes()
        installer = installer_program(fakes)
        plan = {"steps": stream("../Tirsa Setup (2).AppImage", installer, total=len(installer)),
                "then": [install(sign(installer))]}
        with updating(plan, fakes) as flow:
            path = flow.dir / "TirsaSetup2.AppImage"
            self.assertEqual(flow.body["results"],
                             [ok(str(path)), *[ok(n) for n in received_after_each(installer)]])
            self.assertEqual(flow.body["progress"], expected_progress(installer, len(installer)))
            calls = wait_until(lambda: fakes.calls("installer") or None, 20, "the installer's run")
            self.assertEqual(flow.shell.wait(timeout=20), 0)
            self.assertEqual([call["argv"] for call in calls], [[]])
            # Started from a private directory of its own, runnable but not writable.
            started = sealed_file(flow.dir, "TirsaSetup2.AppImage")
            self.assertFalse(path.exists())
            self.assertEqual(started.read_bytes(), installer)
            self.assertEqual(started.stat().st_mode & 0o7777, 0o500)
            self.assertEqual(started.parent.stat().st_mode & 0o7777, 0o700)
            self.assertEqual(flow.dir.stat().st_mode & 0o7777, 0o700)

    def test_deb_handed_to_the_opener_twice_and_the_shell_exits_once(self):
        fakes = Fakes("xdg-open")
        package = bytes(range(256)) * 40
        plan = {"steps": stream("tirsa_1.2.deb", package), "then": [install(sign(package)), install(sign(package))]}
        with updating(plan, fakes) as flow:
            self.assertEqual(flow.body["progress"], expected_progress(package, None))
            calls = wait_until(lambda: len(fakes.calls("xdg-open")) == 2 and fakes.calls("xdg-open"), 20,
                               "two runs of the opener")
            self.assertEqual(flow.shell.wait(timeout=20), 0)
            path = sealed_file(flow.dir, "tirsa_1.2.deb")
            self.assertEqual([call["argv"] for call in calls], [[str(path)], [str(path)]])
            self.assertEqual(path.read_bytes(), package)
            self.assertEqual(path.stat().st_mode & 0o7777, 0o400)

    def test_the_started_installer_keeps_the_verified_bytes_whatever_the_page_sends_next(self):
        # The opener reads its file a while after it was started, as a package
        # manager does; meanwhile the page starts another download under the
        # same name and sends other bytes.
        fakes = Fakes()
        fakes.add("xdg-open", action="time.sleep(1.0); "
                                     "record['sha256'] = hashlib.sha256(open(argv[0], 'rb').read()).hexdigest()")
        package = bytes(range(256)) * 40
        other = b"other bytes under the same name" * 100
        plan = {"steps": stream("tirsa_1.2.deb", package),
                "then": [install(sign(package)), begin("tirsa_1.2.deb"), chunk(base64.b64encode(other).decode())]}
        mock = Mock()
        with updating(plan, fakes) as flow:
            calls = wait_until(lambda: fakes.calls("xdg-open") or None, 20, "the opener's run")
            self.assertEqual(flow.shell.wait(timeout=20), 0)
            self.assertEqual([call["sha256"] for call in calls], [hashlib.sha256(package).hexdigest()])
            self.assertEqual(calls[0]["argv"], [str(sealed_file(flow.dir, "tirsa_1.2.deb"))])
            self.assertFalse((flow.dir / "tirsa_1.2.deb").exists())
        # The page's later calls, when it could still report them before the exit.
        then = [r["body"] for r in mock.reports()
                if isinstance(r["body"], dict) and r["body"].get("kind") == "update-then"]
        if then:
            self.assertEqual(then[0]["results"][1:], [error("tirsa_update_begin: an install is under way"),
                                                      error("tirsa_update_chunk: an install is under way")])


class RefusedInstalls(unittest.TestCase):
    def run_refusals(self, cases, binary):
        """Runs the cases' steps, then pauses and makes one more call, and
        checks every answer, that nothing was started, and that the shell
        is still running."""
        fakes = self.fakes
        cases = [*cases, (begin("probe.deb"), file_path_answer("probe.deb"))]
        calls = [step for step, _ in cases]
        steps = calls[:-1] + [pause(STILL_THERE_AFTER_MS), calls[-1]]
        with updating({"steps": steps}, fakes, binary=binary) as flow:
            expected = [answer(flow.dir) if callable(answer) else answer for _, answer in cases]
            for call, got, want in zip(calls, flow.body["results"], expected):
                with self.subTest(call=call):
                    self.assertEqual(got, want)
            self.assertEqual(len(flow.body["results"]), len(expected))
            self.assertTrue(flow.shell.running(), flow.shell.stderr())
            self.assertEqual(fakes.calls("installer"), [])
            self.assertEqual(fakes.calls("xdg-open"), [])

    def setUp(self):
        self.fakes = Fakes("xdg-open")
        self.installer = installer_program(self.fakes)

    def test_incomplete_unsigned_or_not_runnable_installers_start_nothing(self):
        data = self.installer
        good = sign(data)
        cases = [
            (install(good), error("no download in progress")),
            (chunk("QUJD"), error("no download in progress")),
            (begin("setup.exe.txt"), error("unsupported installer kind")),
            (begin("((()))"), error("bad installer name")),
            (begin("x.deb", total=-1), bad_args("total", "tirsa_update_begin",
                                                 "invalid value: integer `-1`, expected u64")),
            (begin("x.deb", total=2.5), bad_args("total", "tirsa_update_begin",
                                                  "invalid type: floating point `2.5`, expected u64")),
            (["tirsa_update_begin", {"$bytes": [1, 2]}], bad_args(
                "filename", "tirsa_update_begin", "command tirsa_update_begin expected a value for key filename "
                                                  "but the IPC call used a bytes payload")),
            (["tirsa_update_chunk", {}], bad_args(
                "data", "tirsa_update_chunk", "command tirsa_update_chunk missing required key data")),
            (begin("x.AppImage", total=len(data) + 1), file_path_answer("x.AppImage")),
            *[(step, ok(n)) for step, n in zip(stream("x.AppImage", data)[1:], received_after_each(data))],
            (install(good), error("size mismatch")),
            (begin("x.AppImage", total=len(data)), file_path_answer("x.AppImage")),
            (chunk("QU-J"), error("bad base64")),
            *[(step, ok(n)) for step, n in zip(stream("x.AppImage", data)[1:], received_after_each(data))],
            (install(sign(data, other_key())), error("installer not verified: bad signature")),
            (install(sign(data + b"x")), error("installer not verified: bad signature")),
            (install(), error("installer not verified: no signature")),
            (begin("Setup.exe", total=len(data)), file_path_answer("Setup.exe")),
            *[(step, ok(n)) for step, n in zip(stream("Setup.exe", data)[1:], received_after_each(data))],
            (install(good), error("Failed to start installer: Permission denied (os error 13)")),
            (begin("x.deb"), file_path_answer("x.deb")),
            (install(sign(b"")), error("incomplete download")),
        ]
        self.run_refusals(cases, SIGNED_BINARY)

    @unittest.skipUnless(RELEASE_KEY_EMPTY, "the release build has a publisher key")
    def test_no_publisher_key_refuses_every_installer(self):
        data = self.installer
        cases = [
            (begin("x.AppImage", total=len(data)), file_path_answer("x.AppImage")),
            *[(step, ok(n)) for step, n in zip(stream("x.AppImage", data)[1:], received_after_each(data))],
            (install(sign(data)), error("installer not verified: no publisher key")),
        ]
        self.run_refusals(cases, os.environ["TIRSA_BINARY"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
