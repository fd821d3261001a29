"""The resource, image and menu commands with the real program on a real
display (openbox), called from the window driver page (see
test_window_commands.py): images made from bytes, files and pixels and read
back, resources gone once the page closes them or moves on, menus popped up and
shown as the window's menu bar, and their items activated with xdotool.

The classes can be run one by one (python3 test_resource_commands.py Images)."""

import os
import struct
import subprocess
import sys
import unittest
import zlib
from pathlib import Path
from urllib.parse import quote

from e2e import wait_until, xwin
from test_window_commands import Program, driver, error, ok


def png(width, height, rgba):
    """A PNG of 8-bit RGBA pixels, unfiltered rows."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def pattern(width, height):
    return [v for y in range(height) for x in range(width) for v in (x * 20 % 256, y * 30 % 256, (x + y) % 256,
                                                                       255 - y)]


class Images(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)

    def call(self, command, args=None):
        return self.program.call("main", command, args)

    def rid(self, outcome):
        self.assertTrue(outcome["ok"], outcome)
        self.assertIsInstance(outcome["value"], int)
        return outcome["value"]

    def test_png_bytes_round_trip_as_buffer_and_as_numbers(self):
        pixels = pattern(7, 5)
        data = list(png(7, 5, pixels))
        for args in ({"$bytes": data}, {"bytes": data}):
            with self.subTest(form=next(iter(args))):
                rid = self.rid(self.call("plugin:image|from_bytes", args))
                self.assertEqual(self.call("plugin:image|size", {"rid": rid}), ok({"width": 7, "height": 5}))
                self.assertEqual(self.call("plugin:image|rgba", {"rid": rid}), ok(pixels))

    def test_new_from_pixels_and_from_path(self):
        pixels = pattern(3, 4)
        rid = self.rid(self.call("plugin:image|new", {"rgba": pixels, "width": 3, "height": 4}))
        self.assertEqual(self.call("plugin:image|rgba", {"rid": rid}), ok(pixels))
        path = Path(os.environ["E2E_WORKDIR"]) / "picture.png"
        path.write_bytes(png(3, 4, pixels))
        rid = self.rid(self.call("plugin:image|from_path", {"path": str(path)}))
        self.assertEqual(self.call("plugin:image|size", {"rid": rid}), ok({"width": 3, "height": 4}))
        self.assertEqual(self.call("plugin:image|rgba", {"rid": rid}), ok(pixels))

    def test_bad_images_are_errors_and_the_program_goes_on(self):
        script = Path(os.environ["E2E_WORKDIR"]) / "not-an-image.sh"
        marker = Path(os.environ["E2E_WORKDIR"]) / "ran"
        script.write_text(f"#!/bin/sh\ntouch {marker}\n")
        script.chmod(0o755)
        cases = [
            ("plugin:image|from_bytes", {"$bytes": [1, 2, 3]},
             "plugin:image|from_bytes: the bytes are not a PNG, JPEG or ICO image"),
            ("plugin:image|from_bytes", {"$bytes": list(png(2, 2, pattern(2, 2)))[:40]},
             None),
            ("plugin:image|from_bytes", {"bytes": [1, 300]},
             "invalid args `bytes` for command `plugin:image|from_bytes`: invalid value: integer `300`, expected u8"),
            ("plugin:image|from_bytes", {}, "invalid args `bytes` for command `plugin:image|from_bytes`: "
                                            "command plugin:image|from_bytes missing required key bytes"),
            ("plugin:image|from_path", {"path": str(script)},
             "plugin:image|from_path: the bytes are not a PNG, JPEG or ICO image"),
            ("plugin:image|from_path", {"path": "/dev/zero"}, "plugin:image|from_path: /dev/zero is not a regular file"),
            ("plugin:image|new", {"rgba": [0] * 12, "width": 2, "height": 2},
             "plugin:image|new: rgba holds 12 bytes; 2 x 2 pixels need 16"),
            ("plugin:image|new", {"rgba": [], "width": 5000, "height": 5000},
             "plugin:image|new: the image is larger than 4096 x 4096 pixels"),
            ("plugin:image|size", {"rid": 999999}, "plugin:image|size: no resource with id 999999"),
        ]
        outcomes = self.program.call_all("main", *[(command, args) for command, args, _ in cases])
        for (command, args, text), outcome in zip(cases, outcomes):
            with self.subTest(command=command, args=str(args)[:60]):
                self.assertFalse(outcome["ok"], outcome)
                if text is None:
                    self.assertTrue(outcome["error"].startswith(f"{command}: the image data is damaged: "), outcome)
                else:
                    self.assertEqual(outcome["error"], text)
        self.assertFalse(marker.exists())
        self.assertTrue(self.program.shell.running())


class Resources(unittest.TestCase):
    def setUp(self):
        self.program = Program(self)

    def new_image(self, page):
        outcome = self.program.call(page, "plugin:image|new", {"rgba": [1, 2, 3, 4], "width": 1, "height": 1})
        self.assertTrue(outcome["ok"], outcome)
        return outcome["value"]

    def test_close_frees_and_a_second_close_is_an_error(self):
        rid = self.new_image("main")
        self.assertEqual(self.program.call("main", "plugin:resources|close", {"rid": rid}), ok())
        self.assertEqual(self.program.call("main", "plugin:image|size", {"rid": rid}),
                         error(f"plugin:image|size: no resource with id {rid}"))
        self.assertEqual(self.program.call("main", "plugin:resources|close", {"rid": rid}),
                         error(f"plugin:resources|close: no resource with id {rid}"))

    def test_resources_are_the_calling_pages_and_go_with_its_document(self):
        rid = self.new_image("main")
        self.program.open_further("other", "tirsa-vorla-other")
        self.assertEqual(self.program.call("other", "plugin:image|size", {"rid": rid}),
                         error(f"plugin:image|size: no resource with id {rid}"))
        self.program.mock.script("/__e2e-window/next?w=main", {"body": {"seq": 0, "goto": driver("moved")}})
        self.program.page_report("moved")
        self.assertEqual(self.program.call("moved", "plugin:image|size", {"rid": rid}),
                         error(f"plugin:image|size: no resource with id {rid}"))
        # Ids are not given again.
        self.assertGreater(self.new_image("moved"), rid)


ACTIVATED = "menu://activated"


def listening(name):
    return f"{driver(name)}&listen={quote(ACTIVATED, safe='')}"


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=10)


def visible_windows():
    return set(xwin.windows())


class Menus(unittest.TestCase):
    """Menus in a further window whose page listens for item activations."""

    def setUp(self):
        self.program = Program(self)
        self.window, self.page = self.program.open_further("menus", "tirsa-vorla-menus", url=listening("menus"))

    def call(self, command, args=None, page="menus"):
        return self.program.call(page, command, args)

    def made(self, page="menus", **args):
        outcome = self.call("plugin:menu|new", args, page)
        self.assertTrue(outcome["ok"], outcome)
        return outcome["value"]["rid"]

    def activations(self, page="menus"):
        return [r["body"]["payload"] for r in self.program.mock.reports()
                if isinstance(r["body"], dict) and r["body"].get("kind") == "window-event"
                and r["body"].get("w") == page and r["body"].get("event") == ACTIVATED]

    def wait_for_activation(self, count, page="menus"):
        return wait_until(lambda: len(self.activations(page)) >= count and self.activations(page), 10,
                          "the page to hear of the activation")

    def choose_first_item(self, before):
        """Once a menu has opened (a new window on the display), the keyboard
        chooses its first item."""
        wait_until(lambda: visible_windows() - before, 10, "the menu to open")
        xdotool("key", "Down", "Return")

    def test_popup_item_activated_tells_the_page_its_id(self):
        hello = self.made(kind="item", id="say-hello", text="Hello", accelerator="CmdOrCtrl+H")
        other = self.made(kind="item", text="Other")
        menu = self.made(kind="menu", items=[hello, other])
        xwin.wait_for_state(self.window, lambda w: xwin.active_window() == w)
        before = visible_windows()
        self.assertEqual(self.call("plugin:menu|popup", {"rid": menu, "position": {"x": 40, "y": 40}}), ok())
        self.choose_first_item(before)
        self.assertEqual(self.wait_for_activation(1), [{"id": "say-hello"}])
        # At the pointer, the check item toggles and follows into is_checked.
        check = self.made(kind="check", id="mute", text="Mute")
        self.assertEqual(self.call("plugin:menu|prepend", {"rid": menu, "items": [check]}), ok())
        geometry = xwin.geometry(self.window)
        xdotool("mousemove", str(geometry["x"] + 100), str(geometry["y"] + 100))
        before = visible_windows()
        self.assertEqual(self.call("plugin:menu|popup", {"rid": menu}), ok())
        self.choose_first_item(before)
        self.assertEqual(self.wait_for_activation(2), [{"id": "say-hello"}, {"id": "mute"}])
        self.assertEqual(self.call("plugin:menu|is_checked", {"rid": check}), ok(True))

    def test_predefined_item_acts_on_its_window(self):
        self.assertFalse(xwin.is_maximized(self.window))
        maximize = self.made(kind="predefined", item="maximize")
        self.assertEqual(self.call("plugin:menu|text", {"rid": maximize}), ok("Maximize"))
        menu = self.made(kind="menu", items=[maximize])
        xwin.wait_for_state(self.window, lambda w: xwin.active_window() == w)
        before = visible_windows()
        self.assertEqual(self.call("plugin:menu|popup", {"rid": menu, "position": {"x": 10, "y": 10}}), ok())
        self.choose_first_item(before)
        self.assertTrue(xwin.wait_for_state(self.window, xwin.is_maximized))
        self.assertEqual(self.activations(), [])

    def test_window_menu_bar_is_shown_works_and_outlives_the_page(self):
        action = self.made(kind="item", id="from-bar", text="From the bar", accelerator="Ctrl+K")
        actions = self.made(kind="submenu", text="Actions", items=[action])
        bar = self.made(kind="menu", items=[actions])
        self.assertEqual(self.call("plugin:menu|set_as_window_menu", {"rid": bar}), ok())
        # The next page of the window has the bar above it: less height.
        self.program.mock.script("/__e2e-window/next?w=menus", {"body": {"seq": 0, "goto": listening("menus2")}})
        page = self.program.page_report("menus2")
        self.assertEqual(page["innerWidth"], self.page["innerWidth"])
        self.assertLess(page["innerHeight"], self.page["innerHeight"])
        self.assertGreater(page["innerHeight"], self.page["innerHeight"] - 60)
        # A click on the bar opens the submenu; its item tells the new page.
        xwin.wait_for_state(self.window, lambda w: xwin.active_window() == w)
        geometry = xwin.geometry(self.window)
        before = visible_windows()
        xdotool("mousemove", str(geometry["x"] + 20), str(geometry["y"] + 8), "click", "1")
        self.choose_first_item(before)
        self.assertEqual(self.wait_for_activation(1, "menus2"), [{"id": "from-bar"}])
        # Its shortcut too, as a key press in the window.
        xdotool("key", "ctrl+k")
        self.assertEqual(self.wait_for_activation(2, "menus2"), [{"id": "from-bar"}] * 2)
        # The old page's ids went with it.
        self.assertEqual(self.call("plugin:menu|text", {"rid": action}, "menus2"),
                         error(f"plugin:menu|text: no resource with id {action}"))

    def test_items_and_their_state(self):
        a = self.made(kind="item", id="a", text="A")
        b = self.made(kind="check", id="b", text="B", checked=True)
        sep = self.made(kind="separator")
        inner = self.made(kind="item", id="deep", text="Deep")
        sub = self.made(kind="submenu", id="sub", text="Sub", items=[inner])
        menu = self.made(kind="menu", items=[a])
        call = self.call
        self.assertEqual(call("plugin:menu|append", {"rid": menu, "items": [sep, sub]}), ok())
        self.assertEqual(call("plugin:menu|insert", {"rid": menu, "items": [b], "position": 1}), ok())
        self.assertEqual(call("plugin:menu|items", {"rid": menu}),
                         ok([{"rid": a, "kind": "item", "id": "a"}, {"rid": b, "kind": "check", "id": "b"},
                             {"rid": sep, "kind": "separator", "id": str(sep)},
                             {"rid": sub, "kind": "submenu", "id": "sub"}]))
        self.assertEqual(call("plugin:menu|get", {"rid": menu, "id": "deep"}),
                         ok({"rid": inner, "kind": "item", "id": "deep"}))
        self.assertEqual(call("plugin:menu|get", {"rid": menu, "id": "none"}), ok(None))
        for command, args, answer in [
            ("set_text", {"text": "Ä b"}, None), ("text", {}, "Ä b"),
            ("is_enabled", {}, True), ("set_enabled", {"enabled": False}, None), ("is_enabled", {}, False),
            ("set_accelerator", {"accelerator": "Ctrl+Shift+A"}, None), ("set_accelerator", {"accelerator": None}, None),
        ]:
            with self.subTest(command=command, args=args):
                self.assertEqual(call(f"plugin:menu|{command}", {"rid": a, **args}), ok(answer))
        self.assertEqual(call("plugin:menu|is_checked", {"rid": b}), ok(True))
        self.assertEqual(call("plugin:menu|set_checked", {"rid": b, "checked": False}), ok())
        self.assertEqual(call("plugin:menu|is_checked", {"rid": b}), ok(False))
        icon = self.program.call("menus", "plugin:image|new", {"rgba": [255, 0, 0, 255] * 4, "width": 2, "height": 2})
        self.assertEqual(call("plugin:menu|set_icon", {"rid": a, "icon": icon["value"]}), ok())
        self.assertEqual(call("plugin:menu|set_icon", {"rid": a, "icon": None}), ok())
        # Removing, by item and by position; an item closed by the page comes back with the menu's items.
        self.assertEqual(call("plugin:menu|remove", {"rid": menu, "item": sep}), ok())
        self.assertEqual(call("plugin:resources|close", {"rid": sub}), ok())
        self.assertEqual(call("plugin:menu|remove_at", {"rid": menu, "position": 2}),
                         ok({"rid": sub, "kind": "submenu", "id": "sub"}))
        self.assertEqual(call("plugin:menu|text", {"rid": sub}), ok("Sub"))
        self.assertEqual(call("plugin:menu|remove_at", {"rid": menu, "position": 5}), ok(None))
        self.assertEqual([i["id"] for i in call("plugin:menu|items", {"rid": menu})["value"]], ["a", "b"])
        # The default menu: File, Edit, Window.
        default = call("plugin:menu|create_default")["value"]
        self.assertEqual(default["kind"], "menu")
        subs = call("plugin:menu|items", {"rid": default["rid"]})["value"]
        self.assertEqual([call("plugin:menu|text", {"rid": s["rid"]})["value"] for s in subs], ["File", "Edit", "Window"])
        edit = [call("plugin:menu|text", {"rid": i["rid"]}).get("value")
                for i in call("plugin:menu|items", {"rid": subs[1]["rid"]})["value"]]
        self.assertEqual(edit, ["Undo", "Redo", None, "Cut", "Copy", "Paste", None, "Select All"])

    def test_refusals(self):
        item = self.made(kind="item", text="I")
        sep = self.made(kind="separator")
        sub = self.made(kind="submenu", text="S")
        menu = self.made(kind="menu", items=[sub])
        image = self.program.call("menus", "plugin:image|new", {"rgba": [0, 0, 0, 0], "width": 1, "height": 1})["value"]
        other = self.made(kind="menu")
        # Fifteen submenus, each in the next: with a menu above them, sixteen levels.
        bottom = chain = self.made(kind="submenu", text="1")
        for level in range(2, 16):
            chain = self.made(kind="submenu", text=str(level), items=[chain])
        self.assertEqual(self.call("plugin:menu|new", {"kind": "menu", "items": [chain]})["ok"], True)
        tall = self.made(kind="submenu", text="tall", items=[self.made(kind="submenu", text="x")])
        m = "plugin:menu|"
        cases = [
            ("new", {"kind": "Menu"}, f"{m}new: unknown kind \"Menu\"; one of menu, submenu, item, check, separator, "
                                      "predefined"),
            ("new", {}, f"invalid args `kind` for command `{m}new`: command {m}new missing required key kind"),
            ("new", {"kind": "separator", "text": "x"}, f"{m}new: a separator has no `text`"),
            ("new", {"kind": "item", "checked": True}, f"{m}new: only a check item has `checked`"),
            ("new", {"kind": "item", "items": []}, f"{m}new: only a menu or submenu has `items`"),
            ("new", {"kind": "predefined"},
             f"invalid args `item` for command `{m}new`: command {m}new missing required key item"),
            ("new", {"kind": "predefined", "item": "print"}, f"{m}new: unknown predefined item \"print\"; one of "
             "copy, cut, paste, select_all, undo, redo, minimize, maximize, fullscreen, close_window, quit"),
            ("new", {"kind": "item", "accelerator": "Hyper+X"}, f"{m}new: unknown modifier \"Hyper\" in \"Hyper+X\""),
            ("new", {"kind": "item", "icon": item}, f"{m}new: resource {item} is not an image"),
            ("new", {"kind": "menu", "items": [menu]}, f"{m}new: menu {menu} cannot be an item; use a submenu"),
            ("append", {"rid": sub, "items": [sub]}, f"{m}append: submenu {sub} cannot hold itself"),
            ("append", {"rid": other, "items": [sub]}, f"{m}append: item {sub} is already in a menu; remove it first"),
            ("append", {"rid": other, "items": [item, item]}, f"{m}append: item {item} is given twice"),
            ("append", {"rid": sub, "items": [tall]}, None),
            ("append", {"rid": bottom, "items": [sep]}, f"{m}append: menus nest at most 16 levels deep"),
            ("new", {"kind": "submenu", "items": [chain]}, f"{m}new: item {chain} is already in a menu; remove it first"),
            ("append", {"rid": item, "items": [sep]}, f"{m}append: resource {item} is not a menu or submenu"),
            ("append", {"rid": menu, "items": [image]}, f"{m}append: no menu item with id {image}"),
            ("insert", {"rid": menu, "items": [sep], "position": 2}, f"{m}insert: position 2 is past the end (1 items)"),
            ("remove", {"rid": menu, "item": item}, f"{m}remove: item {item} is not in menu {menu}"),
            ("text", {"rid": sep}, f"{m}text: a separator has no text"),
            ("set_enabled", {"rid": menu, "enabled": True}, f"{m}set_enabled: a menu has no enabled state"),
            ("is_checked", {"rid": item}, f"{m}is_checked: resource {item} is not a check item"),
            ("set_checked", {"rid": item, "checked": "yes"}, f"{m}set_checked: resource {item} is not a check item"),
            ("set_text", {"rid": item, "text": 5},
             f"invalid args `text` for command `{m}set_text`: invalid type: integer `5`, expected a string"),
            ("text", {"rid": image}, f"{m}text: resource {image} is not a menu or menu item"),
            ("text", {"rid": 987654}, f"{m}text: no resource with id 987654"),
            ("set_as_window_menu", {"rid": sub}, f"{m}set_as_window_menu: resource {sub} is not a menu"),
            ("set_as_window_menu", {"rid": menu, "label": "nowhere"}, f"{m}set_as_window_menu: no window with label `nowhere`"),
            ("popup", {"rid": menu, "position": {"x": "1", "y": 2}},
             f"invalid args `x` for command `{m}popup`: invalid type: string \"1\", expected f64"),
            ("set_as_help_menu_for_nsapp", {"rid": menu}, f"{m}set_as_help_menu_for_nsapp: not available on this platform"),
            ("set_as_windows_menu_for_nsapp", {"rid": menu},
             f"{m}set_as_windows_menu_for_nsapp: not available on this platform"),
        ]
        outcomes = self.program.call_all("menus", *[(m + command, args) for command, args, _ in cases])
        for (command, args, text), outcome in zip(cases, outcomes):
            with self.subTest(command=command, args=args):
                self.assertEqual(outcome, ok() if text is None else error(text))
        self.assertEqual(self.call("plugin:menu|items", {"rid": menu}), ok([{"rid": sub, "kind": "submenu", "id": str(sub)}]))
        self.assertEqual(self.call("plugin:menu|items", {"rid": other}), ok([]))
        # Once removed, an item may go into another menu.
        self.assertEqual(self.call("plugin:menu|remove", {"rid": menu, "item": sub}), ok())
        self.assertEqual(self.call("plugin:menu|append", {"rid": other, "items": [sub]}), ok())

    def test_a_menu_holds_at_most_a_thousand_nodes(self):
        made = self.program.call_all("menus", *[("plugin:menu|new", {"kind": "separator"})] * 1000)
        rids = [outcome["value"]["rid"] for outcome in made]
        self.assertEqual(self.call("plugin:menu|new", {"kind": "menu", "items": rids}),
                         error("plugin:menu|new: a menu holds at most 1000 items in all"))
        menu = self.made(kind="menu", items=rids[:998])
        sub = self.made(kind="submenu", text="last", items=rids[998:999])
        self.assertEqual(self.call("plugin:menu|append", {"rid": menu, "items": [sub]}),
                         error("plugin:menu|append: a menu holds at most 1000 items in all"))
        self.assertEqual(self.call("plugin:menu|remove_at", {"rid": menu, "position": 0})["ok"], True)
        self.assertEqual(self.call("plugin:menu|append", {"rid": menu, "items": [sub]}), ok())
        self.assertEqual(self.call("plugin:menu|popup", {"rid": menu, "position": {"x": 0, "y": 0}}), ok())
        xdotool("key", "Escape")

    def test_app_menu_is_every_windows_menu_bar(self):
        bar = self.made(kind="menu", items=[self.made(kind="submenu", text="App")])
        self.assertEqual(self.call("plugin:menu|set_as_app_menu", {"rid": bar}), ok())
        for name in ("menus", "main"):
            with self.subTest(window=name):
                before = self.page if name == "menus" else self.program.main_page
                self.program.mock.script(f"/__e2e-window/next?w={name}",
                                         {"body": {"seq": 0, "goto": driver(f"{name}-after")}})
                after = self.program.page_report(f"{name}-after")
                self.assertLess(after["innerHeight"], before["innerHeight"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
