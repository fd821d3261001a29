// The installers' publisher key, read from the text the build setting holds into
// a public key for libgcrypt: EC on the curve P-256, or RSA.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <gcrypt.h>

namespace commands {

// Makes libgcrypt ready for use, once per process, unless someone has already.
void ensure_gcrypt();

struct SexpFree {
  void operator()(gcry_sexp_t sexp) const { gcry_sexp_release(sexp); }
};
using Sexp = std::unique_ptr<std::remove_pointer_t<gcry_sexp_t>, SexpFree>;

// gcry_sexp_build with `format` and `args`; null when it fails.
template <class... Args>
Sexp build_sexp(const char* format, Args... args) {
  gcry_sexp_t sexp = nullptr;
  if (gcry_sexp_build(&sexp, nullptr, format, args...) != 0) return nullptr;
  return Sexp(sexp);
}

enum class SigningKeyKind { ec_p256, rsa };

struct SigningKey {
  SigningKeyKind kind;
  Sexp public_key;              // (public-key (ecc ...)) or (public-key (rsa ...))
  std::size_t modulus_bytes;    // RSA: the length of a signature; EC: 0
};

// Why a key text cannot be used, for the person who set it.
struct KeyProblem {
  std::string why;
};

// text: a DER SubjectPublicKeyInfo in base64, optionally between the PEM lines
// "-----BEGIN PUBLIC KEY-----" and "-----END PUBLIC KEY-----"; blanks (tab, line
// feed, carriage return, space) are ignored. The DER must be exact: nothing may
// follow it. EC keys must name the curve P-256 and hold a point on it.
std::variant<SigningKey, KeyProblem> read_signing_key(std::string_view text);

}  // namespace commands
