"""Polling with a deadline, for conditions that have no event to wait on."""

import time


def wait_until(find, timeout=10.0, what="condition", interval=0.05):
    """Calls find() until it returns something other than None or False and
    returns that; raises TimeoutError after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found is not None and found is not False:
            return found
        if time.monotonic() >= deadline:
            raise TimeoutError(f"{what}: not within {timeout} s")
        time.sleep(interval)
