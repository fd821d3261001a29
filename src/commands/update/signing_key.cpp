/*
 * Turns the text of a public key into a libgcrypt key that verify_installer can use.
 * read_signing_key strips the PEM lines, decodes the base64, and takes the DER apart into an
 * algorithm and the key's bits. The algorithm's identifier then selects ec_key or rsa_key, which
 * checks the parameters and builds the key. Data left over at any level is refused, so a key is
 * accepted only when its whole structure has been read.
 */
#include "commands/update/signing_key.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "commands/update/der_reader.h"
#include "text/base64.h"

namespace commands {

namespace {

constexpr std::string_view kPemBegin = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kPemEnd = "-----END PUBLIC KEY-----";

// Object identifiers, as their DER contents.
constexpr std::array<uint8_t, 7> kEcPublicKey = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};       // 1.2.840.10045.2.1
constexpr std::array<uint8_t, 8> kP256 = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};        // 1.2.840.10045.3.1.7
constexpr std::array<uint8_t, 9> kRsaEncryption = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};  // 1.2.840.113549.1.1.1

// The four-iterator std::equal compares lengths too, so a truncated or extended identifier does
// not match.
template <std::size_t N>
bool same(der::Bytes bytes, const std::array<uint8_t, N>& oid) {
  return std::equal(bytes.begin(), bytes.end(), oid.begin(), oid.end());
}

// The base64 text between the PEM lines, or all of `text` when it has none.
std::string_view pem_body(std::string_view text) {
  // The end line is searched for after the begin line has been cut off, and either may be absent.
  // Text under a different PEM label is not cut.
  if (const std::size_t at = text.find(kPemBegin); at != std::string_view::npos) {
    text.remove_prefix(at + kPemBegin.size());
  }
  if (const std::size_t at = text.find(kPemEnd); at != std::string_view::npos) text = text.substr(0, at);
  return text;
}

struct ContextFree {
  void operator()(gcry_ctx_t ctx) const { gcry_ctx_release(ctx); }
};
struct PointFree {
  void operator()(gcry_mpi_point_t point) const { gcry_mpi_point_release(point); }
};

// False also when libgcrypt cannot set up the curve from the key or has no point "q" to give. The
// final argument 1 asks for a copy of the point, which is why it is released here separately from
// the context.
bool point_on_curve(gcry_sexp_t key) {
  gcry_ctx_t raw = nullptr;
  if (gcry_mpi_ec_new(&raw, key, nullptr) != 0) return false;
  const std::unique_ptr<std::remove_pointer_t<gcry_ctx_t>, ContextFree> ctx(raw);
  const std::unique_ptr<std::remove_pointer_t<gcry_mpi_point_t>, PointFree> q(
      gcry_mpi_ec_get_point("q", ctx.get(), 1));
  return q && gcry_mpi_ec_curve_point(q.get(), ctx.get()) != 0;
}

std::variant<SigningKey, KeyProblem> ec_key(der::Reader& algorithm, der::Bytes key_bits) {
  // The caller has already read the algorithm's identifier from this reader, so the curve is next
  // and must be the last field.
  const auto curve = algorithm.read(der::kObjectId);
  if (!curve || !algorithm.at_end() || !same(*curve, kP256)) return KeyProblem{"an EC key on a curve other than P-256"};
  // An uncompressed point (0x04, x, y) or a compressed one (0x02 or 0x03, x).
  const bool uncompressed = key_bits.size() == 65 && key_bits[0] == 0x04;
  // A P-256 coordinate is 32 bytes: 1 + 32 + 32 makes 65, and 1 + 32 makes 33.
  const bool compressed = key_bits.size() == 33 && (key_bits[0] == 0x02 || key_bits[0] == 0x03);
  if (!uncompressed && !compressed) return KeyProblem{"an EC point that is not 33 or 65 bytes of P-256"};
  Sexp key = build_sexp("(public-key(ecc(curve \"NIST P-256\")(q %b)))", static_cast<int>(key_bits.size()),
                   key_bits.data());
  if (!key || !point_on_curve(key.get())) return KeyProblem{"an EC point that is not on the curve P-256"};
  // The modulus length is 0 because it has no meaning for an EC key; verify_input reads it only
  // for RSA.
  return SigningKey{SigningKeyKind::ec_p256, std::move(key), 0};
}

std::variant<SigningKey, KeyProblem> rsa_key(der::Reader& algorithm, der::Bytes key_bits) {
  // The parameters are NULL, or absent.
  if (algorithm.next_is(der::kNull)) {
    const auto null = algorithm.read(der::kNull);
    if (!null || !null->empty()) return KeyProblem{"RSA parameters other than NULL"};
  }
  if (!algorithm.at_end()) return KeyProblem{"RSA parameters other than NULL"};
  const auto numbers = der::read_whole(key_bits, der::kSequence);
  if (!numbers) return KeyProblem{"an RSA key that is not a DER RSAPublicKey"};
  der::Reader reader(*numbers);
  const auto n = der::read_unsigned(reader);
  const auto e = der::read_unsigned(reader);
  if (!n || !e || !reader.at_end()) return KeyProblem{"an RSA key that is not a DER RSAPublicKey"};
  // DER puts a zero byte before a number whose top bit is set, and that byte is not part of the
  // modulus length. A 2048-bit modulus held in 257 bytes thus counts as 256, the length
  // verify_input demands of a signature. A modulus of the single byte 0 counts as 0 and is
  // refused.
  const std::size_t modulus_bytes = n->size() - ((*n)[0] == 0 ? 1 : 0);
  if (modulus_bytes == 0) return KeyProblem{"an RSA key with a zero modulus"};
  Sexp key = build_sexp("(public-key(rsa(n %b)(e %b)))", static_cast<int>(n->size()), n->data(),
                   static_cast<int>(e->size()), e->data());
  if (!key) return KeyProblem{"an RSA key that libgcrypt does not take"};
  return SigningKey{SigningKeyKind::rsa, std::move(key), modulus_bytes};
}

}  // namespace

void ensure_gcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;  // made ready by another library
    // libgcrypt requires this call before other use, as it initialises the library; only then may
    // initialisation be declared finished.
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

std::variant<SigningKey, KeyProblem> read_signing_key(std::string_view text) {
  ensure_gcrypt();
  const auto decoded = text::decode_base64_lenient(pem_body(text));
  if (!decoded || decoded->empty()) return KeyProblem{"not base64 (or PEM) text"};
  const auto info = der::read_whole(*decoded, der::kSequence);
  if (!info) return KeyProblem{"not one DER SubjectPublicKeyInfo"};
  der::Reader fields(*info);
  const auto algorithm = fields.read(der::kSequence);
  const auto bits = fields.read(der::kBitString);
  // The first byte of a BIT STRING counts the unused bits at its end. A key fills whole bytes, so
  // the count must be 0.
  if (!algorithm || !bits || !fields.at_end() || bits->empty() || (*bits)[0] != 0) {
    return KeyProblem{"not one DER SubjectPublicKeyInfo"};
  }
  const der::Bytes key_bits = bits->subspan(1);  // after the count of unused bits
  // This reader is passed on by reference, already past the identifier, so ec_key and rsa_key
  // start at the parameters.
  der::Reader algorithm_fields(*algorithm);
  const auto oid = algorithm_fields.read(der::kObjectId);
  if (oid && same(*oid, kEcPublicKey)) return ec_key(algorithm_fields, key_bits);
  if (oid && same(*oid, kRsaEncryption)) return rsa_key(algorithm_fields, key_bits);
  return KeyProblem{"neither an EC nor an RSA public key"};
}

}  // namespace commands
