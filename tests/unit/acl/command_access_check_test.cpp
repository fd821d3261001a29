/*
 * Runs the access check on the built-in authority and, for one case, on tables compiled by hand.
 * Most checks go through one shared authority: a row or test names a command, a window label, a
 * webview label and a caller origin, and the decision comes back as either kept grants or a
 * refusal text. The boolean form is asked the same question in the table-driven test and in the
 * refused-table test, so the two entry points cannot drift apart. Expected addresses are put
 * together from the build settings, so the tests follow whatever hosts the build names.
 */
#include "acl/command_access_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acl/permission_authority.h"
#include "build_settings.h"
#include "url/url.h"

namespace {

using acl::AccessGranted;
using acl::AccessRefused;
using acl::CallerOrigin;

const std::string kPanel = build_settings::kPanelHost;
const std::string kCompanion = build_settings::kCompanionSiteHost;
const std::string kMaker = build_settings::kMakerDomain;

// Built on first use and then shared by the tests that call it. The language makes the
// initialisation of a local static thread-safe, so the first call may come from one of several
// threads.
const acl::PermissionAuthority& authority() {
  static const std::unique_ptr<acl::PermissionAuthority> built = acl::PermissionAuthority::build_built_in();
  return *built;
}

// The address has to parse, because the parsed value is moved straight out of the optional into
// the origin.
CallerOrigin remote(const std::string& address) {
  std::optional<url::Url> parsed = url::parse(address);
  EXPECT_TRUE(parsed) << address;
  return CallerOrigin::remote(std::move(*parsed));
}

// Empty for a local caller.
struct AccessCase {
  std::string window;
  std::string address;
  std::string command;
  bool allowed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AccessCase. It names the failing row in words.
void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.command << " in " << c.window << " from " << (c.address.empty() ? "local" : c.address);
}

class CheckCommandAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(CheckCommandAccess, AllowsOrRefuses) {
  const AccessCase& c = GetParam();
  const CallerOrigin caller = c.address.empty() ? CallerOrigin::local() : remote(c.address);
  // The label stands for both the window and the webview, so these rows do not tell the two apart;
  // WebviewLabelAloneGrantsNothing does.
  const acl::AccessDecision decision = authority().check_command_access(c.command, c.window, c.window, caller);
  // The yes-or-no form must agree with the full decision on every row.
  EXPECT_EQ(authority().allows(c.command, c.window, c.window, caller), c.allowed);
  if (c.allowed) {
    const auto* granted = std::get_if<AccessGranted>(&decision);
    ASSERT_TRUE(granted);
    // Without this an empty grant list would pass the loop below unchecked.
    ASSERT_FALSE(granted->grants.empty());
    for (const acl::CommandGrant& grant : granted->grants) {
      // Kept grants are of the caller's kind only, and carry no scope.
      EXPECT_EQ(std::holds_alternative<acl::LocalContext>(grant.context), caller.is_local());
      EXPECT_FALSE(grant.scope);
    }
  } else {
    const auto* refused = std::get_if<AccessRefused>(&decision);
    ASSERT_TRUE(refused);
    // The text is the same whether the window, the origin or the command name was at fault, so a
    // page learns only which command was refused.
    EXPECT_EQ(refused->message, "Command " + c.command + " not allowed by ACL");
  }
}

// Defined after kPanel because strings in one file are initialised in the order they appear. The
// path and query take no part in the match: the granted pattern is only the scheme and host.
const std::string kPanelPage = "https://" + kPanel + "/app/alerts?standalone=1&sv=1.1.0.15";

// Port 443 is the default for https and is dropped when the address is parsed, so that row is
// granted while 8443 is refused. The maker rows pin the wildcard: it needs a label and a dot
// before the domain, so the bare domain and "evil" glued to its front both fail, and the domain
// must also end the host.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCommandAccess,
    testing::Values(
        // Window main on the panel page: own and core names alike.
        AccessCase{"main", kPanelPage, "tirsa_signin_state", true},
        AccessCase{"main", kPanelPage, "tts_speak", true},
        AccessCase{"main", kPanelPage, "plugin:window|title", true},
        AccessCase{"main", kPanelPage, "plugin:tray|new", true},
        AccessCase{"main", kPanelPage, "teqa_devtools", true},
        // The local placeholder page.
        AccessCase{"main", "", "tirsa_window_ctl", true},
        AccessCase{"main", "", "plugin:app|shell_version", true},
        // The default-labelled further window: nothing, from anywhere.
        AccessCase{"tirsa-game", kPanelPage, "tts_speak", false},
        AccessCase{"tirsa-game", kPanelPage, "tirsa_signin_state", false},
        AccessCase{"tirsa-game", "", "tts_speak", false},
        // Label patterns match whole labels, case-sensitively.
        AccessCase{"tirsa-vorla-", kPanelPage, "tts_speak", true},
        AccessCase{"tirsa-vorla-42", kPanelPage, "tts_speak", true},
        AccessCase{"private-", kPanelPage, "tts_speak", true},
        AccessCase{"tirsa-vorla", kPanelPage, "tts_speak", false},
        AccessCase{"Main", kPanelPage, "tts_speak", false},
        AccessCase{"MAIN", "", "tts_speak", false},
        AccessCase{"", kPanelPage, "tts_speak", false},
        // Scheme and port of the panel host.
        AccessCase{"main", "http://" + kPanel + "/", "tts_speak", false},
        AccessCase{"main", "https://" + kPanel + ":8443/", "tts_speak", false},
        AccessCase{"main", "https://" + kPanel + ":443/x", "tts_speak", true},
        AccessCase{"main", "wss://" + kPanel + "/", "tts_speak", false},
        // The companion site, hosts under the maker domain, and everything else.
        AccessCase{"main", "https://" + kCompanion + "/news", "tts_speak", true},
        AccessCase{"main", "https://a.b." + kMaker + "/", "tts_speak", true},
        AccessCase{"main", "https://" + kMaker + "/", "tts_speak", false},
        AccessCase{"main", "https://evil" + kMaker + "/", "tts_speak", false},
        AccessCase{"main", "https://a." + kMaker + ".evil.example/", "tts_speak", false},
        AccessCase{"main", "https://other.example/", "tts_speak", false},
        // Names are whole and case-sensitive; setters of the shell are not granted.
        AccessCase{"main", kPanelPage, "plugin:window|set_title", false},
        AccessCase{"main", kPanelPage, "TTS_SPEAK", false},
        AccessCase{"main", kPanelPage, "tts_speak ", false},
        AccessCase{"main", kPanelPage, "plugin:window|", false},
        AccessCase{"main", kPanelPage, "", false}));

// Of the four grants a command has in the built-in table, one local and three remote, only those
// that fit the caller are returned.
TEST(CheckCommandAccess, KeepsTheMatchingGrantsInTableOrder) {
  const acl::AccessDecision local =
      authority().check_command_access("tts_speak", "main", "main", CallerOrigin::local());
  // Asserted first, since std::get throws when the variant holds the other type.
  ASSERT_TRUE(std::holds_alternative<AccessGranted>(local));
  EXPECT_EQ(std::get<AccessGranted>(local).grants.size(), 1u);

  const acl::AccessDecision panel =
      authority().check_command_access("tts_speak", "main", "main", remote(kPanelPage));
  ASSERT_TRUE(std::holds_alternative<AccessGranted>(panel));
  const std::vector<acl::CommandGrant>& grants = std::get<AccessGranted>(panel).grants;
  // The exact panel pattern precedes the wildcard in the table, so it is in front whether or not
  // the wildcard matches as well.
  EXPECT_EQ(std::get<acl::RemoteContext>(grants.front().context).pattern_text, "https://" + kPanel);
  // With the panel host under the maker domain, the wildcard grant matches too, after it.
  if (kPanel.ends_with("." + kMaker)) {
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(std::get<acl::RemoteContext>(grants.back().context).pattern_text, "https://*." + kMaker);
  }
}

// The grants name no webview labels, so a granted webview label in an
// ungranted window opens nothing.
TEST(CheckCommandAccess, WebviewLabelAloneGrantsNothing) {
  const acl::AccessDecision decision =
      authority().check_command_access("tts_speak", "tirsa-game", "main", remote(kPanelPage));
  EXPECT_TRUE(std::holds_alternative<AccessRefused>(decision));
}

// With both permissions granted, tts_speak stands in the allowed and the refused table at once.
// The caller fits a local grant, so only the refused entry can turn it away.
TEST(CheckCommandAccess, RefusedTableWinsOverGrants) {
  acl::Capability capability = acl::shell_capability();
  capability.permissions = {"allow-tts-speak", "deny-tts-speak"};
  const acl::CompiledCapabilities compiled = acl::compile_capabilities({capability}, acl::build_manifest_table());
  // The free function takes the tables directly, so a capability other than the built-in one can
  // be tried without an authority.
  const acl::AccessDecision decision = acl::check_command_access(compiled.allowed, compiled.refused, "tts_speak",
                                                                 "main", "main", CallerOrigin::local());
  ASSERT_TRUE(std::holds_alternative<AccessRefused>(decision));
  EXPECT_EQ(std::get<AccessRefused>(decision).message, "Command tts_speak not allowed by ACL");
  EXPECT_FALSE(acl::command_allowed(compiled.allowed, compiled.refused, "tts_speak", "main", "main",
                                    CallerOrigin::local()));
}

TEST(CheckCommandAccess, RefusalText) {
  EXPECT_EQ(acl::command_not_allowed_text("plugin:window|set_title"),
            "Command plugin:window|set_title not allowed by ACL");
}

TEST(PermissionAuthority, AnswersFromManyThreads) {
  std::vector<std::thread> threads;
  // Each thread adds only to its own element, so no lock is needed. Elements of a vector of int
  // are separate objects, unlike the packed bits of a vector of bool.
  std::vector<int> allowed(8, 0);
  for (int t = 0; t < 8; ++t) {
    // The index is captured by value because the loop goes on changing it; the counters are
    // captured by reference and outlive the threads, which are joined below.
    threads.emplace_back([t, &allowed] {
      const CallerOrigin caller = remote(kPanelPage);
      for (int i = 0; i < 200; ++i) {
        // Odd rounds ask for the granted name and even rounds for its upper-case form, which is
        // refused. Of 200 rounds exactly 100 are granted, so a wrong answer in either direction
        // shifts the count.
        const bool granted = std::holds_alternative<AccessGranted>(
            authority().check_command_access(i % 2 ? "tts_speak" : "TTS_SPEAK", "main", "main", caller));
        allowed[t] += granted;
      }
    });
  }
  // The counts may be read only after the joins, which order the threads' writes before the reads.
  for (std::thread& thread : threads) thread.join();
  for (int count : allowed) EXPECT_EQ(count, 100);
}

}  // namespace
