#include "panel/panel_address.h"

#include "build_settings.h"
#include "url/url.h"

namespace panel {

const std::string& panel_url() {
  static const std::string address =
      std::string("https://") + build_settings::kPanelHost + "/app/alerts?standalone=1&sv=1.1.0.15";
  return address;
}

std::string pick_start_url(const std::vector<std::string>& args) {
  if (args.size() < 2) return panel_url();
  const std::string& candidate = args[1];
  const auto given = url::parse(candidate);
  const auto panel = url::parse(panel_url());
  if (!given || !panel) return panel_url();
  if (given->scheme() != "https") return panel_url();
  if (!given->has_host() || given->hostname() != panel->hostname()) return panel_url();
  return candidate;
}

}  // namespace panel
