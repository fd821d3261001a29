/*
 * Limits malloc to a single arena shared by all threads.
 */
#include "app/heap_arenas.h"

#include <malloc.h>

namespace app {

void use_one_heap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace app
