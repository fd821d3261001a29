#include "shell/application.h"

#include <cstdio>

#include "shell/application_impl.h"
#include "shell/asset_scheme.h"
#include "shell/page_api_script.h"

namespace shell {
namespace {

using namespace std::chrono_literals;

// A few threads for commands; many more for work that waits on the network, files
// or D-Bus, so that slow jobs never starve each other.
constexpr std::size_t kWorkerThreads = 4;
constexpr std::size_t kBlockingThreads = 64;
constexpr auto kIdleThreadTimeout = 10s;

void set_default_icon(const Icon& icon) {
  if (!icon.rgba || icon.width <= 0 || icon.height <= 0) return;
  // Refers to the constant pixels, no copy.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                               icon.width * 4, nullptr, nullptr);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace

Application::Impl::Impl(ShellContext ctx, std::string k, std::shared_ptr<MainQueue> m)
    : context(std::move(ctx)),
      key(std::move(k)),
      key_prefix(key),
      page_api(page_api_script(key)),
      main(std::move(m)),
      loop(g_main_loop_new(nullptr, FALSE)),
      workers("worker", kWorkerThreads, kIdleThreadTimeout),
      blocking("blocking", kBlockingThreads, kIdleThreadTimeout) {}

Application::Impl::~Impl() { g_main_loop_unref(loop); }

void Application::Impl::end_loop(int code) {
  {
    std::lock_guard lock(exit_mutex);
    if (!exit_code) exit_code = code;
  }
  g_main_loop_quit(loop);
}

std::variant<WindowRef, std::string> Application::Impl::build(const WindowSettings& settings) {
  if (windows.find(settings.label)) return "a window with label `" + settings.label + "` already exists";
  auto core = detail::create_window(settings, page_api, *this);
  windows.add(core);
  return WindowRef(core, main);
}

void Application::Impl::page_committed(detail::WindowCore& core) {
  core.pieces.clear();
  events.forget(core);
  resources.forget(core);
  detail::page_address(core);
}

void Application::Impl::window_destroyed(detail::WindowCore& core) {
  events.forget(core);
  resources.forget(core);
  windows.remove(core);
  if (windows.empty()) end_loop(0);
}

std::variant<std::unique_ptr<Application>, InitError> Application::create(ShellContext context,
                                                                         std::string page_bridge_key) {
  // The toolkit's own set-up first (the locale, the environment variables it
  // takes away): nothing may run beside it. Opening the display comes after.
  gtk_parse_args(nullptr, nullptr);
  if (context.before_display) context.before_display();
  GError* error = nullptr;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error)) {
    InitError failure{error ? error->message : "cannot open the display"};
    if (error) g_error_free(error);
    return failure;
  }
  if (context.toolkit_started) context.toolkit_started();
  auto impl = std::make_unique<Impl>(std::move(context), std::move(page_bridge_key), std::make_shared<MainQueue>());
  register_asset_scheme(webkit_web_context_get_default(), &impl->context.assets);
  if (impl->context.default_icon) set_default_icon(*impl->context.default_icon);
  return std::unique_ptr<Application>(new Application(std::move(impl)));
}

Application::Application(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), main_(impl_->main) {
  impl_->app = this;
}

Application::~Application() = default;

int Application::run() {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* impl = static_cast<Impl*>(data);
        std::optional<std::string> failure;
        if (impl->context.setup) failure = impl->context.setup(*impl->app);
        if (failure) {
          std::fprintf(stderr, "Failed to setup app: %s\n", failure->c_str());
          impl->end_loop(101);
        }
        return G_SOURCE_REMOVE;
      },
      impl_.get(), nullptr);
  g_main_loop_run(impl_->loop);

  main_->close();
  // No window outlives the loop.
  for (const auto& core : impl_->windows.all()) {
    if (core->window) gtk_widget_destroy(GTK_WIDGET(core->window));
  }
  std::lock_guard lock(impl_->exit_mutex);
  return impl_->exit_code.value_or(0);
}

void Application::request_exit(int code) { impl_->end_loop(code); }

std::function<bool(int)> Application::exit_requester() {
  // The posted function runs on the main thread inside the loop, while the
  // application is alive; once the loop has ended the queue refuses it.
  return [main = main_, this](int code) { return main->post([this, code] { request_exit(code); }); };
}

bool Application::run_on_main(std::function<void()> fn) { return main_->post(std::move(fn)); }

std::variant<WindowRef, std::string> Application::build_window(const WindowSettings& settings) {
  auto built = main_->call([&] { return impl_->build(settings); });
  if (!built) return std::string("the application has ended");
  return std::move(*built);
}

std::optional<WindowRef> Application::find_window(std::string_view label) {
  auto found = main_->call([&]() -> std::optional<WindowRef> {
    auto core = impl_->windows.find(label);
    if (!core) return std::nullopt;
    return WindowRef(core, main_);
  });
  return found ? *found : std::nullopt;
}

void Application::emit(std::string_view event, const nlohmann::json& payload) {
  main_->post([impl = impl_.get(), event = std::string(event), payload] {
    impl->events.emit(impl->windows, event, payload);
  });
}

void Application::emit_ordered(std::string_view event, const nlohmann::ordered_json& payload) {
  main_->post([impl = impl_.get(), event = std::string(event), payload] {
    impl->events.emit(impl->windows, event, payload);
  });
}

bool Application::spawn(std::function<void()> task) { return impl_->workers.submit(std::move(task)); }

bool Application::spawn_blocking(std::function<void()> job) { return impl_->blocking.submit(std::move(job)); }

const AppIdentity& Application::identity() const { return impl_->context.identity; }

}  // namespace shell
