// plugin:image|new {rgba, width, height}, from_bytes (a byte buffer, or {bytes}),
// from_path {path}, rgba {rid}, size {rid}. Decoding and the pixel answer are made
// on a worker thread; the image joins the calling document's resources on the
// main thread, unless that document has gone away meanwhile.
#include <array>
#include <functional>
#include <variant>

#include "shell/core_call.h"
#include "shell/core_commands.h"
#include "shell/image_resource.h"

namespace shell {
namespace {

// The pixels as a JSON sequence of numbers.
std::string rgba_json(const Image& image) {
  static const auto kNumbers = [] {
    std::array<std::string, 256> n;
    for (int i = 0; i < 256; ++i) n[static_cast<std::size_t>(i)] = std::to_string(i);
    return n;
  }();
  std::string out;
  out.reserve(image.rgba.size() * 4 + 2);
  out += '[';
  for (std::size_t i = 0; i < image.rgba.size(); ++i) {
    if (i) out += ',';
    out += kNumbers[image.rgba[i]];
  }
  out += ']';
  return out;
}

// The made image held for the document: its id, or why not (after "<command>: ").
std::variant<detail::ResourceTable::Id, std::string> keep(Application::Impl& impl, detail::WindowCore& core,
                                                          ImageResult& made) {
  if (auto* error = std::get_if<ImageError>(&made)) return error->text;
  Image& image = std::get<Image>(made);
  if (!impl.resources.has_room(core, image.rgba.size())) return std::string(kNoRoomText);
  return impl.resources.add(core, std::make_shared<ImageResource>(std::move(image)));
}

void answer_kept(Reply& reply, const std::string& command,
                 const std::variant<detail::ResourceTable::Id, std::string>& kept) {
  if (const auto* text = std::get_if<std::string>(&kept)) return reply.reject(command + ": " + *text);
  reply.resolve(std::to_string(std::get<detail::ResourceTable::Id>(kept)));
}

// Runs work() on a worker thread, then done(result) on the main thread. The call's
// Reply travels with them and is answered and let go on the main thread, where its
// web engine objects must be released.
template <class Result>
void off_main(Invocation& call, std::function<Result()> work, std::function<void(Reply&, Result&)> done) {
  auto reply = std::make_shared<Reply>(std::move(call.reply));
  Application* app = call.app;
  const std::string name = call.command;
  auto job = [app, reply, work = std::move(work), done = std::move(done)]() mutable {
    auto result = std::make_shared<Result>(work());
    app->run_on_main([reply = std::move(reply), result, done = std::move(done)] { done(*reply, *result); });
  };
  if (!app->spawn(std::move(job))) reply->reject(name + ": the application is ending");
}

// make() on a worker; the image joins the calling document unless it has gone away.
void hold_later(Application::Impl& impl, Invocation& call, std::function<ImageResult()> make) {
  auto core = calling_core(impl, call);
  const auto document = impl.resources.document(*core);
  off_main<ImageResult>(call, std::move(make), [&impl, core, document, name = call.command](Reply& reply,
                                                                                        ImageResult& made) {
    if (std::holds_alternative<Image>(made) && (!core->webview || !impl.resources.current(*core, document))) {
      return reply.reject(name + ": the page that asked has gone away");
    }
    answer_kept(reply, name, keep(impl, *core, made));
  });
}

}  // namespace

void run_image_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  answer_call(call, [&] {
    if (command == "new") {
      auto core = calling_core(impl, call);
      auto rgba = arg(bridge::read_byte_array(call.payload, call.command, "rgba"));
      auto width = arg(bridge::read_u64(call.payload, call.command, "width"));
      auto height = arg(bridge::read_u64(call.payload, call.command, "height"));
      auto made = image_from_rgba(std::move(rgba), width, height);
      return answer_kept(call.reply, call.command, keep(impl, *core, made));
    }
    if (command == "from_bytes") {
      std::vector<uint8_t> data;
      if (auto* raw = std::get_if<std::vector<uint8_t>>(&call.payload)) data = std::move(*raw);
      else data = arg(bridge::read_byte_array(call.payload, call.command, "bytes"));
      return hold_later(impl, call, [data = std::move(data)] { return decode_image(data); });
    }
    if (command == "from_path") {
      auto path = arg(bridge::read_string(call.payload, call.command, "path"));
      return hold_later(impl, call, [path = std::move(path)] { return read_image_file(path); });
    }
    if (command == "size") {
      auto core = calling_core(impl, call);
      auto held_image = held<ImageResource>(impl, call, *core, "rid", "an image");
      return call.reply.resolve("{\"width\":" + std::to_string(held_image->image->width) +
                                ",\"height\":" + std::to_string(held_image->image->height) + "}");
    }
    if (command == "rgba") {
      auto core = calling_core(impl, call);
      auto image = held<ImageResource>(impl, call, *core, "rid", "an image")->image;
      return off_main<std::string>(call, [image] { return rgba_json(*image); },
                                   [](Reply& reply, std::string& text) { reply.resolve(std::move(text)); });
    }
    call.reply.reject(not_supported(call));
  });
}

}  // namespace shell
