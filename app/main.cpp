#include <ace/OS_main.h>

#include "app/Driver.h"
#include "base/Console.h"

// ACE's object manager is set up before this runs and torn down after it
// returns; on Windows it also starts Winsock.
int ACE_TMAIN(int argc, ACE_TCHAR* argv[]) {
    showUtf8OnConsole();
    return runDriver(CommandLine::ofProcess(argc, argv));
}
