#include <gtest/gtest.h>

#include <ace/OS_main.h>

int ACE_TMAIN(int argc, ACE_TCHAR* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
