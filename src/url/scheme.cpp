/*
 * Maps a scheme to its kind and a kind to its default port, both by plain switches.
 */
#include "url/scheme.h"

namespace url::detail {

SchemeKind classify_scheme(std::string_view scheme) {
  // The length picks the few names worth comparing. Case is not folded, so "HTTP" ends up as
  // kOther.
  switch (scheme.size()) {
    case 2:
      if (scheme == "ws") return SchemeKind::kWs;
      break;
    case 3:
      if (scheme == "wss") return SchemeKind::kWss;
      if (scheme == "ftp") return SchemeKind::kFtp;
      break;
    case 4:
      if (scheme == "http") return SchemeKind::kHttp;
      if (scheme == "file") return SchemeKind::kFile;
      if (scheme == "blob") return SchemeKind::kBlob;
      break;
    case 5:
      if (scheme == "https") return SchemeKind::kHttps;
      break;
    default:
      break;
  }
  return SchemeKind::kOther;
}

int default_port(SchemeKind kind) {
  switch (kind) {
    case SchemeKind::kHttp:
    case SchemeKind::kWs:
      return 80;
    case SchemeKind::kHttps:
    case SchemeKind::kWss:
      return 443;
    case SchemeKind::kFtp:
      return 21;
    // kFile, kBlob and kOther land here; callers must test for -1 before using the result as a
    // port.
    default:
      return -1;
  }
}

}  // namespace url::detail
