/*
 * Checks the values built into the program: the shell configuration, the package identity, the
 * compressed front-end page, the window icon and the context that joins them. Most are compared
 * with fixed expectations. The icon is instead compared with its PNG, decoded again through
 * libpng, and the context is also asked for access decisions, which shows that its authority is
 * ready for use.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "config/asset_table.h"
#include "config/built_in_context.h"
#include "config/package_identity.h"
#include "config/shell_config.h"
#include "config/window_icon.h"
#include "text/unicode.h"
#include "url/url.h"

namespace {

// Counts characters by counting the bytes that do not continue one. The result is meaningful only
// for valid UTF-8, which the caller checks first.
size_t code_points(std::string_view s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx. Of the dash e2 80 94 only e2 passes the test, so
  // its three bytes add one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(ShellConfig, CarriesTheIdentityAndDescribesNoWindow) {
  const config::ShellConfig c = config::make_shell_config();
  EXPECT_EQ(c.product_name, "Tirsa-alerts");
  EXPECT_EQ(c.version, "1.1.0");
  EXPECT_EQ(c.identifier, "io.tirsa.desktop.alerts");
  EXPECT_TRUE(c.windows.empty());
  EXPECT_TRUE(c.page_bridge_global);
  EXPECT_FALSE(c.content_security_policy);
  EXPECT_FALSE(c.identifier_as_gtk_application_id);
  EXPECT_EQ(c.front_end_dir, "../dist-stub");
  EXPECT_EQ(c.icons, (std::vector<std::string>{
                         "desktop-icons/32x32.png", "desktop-icons/128x128.png",
                         "desktop-icons/128x128@2x.png", "desktop-icons/icon.png",
                         "desktop-icons/icon.ico"}));
}

TEST(PackageIdentity, VersionAndDescription) {
  const auto id = config::make_package_identity("Tirsa-alerts", "1.1.0");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->name, "Tirsa-alerts");
  EXPECT_EQ(id->version, (config::SemVer{1, 1, 0, "", ""}));
  EXPECT_TRUE(id->version.pre.empty());
  EXPECT_EQ(id->authors, "Tirsa");
  EXPECT_EQ(id->package_name, "tirsa_alerts");
  EXPECT_EQ(id->description, "Tirsa desktop standalone \xe2\x80\x94 alerts");
  // The dash takes three bytes but is one character, hence 35 bytes here and 33 code points below.
  EXPECT_EQ(id->description.size(), 35u);
  EXPECT_TRUE(text::is_valid_utf8(id->description));
  EXPECT_EQ(code_points(id->description), 33u);
  // The version must have three parts; with two no identity is made.
  EXPECT_FALSE(config::make_package_identity("x", "1.1"));
}

TEST(AssetTable, HoldsOnlyThePlaceholderPage) {
  const auto table = config::AssetTable::built_in();
  ASSERT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.entries()[0].path, "/index.html");
  EXPECT_TRUE(table.global_csp_hashes().empty());
  EXPECT_TRUE(table.html_csp_hashes().empty());
  EXPECT_FALSE(table.load("/other.html"));
  // The leading slash is part of the key, and the lookup does not add it.
  EXPECT_FALSE(table.load("index.html"));

  const auto page = table.load("/index.html");
  ASSERT_TRUE(page);
  const std::string html(page->begin(), page->end());
  // 472 bytes once decompressed. Stored, the page is 218 bytes with Brotli 1.0.9
  // (--best); that figure moves with the Brotli version, so only "smaller" is checked.
  EXPECT_EQ(html.size(), 472u);
  EXPECT_LT(table.entries()[0].brotli.size(), html.size());
  EXPECT_TRUE(html.starts_with("<!doctype html>\n<!--\n"));
  EXPECT_TRUE(html.ends_with("\n-->\n<html><body></body></html>\n"));
  EXPECT_EQ(std::count(html.begin(), html.end(), '\n'), 10);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(AssetTable, RefusesBrokenStreams) {
  const auto table = config::AssetTable::built_in();
  const auto& stored = table.entries()[0].brotli;
  // Without its last three bytes the stream does not reach its end, and the output decoded so far
  // must not be returned as a page.
  EXPECT_FALSE(config::brotli_decompress(stored.first(stored.size() - 3)));  // truncated
  std::vector<uint8_t> trailing(stored.begin(), stored.end());
  // Here the stream is complete but ends before the input does. The extra byte must make the call
  // fail, not be ignored.
  trailing.push_back(0);
  EXPECT_FALSE(config::brotli_decompress(trailing));
  const uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff};
  EXPECT_FALSE(config::brotli_decompress(garbage));
}

TEST(WindowIcon, IsThe32PixelPngDecoded) {
  const config::IconPixels icon = config::default_window_icon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // 32 by 32 pixels of four bytes each.
  ASSERT_EQ(icon.rgba.size(), 4096u);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, TIRSA_ICON_PNG)) << image.message;
  // The format is set between the two read calls so that libpng converts the file to 8-bit RGBA,
  // whatever it stores. PNG_IMAGE_SIZE depends on the format, so the buffer can be sized only
  // after this.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, the layout that the comparison below needs.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(std::vector<uint8_t>(icon.rgba.begin(), icon.rgba.end()), pixels);
  // Our artwork: transparent corners, an opaque bell in the middle.
  EXPECT_EQ(pixels[3], 0);
  // The alpha byte of the pixel at row 16, column 16: (16 * 32 + 16) * 4 + 3 = 2115. Index 3 above
  // is the alpha of the top left pixel.
  EXPECT_EQ(pixels[(16 * 32 + 16) * 4 + 3], 255);
}

TEST(BuildContext, AssemblesEveryPart) {
  const config::BuiltInContext context = config::build_context();
  EXPECT_EQ(context.config.identifier, "io.tirsa.desktop.alerts");
  EXPECT_EQ(context.package.version, (config::SemVer{1, 1, 0, "", ""}));
  EXPECT_EQ(context.assets.entries().size(), 1u);
  // The icon refers to the constant pixels.
  EXPECT_EQ(context.default_window_icon.rgba.data(), config::default_window_icon().rgba.data());
  EXPECT_EQ(context.isolation, config::BridgeIsolation::Direct);
  EXPECT_EQ(context.page_api_scripts.size(), 1u);

  ASSERT_TRUE(context.authority);
  const auto panel = url::parse(std::string("https://") + build_settings::kPanelHost + "/app/alerts");
  ASSERT_TRUE(panel);
  // Both questions below use this origin and the same command, and only the two names differ. The
  // grant for "main" and the refusal for "other" thus show that access depends on the names as
  // well as on the origin.
  const auto from_panel = acl::CallerOrigin::remote(*panel);
  EXPECT_TRUE(std::holds_alternative<acl::AccessGranted>(
      context.authority->check_command_access("tirsa_app_ready", "main", "main", from_panel)));
  EXPECT_TRUE(std::holds_alternative<acl::AccessRefused>(
      context.authority->check_command_access("tirsa_app_ready", "other", "other", from_panel)));
}

}  // namespace
