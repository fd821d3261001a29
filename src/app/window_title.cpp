/*
 * Picks the window title from the user's language variables. window_title() first needs a locale
 * name; only when there is one and it is not the C locale does LANGUAGE count, and its first entry
 * then replaces the locale as the name that is_persian_language() tests.
 */
#include "app/window_title.h"

#include <array>

#include "app/environment.h"
#include "text/unicode.h"

namespace app {

namespace {

// The trimmed value of the first of LC_ALL, LC_MESSAGES, LANG that is not blank.
std::optional<std::string_view> locale_name() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env_text(name);
    if (!value) continue;
    const std::string_view trimmed = text::trim_white_space(*value);
    if (!trimmed.empty()) return trimmed;
  }
  return std::nullopt;
}

// The first piece of LANGUAGE (split at ":") that is not blank, trimmed.
std::optional<std::string_view> first_language() {
  const auto value = env_text("LANGUAGE");
  if (!value) return std::nullopt;
  std::string_view rest = text::trim_white_space(*value);
  // ":fa:en" gives an empty piece first, then "fa". With no colon left, the piece is the whole
  // rest, and a blank one ends the search.
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view piece = text::trim_white_space(rest.substr(0, colon));
    if (!piece.empty()) return piece;
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

bool is_persian_language(std::string_view name) {
  const std::string_view trimmed = text::trim_white_space(name);
  // "fa_IR.UTF-8" is cut to "fa"; "farsi" has no separator, stays whole and matches no code.
  const std::string_view part = trimmed.substr(0, trimmed.find_first_of("-.@_"));
  if (part.empty()) return false;
  std::string lower(part);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static constexpr std::array<std::string_view, 5> kCodes = {"fa", "fas", "per", "pes", "prs"};
  for (std::string_view code : kCodes) {
    if (lower == code) return true;
  }
  return false;
}

std::string window_title() {
  const auto locale = locale_name();
  if (!locale) return std::string(kEnglishTitle);
  // Tested before LANGUAGE is read, so LANG=C.UTF-8 with LANGUAGE=fa still gives the English
  // title.
  if (*locale == "C" || *locale == "POSIX" || locale->starts_with("C.")) {
    return std::string(kEnglishTitle);
  }
  const std::string_view candidate = first_language().value_or(*locale);
  return std::string(is_persian_language(candidate) ? kPersianTitle : kEnglishTitle);
}

}  // namespace app
