/*
 * Notices a sign-out stamp that this process has not yet claimed, by polling and on window focus.
 * The detached watcher thread and the focus handler run the same check, and the claim on the
 * shared seen_signed_out_at() decides which of them acts. The wipe is asked for before the start
 * address is loaded again.
 */
#include "app/signout_watch.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "commands/command_error.h"
#include "signin/signed_out_mark.h"
#include "signin/signed_out_stamp.h"
#include "signin/signin_dir.h"
#include "signin/signin_log.h"
#include "url/url.h"

namespace app {

namespace {

constexpr auto kWatchInterval = std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000);

}  // namespace

bool check_signed_out_elsewhere(shell::WindowRef& window, const std::string& start_url) {
  const int64_t stamp = signin::read_signed_out_at(signin::signin_dir());
  if (signin::seen_signed_out_at().claim(stamp)) {
    signin::log_signin("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
    window.clear_website_data();
    // A start address that does not parse skips the reload, not the wipe; the window test below
    // then gives the result.
    if (const auto target = url::parse(start_url)) return window.load_url(target->href());
  }
  return window.current_url().has_value();
}

void watch_sign_out(shell::WindowRef window, std::string start_url) {
  do {
    std::this_thread::sleep_for(kWatchInterval);
  } while (check_signed_out_elsewhere(window, start_url));
}

std::optional<std::string> attach_sign_out_watch(shell::Application& app, shell::WindowRef window,
                                                 const std::string& start_url) {
  // The handler lives inside the window: it finds the window by label rather than
  // holding a handle on it.
  window.on_focus([&app, label = window.label(), start_url] {
    if (auto found = app.find_window(label)) check_signed_out_elsewhere(*found, start_url);
  });
  try {
    // The thread outlives this call, so it gets its own window handle and its own copy of the
    // address.
    std::thread(watch_sign_out, std::move(window), start_url).detach();
  } catch (const std::system_error& error) {
    return "failed to spawn thread: " + commands::os_error_text(error.code().value());
  }
  return std::nullopt;
}

}  // namespace app
