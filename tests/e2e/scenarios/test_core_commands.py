"""The shell's core commands of the window, webview, path and app families,
called from the panel's page in window main with the real program on a real
display (openbox), and checked against what xprop, xwininfo and the window
manager report. The page is tests/e2e/pages/window-driver.html, driven as in
test_window_commands.py. docs/core-commands.md is the contract followed here.

The classes can be run one by one (python3 test_core_commands.py Monitors)."""

import os
import re
import subprocess
import sys
import unittest

from e2e import xwin
from test_window_commands import Program, error, ok, settled

WINDOW_FLAGS = ["is_maximized", "is_minimized", "is_fullscreen", "is_focused", "is_visible", "is_decorated",
                "is_resizable", "is_maximizable", "is_minimizable", "is_closable", "is_enabled",
                "is_always_on_top"]
WINDOW_GETTERS = ["title", *WINDOW_FLAGS, "inner_size", "outer_size", "inner_position", "outer_position",
                  "scale_factor", "theme"]


def window(command):
    return f"plugin:window|{command}"


def not_available(command):
    return error(f"{command}: not available on this platform")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=10)


def wm_state_change(win, change, *states):
    """Adds or removes _NET_WM_STATE atoms as a pager would (wmctrl -b)."""
    subprocess.run(["wmctrl", "-i", "-r", hex(win), "-b", ",".join([change, *states])], check=True,
                   capture_output=True, timeout=10)


def workarea():
    """The window manager's work area of the first desktop (_NET_WORKAREA)."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], check=True, capture_output=True, text=True,
                         timeout=10).stdout
    x, y, width, height = (int(n) for n in re.findall(r"\d+", out.partition("=")[2])[:4])
    return {"position": {"x": x, "y": y}, "size": {"width": width, "height": height}}


def x11_state(win, scale=1):
    """What the page's getters should answer for the window, from the X server
    (physical pixels) and the window manager."""
    g = xwin.geometry(win)
    left, right, top, bottom = xwin.frame_extents(win) or (0, 0, 0, 0)
    states = xwin.wm_state(win)
    return {
        "title": xwin.title(win),
        "is_maximized": xwin.is_maximized(win),
        "is_minimized": "_NET_WM_STATE_HIDDEN" in states,
        "is_fullscreen": xwin.is_fullscreen(win),
        "is_focused": xwin.active_window() == win,
        "is_visible": True,
        "is_decorated": (left, right, top, bottom) != (0, 0, 0, 0) or xwin.is_fullscreen(win),
        "is_resizable": True,
        "is_maximizable": True,
        "is_minimizable": True,
        "is_closable": True,
        "is_enabled": True,
        "is_always_on_top": "_NET_WM_STATE_ABOVE" in states,
        "inner_size": {"width": g["width"], "height": g["height"]},
        "outer_size": {"width": g["width"] + left + right, "height": g["height"] + top + bottom},
        "inner_position": {"x": g["x"], "y": g["y"]},
        "outer_position": {"x": g["x"] - left, "y": g["y"] - top},
        "scale_factor": scale,
        "theme": "light",
    }


class Core:
    """The program on the driver page, and the core calls of its page."""

    def __init__(self, test, env=None, scale=1):
        self.test = test
        self.program = Program(test, env)
        self.main = self.program.main
        self.scale = scale

    def call(self, command, args=None, page="main"):
        return self.program.call(page, command, args)

    def getters(self, args=None, page="main"):
        results = self.program.call_all(page, *[(window(c), args or {}) for c in WINDOW_GETTERS])
        return {c: (r["value"] if r["ok"] else r) for c, r in zip(WINDOW_GETTERS, results)}

    def assert_getters_match(self, win, args=None, page="main", what=""):
        """Every getter against the X server, after waiting for the window
        manager's change to reach both."""
        settled(lambda: self.getters(args, page) == x11_state(win, self.scale), True, timeout=5)
        got, want = self.getters(args, page), x11_state(win, self.scale)
        self.test.assertEqual(got, want, what)


class WindowGetters(unittest.TestCase):
    def setUp(self):
        self.core = Core(self)
        self.main = self.core.main
        xwin.wait_for_state(self.main, xwin.is_maximized)

    def ctl(self, **args):
        self.assertEqual(self.core.call("tirsa_window_ctl", args), ok())

    def test_getters_follow_maximize_resize_fullscreen_and_minimize(self):
        self.core.assert_getters_match(self.main, what="maximized at start")
        self.assertTrue(self.core.getters()["is_maximized"])

        self.ctl(op="size", width=900, height=700)
        xwin.wait_for_state(self.main, lambda w: not xwin.is_maximized(w))
        self.core.assert_getters_match(self.main, what="resized")
        self.assertEqual(self.core.getters()["inner_size"], {"width": 900, "height": 700})
        # As a user's drag would.
        xwin.resize(self.main, 1000, 650)
        self.assertEqual(settled(lambda: xwin.geometry(self.main)["width"], 1000), 1000)
        self.core.assert_getters_match(self.main, what="resized by the window manager")

        self.ctl(op="fullscreen")
        xwin.wait_for_state(self.main, xwin.is_fullscreen)
        self.core.assert_getters_match(self.main, what="full screen")
        width, height = xwin.screen_size()
        self.assertEqual(self.core.getters()["outer_size"], {"width": width, "height": height})

        self.ctl(op="size", width=800, height=600)
        xwin.wait_for_state(self.main, lambda w: not xwin.is_fullscreen(w))
        xdotool("windowminimize", str(self.main))
        xwin.wait_for_state(self.main, lambda w: "_NET_WM_STATE_HIDDEN" in xwin.wm_state(w))
        self.core.assert_getters_match(self.main, what="minimized")
        got = self.core.getters()
        self.assertTrue(got["is_minimized"])
        self.assertFalse(got["is_focused"])

        subprocess.run(["wmctrl", "-i", "-a", hex(self.main)], check=True, timeout=10)
        xwin.wait_for_state(self.main, lambda w: xwin.active_window() == w)
        self.core.assert_getters_match(self.main, what="activated again")
        self.assertTrue(self.core.getters()["is_focused"])

    def test_frame_and_always_on_top(self):
        self.ctl(op="frameless")
        self.assertEqual(settled(lambda: xwin.frame_extents(self.main), (0, 0, 0, 0)), (0, 0, 0, 0))
        self.assertEqual(settled(lambda: self.core.call(window("is_decorated")), ok(False)), ok(False))
        self.core.assert_getters_match(self.main, what="frameless")
        self.ctl(op="framed")

        wm_state_change(self.main, "add", "above")
        xwin.wait_for_state(self.main, lambda w: "_NET_WM_STATE_ABOVE" in xwin.wm_state(w))
        self.assertEqual(settled(lambda: self.core.call(window("is_always_on_top")), ok(True)), ok(True))
        wm_state_change(self.main, "remove", "above")
        self.assertEqual(settled(lambda: self.core.call(window("is_always_on_top")), ok(False)), ok(False))

    def test_internal_toggle_maximize_toggles_what_the_window_manager_shows(self):
        for maximized in (False, True, False):
            with self.subTest(maximized=maximized):
                self.assertEqual(self.core.call(window("internal_toggle_maximize")), ok(None))
                xwin.wait_for_state(self.main, lambda w: xwin.is_maximized(w) == maximized)
                self.assertEqual(settled(lambda: self.core.call(window("is_maximized")), ok(maximized)),
                                 ok(maximized))

    def test_cursor_position_in_screen_pixels(self):
        for x, y in ((321, 234), (0, 0), (1919, 1079)):
            with self.subTest(x=x, y=y):
                xdotool("mousemove", str(x), str(y))
                self.assertEqual(self.core.call(window("cursor_position")), ok({"x": x, "y": y}))

    def test_label_names_another_window_and_all_windows_are_listed(self):
        other, _ = self.core.program.open_further("other", "tirsa-vorla-other", title="Other", width=640,
                                                  height=480)
        self.assertEqual(settled(lambda: xwin.geometry(other)["width"], 640), 640)
        self.core.assert_getters_match(other, args={"label": "tirsa-vorla-other"}, what="the other window")
        self.assertEqual(self.core.getters({"label": "tirsa-vorla-other"})["title"], "Other")
        self.assertEqual(self.core.call(window("get_all_windows")), ok(["main", "tirsa-vorla-other"]))
        # The other window's own page sees the same list and its own state.
        self.assertEqual(self.core.call(window("get_all_windows"), page="other"), ok(["main", "tirsa-vorla-other"]))
        self.assertEqual(self.core.call(window("title"), page="other"), ok("Other"))

        xwin.close(other)
        self.assertEqual(settled(lambda: self.core.call(window("get_all_windows")), ok(["main"])), ok(["main"]))
        self.assertEqual(self.core.call(window("title"), {"label": "tirsa-vorla-other"}),
                         error("plugin:window|title: no open window has the label `tirsa-vorla-other`"))

    def test_mobile_commands_and_wrong_arguments(self):
        cases = [
            ("activity_name", {}, not_available(window("activity_name"))),
            ("scene_identifier", {}, not_available(window("scene_identifier"))),
            ("is_maximized", {"label": 5},
             error("invalid args `label` for command `plugin:window|is_maximized`: invalid type: integer `5`, "
                   "expected a string")),
            ("inner_size", {"label": ""}, error("plugin:window|inner_size: no open window has the label ``")),
            ("monitor_from_point", {"x": 1},
             error("invalid args `y` for command `plugin:window|monitor_from_point`: "
                   "command plugin:window|monitor_from_point missing required key y")),
            ("monitor_from_point", {"x": "1", "y": 1},
             error("invalid args `x` for command `plugin:window|monitor_from_point`: invalid type: string \"1\", "
                   "expected f64")),
            ("title", {"label": None}, ok(xwin.title(self.main))),
        ]
        for command, args, expected in cases:
            with self.subTest(command=command, args=args):
                self.assertEqual(self.core.call(window(command), args), expected)


class DarkTheme(unittest.TestCase):
    def test_dark_variant_and_prefer_dark_setting(self):
        cases = [("GTK_THEME", "Adwaita:dark"), ("settings", None)]
        for how, value in cases:
            with self.subTest(how=how, value=value):
                env = {"GTK_THEME": value} if how == "GTK_THEME" else {"XDG_CONFIG_HOME": self.dark_settings()}
                core = Core(self, env=env)
                self.assertEqual(core.call(window("theme")), ok("dark"))
                core.program.shell.terminate()

    def dark_settings(self):
        config = os.path.join(os.environ["E2E_WORKDIR"], "dark-config")
        os.makedirs(os.path.join(config, "gtk-3.0"), exist_ok=True)
        with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-application-prefer-dark-theme=1\n")
        return config


class Monitors(unittest.TestCase):
    def test_monitors_are_the_screen_of_the_display(self):
        self.check_monitors(Core(self))

    def test_a_scaled_display_answers_physical_pixels(self):
        core = Core(self, env={"GDK_SCALE": "2"}, scale=2)
        xwin.wait_for_state(core.main, xwin.is_maximized)
        core.assert_getters_match(core.main, what="scale 2")
        self.assertEqual(core.call("tirsa_window_ctl", {"op": "size", "width": 700, "height": 500}), ok())
        # The size asked for is logical: twice as many pixels on the screen.
        self.assertEqual(settled(lambda: xwin.geometry(core.main)["width"], 1400), 1400)
        core.assert_getters_match(core.main, what="scale 2, resized")
        self.assertEqual(core.call("plugin:webview|webview_size"), ok({"width": 1400, "height": 1000}))
        xdotool("mousemove", "600", "402")
        self.assertEqual(core.call(window("cursor_position")), ok({"x": 600, "y": 402}))
        self.check_monitors(core, scale=2)

    def check_monitors(self, core, scale=1):
        width, height = xwin.screen_size()
        results = core.program.call_all("main", *[(window(c), {}) for c in
                                                  ("current_monitor", "primary_monitor", "available_monitors")])
        current, primary, available = (r["value"] for r in results)
        self.assertEqual({k: v for k, v in current.items() if k != "name"},
                         {"size": {"width": width, "height": height}, "position": {"x": 0, "y": 0},
                          "workArea": workarea(), "scaleFactor": scale})
        self.assertTrue(current["name"] is None or isinstance(current["name"], str))
        self.assertEqual(primary, current)
        self.assertEqual(available, [current])
        cases = [({"x": 0, "y": 0}, current), ({"x": width - 1, "y": height - 1}, current),
                 ({"x": 100.5, "y": 200}, current), ({"x": width, "y": 0}, None), ({"x": -1, "y": 0}, None),
                 ({"x": 5000, "y": 5000}, None)]
        for point, expected in cases:
            with self.subTest(point=point):
                self.assertEqual(core.call(window("monitor_from_point"), point), ok(expected))


class Webviews(unittest.TestCase):
    def test_webview_getters(self):
        core = Core(self)
        main = core.main
        core.program.open_further("second", "tirsa-vorla-second", width=500, height=400)
        self.assertEqual(core.call("plugin:webview|get_all_webviews"),
                         ok([{"label": "main", "windowLabel": "main"},
                             {"label": "tirsa-vorla-second", "windowLabel": "tirsa-vorla-second"}]))
        for args, win in (({}, main), ({"label": "tirsa-vorla-second"}, None)):
            with self.subTest(args=args):
                size = core.call(window("inner_size"), args)["value"]
                if win is not None:
                    g = xwin.geometry(win)
                    self.assertEqual(size, {"width": g["width"], "height": g["height"]})
                # The webview fills its window.
                self.assertEqual(core.call("plugin:webview|webview_size", args), ok(size))
                self.assertEqual(core.call("plugin:webview|webview_position", args), ok({"x": 0, "y": 0}))
        self.assertEqual(core.call("plugin:webview|internal_toggle_devtools"),
                         error("plugin:webview|internal_toggle_devtools: developer tools are off in this build"))
        self.assertEqual(core.call("plugin:webview|webview_size", {"label": "nobody"}),
                         error("plugin:webview|webview_size: no open window has the label `nobody`"))


class PathsAndApp(unittest.TestCase):
    def setUp(self):
        self.core = Core(self)

    def test_resolve_directory(self):
        env = os.environ
        identifier = self.core.call("plugin:app|identifier")["value"]
        cases = [
            ({"directory": "home"}, ok(env["HOME"])),
            ({"directory": "config"}, ok(env["XDG_CONFIG_HOME"])),
            ({"directory": "data", "path": "a/./b/"}, ok(env["XDG_DATA_HOME"] + "/a/b")),
            ({"directory": "cache", "path": "x/../y"}, ok(env["XDG_CACHE_HOME"] + "/y")),
            ({"directory": "runtime"}, ok(env["XDG_RUNTIME_DIR"])),
            ({"directory": "temp"}, ok(env["TMPDIR"])),
            ({"directory": "desktop"}, ok(env["HOME"] + "/Desktop")),
            ({"directory": "appConfig", "path": "settings.json"},
             ok(f"{env['XDG_CONFIG_HOME']}/{identifier}/settings.json")),
            ({"directory": "appLog"}, ok(f"{env['XDG_DATA_HOME']}/{identifier}/logs")),
            ({"directory": "documents"},
             error("plugin:path|resolve_directory: the documents directory has no location on this system")),
            ({"directory": "config", "path": "../config-other/x"},
             error("plugin:path|resolve_directory: the path `../config-other/x` leaves the config directory")),
            ({"directory": "appData", "path": "/etc/passwd"},
             error("plugin:path|resolve_directory: the path `/etc/passwd` leaves the appData directory")),
            ({"directory": "nowhere"}, error("plugin:path|resolve_directory: unknown directory `nowhere`")),
            ({"path": "x"}, error("invalid args `directory` for command `plugin:path|resolve_directory`: "
                                  "command plugin:path|resolve_directory missing required key directory")),
        ]
        results = self.core.program.call_all("main", *[("plugin:path|resolve_directory", a) for a, _ in cases])
        for (args, expected), got in zip(cases, results, strict=True):
            self.assertEqual(got, expected, args)

    def test_path_texts(self):
        cases = [
            ("join", {"paths": ["/a", "", "b/", "../c"]}, ok("/a/c")),
            ("normalize", {"path": "/a//b/../../.."}, ok("/")),
            ("resolve", {"paths": ["/x", "y/"]}, ok("/x/y")),
            ("dirname", {"path": "/a/b//"}, ok("/a")),
            ("basename", {"path": "/a/b.html", "ext": ".html"}, ok("b")),
            ("extname", {"path": "x/.profile"}, ok("")),
            ("is_absolute", {"path": "a/b"}, ok(False)),
            ("join", {"paths": "a"}, error("invalid args `paths` for command `plugin:path|join`: "
                                           "invalid type: string \"a\", expected a sequence of strings")),
            ("basename", {"path": "a", "ext": 1}, error("invalid args `ext` for command `plugin:path|basename`: "
                                                        "invalid type: integer `1`, expected a string")),
        ]
        for command, args, expected in cases:
            with self.subTest(command=command, args=args):
                self.assertEqual(self.core.call(f"plugin:path|{command}", args), expected)

    def test_app_listeners(self):
        self.assertEqual(self.core.call("plugin:app|register_listener", {"event": "resumed", "handler": 7}), ok(7))
        self.assertEqual(self.core.call("plugin:app|remove_listener", {"event": "resumed", "eventId": 7}), ok(None))
        self.assertEqual(self.core.call("plugin:app|register_listener", {"event": "resumed"}),
                         error("invalid args `handler` for command `plugin:app|register_listener`: "
                               "command plugin:app|register_listener missing required key handler"))

    def test_no_granted_name_of_these_families_is_unsupported(self):
        names = [window(c) for c in WINDOW_GETTERS] + [window(c) for c in (
            "cursor_position", "current_monitor", "primary_monitor", "available_monitors", "monitor_from_point",
            "get_all_windows", "internal_toggle_maximize", "activity_name", "scene_identifier")]
        names += [f"plugin:webview|{c}" for c in ("get_all_webviews", "webview_position", "webview_size",
                                                   "internal_toggle_devtools")]
        names += [f"plugin:path|{c}" for c in ("join", "normalize", "resolve", "dirname", "basename", "extname",
                                                "is_absolute", "resolve_directory")]
        names += ["plugin:app|register_listener", "plugin:app|remove_listener"]
        self.assertEqual(len(set(names)), 42)
        results = self.core.program.call_all("main", *[(n, {}) for n in names])
        for name, result in zip(names, results, strict=True):
            self.assertNotIn("not supported", str(result.get("error", "")), name)
            self.assertNotIn("not allowed", str(result.get("error", "")), name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
