"""Client of the mock platform's control API, for scenarios running inside
run-in-testnet (the namespace's CA bundle trusts the test CA, so the default
SSL context is enough)."""

import base64
import json
import os
import ssl
import urllib.request

from waiting import wait_until


class Mock:
    def __init__(self, base_url=None):
        self.base_url = (base_url or os.environ["E2E_MOCK_URL"]).rstrip("/")
        # Loading the CA bundle costs tens of milliseconds: do it once.
        self._context = ssl.create_default_context()

    def _call(self, method, name, payload=None):
        data = None if payload is None else json.dumps(payload).encode()
        request = urllib.request.Request(f"{self.base_url}/__mock/{name}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        context = self._context if self.base_url.startswith("https:") else None
        with urllib.request.urlopen(request, timeout=10, context=context) as answer:
            body = answer.read()
        return json.loads(body) if body else None

    def reset(self):
        """Forgets every request, report and scripted answer."""
        self._call("POST", "reset")

    def script(self, path, *responses, host=None):
        """Queues answers for path (any method; with a query, only for that
        exact query), on every host or only on host. Each response is a dict:
        status, headers, body (text or JSON value) or body_b64,
        delay_before_headers, body_stall_after, stall_seconds, never_answer,
        repeat. Replaces an earlier queue for the same path and host."""
        payload = {"path": path, "responses": list(responses)}
        if host:
            payload["host"] = host
        self._call("POST", "script", payload)

    def requests(self, path=None):
        """Recorded requests, oldest first; with path, only those whose path
        (without the query) is path. Each is a dict with time, scheme, port,
        method, host, path (with the query), headers ([name, value] in
        order), body_b64 and seq; request_body() decodes the body."""
        records = self._call("GET", "requests")
        if path is not None:
            records = [r for r in records if r["path"].partition("?")[0] == path]
        return records

    def reports(self):
        """Reports posted by pages, oldest first: dicts with time (arrival),
        scheme, host, origin, body (the posted JSON, or text) and seq."""
        return self._call("GET", "reports")

    def wait_for_report(self, predicate=lambda body: True, timeout=10.0):
        """The first report whose body satisfies predicate; waits for it up
        to timeout seconds, then raises TimeoutError."""
        return wait_until(lambda: next((r for r in self.reports() if predicate(r["body"])), None),
                          timeout, "a matching report")

    def wait_for_request(self, predicate, timeout=10.0):
        """The first recorded request satisfying predicate(record)."""
        return wait_until(lambda: next((r for r in self.requests() if predicate(r)), None),
                          timeout, "a matching request")


def request_body(record):
    """The body of a recorded request, as bytes."""
    return base64.b64decode(record["body_b64"])
