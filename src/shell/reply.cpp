#include "shell/invocation.h"
#include "shell/reply_channel.h"

namespace shell {

namespace detail {

ReplyChannel::ReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* webview,
                           std::shared_ptr<MainQueue> main)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))),
      main_(std::move(main)) {
  g_weak_ref_init(&webview_, webview);
}

ReplyChannel::~ReplyChannel() {
  // Web engine objects are released on the main thread only. Off it (the loop has
  // ended and the process is going away) they are left to the process's end.
  if (!main_->on_main_thread()) return;
  g_weak_ref_clear(&webview_);
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

void ReplyChannel::answer(bool ok, std::string text) {
  if (answered_.exchange(true)) return;
  if (main_->on_main_thread()) {
    deliver(ok, text);
    return;
  }
  main_->post([self = shared_from_this(), ok, text = std::move(text)] { self->deliver(ok, text); });
}

void ReplyChannel::deliver(bool ok, const std::string& text) {
  GObject* webview = static_cast<GObject*>(g_weak_ref_get(&webview_));
  if (!webview) return;  // the page is gone: nobody waits for the answer
  g_object_unref(webview);
  if (ok) {
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(reply_, text.c_str());
  }
}

}  // namespace detail

Reply::Reply(std::shared_ptr<detail::ReplyChannel> channel) : channel_(std::move(channel)) {}

Reply& Reply::operator=(Reply&& other) noexcept {
  if (this != &other) {
    if (channel_ && !channel_->answered()) channel_->answer(false, std::string(detail::kNoAnswerText));
    channel_ = std::move(other.channel_);
  }
  return *this;
}

Reply::~Reply() {
  if (channel_ && !channel_->answered()) channel_->answer(false, std::string(detail::kNoAnswerText));
}

void Reply::resolve(std::string json_text) {
  if (channel_) channel_->answer(true, std::move(json_text));
}

void Reply::reject(std::string text) {
  if (channel_) channel_->answer(false, std::move(text));
}

bool Reply::answered() const { return !channel_ || channel_->answered(); }

}  // namespace shell
