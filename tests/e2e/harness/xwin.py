"""Windows on the test display, through xdotool, xwininfo, xprop and wmctrl."""

import re
import subprocess

from waiting import wait_until


def _run(*cmd, timeout=10.0):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, timeout=timeout).stdout


def _search(pid, name, sync, timeout=10.0):
    cmd = ["xdotool", "search", "--onlyvisible"]
    if sync:
        cmd.append("--sync")
    if pid is not None:
        cmd += ["--pid", str(pid)]
    if name is not None:
        cmd += ["--name", name]
    if pid is None and name is None:
        cmd += ["--name", ""]
    # xdotool gives up the whole search with an X error (BadWindow) when a
    # window goes away while it walks the tree: search again.
    for _ in range(20):
        result = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
        if "X Error" not in result.stderr:
            break
    return [int(w) for w in result.stdout.split()]


def windows(pid=None, name=None):
    """Visible windows of a process (by _NET_WM_PID) and/or whose title
    matches the regular expression name, now."""
    return _search(pid, name, sync=False)


def find_window(pid=None, name=None, timeout=10.0):
    """The first visible window of pid and/or with a title matching name;
    waits up to timeout seconds, then raises TimeoutError."""
    try:
        return _search(pid, name, sync=True, timeout=timeout)[0]
    except subprocess.TimeoutExpired:
        raise TimeoutError(f"no window (pid={pid}, name={name}) within {timeout} s") from None


def title(window):
    return _run("xdotool", "getwindowname", str(window)).rstrip("\n")


def geometry(window):
    """{"x", "y", "width", "height"} of the window's client area, x and y
    on the screen."""
    info = _run("xwininfo", "-id", str(window))
    fields = {"x": "Absolute upper-left X", "y": "Absolute upper-left Y",
              "width": "Width", "height": "Height"}
    return {key: int(re.search(rf"^\s*{label}:\s*(-?\d+)", info, re.M).group(1))
            for key, label in fields.items()}


def screen_size():
    info = _run("xwininfo", "-root")
    return tuple(int(re.search(rf"^\s*{k}:\s*(\d+)", info, re.M).group(1)) for k in ("Width", "Height"))


def wm_state(window):
    """The atoms of the window's _NET_WM_STATE, as a set of names."""
    out = _run("xprop", "-id", str(window), "_NET_WM_STATE")
    return set(re.findall(r"_NET_WM_STATE_[A-Z_]+", out))


def is_maximized(window):
    return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= wm_state(window)


def is_fullscreen(window):
    return "_NET_WM_STATE_FULLSCREEN" in wm_state(window)


def wait_for_state(window, predicate, timeout=5.0):
    """Waits until predicate(window) is true, for state changes that the
    window manager applies a little later."""
    return wait_until(lambda: predicate(window), timeout, f"window {window} state")


def resize(window, width, height):
    """Asks for a new size as a user's drag would; the window manager and the
    window's size hints may refuse."""
    _run("xdotool", "windowsize", str(window), str(width), str(height))


def restore(window):
    """Takes the window out of the maximized state, as the frame's restore
    button does."""
    _run("wmctrl", "-i", "-r", hex(window), "-b", "remove,maximized_vert,maximized_horz")


def close(window):
    """A polite close request through the window manager (_NET_CLOSE_WINDOW),
    as the frame's close button sends."""
    _run("wmctrl", "-i", "-c", hex(window))


def press_keys(window, *keys):
    """Sends key presses (xdotool names, "ctrl+w") to the window."""
    _run("xdotool", "key", "--window", str(window), *keys)


def frame_extents(window):
    """(left, right, top, bottom) of the frame the window manager draws
    around the window (_NET_FRAME_EXTENTS); all 0 for a frameless window."""
    out = _run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    numbers = re.findall(r"\d+", out.partition("=")[2])
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else None


def active_window():
    """The window that has the input focus (_NET_ACTIVE_WINDOW), or None."""
    out = _run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    found = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(found.group(1), 16) if found else None
