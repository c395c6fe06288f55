#pragma once

#include <string>

class CameraScript;
class Demo;
class PathEvaluation;

// Writes the re-filmed demo to a file, block by block: every block of the
// demo as it is re-encoded, and from the first block after the sign-on up to
// the first intermission a camera update at the camera path's pose for the
// block's time, with the camera's angles as the block's view, and the zoom
// commands of a script that sets a field of view. The evaluation goes on
// from where live editing left it. False when the file cannot be written; an
// existing file is then left as it was.
bool writeOutputDemo(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path);
