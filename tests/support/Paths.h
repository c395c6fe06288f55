#pragma once

#include <string>
#include <vector>

// The folder of real demos and client data next to the checkout.
std::string sharedDir();
// The real protocol-15 demos, sorted by name; empty when the folder is absent.
std::vector<std::string> realDemos();
// The real protocol 666 and 999 demos, sorted by name; empty when absent.
std::vector<std::string> realFitzDemos();
// Both of the above.
std::vector<std::string> everyRealDemo();
// A fresh, empty folder for one test's files, in the system's temporary
// folder (often a RAM disk: a test that needs more than a few megabytes
// keeps them in the build tree).
std::string freshTempDir(const std::string& name);
// Removes every folder freshTempDir made in this process; the tests' entry
// calls it once they have run.
void removeFreshTempDirs();
