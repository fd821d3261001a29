/*
 * Runs a callable on a pthread whose stack size the caller picks, and blocks until that thread
 * ends.
 */
#include "app/stack_thread.h"

#include <pthread.h>

namespace app {

namespace {

void* run_work(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

int run_on_stack_thread(std::size_t stack_bytes, std::function<void()> work) {
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return rc;
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread;
  // The address of a parameter can be handed over because the join below keeps this frame alive
  // until the thread ends.
  if (rc == 0) rc = pthread_create(&thread, &attr, run_work, &work);
  pthread_attr_destroy(&attr);
  if (rc != 0) return rc;
  return pthread_join(thread, nullptr);
}

}  // namespace app
