#include "commands/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

extern char** environ;

namespace commands {

namespace {

// posix_spawn's attributes and file actions, released on every path.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool discard_output) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    if (discard_output) {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    // Whatever the shell's threads have blocked or ignored (SIGPIPE, say) is not
    // the child's business.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// The exit status of pid, once it has ended; false when it is not ours to collect.
bool wait_for(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

ChildResult result_of(int status) {
  ChildResult result;
  result.exited = WIFEXITED(status);
  if (result.exited) result.exit_status = WEXITSTATUS(status);
  return result;
}

// A thread of its own waits for pid, so that it leaves no zombie.
void collect_in_background(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      wait_for(pid, &status);
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child runs all the same and is collected at our exit.
  }
}

// Waits until pid has ended or `limit` has passed; whether it has ended.
bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  pollfd ended{fd, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int ready = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    ready = ::poll(&ended, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) break;
  }
  ::close(fd);
  return ready > 0;
}

}  // namespace

int spawn_child(const std::vector<std::string>& argv, ChildSetup setup, pid_t* pid) {
  if (argv.empty()) return EINVAL;
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  const SpawnAttributes attributes(setup.discard_output);
  return setup.search_path
             ? posix_spawnp(pid, pointers[0], attributes.actions(), attributes.attributes(), pointers.data(), environ)
             : posix_spawn(pid, pointers[0], attributes.actions(), attributes.attributes(), pointers.data(), environ);
}

ChildResult run_and_wait(const std::vector<std::string>& argv, ChildSetup setup) {
  ChildResult result;
  pid_t pid = 0;
  result.spawn_error = spawn_child(argv, setup, &pid);
  if (result.spawn_error != 0) return result;
  int status = 0;
  if (!wait_for(pid, &status)) return result;  // counts as a failure
  return result_of(status);
}

ChildResult run_and_wait_at_most(const std::vector<std::string>& argv, ChildSetup setup,
                                 std::chrono::milliseconds limit) {
  ChildResult result;
  pid_t pid = 0;
  result.spawn_error = spawn_child(argv, setup, &pid);
  if (result.spawn_error != 0) return result;
  int status = 0;
  if (ends_within(pid, limit) && waitpid(pid, &status, WNOHANG) == pid) return result_of(status);
  collect_in_background(pid);
  return result;
}

int start_detached(const std::vector<std::string>& argv, ChildSetup setup) {
  pid_t pid = 0;
  const int error = spawn_child(argv, setup, &pid);
  if (error != 0) return error;
  collect_in_background(pid);
  return 0;
}

}  // namespace commands
