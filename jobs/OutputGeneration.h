#pragma once

#include <string>

class CameraScript;
class Demo;
class PathEvaluation;

// Writes the re-filmed demo to a file, block by block: every block of the
// demo as it is re-encoded, level by level. A filmed level (see
// FilmedLevels) shows the camera: from its first block after its sign-on up
// to its first intermission, each block gets a camera update at the camera
// path's pose for the block's timeline time, with the camera's angles as the
// block's view, and the zoom commands of a script that sets a field of view;
// from the intermission on it shows the player's view. A level that is not
// filmed shows the player's view throughout. A block without a time keeps
// the camera and zoom of the block before it (see CameraShots). Blocks seen
// through the player's eyes carry the player state as recorded; blocks that
// show the camera carry it without its view fields, and with a clean script
// leave out the player's own screen (see CleanCamera). The output plays on
// the film's clock (see FilmClock): its time messages carry the recorded
// times plus the delay its speed gathers, and where it is slower or faster
// than recorded it gains in-between blocks or merges blocks (see
// FilmPacing); a script without a speed is written as recorded. The
// evaluation goes on from where live editing left it. False when the file
// cannot be written; an existing file is then left as it was.
bool writeOutputDemo(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation, const std::string& path);
