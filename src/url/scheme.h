// Scheme classification: the special schemes, their default ports, and blob
// (not special, but its origin looks inside the path).
#pragma once

#include <cstdint>
#include <string_view>

namespace url::detail {

enum class SchemeKind : uint8_t { kOther, kBlob, kHttp, kHttps, kWs, kWss, kFtp, kFile };

// scheme must already be lower-case.
SchemeKind classify_scheme(std::string_view scheme);

inline bool is_special(SchemeKind kind) { return kind >= SchemeKind::kHttp; }

// -1 when the scheme has no default port (file and non-special schemes).
int default_port(SchemeKind kind);

}  // namespace url::detail
