/*
 * Keeps, for each webview, its resources by id, their byte total and a document number. add draws
 * a new id and stores through restore. find and close look only in the owner's entry, so an id
 * held by another webview finds nothing. forget empties the entry and renumbers it.
 */
#include "shell/resource_table.h"

namespace shell::detail {

bool ResourceTable::has_room(const WindowCore& owner, std::size_t bytes) const {
  auto held = held_.find(&owner);
  if (held == held_.end()) return bytes <= kMaxHeldBytes;
  return held->second.items.size() < kMaxHeldResources && bytes <= kMaxHeldBytes - held->second.bytes;
}

ResourceTable::Id ResourceTable::add(const WindowCore& owner, std::shared_ptr<Resource> resource) {
  // Counting starts at 1, so 0 never names a resource.
  const Id id = ++last_id_;
  restore(owner, id, std::move(resource));
  return id;
}

void ResourceTable::restore(const WindowCore& owner, Id id, std::shared_ptr<Resource> resource) {
  if (id == 0 || id > last_id_) return;  // only ids this table gave out
  Held& held = held_[&owner];
  // Added before resource is moved from. When the id is taken, try_emplace leaves resource intact,
  // so the old size comes off and the new resource replaces the old.
  held.bytes += resource->bytes();
  if (auto [it, added] = held.items.try_emplace(id, std::move(resource)); !added) {
    held.bytes -= it->second->bytes();
    it->second = std::move(resource);
  }
}

std::shared_ptr<Resource> ResourceTable::find(const WindowCore& owner, Id id) const {
  auto held = held_.find(&owner);
  if (held == held_.end()) return nullptr;
  auto it = held->second.items.find(id);
  return it == held->second.items.end() ? nullptr : it->second;
}

bool ResourceTable::close(const WindowCore& owner, Id id) {
  auto held = held_.find(&owner);
  if (held == held_.end()) return false;
  auto it = held->second.items.find(id);
  if (it == held->second.items.end()) return false;
  // The total stays right only while bytes() returns what it did on adding.
  held->second.bytes -= it->second->bytes();
  auto released = std::move(it->second);  // after the entry is gone, as in forget
  held->second.items.erase(it);
  return true;
}

ResourceTable::Document ResourceTable::document(const WindowCore& owner) const {
  auto held = held_.find(&owner);
  return held == held_.end() ? 0 : held->second.document;
}

void ResourceTable::forget(const WindowCore& owner) {
  Held& held = held_[&owner];
  // Released after the entry is cleared: a resource's destructor may reach the table.
  auto released = std::move(held.items);
  held.items.clear();
  held.bytes = 0;
  // The entry itself stays in the map: without it, document would return 0 again and match the
  // webview's first document.
  held.document = ++last_document_;
}

}  // namespace shell::detail
