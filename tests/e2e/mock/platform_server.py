#!/usr/bin/env python3
"""Mock of the platform's server for the end-to-end tests.

Serves the same answers on every listener: TLS listeners (--https PORT, with
--cert/--key) and plain HTTP listeners (--http PORT), all on --bind. Writes
--ready-file once every listener is bound, and runs until a signal ends it.

Control API (on every host and port, never recorded):
  GET  /__mock/requests  every other request seen, oldest first
  GET  /__mock/reports   every report posted by pages, oldest first
  POST /__mock/report    a page's report (JSON, or text), CORS open
  POST /__mock/script    {"path", "host"?, "responses": [...]} queues answers
  POST /__mock/reset     forgets requests, reports and scripts
"""

import argparse
import signal
import socket
import ssl
import sys
import threading
from http.server import ThreadingHTTPServer
from pathlib import Path

from handler import PlatformHandler
from platform_answers import PlatformAnswers
from state import MockState


class Listener(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, address, handler, tls_context=None):
        self.tls_context = tls_context
        super().__init__(address, handler)

    def finish_request(self, request, client_address):
        # Answers go out in several writes (headers, body, stalls): send each
        # at once rather than waiting for the client's delayed ACK.
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        # The TLS handshake runs here, on the connection's own thread, so a
        # slow or failing client holds up nobody else.
        if self.tls_context is None:
            return super().finish_request(request, client_address)
        try:
            request.settimeout(10)
            conn = self.tls_context.wrap_socket(request, server_side=True)
            conn.settimeout(None)
        except (ssl.SSLError, OSError) as error:
            sys.stderr.write(f"TLS handshake with {client_address[0]} failed: {error}\n")
            return
        try:
            super().finish_request(conn, client_address)
        finally:
            self.shutdown_request(conn)


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    context.set_alpn_protocols(["http/1.1"])
    return context


def handler_for(scheme, state, answers):
    return type(f"{scheme}Handler", (PlatformHandler,),
                {"scheme": scheme, "state": state, "answers": answers})


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--https", type=int, action="append", default=[], metavar="PORT")
    parser.add_argument("--http", type=int, action="append", default=[], metavar="PORT")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--pages", default=str(here.parent / "pages"))
    parser.add_argument("--ready-file")
    args = parser.parse_args()
    if args.https and not (args.cert and args.key):
        parser.error("--https needs --cert and --key")

    state, answers = MockState(), PlatformAnswers(args.pages)
    listeners = []
    if args.https:
        context = tls_context(args.cert, args.key)
        https = handler_for("https", state, answers)
        listeners += [Listener((args.bind, port), https, context) for port in args.https]
    http = handler_for("http", state, answers)
    listeners += [Listener((args.bind, port), http) for port in args.http]
    if not listeners:
        parser.error("no listener: give --https or --http")

    for listener in listeners:
        threading.Thread(target=listener.serve_forever, daemon=True).start()
    if args.ready_file:
        Path(args.ready_file).write_text("ready\n")

    # Runs until a signal ends the process; the listeners' threads go with it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    while True:
        signal.pause()

if __name__ == "__main__":
    main()
