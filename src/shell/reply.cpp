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
  g_weak_ref_clear(&webview_);  // safe on any thread
  // make_reply_channel brings every release to the main thread while the loop runs;
  // only after the loop has ended can this run elsewhere, and then the engine's
  // objects, which must not be touched off the main thread, are left to the
  // process's end.
  if (!main_->on_main_thread()) return;
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

std::shared_ptr<ReplyChannel> make_reply_channel(WebKitScriptMessageReply* reply, JSCContext* context,
                                                 WebKitWebView* webview, std::shared_ptr<MainQueue> main) {
  auto* channel = new ReplyChannel(reply, context, webview, main);
  return std::shared_ptr<ReplyChannel>(channel, [main](ReplyChannel* last) {
    if (main->on_main_thread()) {
      delete last;
      return;
    }
    // Released as the posted function is destroyed: on the main thread, after it
    // ran or when the loop ends first; here only when the loop has already ended.
    main->post([release = std::shared_ptr<ReplyChannel>(last)] {});
  });
}

void ReplyChannel::answer(bool ok, std::string text) {
  if (answered_.exchange(true)) return;
  if (main_->on_main_thread()) {
    deliver(ok, std::move(text));
    return;
  }
  main_->post([self = shared_from_this(), ok, text = std::move(text)]() mutable { self->deliver(ok, std::move(text)); });
}

namespace {

// Writes every NUL byte as \u0000, so that neither the engine's C strings nor the
// page's JSON parser cut or refuse the text.
void make_nul_visible(std::string& text) {
  if (text.find('\0') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\0') out += "\\u0000";
    else out.push_back(c);
  }
  text = std::move(out);
}

}  // namespace

void ReplyChannel::deliver(bool ok, std::string text) {
  make_nul_visible(text);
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
