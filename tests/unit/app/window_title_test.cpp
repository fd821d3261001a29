#include "app/window_title.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scoped_env.h"

namespace {

using Vars = std::vector<std::pair<const char*, std::string>>;

struct Case {
  Vars vars;
  bool persian;
};

TEST(WindowTitle, ChoosesByTheLanguageVariables) {
  const Case cases[] = {
      {{}, false},
      {{{"LANG", "fa_IR.UTF-8"}}, true},
      {{{"LANG", "FA_ir"}}, true},
      {{{"LANG", "fa-IR"}}, true},
      {{{"LANG", "fas@latin"}}, true},
      {{{"LANG", "per"}}, true},
      {{{"LANG", "pes"}}, true},
      {{{"LANG", "prs"}}, true},
      {{{"LANG", "farsi"}}, false},
      {{{"LANG", "fa1"}}, false},
      {{{"LANG", "persian"}}, false},
      // The first locale variable that is set decides, and C stops the search.
      {{{"LC_ALL", "C"}, {"LANG", "fa_IR.UTF-8"}}, false},
      {{{"LC_ALL", "   "}, {"LANG", "fa"}}, true},
      {{{"LC_MESSAGES", "fa_IR"}, {"LANG", "en_US.UTF-8"}}, true},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fa"}}, false},
      {{{"LANG", "POSIX"}, {"LANGUAGE", "fa"}}, false},
      {{{"LANG", "posix"}, {"LANGUAGE", "fa"}}, true},  // only POSIX in capitals stops
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fa:en"}}, true},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en:fa"}}, false},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":fa"}}, true},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", " : \t: fa "}}, true},
      {{{"LANG", "fa_IR.UTF-8"}, {"LANGUAGE", " : :: "}}, true},
      {{{"LANGUAGE", "fa"}}, false},
      // Not UTF-8: treated as unset, the next variable is tried.
      {{{"LC_ALL", "fa\xff"}, {"LANG", "en_US"}}, false},
      {{{"LC_ALL", "en\xff"}, {"LANG", "fa_IR"}}, true},
      {{{"LANG", "en_US"}, {"LANGUAGE", "fa\xff"}}, false},
      // Trimming uses Unicode White_Space (U+3000 ideographic space).
      {{{"LANG", "\xe3\x80\x80" "fa_IR\xe3\x80\x80"}}, true},
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    const std::string described = env.set_all(c.vars);
    EXPECT_EQ(app::window_title(), c.persian ? app::kPersianTitle : app::kEnglishTitle) << described;
  }
}

TEST(WindowTitle, TheTwoTitles) {
  EXPECT_EQ(app::kEnglishTitle, "Stormbell");
  EXPECT_EQ(app::kPersianTitle, "\xd8\xa7\xd8\xb3\xd8\xaa\xd9\x88\xd8\xb1\xd9\x85\xd8\xa8\xd9\x84");
}

TEST(PersianLanguage, LanguagePartOfANameInAnyAsciiCase) {
  const std::pair<const char*, bool> cases[] = {
      {"fa", true},      {"FAS", true},    {"Per_IR", true}, {" prs ", true},
      {"pes.UTF-8", true}, {"fa@x", true},  {"", false},      {"  ", false},
      {"_fa", false},    {"-", false},     {"f", false},     {"fay", false},
      {"en", false},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(app::is_persian_language(name), want) << name;
}

}  // namespace
