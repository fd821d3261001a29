"""The program under test as a child process: started from TIRSA_BINARY with
its output captured to files, waited for, and ended."""

import itertools
import os
import signal
import subprocess
import tempfile
from pathlib import Path

_serial = itertools.count(1)


class Shell:
    def __init__(self, *args, env=None, binary=None, name="shell"):
        """args: the program's arguments; env: variables to add to (or, with
        the value None, remove from) this process's environment."""
        self.binary = binary or os.environ["TIRSA_BINARY"]
        self.args = [str(a) for a in args]
        self.env = dict(os.environ)
        for key, value in (env or {}).items():
            if value is None:
                self.env.pop(key, None)
            else:
                self.env[key] = str(value)
        out_dir = Path(os.environ.get("E2E_WORKDIR") or tempfile.mkdtemp())
        stem = out_dir / f"{name}-{next(_serial)}"
        self.stdout_path = stem.with_suffix(".stdout")
        self.stderr_path = stem.with_suffix(".stderr")
        self.process = None

    def start(self):
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([self.binary, *self.args], env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        return self

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait(self, timeout=30.0):
        """The exit status; raises subprocess.TimeoutExpired when the program
        is still running after timeout seconds."""
        return self.process.wait(timeout=timeout)

    def terminate(self, grace=5.0):
        """Asks the program to end (SIGTERM), then kills it after grace
        seconds. Returns its exit status."""
        if not self.running():
            return self.process.returncode if self.process else None
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()

    def stdout(self):
        return self.stdout_path.read_text(errors="replace")

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")

    def run(self, timeout=30.0):
        """Starts the program and waits for it: (status, stdout, stderr)."""
        self.start()
        try:
            status = self.wait(timeout)
        finally:
            self.terminate()
        return status, self.stdout(), self.stderr()

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.terminate()
