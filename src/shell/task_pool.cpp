/*
 * Runs submitted functions on detached threads that share one State. submit queues a task, then
 * wakes an idle thread or starts a new one; work takes tasks in order until the pool stops or a
 * wait times out. The queue, counters and stop flag change only under the mutex, while tasks run
 * and dropped ones are destroyed outside it. Threads hold State by shared_ptr, so it can outlive
 * the TaskPool.
 */
#include "shell/task_pool.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "shell/memory_trim.h"

namespace shell {

struct TaskPool::State {
  std::string name;
  std::size_t max_threads;
  std::chrono::milliseconds idle_timeout;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::size_t threads = 0;
  std::size_t idle = 0;
  bool stopped = false;
};

namespace {

void run_task(const std::string& pool, std::function<void()>& task) {
  // An exception leaving a thread's function would terminate the process.
  try {
    task();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s task failed: %s\n", pool.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s task failed\n", pool.c_str());
  }
  task = nullptr;  // a Reply the task still owns rejects here, on this thread
}

}  // namespace

void TaskPool::work(std::shared_ptr<State> s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    ++s->idle;
    // The condition is checked once more at the timeout, so a task queued just then is still
    // taken.
    bool woke = s->wake.wait_for(lock, s->idle_timeout, [&] { return s->stopped || !s->queue.empty(); });
    --s->idle;
    if (s->stopped || !woke) break;
    std::function<void()> task = std::move(s->queue.front());
    s->queue.pop_front();
    lock.unlock();
    run_task(s->name, task);
    lock.lock();
    // The threads' heaps keep what a burst freed: trimmed once the work is done.
    if (s->queue.empty()) trim_memory_after_burst();
  }
  --s->threads;
}

TaskPool::TaskPool(std::string name, std::size_t max_threads, std::chrono::milliseconds idle_timeout)
    : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
  // With a bound of 0, submit would only queue and notify, and nothing would run.
  state_->max_threads = max_threads == 0 ? 1 : max_threads;
  state_->idle_timeout = idle_timeout;
}

TaskPool::~TaskPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    dropped.swap(state_->queue);
  }
  state_->wake.notify_all();
}

bool TaskPool::submit(std::function<void()> task) {
  std::unique_lock lock(state_->mutex);
  if (state_->stopped) return false;
  state_->queue.push_back(std::move(task));
  // A notified thread counts as idle until it has the lock again, hence the comparison with the
  // queue. With one idle thread and two quick tasks, 1 >= 1 wakes it, then 1 >= 2 fails and a new
  // thread starts.
  if (state_->idle >= state_->queue.size() || state_->threads >= state_->max_threads) {
    lock.unlock();
    state_->wake.notify_one();
    return true;
  }
  // Counted before unlocking, so that concurrent submits keep to the bound; a failed start takes
  // it back.
  ++state_->threads;
  lock.unlock();
  try {
    std::thread(work, state_).detach();
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "%s pool: cannot start a thread: %s\n", state_->name.c_str(), e.what());
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard relock(state_->mutex);
      --state_->threads;
      // With no thread left nothing would ever run the queue: drop it, so that the
      // tasks' replies reject instead of hanging.
      if (state_->threads == 0) dropped.swap(state_->queue);
    }
  }
  return true;
}

}  // namespace shell
