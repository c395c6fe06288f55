#include <ace/OS_main.h>

#include "app/Driver.h"

// ACE's object manager is set up before this runs and torn down after it returns.
int ACE_TMAIN(int argc, ACE_TCHAR* argv[]) { return runDriver(argc, argv); }
