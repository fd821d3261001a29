/*
 * Accepts an installer only when its SHA-256 digest and the given signature agree under the
 * publisher's key. verify_installer reads the key, decodes the signature, hashes the file and has
 * verify_input build the two expressions that gcry_pk_verify compares. Each step that fails
 * returns a refusal at once, so nullopt is reached only after the signature has matched.
 */
#include "commands/update/installer_signature.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "commands/update/der_reader.h"
#include "commands/update/signing_key.h"
#include "text/base64.h"
#include "text/unicode.h"

namespace commands {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kSha256Bytes = 32;

CommandError refused(std::string why) { return CommandError{"installer not verified: " + why}; }

struct DigestClose {
  void operator()(gcry_md_hd_t md) const { gcry_md_close(md); }
};
using Digest = std::unique_ptr<std::remove_pointer_t<gcry_md_hd_t>, DigestClose>;

// SHA-256 of everything in `fd` from offset 0; 0 or errno.
int sha256_of(int fd, std::vector<uint8_t>& out) {
  gcry_md_hd_t raw = nullptr;
  // libgcrypt's own error code is not an errno, so ENOSYS stands in for it.
  if (gcry_md_open(&raw, GCRY_MD_SHA256, 0) != 0) return ENOSYS;
  const Digest md(raw);
  std::vector<uint8_t> block(kBlock);
  off_t offset = 0;
  for (;;) {
    // pread leaves the descriptor's position alone. A file of 150000 bytes comes as 65536, 65536
    // and 18928 bytes, then 0 ends the loop.
    const ssize_t n = ::pread(fd, block.data(), block.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    gcry_md_write(md.get(), block.data(), static_cast<std::size_t>(n));
    offset += n;
  }
  const unsigned char* digest = gcry_md_read(md.get(), GCRY_MD_SHA256);
  // The digest's memory belongs to the handle, so it is copied before `md` closes it.
  out.assign(digest, digest + kSha256Bytes);
  return 0;
}

// The signature and the signed digest as libgcrypt takes them for `key`; a null
// signature when the bytes cannot be a signature of this key.
std::pair<Sexp, Sexp> verify_input(const SigningKey& key, const std::vector<uint8_t>& signature,
                                   const std::vector<uint8_t>& digest) {
  const int digest_size = static_cast<int>(digest.size());
  if (key.kind == SigningKeyKind::rsa) {
    // An RSA signature is exactly as long as the modulus: 256 bytes for a 2048-bit key.
    if (signature.size() != key.modulus_bytes) return {};
    return {build_sexp("(sig-val(rsa(s %b)))", static_cast<int>(signature.size()), signature.data()),
            build_sexp("(data(flags pkcs1)(hash sha256 %b))", digest_size, digest.data())};
  }
  // ECDSA-Sig-Value ::= SEQUENCE { r INTEGER, s INTEGER }, in DER and nothing after it.
  const auto sequence = der::read_whole(signature, der::kSequence);
  if (!sequence) return {};
  der::Reader reader(*sequence);
  const auto r = der::read_unsigned(reader);
  const auto s = der::read_unsigned(reader);
  if (!r || !s || !reader.at_end()) return {};
  return {build_sexp("(sig-val(ecdsa(r %b)(s %b)))", static_cast<int>(r->size()), r->data(), static_cast<int>(s->size()),
                s->data()),
          build_sexp("(data(flags raw)(value %b))", digest_size, digest.data())};
}

}  // namespace

std::optional<CommandError> verify_installer(int file, std::optional<std::string_view> signature_base64,
                                             std::string_view publisher_key) {
  if (text::is_blank(publisher_key)) return refused("no publisher key");
  // This must come before the hashing, because read_signing_key also makes libgcrypt ready for
  // use.
  auto read = read_signing_key(publisher_key);
  const SigningKey* key = std::get_if<SigningKey>(&read);
  if (key == nullptr) return refused("unusable publisher key");
  if (!signature_base64) return refused("no signature");
  const auto signature = text::decode_base64_lenient(*signature_base64);
  if (!signature || signature->empty()) return refused("bad signature encoding");

  std::vector<uint8_t> digest;
  if (const int error = sha256_of(file, digest)) return refused(os_error_text(error));
  const auto [signed_value, data] = verify_input(*key, *signature, digest);
  // A null expression, from a signature of the wrong shape or a failed build, is refused before
  // libgcrypt is called.
  if (!signed_value || !data || gcry_pk_verify(signed_value.get(), data.get(), key->public_key.get()) != 0) {
    return refused("bad signature");
  }
  return std::nullopt;
}

}  // namespace commands
