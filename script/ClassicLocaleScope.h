#pragma once

#include <locale.h>

#include <string>

// Switches the calling thread to the classic "C" locale for as long as it
// lives, so formatted number I/O uses a decimal point whatever locale the
// process runs in. The thread's previous locale comes back on destruction.
class ClassicLocaleScope {
public:
    ClassicLocaleScope();
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

    // False when the classic locale could not be set; the thread's locale
    // is then untouched and number formatting must not be relied on.
#ifdef _WIN32
    bool active() const { return classicSet; }
#else
    bool active() const { return classic != locale_t(); }
#endif

private:
#ifdef _WIN32
    // Windows has no uselocale: setlocale acts on this thread alone once
    // per-thread locales are on.
    int previousMode = 0;
    std::string previousName;
    bool classicSet = false;
#else
    locale_t classic;
    locale_t previous = locale_t();
#endif
};
