"""What the mock platform remembers between requests: the requests it saw,
the reports pages posted, and the scripted answers still to be given."""

import threading


class MockState:
    def __init__(self):
        self._lock = threading.Lock()
        self._requests = []
        self._reports = []
        self._scripts = {}

    def reset(self):
        with self._lock:
            self._requests.clear()
            self._reports.clear()
            self._scripts.clear()

    def add_request(self, record):
        with self._lock:
            record["seq"] = len(self._requests)
            self._requests.append(record)

    def requests(self):
        with self._lock:
            return list(self._requests)

    def add_report(self, report):
        with self._lock:
            report["seq"] = len(self._reports)
            self._reports.append(report)

    def reports(self):
        with self._lock:
            return list(self._reports)

    def set_script(self, host, path, responses):
        """Queues answers for a path (with a query: that exact path and query),
        on one host or, with host None, on every host. Replaces an earlier
        queue for the same host and path."""
        with self._lock:
            self._scripts[(host, path)] = list(responses)

    def next_scripted(self, host, path, query):
        """The next scripted answer for this request, or None. A host's own
        queue comes before the queue for every host, and a queue for the exact
        path and query before the one for the path alone. An answer marked
        "repeat" stays at the head of its queue."""
        keys = []
        if query:
            keys += [(host, f"{path}?{query}"), (None, f"{path}?{query}")]
        keys += [(host, path), (None, path)]
        with self._lock:
            for key in keys:
                queue = self._scripts.get(key)
                if queue:
                    answer = queue[0]
                    if not answer.get("repeat"):
                        queue.pop(0)
                    return answer
        return None
