// Keyboard shortcuts of menu items, written as a page writes them: modifiers and a
// key joined by "+", e.g. "CmdOrCtrl+Shift+S", "Alt+F4", "Ctrl+Plus".
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <gdk/gdk.h>

namespace shell {

struct Accelerator {
  guint key = 0;  // a GDK key value (letters lower case)
  GdkModifierType modifiers = GdkModifierType(0);
  bool operator==(const Accelerator&) const = default;
};

// Modifiers, any case: Ctrl, Control, CmdOrCtrl, CommandOrControl (all Control
// here), Alt, Option, Shift, Super, Cmd, Command, Meta (all Super here). The key:
// one character, F1 to F24, or a name (Enter, Return, Escape, Esc, Tab, Space,
// Backspace, Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right,
// Plus, or a GDK key name). The error text names what is wrong.
std::variant<Accelerator, std::string> parse_accelerator(std::string_view text);

}  // namespace shell
