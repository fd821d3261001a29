// One page call as the command handler receives it.
#pragma once

#include <memory>
#include <string>

#include "bridge/payload.h"
#include "shell/window.h"

namespace shell {

class Application;

namespace detail {
struct ReplyChannel;
}

// The answer channel of one call. Move-only; answered at most once (later answers
// are ignored). resolve() and reject() may be called from any thread: the answer is
// carried to the main thread. A Reply destroyed unanswered rejects with
// "command ended without an answer", so no page promise hangs. An answer for a
// webview that is gone is dropped.
class Reply {
 public:
  explicit Reply(std::shared_ptr<detail::ReplyChannel> channel);
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply();

  // json_text: compact JSON ("null", "true", "\"text\"", "42", "{...}"); the page's
  // promise resolves with it parsed.
  void resolve(std::string json_text);
  // The page's promise rejects with this text as a plain string.
  void reject(std::string text);
  bool answered() const;

 private:
  std::shared_ptr<detail::ReplyChannel> channel_;
};

struct Invocation {
  std::string command;      // exactly as the page called it
  bridge::Payload payload;  // the argument object, or bytes
  WindowRef window;         // the window holding the calling webview
  Application* app;
  Reply reply;
};

}  // namespace shell
