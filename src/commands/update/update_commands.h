// The self-update commands: the page streams an installer to the shell in base64
// chunks, then asks it to verify and start the installer; the shell then exits.
#pragma once

#include "commands/reply.h"
#include "shell/invocation.h"

namespace commands {

// tirsa_update_begin {filename, total?}: a fresh, empty file for the installer in
// the download directory; answers its path.
Outcome update_begin(shell::Invocation& call);

// tirsa_update_chunk {data}: appends the decoded bytes, tells every page the
// progress; answers the bytes received so far.
Outcome update_chunk(shell::Invocation& call);

// tirsa_update_install {signature?}: checks the file is whole and the publisher's
// (signature: base64 of the file's signature), starts it and exits 0.9 s later;
// answers the path.
Outcome update_install(shell::Invocation& call);

}  // namespace commands
