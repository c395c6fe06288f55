/*
 * Puts the thread's previous locale back before freeing the classic one it was using.
 */
#include "script/ClassicLocaleScope.h"

ClassicLocaleScope::ClassicLocaleScope() : classic(::newlocale(LC_ALL_MASK, "C", locale_t())) {
    if (active()) previous = ::uselocale(classic);
}

ClassicLocaleScope::~ClassicLocaleScope() {
    if (!active()) return;
    ::uselocale(previous);
    ::freelocale(classic);
}
