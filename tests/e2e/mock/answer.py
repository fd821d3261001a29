"""One answer of the mock: status, headers, body and how it is delivered
(delays, a stalled body, or no answer at all)."""

import base64
import json
from dataclasses import dataclass, field


@dataclass
class Answer:
    status: int = 200
    headers: list = field(default_factory=list)  # [(name, value)], in order
    body: bytes = b""
    delay_before_headers: float = 0.0
    body_stall_after: int | None = None
    stall_seconds: float = 0.0
    never_answer: bool = False

    @classmethod
    def json(cls, value, status=200):
        return cls(status, [("Content-Type", "application/json")],
                   json.dumps(value, separators=(",", ":")).encode())

    @classmethod
    def text(cls, text, status=200, content_type="text/plain; charset=utf-8"):
        return cls(status, [("Content-Type", content_type)], text.encode())

    @classmethod
    def scripted(cls, spec):
        """Builds an answer from a scripted response object: "status",
        "headers" (object), and the body as "body" (a string, or any other
        JSON value, sent as compact JSON) or "body_b64"; plus the delivery
        fields "delay_before_headers", "body_stall_after", "stall_seconds"
        and "never_answer"."""
        headers = list((spec.get("headers") or {}).items())
        if "body_b64" in spec:
            body = base64.b64decode(spec["body_b64"])
            default_type = "application/octet-stream"
        elif isinstance(spec.get("body"), str):
            body = spec["body"].encode()
            default_type = "text/html; charset=utf-8"
        elif "body" in spec:
            body = json.dumps(spec["body"], separators=(",", ":")).encode()
            default_type = "application/json"
        else:
            body, default_type = b"", None
        if default_type and not any(k.lower() == "content-type" for k, _ in headers):
            headers.append(("Content-Type", default_type))
        return cls(
            status=int(spec.get("status", 200)),
            headers=headers,
            body=body,
            delay_before_headers=float(spec.get("delay_before_headers", 0)),
            body_stall_after=spec.get("body_stall_after"),
            stall_seconds=float(spec.get("stall_seconds", 0)),
            never_answer=bool(spec.get("never_answer", False)),
        )
