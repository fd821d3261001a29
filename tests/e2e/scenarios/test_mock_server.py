"""The mock platform server's answers and control API, as scenarios use them."""

import http.client
import json
import ssl
import sys
import time
import unittest

from e2e import Mock, hosts, request_body


TLS = ssl.create_default_context()


def call(method, path, body=None, headers=None, host=None, port=443, timeout=10):
    """One request on a fresh connection: (status, headers, body bytes)."""
    host = host or hosts().panel
    conn = http.client.HTTPSConnection(host, port, context=TLS, timeout=timeout)
    try:
        conn.request(method, path, body=body, headers=headers or {})
        answer = conn.getresponse()
        return answer.status, dict(answer.getheaders()), answer.read()
    finally:
        conn.close()


class MockTestCase(unittest.TestCase):
    def setUp(self):
        self.mock = Mock()
        self.mock.reset()


class TestDefaultAnswers(MockTestCase):
    def test_ticket(self):
        status, _, body = call("POST", "/api/sso/ticket", b'{"panel":"x"}')
        self.assertEqual(status, 200)
        self.assertEqual(len(json.loads(body)["ticket"]), 32)

    def test_client_session(self):
        status, _, body = call("POST", "/api/sso/client-session", b'{"ticket":"x"}')
        reply = json.loads(body)
        self.assertEqual((status, reply["user"], reply["token"]), (200, {"id": "u-1"}, "t"))
        self.assertEqual(len(reply["refreshToken"]), 32)

    def test_refresh(self):
        reply = json.loads(call("POST", "/api/auth/refresh", b"{}")[2])
        self.assertEqual(reply["token"], "t2")
        self.assertEqual(len(reply["refreshToken"]), 32)

    def test_logout(self):
        self.assertEqual(call("POST", "/api/auth/logout", b"{}")[0], 204)

    def test_session_hand_off_redirects_to_next(self):
        status, headers, _ = call("GET", "/api/sso/session?ticket=abc&next=%2Fapp%2Falerts%3Fsv%3D1")
        self.assertEqual((status, headers["Location"]), (302, "/app/alerts?sv=1"))

    def test_panel_page_on_any_query(self):
        status, headers, body = call("GET", "/app/alerts?standalone=1&sv=9")
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        self.assertIn(b"panel-painted", body)

    def test_page_files_on_every_host(self):
        for name in vars(hosts()).values():
            with self.subTest(host=name):
                self.assertEqual(call("GET", "/e2e-report.js", host=name)[0], 200)

    def test_unknown_paths_and_escapes_are_not_found(self):
        for path in ("/nothing.html", "/../mock/state.py", "/%2e%2e/mock/state.py", "/"):
            with self.subTest(path=path):
                self.assertEqual(call("GET", path)[0], 404)


class TestRecording(MockTestCase):
    def test_request_is_recorded_with_headers_in_order(self):
        call("POST", "/api/sso/ticket?x=1", b'{"a":1}',
             {"Authorization": "Bearer abc", "X-First": "1", "X-Second": "2"}, port=8443)
        (record,) = self.mock.requests()
        self.assertEqual((record["scheme"], record["port"], record["method"], record["path"]),
                         ("https", 8443, "POST", "/api/sso/ticket?x=1"))
        self.assertEqual(record["host"], f"{hosts().panel}:8443")
        names = [name for name, _ in record["headers"]]
        self.assertLess(names.index("Authorization"), names.index("X-First"))
        self.assertLess(names.index("X-First"), names.index("X-Second"))
        self.assertEqual(request_body(record), b'{"a":1}')

    def test_control_calls_are_not_recorded(self):
        self.mock.reports()
        self.assertEqual(self.mock.requests(), [])

    def test_filter_by_path(self):
        call("GET", "/app/alerts?a=1")
        call("POST", "/api/auth/logout", b"{}")
        self.assertEqual([r["path"] for r in self.mock.requests("/app/alerts")], ["/app/alerts?a=1"])


class TestScripts(MockTestCase):
    def test_answers_are_used_in_order_then_the_default(self):
        self.mock.script("/api/sso/ticket", {"status": 401}, {"status": 200, "body": {"ticket": "short"}})
        self.assertEqual(call("POST", "/api/sso/ticket")[0], 401)
        self.assertEqual(json.loads(call("POST", "/api/sso/ticket")[2]), {"ticket": "short"})
        self.assertEqual(len(json.loads(call("POST", "/api/sso/ticket")[2])["ticket"]), 32)

    def test_repeated_answer_stays(self):
        self.mock.script("/api/auth/refresh", {"status": 503, "repeat": True})
        self.assertEqual([call("POST", "/api/auth/refresh")[0] for _ in range(3)], [503] * 3)

    def test_text_body_and_headers(self):
        self.mock.script("/x/page", {"body": "<p>hi</p>", "headers": {"X-Test": "yes"}})
        status, headers, body = call("GET", "/x/page")
        self.assertEqual((status, body, headers["X-Test"]), (200, b"<p>hi</p>", "yes"))
        self.assertTrue(headers["Content-Type"].startswith("text/html"))

    def test_host_specific_answer(self):
        self.mock.script("/app/alerts", {"body": "foreign"}, host=hosts().foreign)
        self.assertEqual(call("GET", "/app/alerts", host=hosts().foreign)[2], b"foreign")
        self.assertIn(b"panel-painted", call("GET", "/app/alerts")[2])

    def test_exact_query_answer(self):
        self.mock.script("/app/alerts?v=2", {"body": "two"})
        self.assertIn(b"panel-painted", call("GET", "/app/alerts?v=1")[2])
        self.assertEqual(call("GET", "/app/alerts?v=2")[2], b"two")

    def test_reset_drops_scripts(self):
        self.mock.script("/api/auth/logout", {"status": 500, "repeat": True})
        self.mock.reset()
        self.assertEqual(call("POST", "/api/auth/logout")[0], 204)

    def test_bad_script_is_refused(self):
        status, _, _ = call("POST", "/__mock/script", b'{"path":"no-slash","responses":[]}')
        self.assertEqual(status, 400)

    def test_delay_before_headers(self):
        self.mock.script("/api/sso/ticket", {"delay_before_headers": 0.5})
        started = time.monotonic()
        call("POST", "/api/sso/ticket")
        self.assertGreaterEqual(time.monotonic() - started, 0.5)

    def test_body_stall(self):
        self.mock.script("/api/sso/ticket", {"body": "0123456789", "body_stall_after": 4, "stall_seconds": 0.6})
        conn = http.client.HTTPSConnection(hosts().panel, context=TLS, timeout=5)
        conn.request("POST", "/api/sso/ticket")
        answer = conn.getresponse()
        started = time.monotonic()
        self.assertEqual(answer.read(4), b"0123")
        head_time = time.monotonic() - started
        self.assertEqual(answer.read(), b"456789")
        self.assertLess(head_time, 0.3)
        self.assertGreaterEqual(time.monotonic() - started, 0.5)
        conn.close()

    def test_never_answer(self):
        self.mock.script("/api/sso/client-session", {"never_answer": True})
        with self.assertRaises(TimeoutError):
            call("POST", "/api/sso/client-session", timeout=0.5)
        self.mock.wait_for_request(lambda r: r["path"] == "/api/sso/client-session", timeout=2)


class TestReports(MockTestCase):
    def test_reports_in_order_on_any_host(self):
        call("POST", "/__mock/report", b'{"kind":"one"}', host=hosts().foreign)
        call("POST", "/__mock/report", b"plain text")
        reports = self.mock.reports()
        self.assertEqual([r["body"] for r in reports], [{"kind": "one"}, "plain text"])
        self.assertEqual(reports[0]["host"], hosts().foreign)

    def test_preflight_allows_any_origin(self):
        status, headers, _ = call("OPTIONS", "/__mock/report", headers={
            "Origin": "https://other.example", "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "content-type"})
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "*")
        self.assertEqual(headers["Access-Control-Allow-Headers"], "content-type")

    def test_wait_for_report(self):
        call("POST", "/__mock/report", b'{"kind":"late"}')
        self.assertEqual(self.mock.wait_for_report(lambda b: b.get("kind") == "late", 2)["body"]["kind"], "late")
        with self.assertRaises(TimeoutError):
            self.mock.wait_for_report(lambda b: b.get("kind") == "never", 0.2)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
