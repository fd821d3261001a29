#include "bridge/message_pieces.h"

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace bridge {
namespace {

// Reads a number of 1 to 6 digits at text[at]; advances at past it. A seventh
// digit makes it no number.
std::optional<std::size_t> small_number(std::string_view text, std::size_t& at) {
  std::size_t value = 0, digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (digits == 6) return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(text[at] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

bool literal(std::string_view text, std::size_t& at, std::string_view expected) {
  if (text.substr(at, expected.size()) != expected) return false;
  at += expected.size();
  return true;
}

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

std::optional<PieceHeader> read_piece_header(std::string_view start, std::size_t key_prefix_bytes) {
  std::size_t at = key_prefix_bytes;
  PieceHeader header;
  if (!literal(start, at, "\"part\":")) return std::nullopt;
  auto index = small_number(start, at);
  if (!index || !literal(start, at, ",\"of\":")) return std::nullopt;
  auto count = small_number(start, at);
  if (!count || !literal(start, at, "}")) return std::nullopt;
  if (*count < 2 || *index >= *count) return std::nullopt;
  header.index = *index;
  header.count = *count;
  header.text_at = at;
  return header;
}

MessageAssembly::~MessageAssembly() { clear(); }

void MessageAssembly::clear() {
  if (data_) ::munmap(data_, kMaxMessageBytes);
  data_ = nullptr;
  kept_ = size_ = released_ = next_ = count_ = 0;
}

MessageAssembly::Step MessageAssembly::add(const PieceHeader& header, std::string_view text) {
  if (header.index == 0) {
    clear();
    void* mapping = ::mmap(nullptr, kMaxMessageBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return Step::Refused;
    data_ = static_cast<char*>(mapping);
    count_ = header.count;
  } else if (!data_ || header.index != next_ || header.count != count_) {
    clear();
    return Step::Refused;
  }
  const std::size_t room = kMaxMessageBytes - kept_;
  const std::size_t kept = std::min(room, text.size());
  std::memcpy(data_ + kept_, text.data(), kept);
  kept_ += kept;
  size_ += text.size();
  next_ = header.index + 1;
  return next_ == count_ ? Step::Whole : Step::More;
}

void MessageAssembly::release_before(std::size_t offset) {
  const std::size_t end = std::min(offset, kept_) / page_size() * page_size();
  if (!data_ || end <= released_) return;
  ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
  released_ = end;
}

std::variant<Message, MessageError> decode_assembled_message(MessageAssembly& assembly) {
  auto decoded = decode_message(assembly.text(), DecodeSource{assembly.size(), [&assembly](std::size_t offset) {
                                  assembly.release_before(offset);
                                }});
  assembly.clear();
  return decoded;
}

}  // namespace bridge
