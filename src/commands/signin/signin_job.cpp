/*
 * Moves a call's reply into a holder that travels with the job to the blocking pool, where the
 * job's outcome settles it. The sign-in variant wraps its job into a plain outcome job and goes
 * the same way.
 */
#include "commands/signin/signin_job.h"

#include <memory>
#include <string>
#include <utility>

#include "shell/application.h"

namespace commands {

namespace {

// The reply of a job in flight; rejects with "worker" when the job ends without
// having answered.
struct JobReply {
  explicit JobReply(shell::Reply r) : reply(std::move(r)) {}
  JobReply(const JobReply&) = delete;
  JobReply& operator=(const JobReply&) = delete;
  ~JobReply() {
    if (!reply.answered()) reply.reject("worker");
  }
  shell::Reply reply;
};

}  // namespace

Outcome signin_outcome(const signin::JobResult& result) {
  if (const auto* code = std::get_if<std::string>(&result)) return CommandError{*code};
  return std::get<bool>(result);
}

Outcome answer_on_blocking_pool(shell::Invocation& call, std::function<Outcome()> job) {
  // The holder cannot be copied, so the job carries a shared pointer to it: copies of the job
  // share one reply, and the destructor's rejection waits for the last of them.
  auto owned = std::make_shared<JobReply>(std::move(call.reply));
  call.app->spawn_blocking([owned, job = std::move(job)] { answer(owned->reply, job()); });
  return Nothing{};
}

Outcome answer_from_blocking_pool(shell::Invocation& call, std::function<signin::JobResult()> job,
                                  std::function<void(bool)> on_boolean) {
  return answer_on_blocking_pool(call, [job = std::move(job), on_boolean = std::move(on_boolean)] {
    const signin::JobResult result = job();
    // A code text skips on_boolean; a result of false still runs it.
    if (const bool* value = std::get_if<bool>(&result); value && on_boolean) on_boolean(*value);
    return signin_outcome(result);
  });
}

}  // namespace commands
