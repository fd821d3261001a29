#include "config/window_icon.h"

#include "embedded/DEFAULT_WINDOW_ICON.h"

namespace config {

IconPixels default_window_icon() {
  return {{embedded::DEFAULT_WINDOW_ICON_RGBA, embedded::DEFAULT_WINDOW_ICON_SIZE},
          embedded::DEFAULT_WINDOW_ICON_WIDTH,
          embedded::DEFAULT_WINDOW_ICON_HEIGHT};
}

}  // namespace config
