// Writes the small synthetic demo that the README's first command converts.
#include <cstdio>

#include "support/SyntheticDemo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-demo OUT.dem\n");
        return 1;
    }
    if (!sampleDemo().writeTo(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
