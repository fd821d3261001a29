// plugin:menu|*: menus and their items as resources of the calling document,
// shown as popups and as window menu bars. An activated item is told to the page
// of the window it was shown in as the event "menu://activated" {id}.
#include <algorithm>
#include <cmath>

#include "shell/core_call.h"
#include "shell/core_commands.h"
#include "shell/image_resource.h"

namespace shell {
namespace {

using nlohmann::json;
using detail::WindowCore;
using Nodes = std::vector<std::shared_ptr<MenuNode>>;

constexpr std::string_view kActivatedEvent = "menu://activated";

// An explicit null counts as not given, and so does any argument when the payload is not a JSON
// object.
bool given(const Invocation& call, const char* key) {
  const json* args = std::get_if<json>(&call.payload);
  return args && args->is_object() && args->contains(key) && !(*args)[key].is_null();
}

std::string kind_of(const MenuNode& node) { return std::string(menu_kind_name(node.kind)); }

// {"id", "kind", "rid"}; the calling document holds the node (again) under its rid.
json described(Application::Impl& impl, const WindowCore& core, const std::shared_ptr<MenuNode>& node) {
  // A menu owns its items, so a node reached through its menu can be alive although this document
  // no longer holds it. Restoring it keeps the rid in the answer usable for the page's next call.
  if (impl.resources.find(core, node->rid) != node) impl.resources.restore(core, node->rid, node);
  return json{{"rid", node->rid}, {"kind", kind_of(*node)}, {"id", node->id}};
}

// Holds a new node for the calling document; without an id of the page's, the rid
// is its id.
std::shared_ptr<MenuNode> held_node(Application::Impl& impl, const WindowCore& core, MenuKind kind,
                                    std::optional<std::string> id) {
  auto node = std::make_shared<MenuNode>(kind, id.value_or(""));
  node->rid = impl.resources.add(core, node);
  // The rid is known only once the node has been added, so the id is filled in afterwards.
  if (!id) node->id = std::to_string(node->rid);
  return node;
}

// Text and shortcut start from the action's defaults; create may then replace them with the page's
// own.
std::shared_ptr<MenuNode> predefined(Application::Impl& impl, const WindowCore& core, MenuAction action) {
  auto node = held_node(impl, core, MenuKind::Predefined, std::nullopt);
  node->action = action;
  node->text = menu_action_text(action);
  node->accelerator = menu_action_accelerator(action);
  return node;
}

// Carries out one menu command for one calling document. The helpers read and check the arguments
// and leave through fail, which must not return: the code after each check uses the value without
// testing it again. The object keeps references to the application and the call, so it must not
// outlive either.
class MenuCall {
 public:
  MenuCall(Application::Impl& impl, Invocation& call) : impl_(impl), call_(call), core_(calling_core(impl, call)) {}

  void run(std::string_view command);

 private:
  template <class T>
  T read(bridge::ArgResult<T> (*reader)(const bridge::Payload&, std::string_view, std::string_view),
         std::string_view key) {
    return arg(reader(call_.payload, call_.command, key));
  }
  std::shared_ptr<MenuNode> node(std::string_view key = "rid") {
    return held<MenuNode>(impl_, call_, *core_, key, "a menu or menu item");
  }
  std::shared_ptr<MenuNode> container() {
    auto found = node();
    if (!found->holds_items()) fail(call_, "resource " + std::to_string(found->rid) + " is not a menu or submenu");
    return found;
  }
  // A node that has text, a state and so on: not a menu or separator.
  std::shared_ptr<MenuNode> labelled(std::string_view what) {
    auto found = node();
    if (!found->has_text()) fail(call_, "a " + kind_of(*found) + " has no " + std::string(what));
    return found;
  }
  std::shared_ptr<MenuNode> check_item() {
    auto found = node();
    if (found->kind != MenuKind::Check) fail(call_, "resource " + std::to_string(found->rid) + " is not a check item");
    return found;
  }
  // The nodes under "items", each allowed inside into.
  Nodes items_for(const MenuNode* into);
  std::shared_ptr<const Image> icon();
  std::optional<Accelerator> accelerator();
  std::shared_ptr<WindowCore> target_window();
  void answer(const json& value) { call_.reply.resolve(value.dump(-1, ' ', false, json::error_handler_t::replace)); }

  void create();
  void create_default();
  void popup(MenuNode& menu);

  Application::Impl& impl_;
  Invocation& call_;
  std::shared_ptr<WindowCore> core_;
};

// Checks the whole list before anything is inserted, so a refused call leaves the menu as it was.
// These are the conditions MenuNode::insert leaves to its caller. A null into stands for a menu
// that is still to be made.
Nodes MenuCall::items_for(const MenuNode* into) {
  Nodes nodes;
  // A new menu is a level and a node of its own.
  const std::size_t depth = into ? into->depth() : 1;
  // The limit is for the whole tree, so counting starts from the top and not from into. In a tree
  // of 990 nodes, items that count 10 together still fit; 11 are refused.
  std::size_t count = into ? into->top().count() : 1;
  for (uint64_t id : read(bridge::read_u64_array, "items")) {
    // The rid of another kind of resource, such as an image, gives null from the cast and is
    // refused like an unknown one.
    auto found = std::dynamic_pointer_cast<MenuNode>(impl_.resources.find(*core_, id));
    const std::string n = std::to_string(id);
    if (!found) fail(call_, "no menu item with id " + n);
    if (found->kind == MenuKind::Menu) fail(call_, "menu " + n + " cannot be an item; use a submenu");
    // The parent check below cannot catch this case: the top submenu of a tree has no parent, yet
    // putting it into one of its own descendants would close a loop.
    if (into && into->within(*found)) fail(call_, "submenu " + n + " cannot hold itself");
    if (found->parent()) fail(call_, "item " + n + " is already in a menu; remove it first");
    // An item listed twice has no parent yet, so only this search finds the repetition. The node
    // limit below keeps the list, and so the search, short.
    if (std::find(nodes.begin(), nodes.end(), found) != nodes.end()) fail(call_, "item " + n + " is given twice");
    // Both figures include their own node. A submenu with plain items has height 2, so it fits in
    // a menu at depth 14 (16 levels) but not in one at depth 15 (17).
    if (depth + found->height() > kMaxMenuDepth) {
      fail(call_, "menus nest at most " + std::to_string(kMaxMenuDepth) + " levels deep");
    }
    count += found->count();
    if (count > kMaxMenuNodes) fail(call_, "a menu holds at most " + std::to_string(kMaxMenuNodes) + " items in all");
    nodes.push_back(std::move(found));
  }
  return nodes;
}

// Null means no icon, so set_icon without an image leaves the item with none. Otherwise the result
// shares the image itself, not the resource it was found in.
std::shared_ptr<const Image> MenuCall::icon() {
  if (!given(call_, "icon")) return nullptr;
  return held<ImageResource>(impl_, call_, *core_, "icon", "an image")->image;
}

// A missing text gives nullopt: set_accelerator then leaves the item without a shortcut, while
// create keeps the one a predefined item came with. A text that does not parse ends the call with
// the parser's own message.
std::optional<Accelerator> MenuCall::accelerator() {
  auto text = read(bridge::read_optional_string, "accelerator");
  if (!text) return std::nullopt;
  auto parsed = parse_accelerator(*text);
  if (auto* error = std::get_if<std::string>(&parsed)) fail(call_, *error);
  return std::get<Accelerator>(parsed);
}

// Without a label this is the caller's own window. A window that has no webview is refused like an
// unknown one, since the menu bar is placed by means of the webview.
std::shared_ptr<WindowCore> MenuCall::target_window() {
  auto label = read(bridge::read_optional_string, "label");
  if (!label) return core_;
  auto found = impl_.windows.find(*label);
  if (!found || !found->webview) fail(call_, "no window with label `" + *label + "`");
  return found;
}

void MenuCall::create() {
  const std::string kind_name = read(bridge::read_string, "kind");
  auto kind = menu_kind_named(kind_name);
  if (!kind) fail(call_, "unknown kind \"" + kind_name + "\"; one of menu, submenu, item, check, separator, predefined");
  // Arguments that do not suit the kind are refused rather than ignored: a separator with a text
  // fails here, but one with a null text passes.
  for (const char* key : {"text", "enabled", "accelerator", "icon"}) {
    if (!menu_kind_has_text(*kind) && given(call_, key)) fail(call_, "a " + kind_name + " has no `" + key + "`");
  }
  if (*kind != MenuKind::Check && given(call_, "checked")) fail(call_, "only a check item has `checked`");
  if (!menu_kind_holds_items(*kind) && given(call_, "items")) fail(call_, "only a menu or submenu has `items`");
  if (*kind != MenuKind::Predefined && given(call_, "item")) fail(call_, "only a predefined item has `item`");

  // Everything is read before the node is made: a refused call holds nothing new.
  auto id = read(bridge::read_optional_string, "id");
  auto text = read(bridge::read_optional_string, "text");
  auto enabled = read(bridge::read_optional_bool, "enabled");
  auto checked = read(bridge::read_optional_bool, "checked");
  auto shortcut = accelerator();
  auto image = icon();
  // The children are checked as items of a new tree, in which the menu to be made is level 1 and
  // node 1.
  Nodes children = given(call_, "items") ? items_for(nullptr) : Nodes{};
  std::optional<MenuAction> action;
  if (*kind == MenuKind::Predefined) {
    const std::string name = read(bridge::read_string, "item");
    action = menu_action_named(name);
    if (!action) {
      fail(call_, "unknown predefined item \"" + name + "\"; one of copy, cut, paste, select_all, undo, redo, "
                  "minimize, maximize, fullscreen, close_window, quit");
    }
  }

  // The action is set exactly when the kind is predefined, so it alone decides how the node is
  // made.
  auto made = action ? predefined(impl_, *core_, *action) : held_node(impl_, *core_, *kind, std::nullopt);
  if (id) made->id = *id;
  if (text) made->text = *text;
  if (shortcut) made->accelerator = shortcut;
  made->enabled = enabled.value_or(true);
  made->checked = checked.value_or(false);
  made->icon = image;
  // For kinds that hold no items the list is empty, as given items were refused above.
  made->insert(0, children);
  answer(described(impl_, *core_, made));
}

// The nodes are new and the tree is fixed at 18 nodes on 3 levels, within both limits, so they go
// to insert without the checks of items_for. Every node, separators included, gets a rid of its
// own.
void MenuCall::create_default() {
  auto submenu = [&](const char* text, std::initializer_list<std::optional<MenuAction>> actions) {
    auto node = held_node(impl_, *core_, MenuKind::Submenu, std::nullopt);
    node->text = text;
    Nodes items;
    // An entry without an action stands for a separator.
    for (auto action : actions) {
      items.push_back(action ? predefined(impl_, *core_, *action)
                             : held_node(impl_, *core_, MenuKind::Separator, std::nullopt));
    }
    node->insert(0, items);
    return node;
  };
  auto menu = held_node(impl_, *core_, MenuKind::Menu, std::nullopt);
  using A = MenuAction;
  menu->insert(0, {submenu("File", {A::Quit}),
                   submenu("Edit", {A::Undo, A::Redo, std::nullopt, A::Cut, A::Copy, A::Paste, std::nullopt,
                                    A::SelectAll}),
                   submenu("Window", {A::Minimize, A::Maximize, A::Fullscreen, std::nullopt, A::CloseWindow})});
  answer(described(impl_, *core_, menu));
}

// A GtkMenu at the position (physical pixels from the top left of the window's
// content) or at the pointer; it goes once it closes.
void MenuCall::popup(MenuNode& menu) {
  auto at = read(bridge::read_optional_object, "position");
  auto window = target_window();
  GtkWidget* toplevel = GTK_WIDGET(window->window);
  GdkWindow* surface = gtk_widget_get_window(toplevel);
  // The popup is placed relative to a GdkWindow, which an unrealized widget does not have; a
  // hidden window may have one but is not mapped.
  if (!surface || !gtk_widget_get_mapped(toplevel)) fail(call_, "the window is not shown");
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(toplevel)));
  // One pixel wide and high, the rectangle serves as a point; its corner is set below.
  GdkRectangle rect{0, 0, 1, 1};
  if (at) {
    const bridge::Payload position(*at);
    const double scale = gtk_widget_get_scale_factor(toplevel);
    // GDK counts in logical pixels, hence the division: x 301 at scale 2 is 150.5, which rounds to
    // 151.
    rect.x = static_cast<int>(std::lround(arg(bridge::read_f64(position, call_.command, "x")) / scale));
    rect.y = static_cast<int>(std::lround(arg(bridge::read_f64(position, call_.command, "y")) / scale));
  } else {
    // The pointer's position is already logical and relative to the surface, so it is not scaled.
    gdk_window_get_device_position(surface, pointer, &rect.x, &rect.y, nullptr);
  }
  GtkWidget* shown = gtk_menu_new();
  menu.show_in(GTK_MENU_SHELL(shown), MenuPlace{&impl_});
  // An attached menu is destroyed together with its widget, so the popup does not outlast the
  // window.
  gtk_menu_attach_to_widget(GTK_MENU(shown), toplevel, nullptr);
  // The item's activation follows the menu's closing: the menu goes after both.
  g_signal_connect(shown, "deactivate", G_CALLBACK(+[](GtkMenuShell* m, gpointer) {
                     // The added reference keeps the menu object valid until the idle callback
                     // runs, even if the window has destroyed it by then. The callback gives the
                     // reference back and returns G_SOURCE_REMOVE, so it runs once.
                     g_idle_add(
                         [](gpointer p) -> gboolean {
                           gtk_widget_destroy(GTK_WIDGET(p));
                           g_object_unref(p);
                           return G_SOURCE_REMOVE;
                         },
                         g_object_ref(m));
                   }),
                   nullptr);
  // The menu takes its grab from the event that opens it: as a right click would.
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free releases the event's window, so the event needs a reference of its own; without
  // it the toplevel's surface would lose one.
  trigger->button.window = GDK_WINDOW(g_object_ref(surface));
  trigger->button.time = gtk_get_current_event_time();
  trigger->button.button = GDK_BUTTON_SECONDARY;
  gdk_event_set_device(trigger, pointer);
  // The menu's top left corner goes to the point, though GTK may shift the menu to keep it on the
  // screen.
  gtk_menu_popup_at_rect(GTK_MENU(shown), surface, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
}

// The menu as the window's menu bar, above the webview (in place of an earlier one);
// its items' shortcuts act on key presses in the window.
void set_window_menu(MenuListener& listener, WindowCore& core, MenuNode& menu) {
  GtkWidget* window = GTK_WIDGET(core.window);
  GtkWidget* webview = GTK_WIDGET(core.webview);
  // A GtkWindow holds a single child, so the first menu puts a vertical box between window and
  // webview. Later calls find that box as the webview's parent and go straight to replacing the
  // bar.
  GtkWidget* box = gtk_widget_get_parent(webview);
  if (box == window) {
    // Taking the webview out of the window loses its keyboard focus, so the state is noted first
    // and restored once the webview is inside the window again.
    const bool focused = gtk_widget_has_focus(webview);
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // The window may hold the last reference to the webview; this one keeps it alive until the box
    // has taken it.
    g_object_ref(webview);
    gtk_container_remove(GTK_CONTAINER(window), webview);
    // Packed from the end and expanding, the webview takes all the space the bar leaves; the bar,
    // packed from the start, stays above it.
    gtk_box_pack_end(GTK_BOX(box), webview, TRUE, TRUE, 0);
    g_object_unref(webview);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show(box);
    if (focused) gtk_widget_grab_focus(webview);
  }
  // The list is a copy, so bars can be destroyed while it is walked. Only the list is freed
  // afterwards, not the widgets in it.
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  for (GList* c = children; c; c = c->next) {
    if (GTK_IS_MENU_BAR(c->data)) gtk_widget_destroy(GTK_WIDGET(c->data));
  }
  g_list_free(children);
  constexpr const char* kKeys = "shell-menu-bar-keys";
  // One key group per window, kept as data on it and used again by each later bar, so replacing
  // the menu does not add another group.
  auto* keys = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(window), kKeys));
  if (!keys) {
    keys = gtk_accel_group_new();
    gtk_window_add_accel_group(core.window, keys);
    // The window's data takes over the reference from gtk_accel_group_new and drops it when the
    // window goes.
    g_object_set_data_full(G_OBJECT(window), kKeys, keys, g_object_unref);
  }
  GtkWidget* bar = gtk_menu_bar_new();
  menu.show_in(GTK_MENU_SHELL(bar), MenuPlace{&listener, keys});
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  gtk_widget_show(bar);
}

// Picks the branch by the command's name. Arguments are read and checked before a node is changed,
// so a call that fails on them has no partial effect.
void MenuCall::run(std::string_view command) {
  if (command == "new" || command == "create_default") {
    need_room(impl_, call_, *core_, 0);
    return command == "new" ? create() : create_default();
  }
  if (command == "append" || command == "prepend" || command == "insert") {
    auto into = container();
    std::size_t position = command == "append" ? into->items().size() : 0;
    if (command == "insert") {
      const uint64_t at = read(bridge::read_u64, "position");
      // The end itself is a valid position: with 3 items, 3 appends and 4 is refused. The
      // comparison is made in 64 bits, before the value is narrowed.
      if (at > into->items().size()) {
        fail(call_, "position " + std::to_string(at) + " is past the end (" + std::to_string(into->items().size()) +
                        " items)");
      }
      position = static_cast<std::size_t>(at);
    }
    into->insert(position, items_for(into.get()));
    return answer(nullptr);
  }
  if (command == "remove") {
    auto from = container();
    auto item = node("item");
    // Only direct items count: one that sits deeper, in a submenu of this menu, is refused.
    auto it = std::find(from->items().begin(), from->items().end(), item);
    if (it == from->items().end()) {
      fail(call_, "item " + std::to_string(item->rid) + " is not in menu " + std::to_string(from->rid));
    }
    from->remove_at(static_cast<std::size_t>(it - from->items().begin()));
    return answer(nullptr);
  }
  if (command == "remove_at") {
    auto from = container();
    const uint64_t at = read(bridge::read_u64, "position");
    // A position past the end answers null here, where insert fails. The local pointer keeps the
    // removed node alive until described has made sure the document holds it.
    auto removed = at < from->items().size() ? from->remove_at(static_cast<std::size_t>(at)) : nullptr;
    return answer(removed ? described(impl_, *core_, removed) : json(nullptr));
  }
  // Lists the direct items in menu order, whereas "get" below searches nested submenus too.
  if (command == "items") {
    json list = json::array();
    for (const auto& item : container()->items()) list.push_back(described(impl_, *core_, item));
    return answer(list);
  }
  if (command == "get") {
    auto found = container()->find(read(bridge::read_string, "id"));
    return answer(found ? described(impl_, *core_, found) : json(nullptr));
  }
  if (command == "text") return answer(labelled("text")->text);
  if (command == "set_text") {
    auto item = labelled("text");
    item->set_text(read(bridge::read_string, "text"));
    return answer(nullptr);
  }
  if (command == "is_enabled") return answer(labelled("enabled state")->enabled);
  if (command == "set_enabled") {
    auto item = labelled("enabled state");
    item->set_enabled(read(bridge::read_bool, "enabled"));
    return answer(nullptr);
  }
  if (command == "is_checked") return answer(check_item()->checked);
  if (command == "set_checked") {
    auto item = check_item();
    item->set_checked(read(bridge::read_bool, "checked"));
    return answer(nullptr);
  }
  if (command == "set_accelerator") {
    auto item = labelled("accelerator");
    item->set_accelerator(accelerator());
    return answer(nullptr);
  }
  if (command == "set_icon") {
    auto item = labelled("icon");
    item->set_icon(icon());
    return answer(nullptr);
  }
  if (command == "popup") {
    popup(*container());
    return answer(nullptr);
  }
  if (command == "set_as_window_menu" || command == "set_as_app_menu") {
    auto menu = node();
    // Stricter than container(): a submenu holds items too, but cannot be a menu bar.
    if (menu->kind != MenuKind::Menu) fail(call_, "resource " + std::to_string(menu->rid) + " is not a menu");
    if (command == "set_as_window_menu") {
      set_window_menu(impl_, *target_window(), *menu);
    } else {
      // Each window gets a bar of its own showing the same node. The loop reaches just the windows
      // open now that have a webview.
      for (const auto& core : impl_.windows.all()) {
        if (core->webview) set_window_menu(impl_, *core, *menu);
      }
    }
    return answer(nullptr);
  }
  if (command == "set_as_help_menu_for_nsapp" || command == "set_as_windows_menu_for_nsapp") {
    fail(call_, "not available on this platform");
  }
  call_.reply.reject(not_supported(call_));
}

// What a predefined item does in the window it was activated in.
void perform(Application::Impl& impl, WindowCore& core, MenuAction action) {
  GtkWindow* window = core.window;
  auto edit = [&](const char* command) { webkit_web_view_execute_editing_command(core.webview, command); };
  switch (action) {
    case MenuAction::Copy: return edit(WEBKIT_EDITING_COMMAND_COPY);
    case MenuAction::Cut: return edit(WEBKIT_EDITING_COMMAND_CUT);
    case MenuAction::Paste: return edit(WEBKIT_EDITING_COMMAND_PASTE);
    case MenuAction::SelectAll: return edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
    case MenuAction::Undo: return edit(WEBKIT_EDITING_COMMAND_UNDO);
    case MenuAction::Redo: return edit(WEBKIT_EDITING_COMMAND_REDO);
    case MenuAction::Minimize: return gtk_window_iconify(window);
    case MenuAction::Maximize:
      // Works as a toggle: activating the item in a maximized window restores its size.
      return gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
    case MenuAction::Fullscreen: {
      GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
      // GTK 3 has no call that tells whether a window is full screen, so the state comes from its
      // GdkWindow; a window without one counts as not full screen.
      const bool on = surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN);
      return on ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
    }
    // Asks for closing as the title bar's button does, so a delete-event handler can still prevent
    // it.
    case MenuAction::CloseWindow: return gtk_window_close(window);
    case MenuAction::Quit: return impl.end_loop(0);
  }
}

}  // namespace

// One node may be shown in several windows, so the toolkit window decides where the activation
// takes effect. A predefined item is carried out there and sends no event; any other item is
// reported to that window's label alone. If no window with a webview matches, nothing happens.
void Application::Impl::menu_activated(const MenuNode& node, GtkWindow* window) {
  for (const auto& core : windows.all()) {
    if (core->window != window || !core->webview) continue;
    if (node.kind == MenuKind::Predefined) return perform(*this, *core, node.action);
    return events.emit(windows, kActivatedEvent, json{{"id", node.id}}, core->label);
  }
}

void run_menu_command(Application::Impl& impl, std::string_view command, Invocation& call) {
  // The MenuCall is made inside the callback, so looking up the calling document in its
  // constructor is covered by answer_call as well.
  answer_call(call, [&] { MenuCall(impl, call).run(command); });
}

}  // namespace shell
