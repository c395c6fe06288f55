#pragma once

#include <cstddef>

// Memory taken straight from the system in pages of its own, for buffers of
// many megabytes; the system may back them with huge pages.
void* allocatePages(size_t count);  // null when the system has no room
void releasePages(void* pages, size_t count);
