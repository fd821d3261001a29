// A handle on one webview window, usable from any thread. Every operation is
// carried out on the main thread; from another thread the caller waits for it.
// Operations return nothing on success and a display text on failure (the window
// is gone, or the application has ended).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace shell {

namespace detail {
struct WindowCore;
}
class MainQueue;

class WindowRef {
 public:
  WindowRef(std::shared_ptr<detail::WindowCore> core, std::shared_ptr<MainQueue> main);

  const std::string& label() const;

  std::optional<std::string> show();
  std::optional<std::string> focus();  // presents the window and takes the input focus
  std::optional<std::string> set_fullscreen(bool on);
  std::optional<std::string> maximize();
  std::optional<std::string> unmaximize();
  std::optional<std::string> set_inner_size(double width, double height);
  std::optional<std::string> center();
  std::optional<std::string> set_decorated(bool on);
  // As the close button does: the window's delete path runs; when the last window
  // has closed, the loop ends with 0.
  std::optional<std::string> close();

  // The webview's current top-level address (webkit_web_view_get_uri); nullopt when
  // the webview shows none, the window is gone or the loop has ended. Inline on the
  // main thread, waits for the main thread elsewhere.
  std::optional<std::string> current_url();

  // Fire and forget through the loop; false when the delivery failed.
  bool load_url(std::string address);
  bool clear_website_data();
  // fn runs on the main thread with the platform webview, unless the window is gone.
  bool with_webview(std::function<void(WebKitWebView*)> fn);

  // A handler run on the main thread every time the window gains the input focus.
  bool on_focus(std::function<void()> handler);

  bool operator==(const WindowRef& other) const { return core_ == other.core_; }

 private:
  template <class F>
  std::optional<std::string> run_op(F op);

  std::shared_ptr<detail::WindowCore> core_;
  std::shared_ptr<MainQueue> main_;
};

}  // namespace shell
