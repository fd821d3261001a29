// The basic URL parser's state machine. The states write the serialisation
// straight into the result's href in component order, so a parse makes one
// string and a handful of offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "url/scheme.h"
#include "url/url.h"

namespace url::detail {

class Parser {
 public:
  // input is already trimmed of C0 controls and spaces and free of tabs and
  // newlines.
  Parser(std::string_view input, const Url* base);

  std::optional<Url> run();

 private:
  int at(size_t i) const { return i < input_.size() ? static_cast<unsigned char>(input_[i]) : kEof; }
  bool special() const { return is_special(kind_); }
  bool starts_with_windows_drive_letter(size_t pos) const;

  // States; each returns false on failure.
  bool no_scheme();
  bool special_relative_or_authority();
  bool relative();
  bool relative_slash();
  bool special_authority_ignore_slashes();
  bool authority();
  bool host(size_t end);
  bool file();
  bool file_slash();
  bool file_host();
  bool path_start();
  bool path();
  bool opaque_path();
  bool query();
  bool fragment();
  bool finish();

  // Pieces of the base copied into the result.
  void set_scheme(std::string_view scheme, SchemeKind kind);
  void copy_base_authority();
  void copy_base_path();
  void copy_base_query();
  bool continue_from_base(int c);
  void no_authority();
  void empty_host();
  void shorten_path();

  static constexpr int kEof = -1;

  std::string_view input_;
  size_t pos_ = 0;
  const Url* base_;
  SchemeKind kind_ = SchemeKind::kOther;
  Url url_;
  std::string& out_;
};

}  // namespace url::detail
