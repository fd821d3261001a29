// Menus and menu items as pages hold them, and the toolkit widgets that show them.
// A node may be shown in several places at once (a popup, the menu bar of each
// window); every change reaches every widget showing it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include "shell/image.h"
#include "shell/menu_accelerator.h"
#include "shell/resource_table.h"

namespace shell {

enum class MenuKind { Menu, Submenu, Item, Check, Separator, Predefined };

// What a predefined item does in the window it is activated in.
enum class MenuAction { Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, Fullscreen, CloseWindow, Quit };

std::string_view menu_kind_name(MenuKind kind);  // "menu", "submenu", "item", "check", ...
std::optional<MenuKind> menu_kind_named(std::string_view name);
// Menus and submenus hold items; every kind but menus and separators has text, an
// enabled state, a shortcut and an icon.
constexpr bool menu_kind_holds_items(MenuKind k) { return k == MenuKind::Menu || k == MenuKind::Submenu; }
constexpr bool menu_kind_has_text(MenuKind k) { return k != MenuKind::Menu && k != MenuKind::Separator; }
inline constexpr std::size_t kMaxMenuDepth = 16;
// Nodes in one tree, its top included: every one is a widget to make when it is shown.
inline constexpr std::size_t kMaxMenuNodes = 1000;
std::optional<MenuAction> menu_action_named(std::string_view name);  // "copy", "select_all", ...
std::string_view menu_action_text(MenuAction action);                 // "Copy", "Select All", ...
std::optional<Accelerator> menu_action_accelerator(MenuAction action);

// Told when a shown item is activated, with the toolkit window it was shown in.
class MenuListener {
 public:
  virtual void menu_activated(const struct MenuNode& node, GtkWindow* window) = 0;

 protected:
  ~MenuListener() = default;
};

// Where a node's widgets are shown: who hears of activations, and the key group of
// the window whose key presses activate the items by their shortcuts (menu bars);
// popups have none.
struct MenuPlace {
  MenuListener* listener;
  GtkAccelGroup* keys = nullptr;
};

struct MenuNode : detail::Resource, std::enable_shared_from_this<MenuNode> {
  MenuNode(MenuKind k, std::string i) : kind(k), id(std::move(i)) {}

  ~MenuNode() override;

  bool holds_items() const { return menu_kind_holds_items(kind); }
  bool has_text() const { return menu_kind_has_text(kind); }
  const std::vector<std::shared_ptr<MenuNode>>& items() const { return items_; }
  // The menu holding this item, if any: an item is in one menu at most, so menus
  // form trees, at most kMaxMenuDepth levels deep.
  const MenuNode* parent() const { return parent_; }
  // true when this node is other or inside it, at any depth.
  bool within(const MenuNode& other) const;
  std::size_t depth() const;   // levels from the top menu down to this one, itself included
  std::size_t height() const;  // levels from this one down to its deepest item, itself included
  std::size_t count() const { return count_; }  // this node and every one inside it
  const MenuNode& top() const;
  // The first node with the id inside this one (depth first), or nullptr.
  std::shared_ptr<MenuNode> find(std::string_view wanted) const;

  // Changes that every widget showing the node follows.
  void set_text(std::string t);
  void set_enabled(bool on);
  void set_checked(bool on);
  void set_accelerator(std::optional<Accelerator> a);
  void set_icon(std::shared_ptr<const Image> image);
  // Items at position (at most the count); the caller has checked that they may go
  // here: they are in no menu, hold no menu and keep the depth within bounds.
  void insert(std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& added);
  std::shared_ptr<MenuNode> remove_at(std::size_t position);

  // Fills shell with this node's items and keeps it filled while it exists.
  void show_in(GtkMenuShell* shell, MenuPlace place);

  const MenuKind kind;
  std::string id;  // the page's, or the rid as text
  detail::ResourceTable::Id rid = 0;  // the id it was first held under
  MenuAction action = MenuAction::Copy;  // predefined items
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::optional<Accelerator> accelerator;
  std::shared_ptr<const Image> icon;

 private:
  struct Shown {
    GtkMenuShell* shell;
    MenuPlace place;
  };
  GtkWidget* make_widget(MenuPlace place);
  void apply(GtkWidget* widget) const;  // text, state, shortcut and icon
  void bind_shortcut(GtkWidget* widget) const;
  void refill();
  static void activated(GtkMenuItem* item, gpointer listener);

  std::vector<std::shared_ptr<MenuNode>> items_;
  MenuNode* parent_ = nullptr;       // cleared when the parent goes or lets go
  std::size_t count_ = 1;
  std::vector<GtkWidget*> widgets_;  // the menu items showing this node
  std::vector<Shown> shells_;        // the menus and bars listing its items
};

}  // namespace shell
