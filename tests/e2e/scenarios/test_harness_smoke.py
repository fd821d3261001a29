"""The test network itself: names, addresses, trust, display and keyring,
each checked as far as the run's options (E2E_RUNNER_OPTIONS) provide it.
With --foreign-ca the server's certificate comes from a CA that nobody
trusts, and every client must refuse it."""

import os
import socket
import ssl
import subprocess
import sys
import unittest
import urllib.error
import urllib.request

from e2e import Mock, hosts

OPTIONS = os.environ.get("E2E_RUNNER_OPTIONS", "").split()
FOREIGN_CA = "--foreign-ca" in OPTIONS


def curl(url):
    return subprocess.run(["curl", "-sS", "--max-time", "10", url], capture_output=True, text=True)


class TestNetwork(unittest.TestCase):
    def test_every_platform_host_resolves_to_loopback(self):
        for name in vars(hosts()).values():
            with self.subTest(host=name):
                addresses = {a[4][0] for a in socket.getaddrinfo(name, 443, socket.AF_INET)}
                self.assertEqual(addresses, {"127.0.0.1"})

    def test_loopback_has_a_second_address(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.2", 0))

    def test_nothing_but_loopback_is_reachable(self):
        out = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True, check=True).stdout
        self.assertEqual([line.split(":")[1].strip() for line in out.splitlines()], ["lo"])

    def test_test_ca_is_given_to_the_test(self):
        for var in ("E2E_CA_CERT", "E2E_CA_KEY"):
            self.assertTrue(os.path.isfile(os.environ[var]), var)


@unittest.skipIf(FOREIGN_CA or "--no-mock" in OPTIONS, "the server's certificate is not trusted in this run")
class TestTrustedMock(unittest.TestCase):
    def test_python_default_context_trusts_the_mock(self):
        self.assertIsInstance(Mock().requests(), list)

    def test_curl_trusts_the_mock(self):
        result = curl(f"https://{hosts().panel}/__mock/requests")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith("["))

    def test_certificate_names_every_host(self):
        context = ssl.create_default_context()
        for name in vars(hosts()).values():
            with self.subTest(host=name), socket.create_connection((name, 443), timeout=5) as raw:
                with context.wrap_socket(raw, server_hostname=name) as tls:
                    self.assertEqual(tls.version()[:3], "TLS")

    def test_all_three_listeners_answer(self):
        for url in (f"https://{hosts().panel}", f"https://{hosts().panel}:8443", f"http://{hosts().panel}"):
            with self.subTest(url=url):
                self.assertIsInstance(Mock(url).reports(), list)


@unittest.skipUnless(FOREIGN_CA, "only when the server's certificate comes from a foreign CA")
class TestForeignCa(unittest.TestCase):
    def test_the_mock_is_up_on_plain_http(self):
        self.assertIsInstance(Mock(f"http://{hosts().panel}").requests(), list)

    def test_curl_refuses_the_certificate(self):
        self.assertEqual(curl(f"https://{hosts().panel}/__mock/requests").returncode, 60)

    def test_python_refuses_the_certificate(self):
        with self.assertRaises(urllib.error.URLError) as caught:
            urllib.request.urlopen(f"https://{hosts().panel}/__mock/requests", timeout=5)
        self.assertIsInstance(caught.exception.reason, ssl.SSLCertVerificationError)


@unittest.skipUnless("--display" in OPTIONS, "run without --display")
class TestDisplay(unittest.TestCase):
    def test_openbox_manages_the_display(self):
        out = subprocess.run(["wmctrl", "-m"], capture_output=True, text=True, check=True).stdout
        self.assertIn("Name: Openbox", out)

    def test_screen_is_full_hd(self):
        from e2e import xwin
        self.assertEqual(xwin.screen_size(), (1920, 1080))


class TestSession(unittest.TestCase):
    def test_home_is_private(self):
        self.assertNotEqual(os.environ["HOME"], os.path.expanduser("~root"))
        self.assertEqual(os.listdir(os.environ["HOME"]), [])

    def test_bus_is_private(self):
        self.assertIn(os.environ["XDG_RUNTIME_DIR"], os.environ["DBUS_SESSION_BUS_ADDRESS"])


@unittest.skipUnless("--keyring" in OPTIONS, "run without --keyring")
class TestKeyring(unittest.TestCase):
    def test_secret_store_round_trip(self):
        attrs = ["service", "e2e.smoke", "user", "shared"]
        subprocess.run(["secret-tool", "store", "--label=smoke", *attrs], input="s3cret",
                       text=True, check=True, timeout=10)
        found = subprocess.run(["secret-tool", "lookup", *attrs], capture_output=True,
                               text=True, check=True, timeout=10)
        self.assertEqual(found.stdout, "s3cret")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
