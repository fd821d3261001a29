// The application's private half, shared by the files that make up the shell.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "bridge/message.h"
#include "shell/application.h"
#include "shell/engine_text.h"
#include "shell/event_hub.h"
#include "shell/menu.h"
#include "shell/resource_table.h"
#include "shell/task_pool.h"
#include "shell/window_builder.h"
#include "shell/window_registry.h"

namespace shell {

struct Application::Impl final : detail::WindowListener, MenuListener {
  Impl(ShellContext context, std::string key, std::shared_ptr<MainQueue> main);
  ~Impl();

  // First code wins: the loop's exit code.
  void end_loop(int code);
  std::variant<WindowRef, std::string> build(const WindowSettings& settings);  // main thread

  void page_message(const std::shared_ptr<detail::WindowCore>& core, JSCValue* message,
                    WebKitScriptMessageReply* reply) override;
  void page_committed(detail::WindowCore& core) override;
  void window_destroyed(detail::WindowCore& core) override;
  void menu_activated(const MenuNode& node, GtkWindow* window) override;  // menu_commands.cpp

  Application* app = nullptr;
  const ShellContext context;
  const std::string key;
  const bridge::KeyPrefix key_prefix;  // how every message of the page API starts
  detail::StringStart message_start;   // main thread
  const std::string page_api;
  std::shared_ptr<MainQueue> main;
  GMainLoop* loop = nullptr;

  std::mutex exit_mutex;
  std::optional<int> exit_code;

  detail::WindowRegistry windows;  // main thread
  detail::EventHub events;         // main thread
  detail::ResourceTable resources; // main thread
  TaskPool workers;
  TaskPool blocking;
};

}  // namespace shell
