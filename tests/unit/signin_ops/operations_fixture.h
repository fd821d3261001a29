// Shared ground of the shared-record operation tests: a fresh sign-in directory,
// the mock platform reset, the keyring's entry emptied, and the secrets that the
// tests use, so that captured output can be searched for them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "captured_output.h"
#include "keyring_items.h"
#include "mock_platform.h"
#include "no_secrets.h"
#include "signin/shared_record.h"
#include "test_network.h"
#include "test_support.h"

namespace signin_ops_test {

using nlohmann::json;

inline const std::string kAccess = "page-access-token-0123456789";
inline const std::string kTicket = "ticket-0123456789abcdef";
inline const std::string kSessionAccess = "session-access-token-9876543210";
inline const std::string kRefresh = "Rt-0123456789abcdef.~_-+/=";
inline const std::string kOldRefresh = "old-refresh-token-0123456789";

inline json session_reply(const std::string& user_id = "u-42", const std::string& refresh = kRefresh) {
  return {{"user", {{"id", user_id}}}, {"token", kSessionAccess}, {"refreshToken", refresh}};
}

// The JSON text of a valid record, as a shell would have stored it.
inline std::string record_text(const std::string& user_id, const std::string& refresh) {
  const auto record = signin::new_shared_record(user_id, refresh);
  EXPECT_TRUE(record);
  return record ? signin::shared_record_to_json(*record) : std::string();
}

class OperationsTest : public signin::testing::TestNetworkTest {
 protected:
  void SetUp() override {
    TestNetworkTest::SetUp();
    ASSERT_TRUE(keyring.ready());
    reset();
  }
  void TearDown() override { keyring.clear(); }

  // A clean start for the next case of a table.
  void reset() {
    mock.reset();
    keyring.clear();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path lock_path() const { return dir / "device.lock"; }
  std::filesystem::path stamp_path() const { return dir / "signed-out-at"; }

  // Another holder's lock file, fresh, so that it is not stale for 20 s.
  void hold_lock() const { write_file(lock_path(), "4242\n"); }
  void write_stamp(const std::string& text) const { write_file(stamp_path(), text); }
  // The file's text, or none when it is missing.
  static std::optional<std::string> file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The paths of the requests the mock has seen, oldest first.
  std::vector<std::string> request_paths() {
    std::vector<std::string> paths;
    for (const auto& r : mock.requests()) paths.push_back(r.path);
    return paths;
  }

  static void expect_no_tokens(const Output& output, std::vector<std::string> more = {}) {
    more.insert(more.end(), {kAccess, kTicket, kSessionAccess, kRefresh, kOldRefresh});
    signin::testing::expect_no_secrets(output.out + output.err, more);
  }

  signin_test::TempDir tmp;
  const std::filesystem::path dir = tmp / "signin";  // made by the code under test
  signin::testing::MockPlatform mock;
  KeyringItems keyring;

 private:
  static void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
};

}  // namespace signin_ops_test
