/*
 * Turns a shortcut as a page writes it into a GDK key value and a modifier mask, or into a text
 * saying what is wrong. parse_accelerator splits at "+", reads every token but the last as a
 * modifier and the last as the key, and stops at the first one it cannot read. Names are lowered
 * before the table lookups, so entries added to either table must be in lower case.
 */
#include "shell/menu_accelerator.h"

#include <algorithm>
#include <optional>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace shell {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::optional<GdkModifierType> modifier(const std::string& name) {
  static const std::array<std::pair<std::string_view, GdkModifierType>, 11> kModifiers = {{
      {"ctrl", GDK_CONTROL_MASK},
      {"control", GDK_CONTROL_MASK},
      {"cmdorctrl", GDK_CONTROL_MASK},
      {"commandorcontrol", GDK_CONTROL_MASK},
      {"alt", GDK_MOD1_MASK},
      {"option", GDK_MOD1_MASK},
      {"shift", GDK_SHIFT_MASK},
      {"super", GDK_SUPER_MASK},
      {"cmd", GDK_SUPER_MASK},
      {"command", GDK_SUPER_MASK},
      {"meta", GDK_SUPER_MASK},
  }};
  for (const auto& [n, mask] : kModifiers) {
    if (n == name) return mask;
  }
  return std::nullopt;
}

guint key_value(std::string_view token) {
  if (token.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(token[0]);
    if (c < 0x21 || c > 0x7e) return 0;
    // "S" and "s" give the same key; Shift counts only when it is written as a modifier.
    return gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(c)));
  }
  const std::string name = lower(token);
  static const std::array<std::pair<std::string_view, guint>, 19> kNames = {{
      {"enter", GDK_KEY_Return},     {"return", GDK_KEY_Return},   {"escape", GDK_KEY_Escape},
      {"esc", GDK_KEY_Escape},       {"tab", GDK_KEY_Tab},         {"space", GDK_KEY_space},
      {"backspace", GDK_KEY_BackSpace}, {"delete", GDK_KEY_Delete}, {"insert", GDK_KEY_Insert},
      {"home", GDK_KEY_Home},        {"end", GDK_KEY_End},         {"pageup", GDK_KEY_Page_Up},
      {"pagedown", GDK_KEY_Page_Down}, {"up", GDK_KEY_Up},         {"down", GDK_KEY_Down},
      {"left", GDK_KEY_Left},        {"right", GDK_KEY_Right},     {"plus", GDK_KEY_plus},
      {"minus", GDK_KEY_minus},
  }};
  for (const auto& [n, key] : kNames) {
    if (n == name) return key;
  }
  // "f5" gives GDK_KEY_F1 + 4, while "f0" and "f25" give 0, the unknown key. The length limit also
  // keeps std::stoi within range.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int n = std::stoi(name.substr(1));
    return n >= 1 && n <= 24 ? GDK_KEY_F1 + static_cast<guint>(n - 1) : 0;
  }
  // GDK's key names depend on case, so the token goes in as the page wrote it, not lowered.
  const guint named = gdk_keyval_from_name(std::string(token).c_str());
  return named == GDK_KEY_VoidSymbol ? 0 : named;
}

}  // namespace

std::variant<Accelerator, std::string> parse_accelerator(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    // Even an empty text yields one (empty) token, so tokens.back() below is valid. A "+" is taken
    // as a separator wherever it stands, which is why the key itself is written "Plus".
    tokens.push_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  Accelerator accelerator;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    auto mask = modifier(lower(tokens[i]));
    if (!mask) return "unknown modifier \"" + std::string(tokens[i]) + "\" in \"" + std::string(text) + "\"";
    accelerator.modifiers = GdkModifierType(accelerator.modifiers | *mask);
  }
  if (tokens.back().empty()) return "no key in \"" + std::string(text) + "\"";
  accelerator.key = key_value(tokens.back());
  if (accelerator.key == 0) return "unknown key \"" + std::string(tokens.back()) + "\" in \"" + std::string(text) + "\"";
  return accelerator;
}

}  // namespace shell
