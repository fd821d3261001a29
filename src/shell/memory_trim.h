// Giving freed heap memory back to the system after a burst of work. The C
// library keeps freed blocks of large or many-threaded bursts (a big message's
// text, the heaps of pool threads) in its heaps; a trim a moment after the last
// burst returns them, so the process's memory comes back to its steady state.
#pragma once

namespace shell {

// Any thread: notes that a burst happened; about a second after the last one
// (the main loop running), the heaps are trimmed once.
void trim_memory_after_burst();

}  // namespace shell
