#pragma once

#include <locale.h>

// Switches the calling thread to the classic "C" locale for as long as it
// lives, so formatted number I/O uses a decimal point whatever locale the
// process runs in. The thread's previous locale comes back on destruction.
class ClassicLocaleScope {
public:
    ClassicLocaleScope();
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

    // False when the classic locale could not be created; the thread's locale
    // is then untouched and number formatting must not be relied on.
    bool active() const { return classic != locale_t(); }

private:
    locale_t classic;
    locale_t previous = locale_t();
};
