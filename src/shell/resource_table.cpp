#include "shell/resource_table.h"

namespace shell::detail {

ResourceTable::Id ResourceTable::add(const WindowCore& owner, std::shared_ptr<Resource> resource) {
  const Id id = ++last_id_;
  held_[&owner].items.emplace(id, std::move(resource));
  return id;
}

void ResourceTable::restore(const WindowCore& owner, Id id, std::shared_ptr<Resource> resource) {
  if (id == 0 || id > last_id_) return;  // only ids this table gave out
  held_[&owner].items.insert_or_assign(id, std::move(resource));
}

std::shared_ptr<Resource> ResourceTable::find(const WindowCore& owner, Id id) const {
  auto held = held_.find(&owner);
  if (held == held_.end()) return nullptr;
  auto it = held->second.items.find(id);
  return it == held->second.items.end() ? nullptr : it->second;
}

bool ResourceTable::close(const WindowCore& owner, Id id) {
  auto held = held_.find(&owner);
  return held != held_.end() && held->second.items.erase(id) > 0;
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
  held.document = ++last_document_;
}

}  // namespace shell::detail
