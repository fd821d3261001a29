// The secret store against a real Secret Service. Run through
// tests/support/private-session: SecretStore.* and SecretStoreLocked.* each with
// --keyring, SecretStoreWithoutService.* without it; SecretStoreWithoutBus.* runs
// with no bus at all.
// SecretStoreWarmUpOnASilentBus.* makes a bus of its own that never answers.
// The binary also runs itself as a bus client that takes the Secret Service's
// name and never answers (argv[1] == "--silent-secret-service").
#include "signin/secret_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "service_process.h"
#include "signin/glib_ptr.h"
#include "signin/secret_connection.h"
#include "signin/secret_entry.h"
#include "signin/secret_store_warm_up.h"

namespace {

using namespace std::chrono_literals;
using Attributes = std::map<std::string, std::string>;

constexpr const char* kSilentServiceFlag = "--silent-secret-service";
// None of these characters needs escaping in JSON, so the tests can paste the token straight into
// hand-written texts.
const std::string kToken = "refresh+token/with=all~chars_-.0123";
// The label expected on an entry that the store creates itself; an entry it merely updates keeps
// the label it had.
const std::string kLabel = "shared@ir.tirsa.desktop.signin:default (tirsa-signin 0.1.0)";

signin::GHashTablePtr table(const Attributes& attributes) {
  // The table owns its keys and values and frees them with g_free, so it needs the g_strdup copies
  // below and does not depend on `attributes` living on.
  signin::GHashTablePtr t(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  for (const auto& [k, v] : attributes)
    g_hash_table_insert(t.get(), g_strdup(k.c_str()), g_strdup(v.c_str()));
  return t;
}

// Takes over the caller's reference to the table and drops it once the strings are copied, so the
// table must not be used after the call.
Attributes to_map(GHashTable* t) {
  Attributes m;
  GHashTableIter it;
  gpointer k, v;
  g_hash_table_iter_init(&it, t);
  while (g_hash_table_iter_next(&it, &k, &v)) m[static_cast<char*>(k)] = static_cast<char*>(v);
  g_hash_table_unref(t);
  m.erase("xdg:schema");  // gnome-keyring may add it after re-reading its file
  return m;
}

// A plain copy of one keyring item, so that tests can compare it after the libsecret objects are
// gone. `secret` and `content_type` stay empty if no secret was loaded.
struct StoredItem {
  std::string label;
  Attributes attributes;
  std::string secret;
  std::string content_type;
};

// Direct access to the Secret Service, independent of the code under test.
class Keyring {
 public:
  Keyring() {
    GError* error = nullptr;
    // Opens a proxy of its own instead of the process-wide one that secret_service_get_sync
    // shares, which keeps these checks apart from state held there.
    service_.reset(
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
    if (!service_) ADD_FAILURE() << "no Secret Service: " << error->message;
    collection_.reset(secret_collection_for_alias_sync(service_.get(), SECRET_COLLECTION_DEFAULT,
                                                       SECRET_COLLECTION_NONE, nullptr, &error));
    if (!collection_) ADD_FAILURE() << "no default collection";
  }

  // Every item of the shared record's service, in the default collection.
  std::vector<StoredItem> items() {
    GError* error = nullptr;
    // Matches on the service attribute alone, so entries for another user or target are listed
    // too. SECRET_SEARCH_ALL is needed to get more than the first match, and
    // SECRET_SEARCH_LOAD_SECRETS to have the secrets at hand below.
    signin::GObjectListPtr found(secret_collection_search_sync(
        collection_.get(), nullptr, table({{"service", "ir.tirsa.desktop.signin"}}).get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
        nullptr, &error));
    EXPECT_EQ(error, nullptr);
    std::vector<StoredItem> out;
    for (GList* l = found.get(); l != nullptr; l = l->next) {
      auto* item = SECRET_ITEM(l->data);
      StoredItem s;
      gchar* label = secret_item_get_label(item);
      s.label = label;
      g_free(label);
      // secret_item_get_attributes hands over a reference, which to_map releases.
      s.attributes = to_map(secret_item_get_attributes(item));
      signin::SecretValuePtr value(secret_item_get_secret(item));
      if (value) {
        gsize n = 0;
        const gchar* bytes = secret_value_get(value.get(), &n);
        // Copies by length, since a secret may be empty or hold bytes that are not text.
        s.secret.assign(bytes, n);
        s.content_type = secret_value_get_content_type(value.get());
      }
      out.push_back(std::move(s));
    }
    return out;
  }

  // Adds an item as another client might have written it; never replaces.
  void add(const Attributes& attributes, const std::string& secret, const std::string& label = "other") {
    GError* error = nullptr;
    // The length is passed explicitly; an empty secret is then stored as 0 bytes.
    signin::SecretValuePtr value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    // SECRET_ITEM_CREATE_NONE leaves an item with equal attributes in place and adds a second one
    // beside it, which the test with two matching entries relies on. The temporary attribute table
    // lives until this synchronous call has returned.
    signin::GObjectPtr<SecretItem> item(
        secret_item_create_sync(collection_.get(), nullptr, table(attributes).get(), label.c_str(),
                                value.get(), SECRET_ITEM_CREATE_NONE, nullptr, &error));
    ASSERT_TRUE(item) << error->message;
  }

  // Locks the default collection (Service.Lock); unlocking it again needs a prompt.
  void lock() {
    // A list of one element built on the stack: it borrows the collection and must not be freed as
    // a GLib list.
    GList objects{collection_.get(), nullptr, nullptr};
    GError* error = nullptr;
    GList* locked = nullptr;
    secret_service_lock_sync(service_.get(), &objects, nullptr, &locked, &error);
    signin::GObjectListPtr owner(locked);
    ASSERT_EQ(error, nullptr) << error->message;
    // An empty result would mean that nothing was locked, and the test would go on against an open
    // keyring.
    ASSERT_NE(locked, nullptr);
  }

  // Deletes all items of the service, whatever their user, target or number, so that duplicates
  // left by a test go as well.
  void clear() {
    GError* error = nullptr;
    signin::GObjectListPtr found(secret_collection_search_sync(
        collection_.get(), nullptr, table({{"service", "ir.tirsa.desktop.signin"}}).get(), SECRET_SEARCH_ALL,
        nullptr, &error));
    for (GList* l = found.get(); l != nullptr; l = l->next) {
      // A failed assertion ends clear() only; the items after it stay.
      ASSERT_TRUE(secret_item_delete_sync(SECRET_ITEM(l->data), nullptr, &error));
    }
  }

 private:
  // Declared before the collection and therefore destroyed after it.
  signin::GObjectPtr<SecretService> service_;
  signin::GObjectPtr<SecretCollection> collection_;
};

const Attributes kTargeted = {
    {"service", "ir.tirsa.desktop.signin"}, {"username", "shared"}, {"target", "default"}};
// Lacks only the target, as an entry of a client that does not write one.
const Attributes kUntargeted = {{"service", "ir.tirsa.desktop.signin"}, {"username", "shared"}};

// The token is the same for all users, so records in these tests are told apart by their user.
std::string record_json(const std::string& user = "user-1") {
  auto record = signin::new_shared_record(user, kToken);
  EXPECT_TRUE(record);
  return signin::shared_record_to_json(*record);
}

class SecretStore : public testing::Test {
 protected:
  // The tests share one keyring. Clearing it before as well as after keeps entries of a run that
  // broke off from counting as matches in the next test.
  void SetUp() override { keyring_.clear(); }
  void TearDown() override { keyring_.clear(); }

  const signin::SecretStoreSpec spec_ = signin::secret_store_spec();
  Keyring keyring_;
};

TEST_F(SecretStore, SessionIsEncrypted) {
  // The connection is opened directly here, because the store functions do not show which session
  // they use.
  auto connected = signin::SecretConnection::open(10s);
  ASSERT_TRUE(std::holds_alternative<signin::SecretConnection>(connected))
      << std::get<signin::StoreFailure>(connected).text;
  EXPECT_EQ(std::get<signin::SecretConnection>(connected).ensure_encrypted_session(), std::nullopt);
  // The session algorithm would read "plain" if secrets crossed the bus unencrypted.
  EXPECT_STREQ(secret_service_get_session_algorithms(std::get<signin::SecretConnection>(connected).service()),
               "dh-ietf1024-sha256-aes128-cbc-pkcs7");
}

TEST_F(SecretStore, StoreCreatesTheEntryWhenMissing) {
  const std::string text = record_json();
  ASSERT_EQ(signin::store_secret(spec_, text), std::nullopt);
  auto items = keyring_.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, kLabel);
  // Compares the whole map, so an additional attribute fails the test too, except xdg:schema,
  // which to_map drops.
  EXPECT_EQ(items[0].attributes, (Attributes{{"service", "ir.tirsa.desktop.signin"},
                                             {"username", "shared"},
                                             {"target", "default"},
                                             {"application", "io.tirsa.desktop.signin-client"}}));
  EXPECT_EQ(items[0].secret, text);
  EXPECT_EQ(items[0].content_type, "text/plain");
}

TEST_F(SecretStore, StoreReplacesTheSecretOfTheOneEntryAndKeepsTheRest) {
  Attributes attributes = kTargeted;
  // The application attribute must not take part in the search: with a foreign value the entry
  // still has to be found, and the value kept.
  attributes["application"] = "another-client";
  keyring_.add(attributes, "old", "label of another client");
  const std::string text = record_json();
  ASSERT_EQ(signin::store_secret(spec_, text), std::nullopt);
  auto items = keyring_.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "label of another client");
  EXPECT_EQ(items[0].attributes, attributes);
  EXPECT_EQ(items[0].secret, text);

  // Storing again must find the same entry; a second item would turn later operations into
  // failures for ambiguity.
  ASSERT_EQ(signin::store_secret(spec_, record_json("user-2")), std::nullopt);
  EXPECT_EQ(keyring_.items().size(), 1u);
}

TEST_F(SecretStore, ReadsBackWhatWasStored) {
  auto record = signin::new_shared_record("user-1", kToken);
  ASSERT_TRUE(record);
  ASSERT_EQ(signin::store_secret(spec_, signin::shared_record_to_json(*record)), std::nullopt);
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  // Compares the complete record, including the updated_at that new_shared_record chose.
  EXPECT_EQ(std::get<signin::SharedRecord>(read), *record);
}

TEST_F(SecretStore, ReadGivesNoneForAMissingOrInvalidEntryAndLeavesItThere) {
  EXPECT_TRUE(std::holds_alternative<std::monostate>(signin::read_shared_record(spec_)));
  // Readable text that is not a valid record: empty, only white space, an unsupported v, and an
  // array with one element too many. Each gives "none", not a failure.
  const std::string texts[] = {
      "",
      " \n\t",
      R"({"v":2,"user_id":"user-1","refresh_token":")" + kToken + R"("})",
      "[1,\"user-1\",\"" + kToken + "\",5,6]",
  };
  for (const std::string& text : texts) {
    // add() never replaces, so without this the second round would meet two matching entries and
    // get a failure instead of "none".
    keyring_.clear();
    keyring_.add(kTargeted, text);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(signin::read_shared_record(spec_))) << text;
    ASSERT_EQ(keyring_.items().size(), 1u);
    // Reading must neither delete nor repair what it could not use.
    EXPECT_EQ(keyring_.items()[0].secret, text);
  }
}

TEST_F(SecretStore, ReadOfASecretThatIsNotUtf8IsAFailure) {
  // Unlike the malformed records above, a byte that is not UTF-8 makes the read a StoreFailure, so
  // the caller can tell it from an absent entry.
  keyring_.add(kTargeted, "[1,\"user-1\",\"" + kToken + "\xff\"]");
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::StoreFailure>(read));
  EXPECT_FALSE(std::get<signin::StoreFailure>(read).text.empty());
}

TEST_F(SecretStore, ArrayFormIsRead) {
  keyring_.add(kTargeted, "[1,\"user-1\",\"" + kToken + "\"]");
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  // Three elements carry no updated_at, which therefore reads as 0.
  EXPECT_EQ(std::get<signin::SharedRecord>(read), (signin::SharedRecord{1, "user-1", kToken, 0}));
}

TEST_F(SecretStore, RemoveDeletesTheEntryAndAMissingOneCountsAsRemoved) {
  ASSERT_EQ(signin::store_secret(spec_, record_json()), std::nullopt);
  EXPECT_EQ(signin::remove_secret(spec_), std::nullopt);
  EXPECT_TRUE(keyring_.items().empty());
  // Removing twice succeeds both times, so a caller need not check first whether the entry exists.
  EXPECT_EQ(signin::remove_secret(spec_), std::nullopt);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(signin::read_shared_record(spec_)));
}

TEST_F(SecretStore, AnEntryWithoutATargetInTheDefaultCollectionIsFound) {
  const std::string text = record_json();
  // Found by a second, wider search: the lookup first asks for the entry with its target and, if
  // there is none, for service and user alone in the default collection.
  keyring_.add(kUntargeted, text, "written without a target");
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  EXPECT_EQ(signin::shared_record_to_json(std::get<signin::SharedRecord>(read)), text);

  const std::string replaced = record_json("user-2");
  ASSERT_EQ(signin::store_secret(spec_, replaced), std::nullopt);
  auto items = keyring_.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "written without a target");
  // The update changes the secret only; it does not add the absent target.
  EXPECT_EQ(items[0].attributes, kUntargeted);
  EXPECT_EQ(items[0].secret, replaced);

  EXPECT_EQ(signin::remove_secret(spec_), std::nullopt);
  EXPECT_TRUE(keyring_.items().empty());
}

TEST_F(SecretStore, ATargetedEntryComesBeforeAnUntargetedOne) {
  // Added first, so taking the older entry would give the wrong user. The wider search would match
  // both entries, so the lookup has to end once the targeted one is found.
  keyring_.add(kUntargeted, record_json("untargeted"));
  keyring_.add(kTargeted, record_json("targeted"));
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  EXPECT_EQ(std::get<signin::SharedRecord>(read).user_id, "targeted");
}

TEST_F(SecretStore, TwoMatchingEntriesMakeEveryOperationFail) {
  // Two matches are refused in the targeted search and in the wider one alike; the store does not
  // pick one of them.
  for (const Attributes& attributes : {kTargeted, kUntargeted}) {
    keyring_.clear();
    const std::string first = record_json("first"), second = record_json("second");
    keyring_.add(attributes, first);
    keyring_.add(attributes, second);

    auto read = signin::read_shared_record(spec_);
    ASSERT_TRUE(std::holds_alternative<signin::StoreFailure>(read));
    auto stored = signin::store_secret(spec_, record_json("third"));
    ASSERT_TRUE(stored);
    auto removed = signin::remove_secret(spec_);
    ASSERT_TRUE(removed);
    // Errors may end up in logs, so their text must not contain the token of the entries involved.
    for (const std::string& text : {std::get<signin::StoreFailure>(read).text, stored->text, removed->text}) {
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find(kToken), std::string::npos) << "a secret in an error text";
    }

    auto items = keyring_.items();
    ASSERT_EQ(items.size(), 2u);
    // The search promises no order, hence the sorting. Both old secrets must survive, so the
    // failed store and remove changed nothing.
    std::vector<std::string> secrets = {items[0].secret, items[1].secret};
    std::sort(secrets.begin(), secrets.end());
    EXPECT_EQ(secrets, (std::vector<std::string>{first, second}));
  }
}

TEST_F(SecretStore, AnotherUserIsNotTheEntryButAnotherTargetIsFoundInTheDefaultCollection) {
  // The user name has to match in both searches, so this entry gives "none".
  keyring_.add({{"service", "ir.tirsa.desktop.signin"}, {"username", "someone"}, {"target", "default"}},
               record_json());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(signin::read_shared_record(spec_)));

  // The search for target "default" misses this entry, while the wider one ignores the target and
  // finds it. The entry of "someone" is still there and does not count as a second match.
  keyring_.add({{"service", "ir.tirsa.desktop.signin"}, {"username", "shared"}, {"target", "elsewhere"}},
               record_json("elsewhere"));
  signin::RecordLookup read = signin::read_shared_record(spec_);
  ASSERT_TRUE(std::holds_alternative<signin::SharedRecord>(read));
  EXPECT_EQ(std::get<signin::SharedRecord>(read).user_id, "elsewhere");
}

// Without a desktop prompter the unlock prompt is dismissed at once. Nothing can
// unlock the collection again afterwards, so this runs on a keyring of its own.
TEST(SecretStoreLocked, AnEntryThatCannotBeUnlockedIsAFailure) {
  const auto spec = signin::secret_store_spec();
  Keyring keyring;
  keyring.clear();
  keyring.add(kTargeted, record_json());
  // Comes after the entry is written, since adding to a locked collection would itself need a
  // prompt.
  keyring.lock();
  auto start = std::chrono::steady_clock::now();
  auto read = signin::read_shared_record(spec);
  ASSERT_TRUE(std::holds_alternative<signin::StoreFailure>(read));
  EXPECT_FALSE(std::get<signin::StoreFailure>(read).text.empty());
  auto stored = signin::store_secret(spec, record_json());
  ASSERT_TRUE(stored);
  auto removed = signin::remove_secret(spec);
  ASSERT_TRUE(removed);
  // One limit for all three operations together, so none of them may sit waiting for a prompt that
  // nobody answers.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Failures that must come back quickly, with a text.
void expect_every_operation_fails_fast(std::chrono::milliseconds limit) {
  const auto spec = signin::secret_store_spec();
  auto start = std::chrono::steady_clock::now();
  auto read = signin::read_shared_record(spec);
  ASSERT_TRUE(std::holds_alternative<signin::StoreFailure>(read));
  EXPECT_FALSE(std::get<signin::StoreFailure>(read).text.empty());
  // Storing must fail as well; a result without a value would claim that the record was saved.
  auto stored = signin::store_secret(spec, record_json());
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->text.empty());
  auto removed = signin::remove_secret(spec);
  ASSERT_TRUE(removed);
  EXPECT_FALSE(removed->text.empty());
  // Measures the sum of the three operations, so one slow failure is enough to exceed the limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
}

// The same check as in the next test, but in a suite of its own, so that the two can be picked by
// name and run in different surroundings: a bus without the service, and no bus.
TEST(SecretStoreWithoutService, FailsFastWithAText) { expect_every_operation_fails_fast(2s); }

TEST(SecretStoreWithoutBus, FailsFastWithAText) { expect_every_operation_fails_fast(2s); }

// Takes the Secret Service's bus name, says so on stdout, then stops itself so
// that no call is ever answered.
int run_silent_service() {
  GError* error = nullptr;
  signin::GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus || !signin_test::take_secret_service_name(bus.get())) return 2;
  // write() has no buffer that could still hold the line when the process stops.
  if (write(STDOUT_FILENO, "ready\n", 6) != 6) return 2;
  // A stopped process keeps its connection open, so the bus goes on listing it as owner of the
  // name and calls to it stay unanswered. If it exited instead, the name would be freed and calls
  // would fail at once, which is another case.
  raise(SIGSTOP);
  return 0;
}

TEST(SecretStoreWithoutService, ANameThatNeverAnswersIsCutOff) {
  signin_test::ServiceProcess service(kSilentServiceFlag);
  if (service.line() == "ready\n") {
    auto start = std::chrono::steady_clock::now();
    auto read = signin::read_shared_record(signin::secret_store_spec());
    auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(std::holds_alternative<signin::StoreFailure>(read));
    // The text tells a time-out from the quick failure for an absent service.
    EXPECT_NE(std::get<signin::StoreFailure>(read).text.find("no answer in time"), std::string::npos)
        << std::get<signin::StoreFailure>(read).text;
    // The answer must come near the limit, neither well before nor long after: for a limit of 10
    // s, between 9 and 13 s.
    EXPECT_GE(elapsed, signin::kSecretOperationLimit - 1s);
    EXPECT_LT(elapsed, signin::kSecretOperationLimit + 3s);
  } else {
    ADD_FAILURE() << "the silent service did not start";
  }
}

// The warm-up on a session bus that takes the connection and never answers its
// first line: ending the warm-up must not wait for the store's 10 s limit (a
// start that fails to open its display ends right away).
TEST(SecretStoreWarmUpOnASilentBus, EndingItCutsItShort) {
  // The process id keeps runs at the same time from sharing a socket path.
  const auto dir = std::filesystem::path(testing::TempDir()) / ("silent-bus-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bus").string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, to leave room for the terminating NUL that the zeroed structure supplies. With
  // the 108 bytes that Linux has here, the path may be 107 bytes long.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  // Set before the warm-up starts, so that its connection arrives at this listener. It stays set
  // for the rest of the process, so a later test here would meet the silent bus too.
  g_setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), TRUE);

  auto start = std::chrono::steady_clock::now();
  int client = -1;
  {
    signin::SecretStoreWarmUp warm_up;
    // Blocks until the warm-up has connected. It is reached only because the constructor returns
    // without waiting for the bus.
    client = accept(listener, nullptr, nullptr);
    ASSERT_GE(client, 0);
    char first[5] = {};
    // The NUL and the text may arrive in separate pieces; MSG_WAITALL waits until all 5 bytes are
    // there. From then on the warm-up is waiting for a reply that never comes.
    ASSERT_EQ(recv(client, first, 5, MSG_WAITALL), 5);  // NUL, then the authentication line
    EXPECT_EQ(std::string(first + 1, 4), "AUTH");
    // Restarted here so that only the destructor, which runs at the closing brace, is measured.
    start = std::chrono::steady_clock::now();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // Closed only after the measurement: an earlier close would end the warm-up through a lost
  // connection and prove nothing about cutting it short.
  close(client);
  close(listener);
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  // Checked first, so that the copy started by the test becomes the silent service and does not
  // run the tests again.
  if (argc == 2 && std::strcmp(argv[1], kSilentServiceFlag) == 0) return run_silent_service();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
