#include "config/asset_table.h"

#include <brotli/decode.h>

#include <memory>

#include "embedded/DIST_STUB_INDEX_HTML_BR.h"

namespace config {

AssetTable AssetTable::built_in() {
  AssetTable table;
  table.entries_.push_back(
      {"/index.html", {embedded::DIST_STUB_INDEX_HTML_BR, embedded::DIST_STUB_INDEX_HTML_BR_size}});
  return table;
}

const StoredAsset* AssetTable::find(std::string_view path) const {
  for (const auto& entry : entries_) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

std::optional<std::vector<uint8_t>> AssetTable::load(std::string_view path) const {
  const StoredAsset* asset = find(path);
  if (asset == nullptr) return std::nullopt;
  return brotli_decompress(asset->brotli);
}

std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::vector<uint8_t> out;
  size_t available_in = stream.size();
  const uint8_t* next_in = stream.data();
  uint8_t buffer[4096];
  while (true) {
    size_t available_out = sizeof buffer;
    uint8_t* next_out = buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.insert(out.end(), buffer, next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (available_in != 0) return std::nullopt;  // bytes after the stream's end
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace config
