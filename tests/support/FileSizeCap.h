#pragma once

#include <signal.h>
#include <sys/resource.h>

// Caps the size of files this process writes, so a write past the cap fails
// with EFBIG instead of raising SIGXFSZ; both come back on destruction.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction);
        rlimit capped = saved;
        capped.rlim_cur = bytes;
        applied = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
    }
    bool active() const { return applied; }

private:
    rlimit saved = {};
    struct sigaction savedAction = {};
    bool applied = false;
};
