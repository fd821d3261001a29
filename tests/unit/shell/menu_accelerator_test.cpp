/*
 * Table tests for parsing accelerator text into a GDK key and modifier mask, or into an error
 * string. The expected results show that the part after the last plus sign is the key and that the
 * parts before it must be modifiers.
 */
#include "shell/menu_accelerator.h"

#include <gtest/gtest.h>

namespace {

using shell::Accelerator;

TEST(ParseAccelerator, ModifiersAndKeys) {
  const auto ctrl = GDK_CONTROL_MASK, shift = GDK_SHIFT_MASK, alt = GDK_MOD1_MASK, super = GDK_SUPER_MASK;
  // Letter case does not matter, and a letter key is the lower-case one even with Shift, which
  // appears only in the mask. Super, Meta and Cmd share one modifier, so naming two of them sets
  // it once.
  const struct {
    const char* text;
    Accelerator want;
  } cases[] = {
      {"CmdOrCtrl+S", {GDK_KEY_s, ctrl}},
      {"commandorcontrol+shift+z", {GDK_KEY_z, GdkModifierType(ctrl | shift)}},
      {"Ctrl+Shift+C", {GDK_KEY_c, GdkModifierType(ctrl | shift)}},
      {"Alt+F4", {GDK_KEY_F4, alt}},
      {"F24", {GDK_KEY_F24, GdkModifierType(0)}},
      {"Super+Space", {GDK_KEY_space, super}},
      {"Meta+Cmd+1", {GDK_KEY_1, super}},
      {"Ctrl+Plus", {GDK_KEY_plus, ctrl}},
      {"Ctrl+=", {GDK_KEY_equal, ctrl}},
      {"Option+PageDown", {GDK_KEY_Page_Down, alt}},
      {"Shift+Enter", {GDK_KEY_Return, shift}},
      {"Ctrl+KP_Add", {GDK_KEY_KP_Add, ctrl}},
  };
  for (const auto& c : cases) {
    auto parsed = shell::parse_accelerator(c.text);
    // gtest evaluates the streamed message only on failure, when the variant does hold the string.
    ASSERT_TRUE(std::holds_alternative<Accelerator>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Accelerator>(parsed), c.want) << c.text;
  }
}

TEST(ParseAccelerator, Refusals) {
  // "Ctrl+Shift" fails because its last part is looked up as a key. Function keys run from F1 to
  // F24, so F0 and F25 are unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no key in \"\""},
      {"Ctrl+", "no key in \"Ctrl+\""},
      {"Ctrl+Shift", "unknown key \"Shift\" in \"Ctrl+Shift\""},
      {"Hyper+A", "unknown modifier \"Hyper\" in \"Hyper+A\""},
      {"+A", "unknown modifier \"\" in \"+A\""},
      {"Ctrl+F25", "unknown key \"F25\" in \"Ctrl+F25\""},
      {"Ctrl+F0", "unknown key \"F0\" in \"Ctrl+F0\""},
      {"Ctrl+NoSuchKey", "unknown key \"NoSuchKey\" in \"Ctrl+NoSuchKey\""},
      {"Ctrl+\xc3\xa9", "unknown key \"\xc3\xa9\" in \"Ctrl+\xc3\xa9\""},
  };
  for (const auto& [text, want] : cases) {
    auto parsed = shell::parse_accelerator(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    EXPECT_EQ(std::get<std::string>(parsed), want) << text;
  }
}

}  // namespace
