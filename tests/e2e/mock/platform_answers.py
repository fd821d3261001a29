"""What the mock platform answers when no script says otherwise: the
single-sign-on endpoints, the session hand-off, and the pages."""

import mimetypes
import secrets
import string
from pathlib import Path
from urllib.parse import parse_qs

from answer import Answer

TOKEN_ALPHABET = string.ascii_letters + string.digits


def random_token(length=32):
    return "".join(secrets.choice(TOKEN_ALPHABET) for _ in range(length))


def sso_ticket(_query):
    return Answer.json({"ticket": random_token()})


def sso_client_session(_query):
    return Answer.json({"user": {"id": "u-1"}, "token": "t", "refreshToken": random_token()})


def auth_refresh(_query):
    return Answer.json({"token": "t2", "refreshToken": random_token()})


def auth_logout(_query):
    return Answer(status=204)


def sso_session(query):
    """The browser hand-off: the ticket is taken, the page goes on to next."""
    target = parse_qs(query).get("next", ["/"])[0]
    return Answer(status=302, headers=[("Location", target), ("Cache-Control", "no-store")])


ENDPOINTS = {
    "/api/sso/ticket": sso_ticket,
    "/api/sso/client-session": sso_client_session,
    "/api/auth/refresh": auth_refresh,
    "/api/auth/logout": auth_logout,
    "/api/sso/session": sso_session,
}

# Pages served at an address other than their file name.
PAGE_ALIASES = {"/app/alerts": "panel.html"}


class PlatformAnswers:
    def __init__(self, pages_dir):
        self.pages_dir = Path(pages_dir).resolve()

    def answer(self, method, path, query):
        endpoint = ENDPOINTS.get(path)
        if endpoint:
            return endpoint(query)
        if method in ("GET", "HEAD"):
            page = self._page_file(path)
            if page:
                content_type = mimetypes.guess_type(page.name)[0] or "application/octet-stream"
                if content_type.startswith("text/") or content_type.endswith("javascript"):
                    content_type += "; charset=utf-8"
                return Answer(200, [("Content-Type", content_type), ("Cache-Control", "no-store")],
                              page.read_bytes())
        return Answer.text(f"no such page: {path}\n", status=404)

    def _page_file(self, path):
        name = PAGE_ALIASES.get(path, path.lstrip("/"))
        if not name:
            return None
        candidate = (self.pages_dir / name).resolve()
        if candidate.is_file() and candidate.is_relative_to(self.pages_dir):
            return candidate
        return None
