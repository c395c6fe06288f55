#pragma once

#include <string>
#include <vector>

// The folder of real demos and client data next to the checkout.
std::string sharedDir();
// Every real demo, sorted by name; empty when the folder is absent.
std::vector<std::string> realDemos();
// A fresh, empty folder for one test's files.
std::string freshTempDir(const std::string& name);
