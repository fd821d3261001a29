"""The request handler of the mock platform: reads a request, records it,
picks an answer (control API, scripted, or the platform's default) and
delivers it the way the answer asks."""

import base64
import json
import select
import time
from http.server import BaseHTTPRequestHandler

from answer import Answer

CONTROL_PREFIX = "/__mock/"
CORS_HEADERS = [
    ("Access-Control-Allow-Origin", "*"),
    ("Access-Control-Allow-Methods", "GET, POST, OPTIONS"),
    ("Access-Control-Max-Age", "600"),
]


class PlatformHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "mock-platform/1"
    sys_version = ""

    # Set on the subclass made for each server (see platform_server.py).
    state = None
    answers = None
    scheme = "https"

    def do_any(self):
        path, _, query = self.path.partition("?")
        body = self._read_body()
        host = (self.headers.get("Host") or "").rsplit(":", 1)[0].lower()
        if path.startswith(CONTROL_PREFIX):
            answer = self._control(path[len(CONTROL_PREFIX):], host, body)
            answer.headers += CORS_HEADERS
        else:
            self.state.add_request({
                "time": time.time(),
                "scheme": self.scheme,
                "port": self.server.server_address[1],
                "method": self.command,
                "host": self.headers.get("Host"),
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body_b64": base64.b64encode(body).decode(),
            })
            spec = self.state.next_scripted(host, path, query)
            answer = Answer.scripted(spec) if spec else self.answers.answer(self.command, path, query)
        self._deliver(answer)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = do_HEAD = do_OPTIONS = do_any

    def _read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            chunks = []
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return b"".join(chunks)
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def _control(self, name, host, body):
        if self.command == "OPTIONS":
            wanted = self.headers.get("Access-Control-Request-Headers")
            return Answer(204, [("Access-Control-Allow-Headers", wanted)] if wanted else [])
        route = (self.command, name)
        if route == ("GET", "requests"):
            return Answer.json(self.state.requests())
        if route == ("GET", "reports"):
            return Answer.json(self.state.reports())
        if route == ("POST", "reset"):
            self.state.reset()
            return Answer(204)
        if route == ("POST", "report"):
            self.state.add_report({
                "time": time.time(),
                "scheme": self.scheme,
                "host": host,
                "origin": self.headers.get("Origin"),
                "body": _json_or_text(body),
            })
            return Answer(204)
        if route == ("POST", "script"):
            return self._set_script(body)
        return Answer.text(f"unknown control call {self.command} {name}\n", status=404)

    def _set_script(self, body):
        try:
            spec = json.loads(body)
            path, responses = spec["path"], spec["responses"]
            if not isinstance(path, str) or not path.startswith("/") or not isinstance(responses, list):
                raise ValueError("path must start with / and responses must be a list")
            for response in responses:
                Answer.scripted(response)
        except (ValueError, KeyError, TypeError) as error:
            return Answer.text(f"bad script: {error}\n", status=400)
        host = spec.get("host")
        self.state.set_script(host.lower() if host else None, path, responses)
        return Answer.json({"queued": len(responses)})

    def _deliver(self, answer):
        if answer.delay_before_headers:
            time.sleep(answer.delay_before_headers)
        if answer.never_answer:
            self._hold_until_client_leaves()
            return
        self.send_response(answer.status)
        for name, value in answer.headers:
            self.send_header(name, value)
        has_length = any(k.lower() in ("content-length", "transfer-encoding") for k, _ in answer.headers)
        if not has_length and answer.status not in (204, 304) and not 100 <= answer.status < 200:
            self.send_header("Content-Length", str(len(answer.body)))
        self.end_headers()
        body = b"" if self.command == "HEAD" else answer.body
        if answer.body_stall_after is not None:
            head, body = body[:answer.body_stall_after], body[answer.body_stall_after:]
            self.wfile.write(head)
            self.wfile.flush()
            time.sleep(answer.stall_seconds)
        self.wfile.write(body)
        self.wfile.flush()

    def _hold_until_client_leaves(self):
        """Keeps the connection open, answering nothing, until the client
        closes it."""
        self.close_connection = True
        sock = self.connection
        while True:
            readable, _, _ = select.select([sock], [], [], 1.0)
            if readable:
                try:
                    if not sock.recv(4096):
                        return
                except OSError:
                    return

    def log_message(self, fmt, *args):
        super().log_message(f"%s %s: {fmt}", self.scheme, self.server.server_address[1], *args)


def _json_or_text(body):
    text = body.decode("utf-8", errors="replace")
    try:
        return json.loads(text)
    except ValueError:
        return text
