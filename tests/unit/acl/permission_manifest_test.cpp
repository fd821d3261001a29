/*
 * Checks the manifest table, which maps a key to the permissions and default set that capabilities
 * can refer to, and the expansion of such references into command names. The app manifest holds
 * the own commands, and each core family has its own. The tests go from the keys through the
 * content of each manifest to expansion, where a set may lead to further sets before it reaches
 * commands. The counts tie in with the access table: the 92 core names there are what core:default
 * expands to here.
 */
#include "acl/permission_manifest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "acl/own_commands.h"

namespace {

using acl::build_manifest_table;
using acl::expand_permission_reference;
using acl::ManifestTable;

// The underscore sorts before lower-case letters, so the app key comes first, and "core" precedes
// the longer keys that begin with it.
TEST(PermissionManifest, KeysInByteOrder) {
  const ManifestTable manifests = build_manifest_table();
  std::vector<std::string> keys;
  for (const auto& [key, manifest] : manifests) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"__app-acl__", "core", "core:app", "core:event", "core:image", "core:menu",
                                            "core:path", "core:resources", "core:tray", "core:webview",
                                            "core:window"}));
}

TEST(PermissionManifest, AppManifestHasAnAllowAndADenyPerOwnCommand) {
  const ManifestTable manifests = build_manifest_table();
  const acl::PermissionManifest& app = manifests.at("__app-acl__");
  EXPECT_FALSE(app.default_set);
  EXPECT_TRUE(app.permission_sets.empty());
  EXPECT_FALSE(app.global_scope_schema);
  // Two permissions, an allow and a deny, for each of the 20 own commands.
  ASSERT_EQ(app.permissions.size(), 40u);

  // Byte order puts the 20 allow permissions first, in command order.
  std::vector<std::string> expected_order;
  // The expected order holds only while kOwnCommands is itself in byte order. Turning underscores
  // into hyphens keeps that order, because both characters sort before lower-case letters.
  for (const char* kind : {"allow-", "deny-"}) {
    for (std::string_view command : acl::kOwnCommands) expected_order.push_back(kind + acl::kebab_case(command));
  }
  std::vector<std::string> order;
  for (const auto& [identifier, entry] : app.permissions) {
    order.push_back(identifier);
    EXPECT_EQ(entry.identifier, identifier);
    // Together with the total this rules out a permission that covers two commands, or that allows
    // one and denies another.
    EXPECT_EQ(entry.commands_allowed.size() + entry.commands_denied.size(), 1u) << identifier;
    EXPECT_FALSE(entry.description || entry.format_version || entry.scope_allowed || entry.scope_denied ||
                 entry.platforms)
        << identifier;
  }
  EXPECT_EQ(order, expected_order);
}

struct KebabCase {
  const char* command;
  const char* allow;
  const char* deny;
};

class AppPermission : public testing::TestWithParam<KebabCase> {};

// Each permission names its command whole, underscores and all.
TEST_P(AppPermission, AllowsOrDeniesExactlyItsCommand) {
  const KebabCase& c = GetParam();
  const ManifestTable manifests = build_manifest_table();
  const auto& permissions = manifests.at("__app-acl__").permissions;
  // at() throws when the identifier is absent, so a missing permission fails the test with no
  // check of its own.
  EXPECT_EQ(permissions.at(c.allow).commands_allowed, std::vector<std::string>{c.command});
  EXPECT_TRUE(permissions.at(c.allow).commands_denied.empty());
  EXPECT_EQ(permissions.at(c.deny).commands_denied, std::vector<std::string>{c.command});
  EXPECT_TRUE(permissions.at(c.deny).commands_allowed.empty());
}

// One command here is the beginning of another, tirsa_signin_forget and tirsa_signin_forget_here,
// and their permissions must stay apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppPermission,
    testing::Values(KebabCase{"tirsa_signin_forget_here", "allow-tirsa-signin-forget-here", "deny-tirsa-signin-forget-here"},
                    KebabCase{"tirsa_signin_forget", "allow-tirsa-signin-forget", "deny-tirsa-signin-forget"},
                    KebabCase{"tts_available", "allow-tts-available", "deny-tts-available"},
                    KebabCase{"tirsa_window_ctl", "allow-tirsa-window-ctl", "deny-tirsa-window-ctl"},
                    KebabCase{"teqa_devtools", "allow-teqa-devtools", "deny-teqa-devtools"}));

struct FamilySize {
  const char* key;
  // Counts allow and deny permissions together, so it is twice the number of commands in the
  // family.
  size_t permissions;
  size_t default_set;
};

class CoreManifest : public testing::TestWithParam<FamilySize> {};

TEST_P(CoreManifest, SizesAndDefaultSet) {
  const FamilySize& c = GetParam();
  const ManifestTable manifests = build_manifest_table();
  const acl::PermissionManifest& manifest = manifests.at(c.key);
  EXPECT_EQ(manifest.permissions.size(), c.permissions);
  // Asserted because the lines below dereference the optional.
  ASSERT_TRUE(manifest.default_set);
  EXPECT_EQ(manifest.default_set->identifier, "default");
  EXPECT_EQ(manifest.default_set->description, "");
  EXPECT_EQ(manifest.default_set->permissions.size(), c.default_set);
  EXPECT_TRUE(manifest.permission_sets.empty());
  // Allow and deny come in pairs; the default set lists allow permissions of its own manifest.
  size_t allows = 0;
  for (const auto& [identifier, entry] : manifest.permissions) allows += identifier.starts_with("allow-");
  // For core:app the 30 permissions must be 15 allows, which leaves 15 for the denies.
  EXPECT_EQ(allows * 2, c.permissions);
  for (const std::string& reference : manifest.default_set->permissions) {
    // The entries of "core" name the default sets of other manifests, such as core:path:default,
    // and it has no permissions of its own to look them up in.
    if (std::string_view(c.key) == "core") continue;
    EXPECT_TRUE(reference.starts_with("allow-")) << reference;
    EXPECT_TRUE(manifest.permissions.contains(reference)) << reference;
  }
}

// A default set may be much smaller than its family: core:window has 78 allow permissions and
// grants 28 of them, while core:menu grants all 22. The default sets of the nine families add up
// to 92.
INSTANTIATE_TEST_SUITE_P(Families, CoreManifest,
                         testing::Values(FamilySize{"core", 0, 9}, FamilySize{"core:app", 30, 8},
                                         FamilySize{"core:event", 8, 4}, FamilySize{"core:image", 10, 5},
                                         FamilySize{"core:menu", 44, 22}, FamilySize{"core:path", 16, 8},
                                         FamilySize{"core:resources", 2, 1}, FamilySize{"core:tray", 24, 12},
                                         FamilySize{"core:webview", 36, 4}, FamilySize{"core:window", 156, 28}));

TEST(PermissionManifest, CoreDefaultGathersTheFamilyDefaultSetsInOrder) {
  const ManifestTable manifests = build_manifest_table();
  EXPECT_EQ(manifests.at("core").default_set->permissions,
            (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                      "core:webview:default", "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default", "core:tray:default"}));

  // Expansion goes through two levels here, from the core set to the nine family sets and from
  // those to their commands.
  const acl::ExpandedPermissions expanded = expand_permission_reference(manifests, "core:default");
  EXPECT_TRUE(expanded.denied.empty());
  // Asserted before the list is indexed at fixed places below.
  ASSERT_EQ(expanded.allowed.size(), 92u);
  // A set drops repeats, so an equal size shows that no command is listed twice.
  EXPECT_EQ(std::set<std::string>(expanded.allowed.begin(), expanded.allowed.end()).size(), 92u);
  // Family by family, in the set's order, named as a page calls them.
  EXPECT_EQ(expanded.allowed.front(), "plugin:path|basename");
  // The path family fills indexes 0 to 7 and the four event commands 8 to 11, so the window family
  // starts at 12.
  EXPECT_EQ(expanded.allowed[8], "plugin:event|emit");
  EXPECT_EQ(expanded.allowed[12], "plugin:window|activity_name");
  EXPECT_EQ(expanded.allowed.back(), "plugin:tray|set_visible");
}

TEST(PermissionManifest, ExpandsReferences) {
  const ManifestTable manifests = build_manifest_table();
  // A bare identifier names an own permission.
  const acl::ExpandedPermissions speak = expand_permission_reference(manifests, "allow-tts-speak");
  EXPECT_EQ(speak.allowed, std::vector<std::string>{"tts_speak"});
  // A deny reference fills only the denied list; the two lists are kept apart so that the compiled
  // tables can be too.
  const acl::ExpandedPermissions deny = expand_permission_reference(manifests, "deny-tts-speak");
  EXPECT_TRUE(deny.allowed.empty());
  EXPECT_EQ(deny.denied, std::vector<std::string>{"tts_speak"});
  // A family permission outside its default set exists, under its family name.
  EXPECT_EQ(expand_permission_reference(manifests, "core:window:allow-set-title").allowed,
            std::vector<std::string>{"plugin:window|set_title"});

  // Each of these fails at a different point: an unknown own permission, the default set that the
  // app manifest lacks, an unknown family, an unknown permission in a known family, and a known
  // name in the wrong case. Each must throw, so a mistyped reference cannot pass as an empty
  // grant.
  for (const char* missing : {"allow-tts-shout", "default", "core:nothing:default", "core:window:allow-fly",
                              "allow-TTS-SPEAK"}) {
    EXPECT_THROW(expand_permission_reference(manifests, missing), acl::PermissionReferenceError) << missing;
  }
}

}  // namespace
