// How a window is built.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace shell {

// A page of the application's own assets, loaded from the asset scheme:
// AssetPath{"index.html"} loads "tirsa://localhost/index.html".
struct AssetPath {
  std::string path;
};

struct WindowSettings {
  std::string label;
  // A remote address is loaded exactly as given.
  std::variant<std::string, AssetPath> address;
  std::string title;
  double width = 800, height = 600;  // inner size, logical pixels
  std::optional<std::pair<double, double>> min_size;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  // Run at document start in the top frame, after the page API script, in order.
  std::vector<std::string> page_scripts;
};

}  // namespace shell
