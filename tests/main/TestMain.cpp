/*
 * Runs the registered tests, removes their temporary directories, then returns the tests' status.
 */
#include <gtest/gtest.h>

#include <ace/OS_main.h>

#include "support/Paths.h"

int ACE_TMAIN(int argc, ACE_TCHAR* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    removeFreshTempDirs();
    return status;
}
