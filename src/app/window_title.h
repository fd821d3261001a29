// The main window's title, English or Persian by the user's language variables.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view kEnglishTitle = "Stormbell";
inline constexpr std::string_view kPersianTitle = "\u0627\u0633\u062a\u0648\u0631\u0645\u0628\u0644";

// Reads LC_ALL, LC_MESSAGES, LANG and LANGUAGE; see is_persian_language.
std::string window_title();

// True when the language part of `name` (a locale or language name, up to the
// first "-", ".", "@" or "_") is one of fa, fas, per, pes, prs in any ASCII case.
bool is_persian_language(std::string_view name);

}  // namespace app
