// The Secret Service client object of one operation: a libsecret service whose
// prompts (the desktop's unlock prompt) wait for the user outside the
// operation's time limit, so that only the bus calls are cut off.
#pragma once

#include <libsecret/secret.h>

namespace signin {

class OperationDeadline;

// A subtype of SecretService for secret_service_open_sync.
GType prompting_service_type();

// The deadline whose clock the service's prompts stop (none: prompts wait under
// the caller's cancellable, as libsecret's own do).
void set_prompt_deadline(SecretService* service, OperationDeadline* deadline);

}  // namespace signin
