/*
 * Keeps a tree of menu nodes in step with the GTK widgets that show it, where one node may be
 * shown in several places at once. Showing a node builds widgets recursively; afterwards a setter
 * stores its value and applies it to each live widget, while inserting or removing items rebuilds
 * the children of each shell showing the menu. Widgets own a reference to their node, and nodes
 * list widgets by raw pointer, which destroy handlers take out again. A user's choice travels the
 * other way, from the widget to its node and on to the listener with the window it was made in.
 */
#include "shell/menu.h"

#include <algorithm>
#include <array>
#include <utility>

namespace shell {
namespace {

constexpr const char* kNodeKey = "shell-menu-node";
constexpr const char* kLabelKey = "shell-menu-label";
constexpr const char* kImageKey = "shell-menu-image";
constexpr const char* kKeysKey = "shell-menu-keys";    // the window's key group
constexpr const char* kBoundKey = "shell-menu-bound";  // the shortcut bound in it
constexpr int kIconPixels = 16;

struct KindName {
  MenuKind kind;
  std::string_view name;
};
// Each MenuKind needs an entry, since menu_kind_name dereferences its search result without
// testing for the end.
constexpr std::array<KindName, 6> kKinds = {{{MenuKind::Menu, "menu"},
                                             {MenuKind::Submenu, "submenu"},
                                             {MenuKind::Item, "item"},
                                             {MenuKind::Check, "check"},
                                             {MenuKind::Separator, "separator"},
                                             {MenuKind::Predefined, "predefined"}}};

struct ActionInfo {
  MenuAction action;
  std::string_view name;
  std::string_view text;
  std::string_view accelerator;  // empty: none
};
constexpr std::array<ActionInfo, 11> kActions = {{
    {MenuAction::Copy, "copy", "Copy", "Ctrl+C"},
    {MenuAction::Cut, "cut", "Cut", "Ctrl+X"},
    {MenuAction::Paste, "paste", "Paste", "Ctrl+V"},
    {MenuAction::SelectAll, "select_all", "Select All", "Ctrl+A"},
    {MenuAction::Undo, "undo", "Undo", "Ctrl+Z"},
    {MenuAction::Redo, "redo", "Redo", "Ctrl+Shift+Z"},
    {MenuAction::Minimize, "minimize", "Minimize", ""},
    {MenuAction::Maximize, "maximize", "Maximize", ""},
    {MenuAction::Fullscreen, "fullscreen", "Fullscreen", "F11"},
    {MenuAction::CloseWindow, "close_window", "Close Window", "Ctrl+W"},
    {MenuAction::Quit, "quit", "Quit", "Ctrl+Q"},
}};

// The action must have a row in kActions: the search result is dereferenced untested.
const ActionInfo& info(MenuAction action) {
  return *std::find_if(kActions.begin(), kActions.end(), [&](const ActionInfo& a) { return a.action == action; });
}

// The application window a menu item is shown in: up through its menus, each to the
// widget it is attached to (a submenu to its item, a popup to its window).
GtkWindow* window_of(GtkWidget* widget) {
  while (widget) {
    // Tested before the parent: GTK puts a menu in a popup toplevel of its own, so climbing by
    // parents would end there and not at the application's window.
    if (GTK_IS_MENU(widget)) {
      widget = gtk_menu_get_attach_widget(GTK_MENU(widget));
      continue;
    }
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (!parent) return GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
    widget = parent;
  }
  return nullptr;
}

// The widget keeps the node alive.
void hold_node(GtkWidget* widget, std::shared_ptr<MenuNode> node) {
  g_object_set_data_full(G_OBJECT(widget), kNodeKey, new std::shared_ptr<MenuNode>(std::move(node)),
                         [](gpointer p) { delete static_cast<std::shared_ptr<MenuNode>*>(p); });
}

MenuNode* node_of(gpointer widget) {
  auto* held = static_cast<std::shared_ptr<MenuNode>*>(g_object_get_data(G_OBJECT(widget), kNodeKey));
  return held ? held->get() : nullptr;
}

GdkPixbuf* icon_pixbuf(const std::shared_ptr<const Image>& image) {
  // The pixbuf reads the image's pixels in place, so this extra reference keeps them alive until
  // the pixbuf is freed and its callback deletes it.
  auto* keep = new std::shared_ptr<const Image>(image);
  GdkPixbuf* full = gdk_pixbuf_new_from_data(image->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                             static_cast<int>(image->width), static_cast<int>(image->height),
                                             static_cast<int>(image->width) * 4,
                                             [](guchar*, gpointer p) { delete static_cast<std::shared_ptr<const Image>*>(p); },
                                             keep);
  const int height = kIconPixels;
  // Width follows the aspect ratio at 16 pixels high, kept within 1 to 64: 64x32 gives 32,
  // 1000x100 gives 160 and is cut to 64, 1x100 gives 0 and is raised to 1. The division needs a
  // height of at least 1.
  const int width = std::max(1, static_cast<int>(static_cast<uint64_t>(image->width) * kIconPixels / image->height));
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(full, std::min(width, 4 * kIconPixels), height, GDK_INTERP_BILINEAR);
  g_object_unref(full);
  return scaled;
}

}  // namespace

std::string_view menu_kind_name(MenuKind kind) {
  return std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) { return k.kind == kind; })->name;
}

std::optional<MenuKind> menu_kind_named(std::string_view name) {
  for (const auto& k : kKinds) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

std::optional<MenuAction> menu_action_named(std::string_view name) {
  for (const auto& a : kActions) {
    if (a.name == name) return a.action;
  }
  return std::nullopt;
}

std::string_view menu_action_text(MenuAction action) { return info(action).text; }

std::optional<Accelerator> menu_action_accelerator(MenuAction action) {
  if (info(action).accelerator.empty()) return std::nullopt;
  // std::get throws unless the text parsed, so shortcuts in kActions must be in a form
  // parse_accelerator accepts.
  return std::get<Accelerator>(parse_accelerator(info(action).accelerator));
}

// Items can outlive their menu through other shared pointers; clearing the raw parent pointer
// keeps them from following it to a dead node.
MenuNode::~MenuNode() {
  for (const auto& item : items_) item->parent_ = nullptr;
}

// Walks up the parents starting at the node itself, so a node is within itself.
bool MenuNode::within(const MenuNode& other) const {
  for (const MenuNode* n = this; n; n = n->parent_) {
    if (n == &other) return true;
  }
  return false;
}

// Counts the node too: a menu without a parent has depth 1, its direct items 2.
std::size_t MenuNode::depth() const {
  std::size_t levels = 0;
  for (const MenuNode* n = this; n; n = n->parent_) ++levels;
  return levels;
}

// An item without children has height 1; a menu holding a submenu with one item has 3.
std::size_t MenuNode::height() const {
  std::size_t below = 0;
  for (const auto& item : items_) below = std::max(below, item->height());
  return below + 1;
}

const MenuNode& MenuNode::top() const {
  const MenuNode* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

// Depth first, in display order: an item is tested before its own children, and the first match
// wins. The node it is called on is not tested.
std::shared_ptr<MenuNode> MenuNode::find(std::string_view wanted) const {
  for (const auto& item : items_) {
    if (item->id == wanted) return item;
    if (auto inner = item->find(wanted)) return inner;
  }
  return nullptr;
}

void MenuNode::set_text(std::string t) {
  text = std::move(t);
  for (GtkWidget* w : widgets_) apply(w);
}

void MenuNode::set_enabled(bool on) {
  enabled = on;
  for (GtkWidget* w : widgets_) apply(w);
}

void MenuNode::set_checked(bool on) {
  checked = on;
  for (GtkWidget* w : widgets_) apply(w);
}

void MenuNode::set_accelerator(std::optional<Accelerator> a) {
  accelerator = a;
  for (GtkWidget* w : widgets_) apply(w);
}

void MenuNode::set_icon(std::shared_ptr<const Image> image) {
  icon = std::move(image);
  for (GtkWidget* w : widgets_) apply(w);
}

// The added nodes must not include this node or one of its ancestors: that would close a loop of
// parents, and the walk below would never end.
void MenuNode::insert(std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& added) {
  std::size_t count = 0;
  for (const auto& item : added) {
    item->parent_ = this;
    count += item->count_;
  }
  // Every ancestor's count covers its whole subtree, so the sum goes all the way up.
  for (MenuNode* n = this; n; n = n->parent_) n->count_ += count;
  // A position past the end appends: 10 in a menu of three items becomes 3.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(position, items_.size())), added.begin(),
                added.end());
  refill();
}

std::shared_ptr<MenuNode> MenuNode::remove_at(std::size_t position) {
  if (position >= items_.size()) return nullptr;
  // This reference keeps the node alive through the erase and the rebuild, and is then handed to
  // the caller.
  auto removed = items_[position];
  removed->parent_ = nullptr;
  for (MenuNode* n = this; n; n = n->parent_) n->count_ -= removed->count_;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  refill();
  return removed;
}

void MenuNode::show_in(GtkMenuShell* shell, MenuPlace place) {
  shells_.push_back({shell, place});
  // The shell's reference also keeps the raw pointer given to the destroy handler valid, as object
  // data is released only after that signal.
  hold_node(GTK_WIDGET(shell), shared_from_this());
  g_signal_connect(shell, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     auto& shells = static_cast<MenuNode*>(self)->shells_;
                     std::erase_if(shells, [&](const Shown& s) { return GTK_WIDGET(s.shell) == w; });
                   }),
                   this);
  for (const auto& item : items_) gtk_menu_shell_append(shell, item->make_widget(place));
}

void MenuNode::refill() {
  // Works on a copy because a shell's destroy handler erases from shells_, which would upset a
  // loop over the list itself.
  for (const Shown& shown : std::vector<Shown>(shells_)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(shown.shell));
    // Destroying an item widget takes its submenu along, and the destroy handlers remove both from
    // their nodes' lists before new ones are made.
    for (GList* c = children; c; c = c->next) gtk_widget_destroy(GTK_WIDGET(c->data));
    g_list_free(children);
    for (const auto& item : items_) gtk_menu_shell_append(shown.shell, item->make_widget(shown.place));
  }
}

// Calls itself through show_in for submenus, so one call builds the whole branch below the node.
// The new widget is floating; the shell it is appended to takes ownership.
GtkWidget* MenuNode::make_widget(MenuPlace place) {
  GtkWidget* widget = nullptr;
  if (kind == MenuKind::Separator) {
    widget = gtk_separator_menu_item_new();
  } else {
    widget = kind == MenuKind::Check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* image = gtk_image_new();
    GtkWidget* label = gtk_accel_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_widget_set_hexpand(label, TRUE);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(widget), box);
    g_object_set_data(G_OBJECT(widget), kLabelKey, label);
    g_object_set_data(G_OBJECT(widget), kImageKey, image);
    gtk_widget_show(box);
    gtk_widget_show(label);
    if (kind == MenuKind::Submenu) {
      GtkWidget* submenu = gtk_menu_new();
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
      show_in(GTK_MENU_SHELL(submenu), place);
    } else if (place.keys) {
      // Only places with a key group get working shortcuts; elsewhere the label still shows the
      // keys, but bind_shortcut returns early.
      g_object_set_data(G_OBJECT(widget), kKeysKey, place.keys);
    }
    g_signal_connect(widget, "activate", G_CALLBACK(activated), place.listener);
  }
  hold_node(widget, shared_from_this());
  widgets_.push_back(widget);
  g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     std::erase(static_cast<MenuNode*>(self)->widgets_, w);
                   }),
                   this);
  // Has to follow the set-up above: it reads the label, image and key group stored on the widget.
  apply(widget);
  gtk_widget_show(widget);
  return widget;
}

// Writes the node's whole state to one widget, whichever setter called, so repeating it must be
// harmless.
void MenuNode::apply(GtkWidget* widget) const {
  if (kind == MenuKind::Separator) return;
  gtk_widget_set_sensitive(widget, enabled);
  auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), kLabelKey));
  auto* image = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), kImageKey));
  gtk_label_set_text(GTK_LABEL(label), text.c_str());
  // This only draws the shortcut's text, with key 0 for none; bind_shortcut makes the keys work.
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), accelerator ? accelerator->key : 0,
                            accelerator ? accelerator->modifiers : GdkModifierType(0));
  bind_shortcut(widget);
  if (icon) {
    GdkPixbuf* pixbuf = icon_pixbuf(icon);
    gtk_image_set_from_pixbuf(GTK_IMAGE(image), pixbuf);
    g_object_unref(pixbuf);
    gtk_widget_show(image);
  } else {
    gtk_image_clear(GTK_IMAGE(image));
    gtk_widget_hide(image);
  }
  if (kind == MenuKind::Check) {
    // Setting the state activates the item: not a user's choice, no event.
    g_signal_handlers_block_matched(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, reinterpret_cast<gpointer>(activated),
                                    nullptr);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked);
    g_signal_handlers_unblock_matched(widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                      reinterpret_cast<gpointer>(activated), nullptr);
  }
}

void MenuNode::bind_shortcut(GtkWidget* widget) const {
  auto* keys = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(widget), kKeysKey));
  if (!keys) return;
  // The node already holds the new accelerator here, so the old one is removed using the copy
  // saved when it was bound. Clearing the data frees that copy, hence after its last use.
  if (auto* bound = static_cast<Accelerator*>(g_object_get_data(G_OBJECT(widget), kBoundKey))) {
    gtk_widget_remove_accelerator(widget, keys, bound->key, bound->modifiers);
    g_object_set_data(G_OBJECT(widget), kBoundKey, nullptr);
  }
  if (!accelerator) return;
  gtk_widget_add_accelerator(widget, "activate", keys, accelerator->key, accelerator->modifiers, GTK_ACCEL_VISIBLE);
  g_object_set_data_full(G_OBJECT(widget), kBoundKey, new Accelerator(*accelerator),
                         [](gpointer p) { delete static_cast<Accelerator*>(p); });
}

void MenuNode::activated(GtkMenuItem* item, gpointer listener) {
  MenuNode* node = node_of(item);
  if (!node || node->kind == MenuKind::Submenu) return;  // a submenu opening
  // GTK flips the check mark before connected handlers run, so the state read here is the new one.
  // The node is updated before the listener is told, which therefore sees the new value.
  if (node->kind == MenuKind::Check) {
    // Every other widget of the item follows the one the user toggled.
    node->set_checked(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)));
  }
  // Without an application window above the item, the listener is not called.
  if (GtkWindow* window = window_of(GTK_WIDGET(item))) static_cast<MenuListener*>(listener)->menu_activated(*node, window);
}

}  // namespace shell
