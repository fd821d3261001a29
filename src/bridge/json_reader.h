// A strict single-pass JSON reader over a text that stays in place: the bridge
// reads its envelope's fields in order with it, and builds the argument value
// directly, without an intermediate document of the whole message.
//
// JSON as RFC 8259 has it (UTF-8 checked, no control bytes in strings), with one
// choice of its own: a \u escape of a lone surrogate (which JSON.stringify writes
// for a lone surrogate in a page's string) reads as U+FFFD, the way a browser's
// UTF-8 encoder treats one, so every command sees well-formed UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bridge {

class JsonReader {
 public:
  enum class Failure { None, Malformed, TooDeep, TooLong };

  // max_depth: the deepest nesting of arrays and objects that value() accepts,
  // counting from `depth` (the levels already open around the value).
  JsonReader(std::string_view text, std::size_t depth, std::size_t max_depth)
      : text_(text), depth_(depth), max_depth_(max_depth) {}

  // Told, while a long string is copied out, that the text before an offset will
  // not be read again, so that its owner may give that memory back.
  using Consumed = std::function<void(std::size_t offset)>;
  void on_consumed(Consumed consumed) { consumed_ = std::move(consumed); }

  // Consumes `literal` exactly; false (nothing consumed, no failure recorded)
  // otherwise, so that the caller may try another.
  bool expect(std::string_view literal);
  // A string value; TooLong (and out unusable) once it would exceed max_bytes.
  bool string(std::string& out, std::size_t max_bytes = std::string::npos);
  // Any value, white space around it allowed. On false, failure() says why
  // (None: a token that the grammar does not allow there).
  bool value(nlohmann::json& out);
  bool at_end() const { return pos_ == text_.size(); }

  Failure failure() const { return failure_; }

 private:
  bool fail(Failure why);
  void skip_blanks();
  bool number(nlohmann::json& out);
  bool hex4(unsigned& out);
  bool escape(std::string& out);
  void append_run(std::string& out, std::size_t end);

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_;
  std::size_t max_depth_;
  Failure failure_ = Failure::None;
  Consumed consumed_;
};

}  // namespace bridge
