"""The window commands with the real program on a real display (openbox):
tirsa_window_ctl on the calling window, tirsa_open_window with further windows
of the same process, and tirsa_open_app_window starting a second copy of the
program. Every window shows tests/e2e/pages/window-driver.html, which the test
drives through the mock: it scripts a page's next calls and reads their
outcomes from the page's report.

The classes can be run one by one (python3 test_window_commands.py
WindowControl). The shared sign-in is off, so window main loads its start
address itself."""

import itertools
import os
import signal
import sys
import unittest
from pathlib import Path
from urllib.parse import quote

from e2e import Mock, Shell, descendants, hosts, wait_until, xwin

H = hosts()
PANEL_URL = f"https://{H.panel}/app/alerts?standalone=1&sv=1.1.0.15"
PERSIAN_NAME = "تیرسا"
UNKNOWN_OP = "tirsa_window_ctl: unknown op"
BINARY = os.path.realpath(os.environ["TIRSA_BINARY"])
_seq = itertools.count(1)


def driver(name, origin=f"https://{H.panel}"):
    return f"{origin}/window-driver.html?w={quote(name)}"


def ok(value=None):
    return {"ok": True, "value": value}


def error(text):
    return {"ok": False, "error": text}


def size(window):
    g = xwin.geometry(window)
    return g["width"], g["height"]


def settled(read, expected, timeout=5.0):
    """read(), after waiting up to timeout seconds for it to give expected
    (the window manager applies changes a little later)."""
    try:
        wait_until(lambda: read() == expected, timeout, "window state")
    except TimeoutError:
        pass
    return read()


class Program:
    """The program on the driver page in window main, and its windows."""

    def __init__(self, test, env=None):
        """env: variables added to the program's environment."""
        self.test = test
        self.mock = Mock()
        self.mock.reset()
        self.shell = Shell(driver("main"), env={"TIRSA_SHARED_SIGNIN": "0", **(env or {})}, name="windows")
        self.shell.start()
        test.addCleanup(self.shell.terminate)
        self.main_page = self.page_report("main")
        self.main = xwin.find_window(pid=self.shell.pid, timeout=30)

    def page_report(self, name, timeout=30):
        """What the driver page called name reported once it was painted."""
        def match(body):
            return isinstance(body, dict) and body.get("kind") == "window-page" and body.get("w") == name
        return self.mock.wait_for_report(match, timeout)["body"]

    def call_all(self, name, *calls, timeout=20):
        """Has the page called name make the calls ([command, args] pairs) at
        once and gives their outcomes, in order."""
        seq = next(_seq)
        self.mock.script(f"/__e2e-window/next?w={quote(name)}",
                         {"body": {"seq": seq, "calls": [list(c) for c in calls]}})

        def match(body):
            return isinstance(body, dict) and body.get("kind") == "window-call" and body.get("seq") == seq
        try:
            return self.mock.wait_for_report(match, timeout)["body"]["results"]
        except TimeoutError:
            raise AssertionError(f"page {name} gave no answer; the program said:\n{self.shell.stderr()}") from None

    def call(self, name, command, args=None):
        return self.call_all(name, (command, args or {}))[0]

    def post(self, name, command, args=None):
        """Scripts a call whose answer may never come (the page goes away)."""
        self.mock.script(f"/__e2e-window/next?w={quote(name)}",
                         {"body": {"seq": next(_seq), "calls": [[command, args or {}]]}})

    def windows(self):
        return set(xwin.windows(pid=self.shell.pid))

    def open_further(self, name, label, **args):
        """Opens a further window on the driver page called name from window
        main's page; gives the new window once its page has been painted."""
        before = self.windows()
        self.test.assertEqual(self.call("main", "tirsa_open_window", {"url": driver(name), "label": label, **args}),
                              ok())
        report = self.page_report(name)
        new = wait_until(lambda: self.windows() - before, 10, "a new window")
        self.test.assertEqual(len(new), 1)
        return new.pop(), report


def restored(window):
    return not xwin.is_maximized(window) and not xwin.is_fullscreen(window)


def centre_offset(window):
    """How far the window's centre is from the screen's, in pixels (x, y)."""
    g, (width, height) = xwin.geometry(window), xwin.screen_size()
    return abs(g["x"] + g["width"] / 2 - width / 2), abs(g["y"] + g["height"] / 2 - height / 2)


class WindowControl(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)
        self.main = self.program.main

    def ctl(self, name, **args):
        return self.program.call(name, "tirsa_window_ctl", args)

    def assertRestoredTo(self, window, expected):
        self.assertTrue(xwin.wait_for_state(window, restored))
        self.assertEqual(settled(lambda: size(window), expected), expected)

    def test_size_leaves_maximized_and_fullscreen_for_the_default_size_centred(self):
        xwin.wait_for_state(self.main, xwin.is_maximized)
        self.assertEqual(self.ctl("main", op="size"), ok())
        self.assertRestoredTo(self.main, (1280, 800))
        # Centred; the frame's title bar shifts the content area a little.
        offset_x, offset_y = settled(lambda: centre_offset(self.main), (0, 0), timeout=2)
        self.assertLessEqual(offset_x, 2)
        self.assertLessEqual(offset_y, 20)

        for op, reached in (("fullscreen", xwin.is_fullscreen), ("maximize", xwin.is_maximized)):
            with self.subTest(op=op):
                self.assertEqual(self.ctl("main", op=op), ok())
                self.assertTrue(xwin.wait_for_state(self.main, reached))
                if op == "fullscreen":
                    self.assertEqual(settled(lambda: size(self.main), xwin.screen_size()), xwin.screen_size())
                self.assertEqual(self.ctl("main", op="size", width=900, height=None), ok())
                self.assertRestoredTo(self.main, (900, 800))

    def test_size_is_held_to_its_limits(self):
        # A further window has no minimum size of its own, unlike window main.
        window, _ = self.program.open_further("sizes", "tirsa-vorla-sizes")
        cases = [({"width": 100, "height": 100}, (320, 240)),
                 ({"width": 700.4, "height": 500.6}, (700, 501)),
                 ({}, (1280, 800)),
                 ({"width": 10000, "height": 10000}, (7680, 4320))]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(self.ctl("sizes", op="size", **args), ok())
                self.assertEqual(settled(lambda: size(window), expected), expected)

    def test_frameless_and_framed(self):
        self.assertNotEqual(xwin.frame_extents(self.main), (0, 0, 0, 0))
        self.assertEqual(self.ctl("main", op="frameless"), ok())
        self.assertEqual(settled(lambda: xwin.frame_extents(self.main), (0, 0, 0, 0)), (0, 0, 0, 0))
        self.assertEqual(self.ctl("main", op="framed"), ok())
        self.assertTrue(wait_until(lambda: xwin.frame_extents(self.main) not in (None, (0, 0, 0, 0)), 5, "a frame"))

    def test_front_gives_the_window_the_focus(self):
        further, _ = self.program.open_further("other", "tirsa-vorla-other")
        self.assertEqual(settled(xwin.active_window, further), further)
        self.assertEqual(self.ctl("main", op="front"), ok())
        self.assertEqual(settled(xwin.active_window, self.main), self.main)

    def test_unknown_ops_and_bad_arguments_change_nothing(self):
        xwin.wait_for_state(self.main, xwin.is_maximized)
        cases = [
            ({"op": "Size"}, error(UNKNOWN_OP)),
            ({"op": ""}, error(UNKNOWN_OP)),
            ({"op": "restore"}, error(UNKNOWN_OP)),
            ({}, error("invalid args `op` for command `tirsa_window_ctl`: "
                       "command tirsa_window_ctl missing required key op")),
            ({"op": "close", "width": "800"},
             error("invalid args `width` for command `tirsa_window_ctl`: invalid type: string \"800\", "
                   "expected f64")),
            ({"op": "size", "height": [1]},
             error("invalid args `height` for command `tirsa_window_ctl`: invalid type: sequence, expected f64")),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(self.program.call("main", "tirsa_window_ctl", args), expected)
        self.assertTrue(self.program.shell.running())
        self.assertTrue(xwin.is_maximized(self.main))

    def test_close_ends_the_window_and_the_last_one_ends_the_program(self):
        further, _ = self.program.open_further("closing", "private-closing")
        self.program.post("closing", "tirsa_window_ctl", {"op": "close"})
        wait_until(lambda: further not in self.program.windows(), 10, "the further window to close")
        self.assertTrue(self.program.shell.running())
        self.assertIn(self.main, self.program.windows())

        self.program.post("main", "tirsa_window_ctl", {"op": "close"})
        self.assertEqual(self.program.shell.wait(timeout=15), 0)

    def test_a_window_without_command_rights_is_refused(self):
        window, _ = self.program.open_further("game", None)
        self.assertEqual(self.ctl("game", op="maximize"), error("Command tirsa_window_ctl not allowed by ACL"))
        self.assertEqual(self.ctl("game", op="close"), error("Command tirsa_window_ctl not allowed by ACL"))
        self.assertIn(window, self.program.windows())
        self.assertFalse(xwin.is_maximized(window))


class FurtherWindows(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)

    def open(self, args):
        return self.program.call("main", "tirsa_open_window", args)

    def test_new_window_label_title_size_and_page_globals(self):
        window, page = self.program.open_further("one", "tirsa-vorla-one", title="Vorla One", width=200, height=300)
        self.assertEqual(xwin.title(window), "Vorla One")
        self.assertEqual(settled(lambda: size(window), (480, 360)), (480, 360))
        self.assertFalse(xwin.is_maximized(window))
        self.assertEqual(settled(xwin.active_window, window), window)
        # The page is told the panel address, not its own, and no boot language.
        self.assertEqual(page["panelUrl"], PANEL_URL)
        self.assertIsNone(page["bootLang"])
        self.assertIs(page["desktop"], True)
        # A label that begins with tirsa-vorla- gives the page the commands.
        self.assertEqual(self.program.call("one", "tirsa_window_ctl", {"op": "size", "width": 640, "height": 480}),
                         ok())
        self.assertEqual(settled(lambda: size(window), (640, 480)), (640, 480))

    def test_defaults_label_title_and_size(self):
        cases = [
            # label, title, the window's title
            (None, None, PERSIAN_NAME),
            ("", "", ""),
            ("...:/ éü", "Punctuation", "Punctuation"),
        ]
        for n, (label, title, shown) in enumerate(cases):
            with self.subTest(label=label, title=title):
                args = {"title": title} if title is not None else {}
                window, _ = self.program.open_further(f"default-{n}", label, **args)
                self.assertEqual(xwin.title(window), shown)
                self.assertEqual(settled(lambda: size(window), (1280, 800)), (1280, 800))
                # The label is tirsa-game: the page has no command rights, and
                # opening tirsa-game finds this window.
                self.assertEqual(self.program.call(f"default-{n}", "tirsa_window_ctl", {"op": "front"}),
                                 error("Command tirsa_window_ctl not allowed by ACL"))
                before = self.program.windows()
                self.assertEqual(self.open({"url": driver("unused"), "label": "tirsa-game"}), ok())
                self.assertEqual(self.program.windows(), before)
                xwin.close(window)
                wait_until(lambda: window not in self.program.windows(), 10, "the window to close")

    def test_open_label_brings_its_window_to_the_front(self):
        window, _ = self.program.open_further("kept", "tirsa-vorla-kept", title="Kept", width=700, height=500)
        self.assertEqual(settled(lambda: size(window), (700, 500)), (700, 500))
        self.assertEqual(self.program.call("main", "tirsa_window_ctl", {"op": "front"}), ok())
        self.assertEqual(settled(xwin.active_window, self.program.main), self.program.main)
        before = self.program.windows()
        # Another address, size and title, and a label that cleans to the same.
        again = {"url": driver("elsewhere"), "label": "tirsa-vorla-k.e.p/t é", "title": "Other", "width": 1000}
        self.assertEqual(self.open(again), ok())
        self.assertEqual(settled(xwin.active_window, window), window)
        self.assertEqual(self.open({**again, "url": f"https://{H.foreign}/", "label": "tirsa-vorla-kept"}),
                         error("tirsa_open_window: foreign host refused"))
        self.assertEqual(self.program.windows(), before)
        self.assertEqual(xwin.title(window), "Kept")
        self.assertEqual(size(window), (700, 500))
        self.assertFalse(any(r["body"].get("w") == "elsewhere" for r in self.program.mock.reports()
                             if isinstance(r["body"], dict)))
        # The label main is the main window's.
        self.assertEqual(self.open({"url": driver("not-main"), "label": "main"}), ok())
        self.assertEqual(settled(xwin.active_window, self.program.main), self.program.main)
        self.assertEqual(self.program.windows(), before)

    def test_addresses_outside_the_panel_host_are_refused(self):
        foreign = "tirsa_open_window: foreign host refused"
        cases = [
            (f"http://{H.panel}/window-driver.html?w=x", foreign),
            (f"https://sub.{H.panel}/", foreign),
            (f"https://{H.companion}/window-driver.html?w=x", foreign),
            (f"https://{H.maker}/", foreign),
            (f"https://{H.foreign}/", foreign),
            ("file:///etc/passwd", foreign),
            ("not an address", "tirsa_open_window: bad address"),
            ("", "tirsa_open_window: bad address"),
        ]
        before = self.program.windows()
        for address, text in cases:
            with self.subTest(address=address):
                self.assertEqual(self.open({"url": address, "label": "tirsa-vorla-refused"}), error(text))
        self.assertEqual(self.open({"label": "x"}),
                         error("invalid args `url` for command `tirsa_open_window`: "
                               "command tirsa_open_window missing required key url"))
        self.assertEqual(self.open({"url": driver("x"), "title": 5}),
                         error("invalid args `title` for command `tirsa_open_window`: "
                               "invalid type: integer `5`, expected a string"))
        self.assertEqual(self.program.windows(), before)

    def test_scheme_and_host_in_capitals_with_a_port_are_accepted(self):
        address = f"HTTPS://{H.panel.upper()}:8443/window-driver.html?w=caps"
        window, page = self.program.open_further("caps", "tirsa-vorla-caps", url=address)
        self.assertEqual(page["href"], f"https://{H.panel}:8443/window-driver.html?w=caps")
        self.assertIn(window, self.program.windows())

    def test_a_label_taken_meanwhile_is_refused_with_the_window_layers_text(self):
        # Calls made at once may all find no window with the label; the window
        # layer builds one and refuses the others.
        refused = False
        for round_ in range(10):
            label = f"tirsa-vorla-race{round_}"
            before = self.program.windows()
            results = self.program.call_all("main", *[("tirsa_open_window", {"url": driver(f"race{round_}"),
                                                                             "label": label})] * 6)
            taken = error(f"a window with label `{label}` already exists")
            for result in results:
                self.assertIn(result, (ok(), taken))
            # Every build has ended once all calls have answered: one window.
            new = wait_until(lambda: self.program.windows() - before, 10, "the new window")
            self.assertEqual(len(self.program.windows() - before), 1)
            xwin.close(new.pop())
            if taken in results:
                refused = True
                break
        self.assertTrue(refused, "no call ever found its label taken")


def copies_of(pid):
    """The running copies of the program below pid, with their arguments."""
    found = {}
    for child in descendants(pid):
        try:
            exe = os.readlink(f"/proc/{child}/exe")
            argv = Path(f"/proc/{child}/cmdline").read_bytes().split(b"\0")[:-1]
        except OSError:
            continue
        if exe == BINARY:
            found[child] = [a.decode() for a in argv]
    return found


def collected(pid):
    """The process has ended and its parent has collected it (no zombie)."""
    return not Path(f"/proc/{pid}").exists()


def ended(pid):
    """The process has ended, collected or not."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return True
    return stat[stat.rindex(")") + 2] == "Z"


def end(pid):
    """Ends a copy by its pid: SIGTERM, then SIGKILL after 10 s."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        try:
            wait_until(lambda: ended(pid), 10, f"copy {pid} to end")
            return
        except TimeoutError:
            pass


class AppWindow(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)

    def open_copy(self, address, expected_argument):
        """Starts a copy from window main's page; gives its pid once it runs
        with its one argument."""
        before = set(copies_of(self.program.shell.pid))
        self.assertEqual(self.program.call("main", "tirsa_open_app_window", {"url": address}), ok())
        copies = wait_until(lambda: {p: a for p, a in copies_of(self.program.shell.pid).items()
                                     if p not in before and len(a) > 1}, 10, "the copy")
        self.assertEqual(len(copies), 1)
        pid, argv = copies.popitem()
        self.addCleanup(end, pid)
        self.assertEqual(argv, [BINARY, expected_argument])
        return pid

    def test_copy_opens_its_own_window_on_the_address(self):
        address = f"HTTPS://{H.panel.upper()}/window-driver.html?w=copy"
        normalised = f"https://{H.panel}/window-driver.html?w=copy"
        pid = self.open_copy(address, normalised)
        window = xwin.find_window(pid=pid, timeout=30)
        self.assertNotIn(window, self.program.windows())
        page = self.program.page_report("copy")
        # The copy took its argument as its start address.
        self.assertEqual(page["href"], normalised)
        self.assertEqual(page["panelUrl"], normalised)
        self.assertIsInstance(page["bootLang"], str)
        # It is a program of its own: closing its window ends it, not the first.
        self.program.post("copy", "tirsa_window_ctl", {"op": "close"})
        wait_until(lambda: collected(pid), 15, "the copy to end and be collected")
        self.assertTrue(self.program.shell.running())
        self.assertIn(self.program.main, self.program.windows())

    def test_copy_outlives_the_program_that_started_it(self):
        pid = self.open_copy(driver("survivor"), driver("survivor"))
        window = xwin.find_window(pid=pid, timeout=30)
        self.program.page_report("survivor")
        self.program.post("main", "tirsa_window_ctl", {"op": "close"})
        self.assertEqual(self.program.shell.wait(timeout=15), 0)
        self.assertFalse(ended(pid))
        self.assertIn(window, xwin.windows(pid=pid))
        # Still answering its page: its own window control works.
        self.assertEqual(self.program.call("survivor", "tirsa_window_ctl", {"op": "size", "width": 700, "height": 500}),
                         ok())
        self.assertEqual(settled(lambda: size(window), (700, 500)), (700, 500))

    def test_address_without_a_path_gets_a_slash(self):
        pid = self.open_copy(f"https://{H.panel}", f"https://{H.panel}/")
        xwin.find_window(pid=pid, timeout=30)

    def test_refused_addresses_start_nothing(self):
        cases = [
            ("--tirsa-signout", "bad address"),
            ("not an address", "bad address"),
            (f"http://{H.panel}/", "foreign host refused"),
            (f"https://{H.companion}/", "foreign host refused"),
            (f"https://x.{H.panel}/", "foreign host refused"),
        ]
        for address, text in cases:
            with self.subTest(address=address):
                self.assertEqual(self.program.call("main", "tirsa_open_app_window", {"url": address}), error(text))
        self.assertEqual(self.program.call("main", "tirsa_open_app_window", {"url": 1}),
                         error("invalid args `url` for command `tirsa_open_app_window`: "
                               "invalid type: integer `1`, expected a string"))
        self.assertEqual(copies_of(self.program.shell.pid), {})


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
