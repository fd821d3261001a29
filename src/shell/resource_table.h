// What pages hold by number: images, menus and menu items, kept per webview and
// released when the page closes them or its document goes away. Ids are never
// given twice in one run, so an id kept by an earlier document names nothing.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace shell::detail {

struct WindowCore;

// A thing a page holds through an id.
struct Resource {
  virtual ~Resource() = default;
  // The memory it holds beyond its own object (an image's pixels).
  virtual std::size_t bytes() const { return 0; }
};

// What one document may hold at once.
inline constexpr std::size_t kMaxHeldResources = 100000;
inline constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 30;  // 1 GiB

class ResourceTable {
 public:
  using Id = uint64_t;
  // Stands for one document of a webview: a document that has gone away never
  // matches again.
  using Document = uint64_t;

  // Whether the document has room for one more resource of this many bytes; add
  // itself never refuses.
  bool has_room(const WindowCore& owner, std::size_t bytes) const;
  Id add(const WindowCore& owner, std::shared_ptr<Resource> resource);
  // Lets the page hold resource again under the id it was given before.
  void restore(const WindowCore& owner, Id id, std::shared_ptr<Resource> resource);
  // nullptr when the webview's document holds no such id.
  std::shared_ptr<Resource> find(const WindowCore& owner, Id id) const;
  bool close(const WindowCore& owner, Id id);  // false: no such id

  Document document(const WindowCore& owner) const;
  bool current(const WindowCore& owner, Document document) const { return this->document(owner) == document; }
  // The webview's document went away (a new one was committed, or the webview is gone).
  void forget(const WindowCore& owner);

 private:
  struct Held {
    Document document = 0;
    std::map<Id, std::shared_ptr<Resource>> items;
    std::size_t bytes = 0;
  };
  std::map<const WindowCore*, Held> held_;
  Id last_id_ = 0;
  Document last_document_ = 0;
};

}  // namespace shell::detail
