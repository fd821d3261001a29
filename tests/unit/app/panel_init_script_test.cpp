#include "panel/panel_init_script.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelInitScript, MainWindowTemplate) {
  const std::string bridge(panel::desktop_bridge_script());
  ASSERT_FALSE(bridge.empty());
  EXPECT_EQ(panel::panel_init_script("https://app.example/app/alerts?standalone=1", "fa"),
            "window.__QX_PANEL_URL=\"https://app.example/app/alerts?standalone=1\";\n"
            "window.__QX_BOOT_LANG=\"fa\";\n" + bridge);
  EXPECT_EQ(panel::panel_init_script("https://a.example/\"x\"", ""),
            "window.__QX_PANEL_URL=\"https://a.example/\\\"x\\\"\";\n"
            "window.__QX_BOOT_LANG=\"\";\n" + bridge);
}

TEST(PanelInitScript, FurtherWindowTemplate) {
  const std::string bridge(panel::desktop_bridge_script());
  EXPECT_EQ(panel::panel_init_script("https://app.example/app/alerts"),
            "window.__QX_PANEL_URL=\"https://app.example/app/alerts\";\n" + bridge);
}

}  // namespace
