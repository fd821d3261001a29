"""Start-up and the main window, with the release program against the mock
platform: the title by language, the page globals, the start address taken
from the first argument, the window's size rules, the permission policy of
its webview, closing it, and the failures before the event loop runs.

The test classes can be run one by one (python3 test_main_window.py
StartupFailures); only StartupFailures works without a display. The shared
sign-in is switched off, so that the window loads the start address itself."""

import os
import sys
import unittest
from contextlib import contextmanager

from e2e import Mock, Shell, hosts, wait_until, xwin

PANEL = hosts().panel
COMPANION = hosts().companion
PANEL_URL = f"https://{PANEL}/app/alerts?standalone=1&sv=1.1.0.15"
ENGLISH_TITLE = "Stormbell"
PERSIAN_TITLE = "استورمبل"
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
# Every run starts from no locale variable at all; a case adds its own.
BASE_ENV = {"TIRSA_SHARED_SIGNIN": "0", **dict.fromkeys(LOCALE_VARIABLES)}
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None}
PERMISSIONS_PAGE = "main-window-permissions.html"
PERMISSION_DENIED = 1  # GeolocationPositionError.PERMISSION_DENIED


def report(kind, host=PANEL):
    """A predicate for the page report of that kind, posted from host."""
    return lambda body: (isinstance(body, dict) and body.get("kind") == kind
                         and body.get("href", "").startswith(f"https://{host}"))


def main_shell(*args, env=None, **kwargs):
    return Shell(*args, env={**BASE_ENV, **(env or {})}, name="main-window", **kwargs)


@contextmanager
def main_window(mock, *args, env=None):
    """Starts the program with args and yields it with its window."""
    mock.reset()
    with main_shell(*args, env=env) as shell:
        yield shell, xwin.find_window(pid=shell.pid, timeout=30)


def size(window):
    g = xwin.geometry(window)
    return g["width"], g["height"]


def size_once_settled(window, expected, timeout=5.0):
    """The window's size, after waiting up to timeout seconds for it to
    become expected (the window manager applies changes a little later)."""
    try:
        wait_until(lambda: size(window) == expected, timeout, "window size")
    except TimeoutError:
        pass
    return size(window)


class TitleAndBootLanguage(unittest.TestCase):
    # The title follows the first non-blank locale variable (C and POSIX
    # stopping the search) and then LANGUAGE; the page's boot language is the
    # first 2-letter prefix of LC_ALL, LC_MESSAGES or LANG.
    CASES = [
        ({}, ENGLISH_TITLE, ""),
        ({"LANG": "fa_IR.UTF-8"}, PERSIAN_TITLE, "fa"),
        ({"LANG": "Fa@latin"}, PERSIAN_TITLE, "fa"),
        ({"LANG": "farsi"}, ENGLISH_TITLE, ""),
        ({"LC_ALL": "C", "LANG": "fa_IR.UTF-8"}, ENGLISH_TITLE, "fa"),
        ({"LC_MESSAGES": "C.UTF-8", "LANG": "fa_IR.UTF-8"}, ENGLISH_TITLE, "fa"),
        ({"LANG": "en_US.UTF-8", "LANGUAGE": "fa:en"}, PERSIAN_TITLE, "en"),
        ({"LANG": "en_US.UTF-8", "LANGUAGE": "en:fa"}, ENGLISH_TITLE, "en"),
        ({"LANG": "posix", "LANGUAGE": "fa"}, PERSIAN_TITLE, ""),
        ({"LANGUAGE": "fa"}, ENGLISH_TITLE, ""),
    ]

    def test_title_and_boot_language_follow_the_environment(self):
        mock = Mock()
        for env, title, boot_language in self.CASES:
            with self.subTest(env=env), main_window(mock, env=env) as (_, window):
                painted = mock.wait_for_report(report("panel-painted"), timeout=30)["body"]
                self.assertEqual(xwin.title(window), title)
                self.assertEqual(painted["bootLang"], boot_language)


class StartAddress(unittest.TestCase):
    # (arguments, __QX_PANEL_URL, the address the window loaded)
    CASES = [
        ((), PANEL_URL, PANEL_URL),
        ((f"https://{PANEL}/app/alerts?from=arg#top",),
         f"https://{PANEL}/app/alerts?from=arg#top", f"https://{PANEL}/app/alerts?from=arg#top"),
        # Capitals are kept in the page's copy; the window loads the parsed form,
        # also when the scheme itself is in capitals.
        ((f"httpS://{PANEL.upper()}/app/alerts?From=Arg",),
         f"httpS://{PANEL.upper()}/app/alerts?From=Arg", f"https://{PANEL}/app/alerts?From=Arg"),
        ((f"HTTPS://{PANEL.upper()}/app/alerts?Caps=1",),
         f"HTTPS://{PANEL.upper()}/app/alerts?Caps=1", f"https://{PANEL}/app/alerts?Caps=1"),
        ((f"https://{PANEL}:8443/app/alerts?port=1",),
         f"https://{PANEL}:8443/app/alerts?port=1", f"https://{PANEL}:8443/app/alerts?port=1"),
        # A leading blank or control is not part of the address: the panel
        # loads, and the page is told the text as given.
        ((f" https://{PANEL}/app/alerts?lead=space",),
         f" https://{PANEL}/app/alerts?lead=space", f"https://{PANEL}/app/alerts?lead=space"),
        ((f"\thttps://{PANEL}/app/alerts?lead=tab",),
         f"\thttps://{PANEL}/app/alerts?lead=tab", f"https://{PANEL}/app/alerts?lead=tab"),
        ((f"\x01https://{PANEL}/app/alerts?lead=control",),
         f"\x01https://{PANEL}/app/alerts?lead=control", f"https://{PANEL}/app/alerts?lead=control"),
        ((f"http://{PANEL}/app/alerts?plain=1",), PANEL_URL, PANEL_URL),
        ((f"https://sub.{PANEL}/app/alerts",), PANEL_URL, PANEL_URL),
        ((f"https://{COMPANION}/app/alerts",), PANEL_URL, PANEL_URL),
        (("--verbose", f"https://{PANEL}/app/alerts?second=1"), PANEL_URL, PANEL_URL),
    ]

    def test_page_is_told_the_start_address(self):
        mock = Mock()
        for args, start_url, loaded in self.CASES:
            with self.subTest(args=args), main_window(mock, *args):
                painted = mock.wait_for_report(report("panel-painted"), timeout=30)["body"]
                self.assertEqual(painted["panelUrl"], start_url)
                self.assertEqual(painted["href"], loaded)


class WindowSize(unittest.TestCase):
    def setUp(self):
        self.mock = Mock()

    def test_opens_maximized_and_restores_to_1280_by_800(self):
        with main_window(self.mock) as (_, window):
            xwin.wait_for_state(window, xwin.is_maximized)
            self.assertEqual(xwin.geometry(window)["width"], xwin.screen_size()[0])
            xwin.restore(window)
            xwin.wait_for_state(window, lambda w: not xwin.is_maximized(w))
            self.assertEqual(size_once_settled(window, (1280, 800)), (1280, 800))

    def test_cannot_be_made_smaller_than_480_by_360(self):
        # Each request starts from the size the one before it left.
        cases = [((700, 500), (700, 500)), ((200, 100), (480, 360)),
                 ((300, 600), (480, 600)), ((900, 200), (900, 360))]
        with main_window(self.mock) as (_, window):
            xwin.wait_for_state(window, xwin.is_maximized)
            xwin.restore(window)
            xwin.wait_for_state(window, lambda w: not xwin.is_maximized(w))
            for asked, expected in cases:
                with self.subTest(asked=asked):
                    xwin.resize(window, *asked)
                    self.assertEqual(size_once_settled(window, expected), expected)


class Permissions(unittest.TestCase):
    def permission_answers(self, address, host):
        mock = Mock()
        with main_window(mock, address):
            return mock.wait_for_report(report("permissions", host), timeout=30)["body"]

    def test_panel_host_gets_the_position_but_not_notifications(self):
        answers = self.permission_answers(f"https://{PANEL}/{PERMISSIONS_PAGE}", PANEL)
        # Nobody provides a position here: any outcome but a refusal means allowed.
        self.assertNotEqual(answers["geolocation"].get("code"), PERMISSION_DENIED, answers)
        self.assertNotEqual(answers["geolocation"]["outcome"], "no geolocation API")
        self.assertEqual(answers["notification"], "denied")

    def test_a_leading_blank_or_control_keeps_the_permission_step(self):
        for lead in (" ", "\t", "\x01"):
            with self.subTest(lead=lead):
                answers = self.permission_answers(f"{lead}https://{PANEL}/{PERMISSIONS_PAGE}", PANEL)
                self.assertNotEqual(answers["geolocation"].get("code"), PERMISSION_DENIED, answers)
                self.assertNotEqual(answers["geolocation"]["outcome"], "no geolocation API")

    def test_position_is_refused_once_the_page_left_the_panel_host(self):
        address = f"https://{PANEL}/{PERMISSIONS_PAGE}?next=https://{COMPANION}/{PERMISSIONS_PAGE}"
        answers = self.permission_answers(address, COMPANION)
        self.assertEqual(answers["geolocation"].get("code"), PERMISSION_DENIED, answers)
        self.assertEqual(answers["notification"], "denied")


class Closing(unittest.TestCase):
    def test_closing_the_window_ends_the_process_with_status_0(self):
        mock = Mock()
        with main_window(mock) as (shell, window):
            mock.wait_for_report(report("panel-painted"), timeout=30)
            xwin.close(window)
            self.assertEqual(shell.wait(timeout=15), 0)
        self.assertIn("[tirsa-signin] start: off\n", shell.stderr())


class StartupFailures(unittest.TestCase):
    """Failures before the event loop: a diagnostic and exit status 101,
    and nothing asked of the network."""

    def setUp(self):
        self.mock = Mock()
        self.mock.reset()

    def assertNothingRequested(self):
        self.assertEqual([r["path"] for r in self.mock.requests()], [])

    def test_without_a_display(self):
        status, _, err = main_shell(env=NO_DISPLAY).run(timeout=30)
        self.assertEqual(status, 101, err)
        self.assertIn("Failed to initialize gtk backend!", err)
        self.assertNothingRequested()

    def test_argument_that_is_not_utf8(self):
        # Without a display as well: the argument check comes before the
        # toolkit, so its failure is the only one reported.
        program_name = os.path.join(os.fsencode(os.environ["E2E_WORKDIR"]), b"tirsa-alerts-\xff")
        os.symlink(os.environ["TIRSA_BINARY"], program_name)
        cases = {
            "first argument": dict(args=[os.fsdecode(b"\xff\xfe")]),
            "after a mode option": dict(args=["--tirsa-signin-state", os.fsdecode(b"caf\xe9")]),
            "program name": dict(args=[], binary=os.fsdecode(program_name)),
        }
        for case, given in cases.items():
            with self.subTest(case):
                self.mock.reset()
                shell = main_shell(*given["args"], binary=given.get("binary"), env=NO_DISPLAY)
                status, out, err = shell.run(timeout=30)
                self.assertEqual(status, 101, err)
                self.assertIn("not valid Unicode text", err)
                self.assertNotIn("Failed to initialize gtk backend!", err)
                self.assertEqual(out, "")
                self.assertNothingRequested()


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
