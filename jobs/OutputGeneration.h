#pragma once

#include <string>

class CameraScript;
class Demo;

// Writes the re-filmed demo to a file, block by block: every block of the
// demo as it is re-encoded, and from the first block after the sign-on up to
// the first intermission a camera update at the camera path's pose for the
// block's time, with the camera's angles as the block's view. False when the
// file cannot be written; an existing file is then left as it was.
bool writeOutputDemo(const Demo& demo, CameraScript& script, const std::string& path);
