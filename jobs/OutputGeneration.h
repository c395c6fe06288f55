#pragma once

#include <string>

class CameraScript;
class Demo;

// Writes the re-filmed demo to a file, block by block: every block of the
// demo as it is re-encoded, level by level. A filmed level (see
// FilmedLevels) shows the camera: from its first block after its sign-on up
// to its first intermission, each block gets a camera update at the camera
// path's pose for the block's timeline time, with the camera's angles as the
// block's view, and from the intermission on the player's view. A level
// that is not filmed shows the player's view throughout. False when the file
// cannot be written; an existing file is then left as it was.
bool writeOutputDemo(const Demo& demo, CameraScript& script, const std::string& path);
