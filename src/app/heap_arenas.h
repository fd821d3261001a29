// How many heaps the C library keeps for the program's threads.
#pragma once

namespace app {

// Before the first thread starts: every thread allocates from the one main heap.
// A heap per allocating thread (the configuration thread, the sign-out watch,
// the toolkit's and D-Bus's threads) keeps pages of its own once start-up is
// over, about 0.2 MB at first paint; the shell's few threads seldom allocate
// at the same moment, and each keeps a cache of small blocks of its own.
void use_one_heap();

}  // namespace app
