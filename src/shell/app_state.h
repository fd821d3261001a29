// Shared application state, one value per type; the first registration wins.
#pragma once

#include <any>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace shell {

class StateStore {
 public:
  // Registers value unless a value of type T is registered; returns the registered one.
  template <class T>
  T& manage(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = values_.try_emplace(typeid(T), std::move(value));
    return *std::any_cast<std::shared_ptr<T>&>(it->second);
  }

  // The registered value of type T, or nullptr.
  template <class T>
  T* get() {
    std::lock_guard lock(mutex_);
    auto it = values_.find(typeid(T));
    return it == values_.end() ? nullptr : std::any_cast<std::shared_ptr<T>&>(it->second).get();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::type_index, std::any> values_;
};

}  // namespace shell
