#include "commands/update/installer_signature.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "text/base64.h"
#include "text/unicode.h"

namespace commands {

namespace {

constexpr std::string_view kPemBegin = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kPemEnd = "-----END PUBLIC KEY-----";
constexpr std::size_t kBlock = 64 * 1024;

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, ContextFree>;

CommandError refused(std::string why) { return CommandError{"installer not verified: " + why}; }

// The base64 text between the PEM lines, or all of `text` when it has none.
std::string_view pem_body(std::string_view text) {
  if (const std::size_t at = text.find(kPemBegin); at != std::string_view::npos) {
    text.remove_prefix(at + kPemBegin.size());
  }
  if (const std::size_t at = text.find(kPemEnd); at != std::string_view::npos) text = text.substr(0, at);
  return text;
}

// The key, when it is an ECDSA or RSA public key.
Key read_publisher_key(std::string_view text) {
  auto der = text::decode_base64_lenient(pem_body(text));
  if (!der || der->empty()) return nullptr;
  const unsigned char* cursor = der->data();
  Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der->size())));
  if (!key || cursor != der->data() + der->size()) return nullptr;
  const int type = EVP_PKEY_get_base_id(key.get());
  if (type != EVP_PKEY_EC && type != EVP_PKEY_RSA) return nullptr;
  return key;
}

std::optional<CommandError> verify(const std::filesystem::path& file, std::optional<std::string_view> signature_base64,
                                   std::string_view publisher_key) {
  if (text::is_blank(publisher_key)) return refused("no publisher key");
  Key key = read_publisher_key(publisher_key);
  if (!key) return refused("unusable publisher key");
  if (!signature_base64) return refused("no signature");
  auto signature = text::decode_base64_lenient(*signature_base64);
  if (!signature || signature->empty()) return refused("bad signature encoding");

  DigestContext ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
    return refused("verifier unavailable");
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return refused(os_error_text(errno));
  std::vector<unsigned char> block(kBlock);
  int read_error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_error = errno;
    if (n <= 0) break;
    EVP_DigestVerifyUpdate(ctx.get(), block.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (read_error != 0) return refused(os_error_text(read_error));
  if (EVP_DigestVerifyFinal(ctx.get(), signature->data(), signature->size()) != 1) return refused("bad signature");
  return std::nullopt;
}

}  // namespace

std::optional<CommandError> verify_installer(const std::filesystem::path& file,
                                             std::optional<std::string_view> signature_base64,
                                             std::string_view publisher_key) {
  auto outcome = verify(file, signature_base64, publisher_key);
  ERR_clear_error();  // leave no failure of ours in this thread's queue
  return outcome;
}

}  // namespace commands
