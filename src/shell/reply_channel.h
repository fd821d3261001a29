// The web engine's side of one call's answer. Made on the main thread; answered
// from any thread through the main queue; always destroyed on the main thread,
// whichever thread drops the last reference.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <webkit2/webkit2.h>

#include "shell/main_thread.h"

namespace shell::detail {

// The page's promise rejects with this when a command drops its Reply unanswered.
inline constexpr std::string_view kNoAnswerText = "command ended without an answer";

struct ReplyChannel : std::enable_shared_from_this<ReplyChannel> {
  // Takes its own references on reply and context; watches the webview weakly.
  ReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* webview,
               std::shared_ptr<MainQueue> main);
  ~ReplyChannel();
  ReplyChannel(const ReplyChannel&) = delete;
  ReplyChannel& operator=(const ReplyChannel&) = delete;

  // The first answer wins; later ones are ignored. A NUL in the text reaches the
  // page as the six characters \u0000 (inside a JSON string: the NUL itself).
  void answer(bool ok, std::string text);
  bool answered() const { return answered_.load(); }

 private:
  void deliver(bool ok, std::string text);  // main thread

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  GWeakRef webview_;
  std::shared_ptr<MainQueue> main_;
  std::atomic<bool> answered_{false};
};

// A channel whose last reference, dropped on a worker thread, is carried to the
// main thread and released there.
std::shared_ptr<ReplyChannel> make_reply_channel(WebKitScriptMessageReply* reply, JSCContext* context,
                                                 WebKitWebView* webview, std::shared_ptr<MainQueue> main);

}  // namespace shell::detail
