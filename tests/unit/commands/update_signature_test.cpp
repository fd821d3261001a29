/*
 * Checks verify_installer, which reads an open file and tests a base64 signature over its SHA-256
 * digest against a publisher's public key. TestKey makes key pairs during the run and supplies
 * both the signatures and the key text, and verdict turns the result into one string, "verified"
 * or the refusal. The last tests go further down, to read_signing_key's reason for refusing a key
 * and to the exact DER form of an ECDSA signature.
 */
#include "commands/update/installer_signature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "commands/update/signing_key.h"
#include "signin/unique_fd.h"
#include "update_test_dir.h"

namespace {

namespace fs = std::filesystem;
using update_test::TempDir;

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

std::string base64(const std::vector<unsigned char>& bytes) {
  // Four characters for each started group of three bytes, and one for the NUL that
  // EVP_EncodeBlock adds: 4 bytes need 8 + 1. The returned count leaves the NUL out, so the resize
  // below removes it.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// A key pair made for the test run.
struct TestKey {
  Key key;

  std::string public_base64() const {
    // With no output buffer i2d_PUBKEY only returns the length. The second call writes and moves
    // the pointer it is given past the end, hence the separate cursor.
    const int n = i2d_PUBKEY(key.get(), nullptr);
    std::vector<unsigned char> der(static_cast<std::size_t>(n));
    unsigned char* cursor = der.data();
    i2d_PUBKEY(key.get(), &cursor);
    return base64(der);
  }

  // SHA-256 signature of bytes, in base64.
  std::string sign(std::string_view bytes) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t length = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key.get());
    EVP_DigestSignUpdate(ctx, bytes.data(), bytes.size());
    // With no buffer this gives an upper limit. An ECDSA signature varies in length, so the second
    // call stores the real one and the vector is cut to it; leftover bytes would spoil the
    // signature.
    EVP_DigestSignFinal(ctx, nullptr, &length);
    std::vector<unsigned char> signature(length);
    EVP_DigestSignFinal(ctx, signature.data(), &length);
    signature.resize(length);
    EVP_MD_CTX_free(ctx);
    return base64(signature);
  }
};

TestKey ec_key() { return {Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"))}; }
// The bit count passes through a variable argument list and is read as a size_t, so a plain int
// would have the wrong type.
TestKey rsa_key() { return {Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048)))}; }

// The signature is held by value, so the view handed on stays valid during the call.
std::string verdict(int fd, std::optional<std::string> signature, const std::string& key) {
  auto refusal = commands::verify_installer(fd, signature ? std::optional<std::string_view>(*signature) : std::nullopt,
                                            key);
  return refusal ? refusal->text : "verified";
}

// Opens the file anew for each verdict, so the read offset of an earlier check has no effect.
std::string verdict(const fs::path& file, std::optional<std::string> signature, const std::string& key) {
  const signin::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  return verdict(fd.get(), std::move(signature), key);
}

// Gives each test its own directory and a file with the same bytes as installer. The members are
// initialised in the order declared, so tmp has to stay above file, which uses its path.
class InstallerSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    // Larger than one read block, so that the file is checked across blocks.
    installer.assign(200 * 1024, 'i');
    // Makes the size 204804 bytes, no multiple of 1024, so that the end of the file does not fall
    // on such a boundary.
    installer += "tail";
    update_test::write_file(file, installer);
  }

  TempDir tmp;
  fs::path file = tmp.path() / "setup.appimage";
  std::string installer;
};

TEST_F(InstallerSignature, PublishersSignatureAccepted) {
  // TestKey owns its key through a unique_ptr and cannot be copied, so the loop takes references
  // to the list's elements.
  for (const TestKey& publisher : {ec_key(), rsa_key()}) {
    ASSERT_TRUE(publisher.key);
    const std::string key = publisher.public_base64();
    // The key is accepted both as bare base64 and between PEM lines.
    const std::string pem = "-----BEGIN PUBLIC KEY-----\n" + key + "\n-----END PUBLIC KEY-----\n";
    EXPECT_EQ(verdict(file, publisher.sign(installer), key), "verified");
    EXPECT_EQ(verdict(file, publisher.sign(installer), pem), "verified");
  }
}

TEST_F(InstallerSignature, EverythingElseRefused) {
  const TestKey publisher = ec_key();
  const TestKey other = ec_key();
  const std::string key = publisher.public_base64();
  const std::string good = publisher.sign(installer);
  // Ed25519 needs the whole message at once, so it does not fit a file that is read block by
  // block.
  const Key ed25519(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  // The temporary TestKey frees its key, so it is given a duplicate and ed25519 keeps its own.
  const std::string ed25519_key = TestKey{Key(EVP_PKEY_dup(ed25519.get()))}.public_base64();

  struct Case {
    std::string what;
    std::optional<std::string> signature;
    std::string key;
    std::string refusal;
  };
  // A P-256 key is 91 bytes, so its last base64 group holds one byte and "==". Replacing that
  // group with AAAAAAAA gives 90 + 6 = 96 bytes: well-formed base64, but longer than the key's
  // DER. An absent signature and an empty one are told apart: the first is "no signature", the
  // second a bad encoding.
  const Case cases[] = {
      {"empty key", good, "", "installer not verified: no publisher key"},
      {"blank key", good, " \n", "installer not verified: no publisher key"},
      {"key that is no key", good, "bm90IGEga2V5", "installer not verified: unusable publisher key"},
      {"key with trailing bytes", good, key.substr(0, key.size() - 4) + "AAAAAAAA",
       "installer not verified: unusable publisher key"},
      {"key of a kind that cannot be streamed", good, ed25519_key, "installer not verified: unusable publisher key"},
      {"no signature", std::nullopt, key, "installer not verified: no signature"},
      {"empty signature", "", key, "installer not verified: bad signature encoding"},
      {"signature not base64", "-_-", key, "installer not verified: bad signature encoding"},
      {"another key's signature", other.sign(installer), key, "installer not verified: bad signature"},
      {"signature of other bytes", publisher.sign(installer + "x"), key, "installer not verified: bad signature"},
      {"signature of a part", publisher.sign(installer.substr(0, 1000)), key, "installer not verified: bad signature"},
      {"garbage signature", "AAAA", key, "installer not verified: bad signature"},
  };
  for (const Case& c : cases) EXPECT_EQ(verdict(file, c.signature, c.key), c.refusal) << c.what;

  // A file that cannot be read is refused with the system's error, not passed over.
  EXPECT_EQ(verdict(-1, good, key), "installer not verified: Bad file descriptor (os error 9)");
  // One added byte is enough to make the good signature fail.
  update_test::write_file(file, installer + "!");
  EXPECT_EQ(verdict(file, good, key), "installer not verified: bad signature");
}

// Gives the raw key bytes, for tests that change or measure them before encoding.
std::vector<unsigned char> public_der(EVP_PKEY* key) {
  const int n = i2d_PUBKEY(key, nullptr);
  std::vector<unsigned char> der(static_cast<std::size_t>(n));
  unsigned char* cursor = der.data();
  i2d_PUBKEY(key, &cursor);
  return der;
}

// Why read_signing_key refuses a key, or "usable".
std::string key_problem(const std::string& text) {
  // verify_installer reports "unusable publisher key" for different faults in a key; this text
  // says which rule the key broke.
  auto read = commands::read_signing_key(text);
  const auto* problem = std::get_if<commands::KeyProblem>(&read);
  return problem ? problem->why : "usable";
}

// The DER signature with a needless 0x00 before r: the same numbers, not DER.
std::string padded_signature(const std::string& signature_base64) {
  std::vector<unsigned char> der(signature_base64.size());
  const int n = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(signature_base64.data()),
                                static_cast<int>(signature_base64.size()));
  // EVP_DecodeBlock counts padding as zero bytes, so one is taken off for each '='. A 71-byte
  // signature is 96 characters with one '=', which decodes to 72 and is cut back to 71.
  der.resize(static_cast<std::size_t>(n) - (signature_base64.size() - signature_base64.find_last_not_of('=') - 1));
  // 30 L 02 Lr r...: one byte more in the sequence and in r.
  std::vector<unsigned char> padded = {0x30, static_cast<unsigned char>(der[1] + 1), 0x02,
                                       static_cast<unsigned char>(der[3] + 1), 0x00};
  padded.insert(padded.end(), der.begin() + 4, der.end());
  return base64(padded);
}

TEST_F(InstallerSignature, KeyFormsReadLikeTheKeysTheyAre) {
  const TestKey publisher = ec_key();
  // The same key with its point compressed.
  const Key compressed(EVP_PKEY_dup(publisher.key.get()));
  ASSERT_EQ(EVP_PKEY_set_utf8_string_param(compressed.get(), OSSL_PKEY_PARAM_EC_POINT_CONVERSION_FORMAT,
                                           "compressed"), 1);
  const std::vector<unsigned char> compressed_der = public_der(compressed.get());
  // A compressed point is 33 bytes instead of 65, so the 91-byte key shrinks to 59. The check
  // proves that the conversion took effect before the verdict relies on it.
  ASSERT_EQ(compressed_der.size(), 59u);
  EXPECT_EQ(verdict(file, publisher.sign(installer), base64(compressed_der)), "verified");

  std::vector<unsigned char> off_curve = public_der(publisher.key.get());
  // The last byte is the low end of y. Only two values of y fit a given x, so changing one bit all
  // but surely takes the point off the curve.
  off_curve.back() ^= 0x01;
  const TestKey p384{Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-384"))};
  const TestKey ed25519{Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))};
  const std::pair<std::string, std::string> cases[] = {
      {base64(off_curve), "an EC point that is not on the curve P-256"},
      {p384.public_base64(), "an EC key on a curve other than P-256"},
      {ed25519.public_base64(), "neither an EC nor an RSA public key"},
      {"bm90IGEga2V5", "not one DER SubjectPublicKeyInfo"},
      {"\"", "not base64 (or PEM) text"},
      {rsa_key().public_base64(), "usable"},
  };
  for (const auto& [key, why] : cases) EXPECT_EQ(key_problem(key), why) << key;
}

TEST_F(InstallerSignature, AnEcdsaSignatureMustBeDer) {
  const TestKey publisher = ec_key();
  const std::string good = publisher.sign(installer);
  // Shows first that the signature itself is good, so the refusal that follows can come only from
  // the extra zero.
  EXPECT_EQ(verdict(file, good, publisher.public_base64()), "verified");
  EXPECT_EQ(verdict(file, padded_signature(good), publisher.public_base64()), "installer not verified: bad signature");
}

}  // namespace
