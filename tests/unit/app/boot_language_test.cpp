#include "app/boot_language.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scoped_env.h"

namespace {

TEST(BootLanguage, FirstTwoByteLanguagePrefix) {
  struct Case {
    std::vector<std::pair<const char*, std::string>> vars;
    std::string want;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"LC_MESSAGES", "C.UTF-8"}, {"LANG", "fa_IR.UTF-8"}}, "fa"},  // "c" is 1 byte
      {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, "de"},
      {{{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "de"}, {"LANG", "fa"}}, "it"},
      {{{"LANG", "en-US"}}, "en"},
      {{{"LANG", "fil_PH"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", " fa"}}, ""},  // the blank stays: 3 bytes
      {{{"LANG", "Fa@latin"}}, "fa"},
      {{{"LANG", "fa"}, {"LANGUAGE", "de"}}, "fa"},  // LANGUAGE is not read
      {{{"LC_ALL", "fa\xff"}, {"LANG", "en"}}, "en"},  // not UTF-8: skipped
      {{{"LANG", "\xc3\x89" "_x"}}, "\xc3\xa9"},       // É lower-cased: 2 bytes
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    const std::string described = env.set_all(c.vars);
    EXPECT_EQ(app::boot_language(), c.want) << described;
  }
}

}  // namespace
