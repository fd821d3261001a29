/*
 * Holds the command names of each platform family in constant arrays and hands them out as one
 * table of spans. Each family is split in two: names in its default set and names that are listed
 * but not granted by it. Since the shell's capability asks for core:default, moving a name from an
 * "Other" array to a "Default" one opens that command to the pages the capability covers, remote
 * ones included. Names are unique only within a family: "close" stands in window, webview and
 * resources.
 */
#include "acl/core_families.h"

#include <array>

namespace acl {
namespace {

using Names = std::string_view;

// The path family has no second array, so its whole list is in the default set; event, image,
// resources, menu and tray are arranged the same way.
constexpr Names kPathDefault[] = {"basename", "dirname", "extname", "is_absolute",
                                  "join",     "normalize", "resolve", "resolve_directory"};

constexpr Names kEventDefault[] = {"emit", "emit_to", "listen", "unlisten"};

// Being in this array is what grants a command by default, whatever its name suggests:
// internal_toggle_maximize is here, while toggle_maximize is in kWindowOther.
constexpr Names kWindowDefault[] = {
    "activity_name",  "available_monitors", "current_monitor",    "cursor_position", "get_all_windows",
    "inner_position", "inner_size",         "internal_toggle_maximize", "is_always_on_top", "is_closable",
    "is_decorated",   "is_enabled",         "is_focused",         "is_fullscreen",   "is_maximizable",
    "is_maximized",   "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
    "monitor_from_point", "outer_position", "outer_size",         "primary_monitor", "scale_factor",
    "scene_identifier", "theme",            "title"};
// Listed so that the manifest knows these names; a page needs a permission beyond the default set
// to call them.
constexpr Names kWindowOther[] = {
    "center",          "close",            "create",              "destroy",          "hide",
    "maximize",        "minimize",         "request_attention",   "set_always_on_bottom", "set_always_on_top",
    "set_background_color", "set_badge_count", "set_badge_label", "set_closable",     "set_content_protected",
    "set_cursor_grab", "set_cursor_icon",  "set_cursor_position", "set_cursor_visible", "set_decorated",
    "set_effects",     "set_enabled",      "set_focus",           "set_focusable",    "set_fullscreen",
    "set_icon",        "set_ignore_cursor_events", "set_max_size", "set_maximizable", "set_min_size",
    "set_minimizable", "set_on_all_workspaces", "set_overlay_icon", "set_position",   "set_progress",
    "set_resizable",   "set_shadow",       "set_simple_fullscreen", "set_size",       "set_size_limits",
    "set_skip_taskbar", "set_theme",       "set_title",           "set_title_bar_style", "show",
    "start_move",      "start_resize",     "toggle_maximize",     "unmaximize",       "unminimize"};

// internal_toggle_devtools is part of the default set too, next to three names that ask for
// webviews, position and size.
constexpr Names kWebviewDefault[] = {"get_all_webviews", "internal_toggle_devtools", "webview_position",
                                     "webview_size"};
constexpr Names kWebviewOther[] = {"clear_browsing_data", "close",          "create_webview", "create_webview_window",
                                   "hide",                "print",          "reparent",       "set_auto_resize",
                                   "set_background_color", "set_focus",     "set_position",   "set_size",
                                   "set_zoom",            "show"};

constexpr Names kAppDefault[] = {"bundle_type",     "identifier", "name",          "register_listener",
                                 "remove_listener", "shell_version", "supports_multiple_windows", "version"};
// set_theme is also a window command; the family name tells the two apart.
constexpr Names kAppOther[] = {"default_icon", "hide_all", "list_data_stores", "remove_data_store",
                               "set_dock_visible", "set_theme", "show_all"};

constexpr Names kImageDefault[] = {"from_bytes", "from_path", "new", "rgba", "size"};

constexpr Names kResourcesDefault[] = {"close"};

// Commands that alter a menu, such as remove and set_text, are in the default set as well.
constexpr Names kMenuDefault[] = {
    "append",          "create_default",  "get",        "insert",          "is_checked",
    "is_enabled",      "items",           "new",        "popup",           "prepend",
    "remove",          "remove_at",       "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
    "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
    "set_text",        "text"};

constexpr Names kTrayDefault[] = {"get_by_id",   "new",      "remove_by_id", "set_icon",
                                  "set_icon_as_template", "set_icon_with_as_template", "set_menu",
                                  "set_show_menu_on_left_click", "set_temp_dir_path", "set_title",
                                  "set_tooltip", "set_visible"};

// The size must follow the rows: a row too many does not compile, while a row too few leaves an
// unnamed, empty family at the end. An empty second list means the family has no commands outside
// its default set.
constexpr std::array<CoreFamily, 9> kFamilies = {{
    {"path", kPathDefault, {}},
    {"event", kEventDefault, {}},
    {"window", kWindowDefault, kWindowOther},
    {"webview", kWebviewDefault, kWebviewOther},
    {"app", kAppDefault, kAppOther},
    {"image", kImageDefault, {}},
    {"resources", kResourcesDefault, {}},
    {"menu", kMenuDefault, {}},
    {"tray", kTrayDefault, {}},
}};

}  // namespace

// The span points at constant static data, so callers may keep it for the life of the program.
std::span<const CoreFamily> core_families() { return kFamilies; }

}  // namespace acl
