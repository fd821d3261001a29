/*
 * Picks the address window main opens, builds the window, then attaches media settings, the
 * permission handler and the sign-out watch to it. A successful hand-off changes only the address
 * that is loaded; the page script, permissions and watch go on using the configured start address.
 * Each failure ends the step early with its text.
 */
#include "app/setup_app.h"

#include <memory>

#include "app/boot_language.h"
#include "app/main_window_url.h"
#include "panel/panel_init_script.h"
#include "app/permission_decision.h"
#include "app/signout_watch.h"
#include "app/webview_policy.h"
#include "commands/update/download_slot.h"
#include "signin/signin_log.h"
#include "signin/signin_switch.h"

namespace app {

namespace {

std::variant<std::string, shell::AssetPath> shell_address(const WindowAddress& address) {
  if (const auto* remote = std::get_if<url::Url>(&address)) return remote->href();
  return shell::AssetPath{std::get<BuiltInPage>(address).path};
}

}  // namespace

shell::WindowSettings main_window_settings(std::variant<std::string, shell::AssetPath> address,
                                           std::string title, std::string page_script) {
  shell::WindowSettings s;
  s.label = "main";
  s.address = std::move(address);
  s.title = std::move(title);
  s.width = 1280;
  s.height = 800;
  s.min_size = std::pair{480.0, 360.0};
  s.maximized = true;
  s.visible = true;
  s.page_scripts = {std::move(page_script)};
  return s;
}

std::optional<std::string> setup_app(shell::Application& app, SetupCapture capture) {
  // Registered before the window is built, so the slot is there before the window's page can ask
  // for it.
  app.manage(std::make_shared<commands::DownloadSlot>());

  // A copy that stays the start address when sign-in is off or the hand-off gives an error.
  std::string address = capture.start_url;
  if (!signin::shared_signin_enabled()) {
    signin::log_signin("start: off");
  } else if (auto handoff = capture.hand_off.outcome(capture.start_url);
             auto* session = std::get_if<std::string>(&handoff)) {
    address = std::move(*session);  // the page signs in through the server, then goes on
  }

  const auto target = main_window_url(address);
  if (!target) return "invalid start address";

  auto built = app.build_window(main_window_settings(
      shell_address(*target), std::move(capture.title),
      panel::panel_init_script(capture.start_url, boot_language())));
  if (auto* error = std::get_if<std::string>(&built)) return std::move(*error);
  shell::WindowRef window = std::get<shell::WindowRef>(built);

  window.with_webview(enable_media_capture);
  // Asks about the start address, not the one loaded, which may be the hand-off's. Without a host
  // no handler is connected.
  if (auto host = permission_host_of(capture.start_url)) {
    window.with_webview([host = std::move(host)](WebKitWebView* view) { connect_permission_handler(view, host); });
  }
  if (signin::shared_signin_enabled()) {
    // The window already exists here, yet a failure still fails the whole step.
    if (auto failure = attach_sign_out_watch(app, window, capture.start_url)) return failure;
  }
  return std::nullopt;
}

}  // namespace app
