#include "shell/main_thread.h"

#include <glib.h>

namespace shell {

MainQueue::MainQueue() : main_id_(std::this_thread::get_id()) {}

bool MainQueue::post(std::function<void()> fn) {
  bool schedule = false;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(fn));
    schedule = !scheduled_;
    scheduled_ = true;
  }
  if (schedule) {
    // Default priority, not idle priority: replies and window operations should not
    // wait behind drawing.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    // The source keeps the queue alive until it has run.
    auto* keep = new std::shared_ptr<MainQueue>(shared_from_this());
    g_source_set_callback(source, &MainQueue::drain, keep,
                          [](void* p) { delete static_cast<std::shared_ptr<MainQueue>*>(p); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
  }
  return true;
}

int MainQueue::drain(void* self) {
  (*static_cast<std::shared_ptr<MainQueue>*>(self))->run_queued();
  return G_SOURCE_REMOVE;
}

void MainQueue::run_queued() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        scheduled_ = false;
        return;
      }
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    fn();
  }
}

void MainQueue::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
  }
  // Destroyed outside the lock: a dropped function may own a Reply that rejects.
}

}  // namespace shell
