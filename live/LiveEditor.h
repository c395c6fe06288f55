#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "live/FreeCamera.h"
#include "live/FreeFlight.h"
#include "live/PathOverlay.h"
#include "live/PlaybackPace.h"
#include "net/ClientLink.h"

class CameraScript;
class MessageBuffer;
class PathEvaluation;

// One live-editing run with a connected client: the link plus the editing
// state. The client flies the camera and edits the script while the demo plays.
class LiveEditor : public ClientLink {
public:
    static constexpr float EDIT_START_TIME = 1.4f;  // playback time when editing starts
    static constexpr float EDIT_PROBE_TIME = 1.5f;  // from here the start looks for the next key

    // The path is evaluated with the run's evaluation, which the output
    // takes on afterwards. scriptPath is where the console's save writes the
    // script (none: save is refused); clock paces playback.
    LiveEditor(Demo& demo, CameraScript& script, PathEvaluation& evaluation, std::string scriptPath = "",
               PlaybackPace::WallClock clock = PlaybackPace::steadySeconds);

    // The script was made for this run, so it holds no view of the game yet:
    // editing starts playing, in free flight from the recording player's
    // first pose, instead of on the made-up path.
    void editCreatedScript() { scriptCreated = true; }

    // Runs the sign-on, then one pass per client datagram until the client
    // disconnects or the link fails; prints why it ended. Always false.
    bool runEditLoop();
    // Sends one frame of the current block seen from the camera.
    void sendLiveFrame();

protected:
    // The parts of a run, in the order runEditLoop calls them.

    // Playback time, speed and camera mode once the sign-on is done: a script
    // with a key before half the demo plays along it, else editing starts
    // paused in free flight; a created script starts playing in free flight.
    void startEditing();
    // Frame, receive, applyPass with what arrived, then followPlayedLevel.
    void editPass();
    // Writes the frame's datagram into a fresh writer of SEND_BUFFER_SIZE
    // bytes, without sending it.
    void composeLiveFrame(MessageBuffer& writer);
    // Waits for the client's next datagram and receives it; false when what
    // arrived was not the client's. Throws TextError when a stop signal
    // comes, or when the client has been silent for receiveTimeout.
    bool receiveInput(ClientInput& input);
    // The rest of a pass: the client's movement, impulse and console line,
    // when a datagram was received, then playback and, while following, the
    // camera path.
    void applyPass(const ClientInput& input, bool received);
    bool stopRequested() const override;
    // When playback has crossed into another level, takes the client there;
    // the wait for its sign-on is not made up for by playback.
    void followPlayedLevel();
    // A line from the client's console; its answer waits for the next frame.
    void runConsoleCommand(const std::string& line);
    // Console answers, as print messages, while they fit in the writer with
    // keepFree bytes left; the rest wait for the next frame.
    void writeConsoleAnswers(MessageBuffer& writer, int32_t keepFree);
    // The overlay of the moment played, leaving keepFree bytes.
    void writeOverlay(MessageBuffer& writer, int32_t keepFree);

    CameraScript& script;
    PathEvaluation& evaluation;
    const std::string scriptPath;
    // Where the client watches from, and when free flight last stepped it.
    FreeCamera camera;
    FlightClock flightClock;
    PlaybackPace pace;
    float playbackTime = 0;
    int32_t playbackSpeed = 0;
    bool followScript = false;
    int32_t clientLevel = 0;  // the level the client is on
    // Lines for the client's console, each ending in a newline.
    std::deque<std::string> consoleAnswers;
    PathOverlay overlay;

private:
    using Clock = std::chrono::steady_clock;

    void startAtPlayer();
    // While the camera follows the script, the pose of the path at the
    // playback time in the block being played.
    void followPath();
    // The zoom the client should show: the path's while following a script
    // that sets one, else the client's own; "" when the script sets none.
    std::string zoomCommand() const;
    // Keeps the client's console readable while it edits: a client that
    // copies centre prints into it stops copying them from its sign-on on,
    // as the status line changes in every frame.
    void quietenClientConsole();
    // Puts back what editing changed in the client, when Pivora ends editing:
    // its own field of view and the copying of centre prints.
    void releaseClient();
    // Console lines that change the path: path, segment, fov, roll, look, speed and clean.
    bool runPathCommand(const std::string& command, const std::vector<std::string>& arguments);
    void pathCommand(const std::vector<std::string>& arguments);
    void cleanCommand(const std::vector<std::string>& arguments);
    void segmentCommand(const std::vector<std::string>& arguments);
    void keySettingCommand(const std::string& command, const std::vector<std::string>& arguments);
    void applyMovement(const ClientInput& input);
    // Leaves the path; free flight's clock starts again, so its first step
    // is not measured from a flight long ago.
    void enterFreeFlight();
    void applyImpulse(uint8_t impulse);
    // Goes to the key found by a key jump (jump names it in the answer).
    void jumpToKey(float key, const char* jump);
    void awaitDatagram() const;
    void seekCommand(const std::vector<std::string>& arguments);
    void paceCommand(const std::vector<std::string>& arguments);
    void keysCommand();
    void levelsCommand();
    void saveCommand();
    void helpCommand();
    void showCommand(const std::vector<std::string>& arguments);
    void answer(const std::string& line);
    // "it plays from 1.57 to 1:15.76": the times seek and the key jumps reach.
    std::string playedSpan() const;
    // The map of the level being played, for the status line of a demo of
    // several levels; empty for a demo of one.
    std::string playedLevelName() const;

    // When the client was last heard from; a client silent for longer than
    // receiveTimeout has gone away without a disconnect.
    Clock::time_point lastHeard = Clock::now();
    // What paces the overlay's refreshes, the clock playback goes by.
    PlaybackPace::WallClock wallClock;
    bool scriptCreated = false;
};
