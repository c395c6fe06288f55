#pragma once

#include <string>

#include "demo/Demo.h"

class CameraScript;

// A demo file loaded quietly; the test fails where it does not load.
Demo loadedDemo(const std::string& path);
// The output demo a script makes of a demo, written into a fresh folder of
// the given name and loaded again; the test fails where it is not written.
Demo writtenOutput(const Demo& input, const CameraScript& script, const std::string& folderName = "output");
