// Running a sign-in command's blocking work on the blocking pool. The call's reply
// goes with the job, which answers it when it ends: true or false resolve the
// page's call, a code text rejects it, and a job that ends without a result (it
// threw, or the pool dropped it) rejects with "worker".
#pragma once

#include <functional>

#include "commands/reply.h"
#include "shell/invocation.h"
#include "signin/record_operations.h"

namespace commands {

// What a sign-in job's result is as a command's answer.
Outcome signin_outcome(const signin::JobResult& result);

// Hands `job` and the call's reply to the blocking pool, where the job's outcome
// answers the call. Gives Nothing: the reply has left the call, so the
// dispatcher's own answer does not reach it. Cheap on any thread.
Outcome answer_on_blocking_pool(shell::Invocation& call, std::function<Outcome()> job);

// The same for a sign-in job; `on_boolean` runs there after a job that gave true
// or false, before the answer is sent.
Outcome answer_from_blocking_pool(shell::Invocation& call, std::function<signin::JobResult()> job,
                                  std::function<void(bool)> on_boolean = {});

}  // namespace commands
