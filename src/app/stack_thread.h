// Running one piece of work on a thread with a chosen stack size.
#pragma once

#include <cstddef>
#include <functional>

namespace app {

inline constexpr std::size_t kConfigurationStackBytes = 8u * 1024u * 1024u;

// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it to
// end. Returns 0, or the error number when the thread could not be started.
int run_on_stack_thread(std::size_t stack_bytes, std::function<void()> work);

}  // namespace app
