// The application's built-in assets: stored Brotli-compressed, served decompressed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace config {

struct StoredAsset {
  std::string_view path;               // "/index.html"
  std::span<const uint8_t> brotli;     // the compressed bytes, constant data
};

// A table from asset path to stored bytes, with the two (empty) lists of
// content-security-policy hashes.
class AssetTable {
 public:
  // The one built-in page, "/index.html", the placeholder front end.
  static AssetTable built_in();

  const std::vector<StoredAsset>& entries() const { return entries_; }
  const std::vector<std::string>& global_csp_hashes() const { return global_csp_hashes_; }
  const std::vector<std::string>& html_csp_hashes() const { return html_csp_hashes_; }

  const StoredAsset* find(std::string_view path) const;

  // The decompressed bytes of the asset at `path`; nothing when there is no such
  // asset or its stored stream is not valid Brotli.
  std::optional<std::vector<uint8_t>> load(std::string_view path) const;

 private:
  std::vector<StoredAsset> entries_;
  std::vector<std::string> global_csp_hashes_;
  std::vector<std::string> html_csp_hashes_;
};

// Decompresses a whole Brotli stream (RFC 7932); nothing when it is invalid or truncated.
std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> stream);

}  // namespace config
