#include "commands/update_slot.h"

#include <memory>

#include "shell/application.h"

namespace commands {

DownloadSlot& download_slot(shell::Application& app) {
  if (DownloadSlot* slot = app.state<DownloadSlot>()) return *slot;
  return app.manage(std::make_shared<DownloadSlot>());
}

}  // namespace commands
