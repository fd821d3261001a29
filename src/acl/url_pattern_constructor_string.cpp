/*
 * Splits a constructor string into the pattern text of its components, using a state machine over
 * leniently read tokens. run() walks the tokens and handles the end of the text and brace groups
 * itself; step() looks for the delimiter that ends the current state. change_state() cuts out the
 * finished component, while the rewind methods reread text whose role only becomes clear later,
 * such as a scheme at its ":" or a user name at its "@". Both set token_increment_ to 0, so that
 * the loop examines the token they moved to instead of skipping it.
 */
#include "acl/url_pattern_constructor_string.h"

#include <initializer_list>
#include <vector>

#include "acl/url_pattern_canonicalize.h"
#include "acl/url_pattern_tokenizer.h"

namespace acl::pattern {
namespace {

// kInit and kAuthority are undecided stages: they scan ahead and are left without storing any
// text.
enum class State { kInit, kProtocol, kAuthority, kUsername, kPassword, kHostname, kPort, kPathname, kSearch, kHash, kDone };

bool is_one_of(State state, std::initializer_list<State> states) {
  for (State s : states) {
    if (s == state) return true;
  }
  return false;
}

class ConstructorStringParser {
 public:
  explicit ConstructorStringParser(std::string_view input)
      : input_(input), tokens_(tokenize(input_, TokenizePolicy::kLenient)) {}

  UrlPatternInit run() {
    while (token_index_ < tokens_.size()) {
      // Restored on each turn, since a state change or rewind in the previous one may have left it
      // at 0.
      token_increment_ = 1;
      if (tokens_[token_index_].type == TokenType::kEnd) {
        if (state_ == State::kInit) {
          // No scheme: the string is relative and starts with a path, query or fragment.
          rewind();
          if (is_hash_prefix()) {
            change_state(State::kHash, 1);
          } else if (is_search_prefix()) {
            change_state(State::kSearch, 1);
          } else {
            change_state(State::kPathname, 0);
          }
          token_index_ += token_increment_;
          continue;
        }
        if (state_ == State::kAuthority) {
          // No "@": the authority is a host alone.
          rewind_and_set_state(State::kHostname);
          token_index_ += token_increment_;
          continue;
        }
        change_state(State::kDone, 0);
        break;
      }
      // No component boundary lies inside a "{...}" group.
      if (tokens_[token_index_].type == TokenType::kOpen) {
        // Counts nested groups too, so only the matching "}" ends the skipping.
        ++group_depth_;
        token_index_ += token_increment_;
        continue;
      }
      if (group_depth_ > 0) {
        if (tokens_[token_index_].type != TokenType::kClose) {
          token_index_ += token_increment_;
          continue;
        }
        --group_depth_;
      }
      step();
      token_index_ += token_increment_;
    }
    if (result_.hostname && !result_.port) result_.port = "";
    return std::move(result_);
  }

 private:
  void step() {
    switch (state_) {
      case State::kInit:
        // The text before this ":" was the scheme, so it is read again as one.
        if (is_char(token_index_, ":")) rewind_and_set_state(State::kProtocol);
        break;
      case State::kProtocol:
        if (is_char(token_index_, ":")) {
          // Compiled early because the answer selects the next state and later the default path. A
          // scheme the component compiler refuses therefore throws from here.
          protocol_is_special_ = matches_special_scheme(Component::compile(make_component_string(), canonicalize_protocol));
          if (is_char(token_index_ + 1, "/") && is_char(token_index_ + 2, "/")) {
            change_state(State::kAuthority, 3);
          } else {
            // "https:a.example" still has an authority, because its scheme is special; "mailto:x"
            // goes straight to the path.
            change_state(protocol_is_special_ ? State::kAuthority : State::kPathname, 1);
          }
        }
        break;
      case State::kAuthority:
        if (is_char(token_index_, "@")) {
          rewind_and_set_state(State::kUsername);
        } else if (is_char(token_index_, "/") || is_search_prefix() || is_hash_prefix()) {
          rewind_and_set_state(State::kHostname);
        }
        break;
      case State::kUsername:
        if (is_char(token_index_, ":")) {
          change_state(State::kPassword, 1);
        } else if (is_char(token_index_, "@")) {
          change_state(State::kHostname, 1);
        }
        break;
      case State::kPassword:
        if (is_char(token_index_, "@")) change_state(State::kHostname, 1);
        break;
      case State::kHostname:
        // Colons within brackets belong to the address: in "[::1]:80" only the last one starts the
        // port.
        if (is_char(token_index_, "[")) {
          ++ipv6_bracket_depth_;
        } else if (is_char(token_index_, "]")) {
          --ipv6_bracket_depth_;
        } else if (is_char(token_index_, ":") && ipv6_bracket_depth_ == 0) {
          change_state(State::kPort, 1);
        } else {
          leave_for_path_query_or_fragment();
        }
        break;
      case State::kPort:
        leave_for_path_query_or_fragment();
        break;
      case State::kPathname:
        if (is_search_prefix()) {
          change_state(State::kSearch, 1);
        } else if (is_hash_prefix()) {
          change_state(State::kHash, 1);
        }
        break;
      case State::kSearch:
        if (is_hash_prefix()) change_state(State::kHash, 1);
        break;
      // A fragment runs to the end of the text, so a further "?" or "#" is part of it.
      case State::kHash:
      case State::kDone:
        break;
    }
  }

  void leave_for_path_query_or_fragment() {
    if (is_char(token_index_, "/")) {
      // Skips nothing, because the "/" is part of the path; "?" and "#" are delimiters and are
      // left out.
      change_state(State::kPathname, 0);
    } else if (is_search_prefix()) {
      change_state(State::kSearch, 1);
    } else if (is_hash_prefix()) {
      change_state(State::kHash, 1);
    }
  }

  std::optional<std::string>* field(State state) {
    switch (state) {
      case State::kProtocol: return &result_.protocol;
      case State::kUsername: return &result_.username;
      case State::kPassword: return &result_.password;
      case State::kHostname: return &result_.hostname;
      case State::kPort: return &result_.port;
      case State::kPathname: return &result_.pathname;
      case State::kSearch: return &result_.search;
      case State::kHash: return &result_.hash;
      default: return nullptr;
    }
  }

  void change_state(State new_state, size_t skip) {
    // Must come before the checks below, which test whether the component just finished has been
    // stored.
    if (std::optional<std::string>* component = field(state_)) *component = make_component_string();
    // On kDone nothing is filled in: trailing components stay missing and so can match anything.
    // Those before a relative text stay missing as well.
    if (state_ != State::kInit && new_state != State::kDone) {
      // A later component was written: the earlier ones it skipped are empty.
      using enum State;
      if (is_one_of(state_, {kProtocol, kAuthority, kUsername, kPassword}) &&
          is_one_of(new_state, {kPort, kPathname, kSearch, kHash}) && !result_.hostname) {
        result_.hostname = "";
      }
      if (is_one_of(state_, {kProtocol, kAuthority, kUsername, kPassword, kHostname, kPort}) &&
          is_one_of(new_state, {kSearch, kHash}) && !result_.pathname) {
        result_.pathname = protocol_is_special_ ? "/" : "";
      }
      if (is_one_of(state_, {kProtocol, kAuthority, kUsername, kPassword, kHostname, kPort, kPathname}) &&
          new_state == kHash && !result_.search) {
        result_.search = "";
      }
    }
    state_ = new_state;
    // Moves past the delimiter first, so that the next component starts after it.
    token_index_ += skip;
    component_start_ = token_index_;
    token_increment_ = 0;
  }

  void rewind() {
    token_index_ = component_start_;
    token_increment_ = 0;
  }

  void rewind_and_set_state(State state) {
    rewind();
    state_ = state;
  }

  // An index past the end yields the last token, which keeps the look-ahead for "//" in range.
  const Token& safe_token(size_t index) const { return index < tokens_.size() ? tokens_[index] : tokens_.back(); }

  // The token at index is value written as plain text (not pattern syntax).
  bool is_char(size_t index, std::string_view value) const {
    const Token& token = safe_token(index);
    return token.value == value && (token.type == TokenType::kChar || token.type == TokenType::kEscapedChar ||
                                    token.type == TokenType::kInvalidChar);
  }

  bool is_hash_prefix() const { return is_char(token_index_, "#"); }

  // A "?" that is not the modifier of a preceding group or wildcard.
  bool is_search_prefix() const {
    if (is_char(token_index_, "?")) return true;
    if (tokens_[token_index_].value != "?") return false;
    if (token_index_ == 0) return true;
    const TokenType previous = safe_token(token_index_ - 1).type;
    return previous != TokenType::kName && previous != TokenType::kRegexp && previous != TokenType::kClose &&
           previous != TokenType::kAsterisk;
  }

  std::string make_component_string() const {
    // Cuts from the raw input up to, but not including, the current token, so escapes and braces
    // survive for the component compiler.
    return input_.substring(safe_token(component_start_).index, tokens_[token_index_].index);
  }

  // Must be declared before tokens_, whose initialiser reads it.
  CodePointText input_;
  std::vector<Token> tokens_;
  UrlPatternInit result_;
  size_t component_start_ = 0;
  size_t token_index_ = 0;
  size_t token_increment_ = 1;
  size_t group_depth_ = 0;
  int ipv6_bracket_depth_ = 0;
  bool protocol_is_special_ = false;
  State state_ = State::kInit;
};

}  // namespace

UrlPatternInit parse_constructor_string(std::string_view input) { return ConstructorStringParser(input).run(); }

bool matches_special_scheme(const Component& protocol) {
  // One match is enough, so a pattern of "*" is special too.
  for (std::string_view scheme : kSpecialSchemes) {
    if (protocol.matches(scheme)) return true;
  }
  return false;
}

}  // namespace acl::pattern
