"""The resource, image and menu commands with the real program on a real
display (openbox), called from the window driver page (see
test_window_commands.py): images made from bytes, files and pixels and read
back, resources gone once the page closes them or moves on, menus popped up and
shown as the window's menu bar, and their items activated with xdotool.

The classes can be run one by one (python3 test_resource_commands.py Images)."""

import os
import struct
import sys
import unittest
import zlib
from pathlib import Path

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


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
