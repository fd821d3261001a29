// The open windows by label. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/window_core.h"

namespace shell::detail {

class WindowRegistry {
 public:
  std::shared_ptr<WindowCore> find(std::string_view label) const;
  bool add(std::shared_ptr<WindowCore> core);  // false: the label is taken
  void remove(const WindowCore& core);
  bool empty() const { return windows_.empty(); }
  std::vector<std::shared_ptr<WindowCore>> all() const;

 private:
  std::map<std::string, std::shared_ptr<WindowCore>, std::less<>> windows_;
};

}  // namespace shell::detail
