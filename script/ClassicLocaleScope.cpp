/*
 * The constructor switches the thread's locale and the destructor undoes it, through per-thread
 * setlocale on Windows and uselocale elsewhere; after a failed switch the destructor does nothing.
 */
#include "script/ClassicLocaleScope.h"

#ifdef _WIN32

ClassicLocaleScope::ClassicLocaleScope() : previousMode(::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
    // Copied at once, because the next setlocale call may overwrite the string it returned.
    if (const char* current = ::setlocale(LC_ALL, nullptr)) previousName = current;
    classicSet = !previousName.empty() && ::setlocale(LC_ALL, "C") != nullptr;
    if (!classicSet) ::_configthreadlocale(previousMode);
}

ClassicLocaleScope::~ClassicLocaleScope() {
    if (!active()) return;
    ::setlocale(LC_ALL, previousName.c_str());
    ::_configthreadlocale(previousMode);
}

#else

ClassicLocaleScope::ClassicLocaleScope() : classic(::newlocale(LC_ALL_MASK, "C", locale_t())) {
    if (active()) previous = ::uselocale(classic);
}

ClassicLocaleScope::~ClassicLocaleScope() {
    if (!active()) return;
    ::uselocale(previous);
    ::freelocale(classic);
}

#endif
