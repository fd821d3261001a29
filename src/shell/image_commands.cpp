// plugin:image|new {rgba, width, height}, from_bytes (a byte buffer, or {bytes}),
// from_path {path}, rgba {rid}, size {rid}. Decoding and the pixel answer are made
// on a worker thread; the image joins the calling document's resources on the
// main thread, unless that document has gone away meanwhile.
#include <array>
#include <functional>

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

// Answers the call with the new image's id in the calling document.
void hold(Application::Impl& impl, detail::WindowCore& core, Invocation& call, ImageResult made) {
  if (auto* error = std::get_if<ImageError>(&made)) fail(call, error->text);
  need_room(impl, call, core, std::get<Image>(made).rgba.size());
  auto id = impl.resources.add(core, std::make_shared<ImageResource>(std::move(std::get<Image>(made))));
  call.reply.resolve(std::to_string(id));
}

// Runs make() on a worker and holds its image for the calling document.
void hold_later(Application::Impl& impl, Invocation& call, std::function<ImageResult()> make) {
  auto core = calling_core(impl, call);
  const auto document = impl.resources.document(*core);
  auto reply = std::make_shared<Reply>(std::move(call.reply));
  auto name = call.command;
  Application* app = call.app;
  bool queued = app->spawn([&impl, app, core, document, reply, name, make = std::move(make)]() mutable {
    auto made = std::make_shared<ImageResult>(make());
    app->run_on_main([&impl, core, document, reply, name, made] {
      if (auto* error = std::get_if<ImageError>(made.get())) return reply->reject(name + ": " + error->text);
      if (!core->webview || !impl.resources.current(*core, document)) {
        return reply->reject(name + ": the page that asked has gone away");
      }
      if (!impl.resources.has_room(*core, std::get<Image>(*made).rgba.size())) {
        return reply->reject(name + ": " + std::string(kNoRoomText));
      }
      auto id = impl.resources.add(*core, std::make_shared<ImageResource>(std::move(std::get<Image>(*made))));
      reply->resolve(std::to_string(id));
    });
  });
  if (!queued) reply->reject(name + ": the application is ending");
}

}  // namespace

void run_image_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  answer_call(call, [&] {
    if (command == "new") {
      auto core = calling_core(impl, call);
      auto rgba = arg(bridge::read_byte_array(call.payload, call.command, "rgba"));
      auto width = arg(bridge::read_u64(call.payload, call.command, "width"));
      auto height = arg(bridge::read_u64(call.payload, call.command, "height"));
      return hold(impl, *core, call, image_from_rgba(std::move(rgba), width, height));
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
      auto reply = std::make_shared<Reply>(std::move(call.reply));
      if (!call.app->spawn([image, reply] { reply->resolve(rgba_json(*image)); })) {
        reply->reject(call.command + ": the application is ending");
      }
      return;
    }
    call.reply.reject(not_supported(call));
  });
}

}  // namespace shell
