#include "base/PageMemory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#ifdef _WIN32

// Large pages need a privilege ordinary users lack; plain committed pages do.
void* allocatePages(size_t count) { return ::VirtualAlloc(nullptr, count, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void releasePages(void* pages, size_t) { ::VirtualFree(pages, 0, MEM_RELEASE); }

#else

void* allocatePages(size_t count) {
    void* pages = ::mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    ::madvise(pages, count, MADV_HUGEPAGE);  // only advice: without it the pages are small
    return pages;
}

void releasePages(void* pages, size_t count) { ::munmap(pages, count); }

#endif
