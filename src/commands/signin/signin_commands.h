// The page's sign-in commands. Every one but tirsa_signin_forget first checks that
// the call comes from the application's own page and is rejected with "no"
// otherwise; with the shared sign-in switched off they answer false.
#pragma once

#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

// tirsa_signin_mint {access}: the page's access token becomes the shared record.
Outcome signin_mint(shell::Invocation& call);

// tirsa_signin_share {ticket}: a one-time ticket becomes the shared record.
Outcome signin_share(shell::Invocation& call);

// tirsa_signin_state: {"signed_in":true|false}. Called on the main thread, it
// reads the secret store on the blocking pool and answers from there: false when
// the store has not answered within 2 s.
Outcome signin_state(shell::Invocation& call);

// tirsa_signin_forget: signs every shell of this user out (no own-page check).
Outcome signin_forget(shell::Invocation& call);

// tirsa_signin_forget_here: the same, and then this shell takes the new sign-out
// stamp as seen, wipes its website data and loads the panel address.
Outcome signin_forget_here(shell::Invocation& call);

}  // namespace commands
