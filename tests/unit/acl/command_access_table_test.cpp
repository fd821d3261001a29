/*
 * Checks the tables that capabilities compile into, before any caller is involved. The first tests
 * take a snapshot of the built-in authority and compare its names, grants and side tables with
 * lists written out by hand. The later ones start from the shell capability, change a few of its
 * fields and compile it against the manifest table, to show how denies, repeats, several
 * capabilities and bad patterns come out. A grant's position matters throughout: the local one
 * comes first, then the remote ones in the order of the capability's addresses.
 */
#include "acl/command_access_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acl/capability.h"
#include "acl/permission_authority.h"
#include "acl/url_pattern_error.h"
#include "build_settings.h"

namespace {

using acl::CommandGrant;
using acl::LocalContext;
using acl::RemoteContext;

// Takes the list by value and rewrites the copy in place, so "app" with "version" gives
// "plugin:app|version", the form in which a page calls it.
std::vector<std::string> family(const std::string& name, std::vector<std::string> commands) {
  for (std::string& command : commands) command = "plugin:" + name + "|" + command;
  return commands;
}

// The names pages may call, written out here as the permission model lists them.
std::vector<std::string> expected_names() {
  // These 20 names carry no prefix; the nine families below add 92 more.
  std::vector<std::string> names = {
      "teqa_devtools",       "teqa_private_window", "teqa_set_options",         "tirsa_app_ready",
      "tirsa_gate_open",     "tirsa_gate_show",     "tirsa_open_app_window",    "tirsa_open_window",
      "tirsa_signin_forget", "tirsa_signin_forget_here", "tirsa_signin_mint",   "tirsa_signin_share",
      "tirsa_signin_state",  "tirsa_update_begin",  "tirsa_update_chunk",       "tirsa_update_install",
      "tirsa_window_ctl",    "tts_available",       "tts_speak",                "tts_stop"};
  const std::vector<std::vector<std::string>> core = {
      family("app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                     "supports_multiple_windows", "version", "shell_version"}),
      family("event", {"emit", "emit_to", "listen", "unlisten"}),
      family("image", {"from_bytes", "from_path", "new", "rgba", "size"}),
      family("menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
                      "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
                      "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
                      "set_checked", "set_enabled", "set_icon", "set_text", "text"}),
      family("path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                      "resolve_directory"}),
      family("resources", {"close"}),
      family("tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                      "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
                      "set_title", "set_tooltip", "set_visible"}),
      family("webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}),
      family("window", {"activity_name", "available_monitors", "current_monitor", "cursor_position",
                        "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
                        "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
                        "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
                        "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                        "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}),
  };
  for (const auto& f : core) names.insert(names.end(), f.begin(), f.end());
  return names;
}

// A name missing from the table, or one too many, fails here, so a change to what pages may call
// has to be made in the list above as well.
TEST(CommandAccessTable, HoldsTheOwnAndCoreNamesInByteOrder) {
  // The authority is a temporary that dies at the end of this statement; the tables are kept in a
  // local object and do not depend on it.
  const acl::CompiledCapabilities compiled = acl::PermissionAuthority::build_built_in()->snapshot();
  std::vector<std::string> names;
  // Collected in the table's own order and left unsorted, so the comparison below tests the order
  // as well as the content.
  for (const auto& [name, grants] : compiled.allowed) names.push_back(name);

  std::vector<std::string> expected = expected_names();
  // Guards the handwritten list itself: 20 own names and 92 core names.
  EXPECT_EQ(expected.size(), 112u);
  std::sort(expected.begin(), expected.end());  // std::string orders bytes as unsigned, like memcmp
  EXPECT_EQ(names, expected);
  // The prefix tells the core names from the own ones, which leaves 20 without it.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("plugin:"); }),
            92);
}

TEST(CommandAccessTable, EveryNameHasTheFourGrantsInOrder) {
  const acl::CompiledCapabilities compiled = acl::PermissionAuthority::build_built_in()->snapshot();
  // The order is that of the remote grants: panel host, companion site, then any host under the
  // maker domain.
  const std::vector<std::string> remote = {std::string("https://") + build_settings::kPanelHost,
                                           std::string("https://") + build_settings::kCompanionSiteHost,
                                           std::string("https://*.") + build_settings::kMakerDomain};
  const std::vector<std::string> windows = {"main", "tirsa-vorla-*", "private-*"};
  for (const auto& [name, grants] : compiled.allowed) {
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(grants.size(), 4u) << name;
    EXPECT_TRUE(std::holds_alternative<LocalContext>(grants[0].context)) << name;
    for (size_t i = 1; i < 4; ++i) {
      const auto* context = std::get_if<RemoteContext>(&grants[i].context);
      ASSERT_TRUE(context) << name;
      // Grant 0 is the local one, so the remote patterns are shifted by one: grants[1] goes with
      // remote[0] and grants[3] with remote[2].
      EXPECT_EQ(context->pattern_text, remote[i - 1]) << name;
    }
    for (const CommandGrant& grant : grants) {
      EXPECT_EQ(grant.window_labels, windows) << name;
      // With no webview labels on any grant, the window label alone decides.
      EXPECT_TRUE(grant.webview_labels.empty()) << name;
      EXPECT_FALSE(grant.scope) << name;
    }
  }
}

// The refused table gets entries only from deny permissions, and the shell capability lists none.
TEST(CommandAccessTable, NoDenyIsGrantedSoTheOtherTablesAreEmpty) {
  const auto authority = acl::PermissionAuthority::build_built_in();
  const acl::CompiledCapabilities compiled = authority->snapshot();
  EXPECT_TRUE(compiled.refused.empty());
  EXPECT_TRUE(compiled.scopes.empty());
  EXPECT_TRUE(compiled.global_scopes.empty());
  EXPECT_TRUE(authority->has_app_manifest());
}

TEST(CommandAccessTable, ShellCapability) {
  const acl::Capability capability = acl::shell_capability();
  EXPECT_EQ(capability.identifier, "shell-capability");
  EXPECT_TRUE(capability.local);
  EXPECT_TRUE(capability.webview_labels.empty());
  // One reference to the core default set and one allow permission for each of the 20 own
  // commands. Asserted because front() needs a list that is not empty.
  ASSERT_EQ(capability.permissions.size(), 21u);
  EXPECT_EQ(capability.permissions.front(), "core:default");
  // Starts at 1 to pass over core:default, the only entry that is a set and not a single allow
  // permission.
  for (size_t i = 1; i < capability.permissions.size(); ++i) {
    EXPECT_TRUE(capability.permissions[i].starts_with("allow-")) << capability.permissions[i];
  }
}

// A deny goes into the refused table and leaves no entry in the allowed one, so each table ends up
// with a single command here.
TEST(CommandAccessTable, AGrantedDenyFillsTheRefusedTable) {
  acl::Capability capability = acl::shell_capability();
  // The repeated allow is deliberate: the four grants, one local and three remote, must not become
  // eight.
  capability.permissions = {"allow-tts-speak", "deny-tts-stop", "allow-tts-speak"};
  const acl::CompiledCapabilities compiled = acl::compile_capabilities({capability}, acl::build_manifest_table());
  ASSERT_EQ(compiled.allowed.size(), 1u);
  EXPECT_EQ(compiled.allowed.begin()->first, "tts_speak");
  EXPECT_EQ(compiled.allowed.begin()->second.size(), 4u);  // granted twice, entered once
  ASSERT_EQ(compiled.refused.size(), 1u);
  EXPECT_EQ(compiled.refused.begin()->first, "tts_stop");
}

// Grants from several capabilities are joined under the command's name, in the order the
// capabilities are passed.
TEST(CommandAccessTable, ACommandOfTwoCapabilitiesHasTheGrantsOfBothInOrder) {
  acl::Capability first = acl::shell_capability();
  first.permissions = {"allow-tts-speak", "allow-tts-stop"};
  acl::Capability second = acl::shell_capability();
  // Without a local grant and with a single address, this capability adds exactly one grant to
  // each command it names.
  second.local = false;
  second.window_labels = {"other"};
  second.remote_urls = {"https://second.example"};
  second.permissions = {"allow-tts-speak"};
  const acl::CompiledCapabilities compiled =
      acl::compile_capabilities({first, second}, acl::build_manifest_table());

  const acl::GrantList& speak = compiled.allowed.at("tts_speak");
  // Four grants from the first capability and one from the second, which therefore sits at index
  // 4.
  ASSERT_EQ(speak.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<LocalContext>(speak[0].context));
  EXPECT_EQ(std::get<RemoteContext>(speak[4].context).pattern_text, "https://second.example");
  EXPECT_EQ(speak[4].window_labels, std::vector<std::string>{"other"});
  // The first capability's list is not changed by what the second adds.
  EXPECT_EQ(compiled.allowed.at("tts_stop").size(), 4u);
}

// Patterns are compiled together with the capabilities, so a bad one throws here and not at the
// first access check. Only the address differs from the shell capability, so nothing else can be
// the cause.
TEST(CommandAccessTable, ARemotePatternThatDoesNotCompileFailsTheBuild) {
  acl::Capability capability = acl::shell_capability();
  capability.remote_urls = {"https://:host.example"};
  EXPECT_THROW(acl::compile_capabilities({capability}, acl::build_manifest_table()), acl::UrlPatternError);
}

}  // namespace
