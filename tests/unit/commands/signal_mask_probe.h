// A /bin/sh command line that prints the shell's own "SigBlk:" and "SigIgn:"
// lines of /proc/<pid>/status, for probe scripts that check the signal state
// a started program begins with. Shell builtins only: while dash starts a
// command it blocks every signal, and a command reading the shell's status
// in that moment would see them all blocked.
#pragma once

namespace commands_test {

inline constexpr const char* kPrintSignalMasks =
    "while IFS= read -r line; do case \"$line\" in SigBlk:*|SigIgn:*) printf '%s\\n' \"$line\";; esac; "
    "done < /proc/$$/status";

}  // namespace commands_test
