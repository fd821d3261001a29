"""Recording fakes of desktop programs the shell starts (spd-say, xdg-open,
installers): each call appends its arguments to a log and exits with a chosen
status. The fakes' directory goes first on PATH of the program under test."""

import json
import os
import sys
import tempfile
from pathlib import Path

# Linux hands everything after the interpreter on the "#!" line over as one
# argument: the options must be one cluster (-IS, not -I -S).
# A fake's action runs before the call is logged, with `argv` and the log
# entry `record` at hand (and hashlib, json, os, sys, time imported).
FAKE_TEMPLATE = """#!{python} -IS
import hashlib, json, os, sys, time
argv = sys.argv[1:]
record = {{"argv": argv, "time": time.time(), "cwd": os.getcwd()}}
{action}
with open({log!r}, "a") as log:
    log.write(json.dumps(record) + "\\n")
sys.stdout.write({stdout!r})
sys.exit({status})
"""


class Fakes:
    def __init__(self, *names, directory=None):
        base = os.environ.get("E2E_WORKDIR")
        self.dir = Path(directory or tempfile.mkdtemp(prefix="fakes-", dir=base))
        for name in names:
            self.add(name)

    def add(self, name, status=0, stdout="", action=""):
        """Puts (or replaces) a fake called name; action: Python statements
        (one line) run before the call is logged."""
        script = self.dir / name
        script.write_text(FAKE_TEMPLATE.format(python=sys.executable, log=str(self._log(name)),
                                               stdout=stdout, status=int(status), action=action))
        script.chmod(0o755)
        return script

    def calls(self, name):
        """Every call of the fake so far: dicts with argv, time and cwd."""
        log = self._log(name)
        if not log.exists():
            return []
        return [json.loads(line) for line in log.read_text().splitlines()]

    def env(self, base=None):
        """An environment (a copy of base, by default os.environ) whose PATH
        starts with the fakes' directory."""
        env = dict(os.environ if base is None else base)
        env["PATH"] = f"{self.dir}{os.pathsep}{env.get('PATH', '')}"
        return env

    def _log(self, name):
        return self.dir / f"{name}.calls"


def desktop_fakes():
    """Fakes for the speech command and the desktop opener."""
    return Fakes("spd-say", "xdg-open")
