/*
 * Holds a shared reference to each registered window under its label, so a core stays alive at
 * least until it is removed.
 */
#include "shell/window_registry.h"

namespace shell::detail {

std::shared_ptr<WindowCore> WindowRegistry::find(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

bool WindowRegistry::add(std::shared_ptr<WindowCore> core) {
  // The map needs a key of its own, because the core is moved into the entry.
  std::string label = core->label;
  return windows_.try_emplace(std::move(label), std::move(core)).second;
}

void WindowRegistry::remove(const WindowCore& core) {
  auto it = windows_.find(core.label);
  // Compares identity, not just the label: a core whose add was refused must not remove the window
  // that holds the label.
  if (it != windows_.end() && it->second.get() == &core) windows_.erase(it);
}

// A snapshot, so the caller may add or remove windows while walking it.
std::vector<std::shared_ptr<WindowCore>> WindowRegistry::all() const {
  std::vector<std::shared_ptr<WindowCore>> out;
  out.reserve(windows_.size());
  for (const auto& [label, core] : windows_) out.push_back(core);
  return out;
}

}  // namespace shell::detail
