"""WebKitGTK in the test network: a bare webview window (the start-up
benchmark's baseline program, BARE_WINDOW) loads the panel page from the mock
over HTTPS when the test CA signed the server's certificate, and refuses the
connection under run-in-testnet --foreign-ca. Under openbox the window opens
maximized."""

import os
import sys
import unittest
from pathlib import Path

from e2e import Mock, Shell, hosts, wait_until, xwin

FOREIGN_CA = "--foreign-ca" in os.environ.get("E2E_RUNNER_OPTIONS", "").split()


def bare_window():
    return Shell(f"https://{hosts().panel}/app/alerts?standalone=1", binary=os.environ["BARE_WINDOW"],
                 name="bare-window")


class TestWebKitTrust(unittest.TestCase):
    def setUp(self):
        self.mock = Mock(f"http://{hosts().panel}")
        self.mock.reset()

    @unittest.skipIf(FOREIGN_CA, "the server's certificate is not trusted in this run")
    def test_page_loads_and_paints(self):
        with bare_window() as window:
            report = self.mock.wait_for_report(lambda b: b.get("kind") == "panel-painted", timeout=30)
            self.assertEqual(report["scheme"], "https")
            self.assertEqual(report["body"]["desktopGlobal"], "undefined")
            wid = xwin.find_window(pid=window.pid)
            xwin.wait_for_state(wid, xwin.is_maximized)
            self.assertEqual(xwin.title(wid), "bare WebKitGTK window")

    @unittest.skipUnless(FOREIGN_CA, "only when the server's certificate comes from a foreign CA")
    def test_certificate_is_refused(self):
        log = Path(os.environ["E2E_WORKDIR"], "mock.log")
        with bare_window():
            wait_until(lambda: "TLS handshake" in log.read_text(), 30, "a refused handshake")
        self.assertEqual(self.mock.requests(), [])
        self.assertEqual(self.mock.reports(), [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
