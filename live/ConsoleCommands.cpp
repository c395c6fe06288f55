// Lines the user sends from the client's console with "cmd": seek, pace,
// keys, levels, save and help. Each gets an answer on the client's console in the
// next live frame; a bad argument gets an answer and changes nothing.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "live/CommandWords.h"
#include "live/LiveEditor.h"
#include "live/StatusText.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"

namespace {

constexpr char SEEK_USAGE[] = "seek: give a demo time in seconds or minutes:seconds, as in seek 75 or seek 1:15";

// Splits at whitespace, so a run of blanks counts as one gap and quotes have no effect. A blank
// line gives an empty vector.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which characters above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Seconds, or minutes:seconds as the status line shows the demo time.
bool demoTimeIn(const std::string& word, double& seconds) {
    const size_t colon = word.find(':');
    if (colon == std::string::npos) return numberIn(word, seconds);
    double minutes = 0;
    // The split is at the first colon, so "1:15:30" leaves "15:30" for the seconds, which is no
    // number and is refused.
    if (!numberIn(word.substr(0, colon), minutes) || !numberIn(word.substr(colon + 1), seconds)) return false;
    // Minutes must be whole and seconds below 60, so "1:60" and "1.5:10" are refused. Seconds may
    // have a fraction: "1:15.5" gives 1 * 60 + 15.5 = 75.5. A time without a colon skips these
    // checks, so "90" is accepted.
    if (minutes < 0 || seconds < 0 || seconds >= 60 || minutes != std::trunc(minutes)) return false;
    seconds += minutes * 60;
    return true;
}

// A level's number from 1, map, title and span on the timeline; a level
// without a timed block has no span.
std::string levelLine(int32_t number, const DemoLevel& level) {
    const std::string span =
        level.timed ? demoClock(level.firstTime) + " to " + demoClock(level.lastTime) : "no moment of the game";
    return "  " + std::to_string(number + 1) + " " + level.map + " \"" + level.title + "\" " + span;
}

std::string keyLine(const CameraKey& key, const CameraScript& script) {
    char text[160];
    // snprintf cuts a pose that does not fit in the buffer rather than writing past it. The
    // settings are appended afterwards as a std::string, so they are never cut.
    std::snprintf(text, sizeof text, "  %s at (%.1f %.1f %.1f) looking (%.1f %.1f %.1f)", demoClock(key.time).c_str(),
                  key.position[0], key.position[1], key.position[2], key.angles[0], key.angles[1], key.angles[2]);
    return text + settingsText(script, key.time);
}

}  // namespace

// Picks the handler by the first word. Each handler queues its own answers, so a branch that
// matches has nothing left to do but return.
void LiveEditor::runConsoleCommand(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    // applyPass calls this for every input received, with or without a command, so an empty line
    // must end here, before words[0] is read.
    if (words.empty()) return;
    // Only the command word is lowered. Arguments reach the handlers as typed, and the
    // unknown-command answer quotes the word as typed.
    const std::string command = lowered(words[0]);
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (command == "seek") return seekCommand(arguments);
    if (command == "pace") return paceCommand(arguments);
    if (command == "keys" && arguments.empty()) return keysCommand();
    if (command == "levels" && arguments.empty()) return levelsCommand();
    if (command == "save" && arguments.empty()) return saveCommand();
    if (command == "help" && arguments.empty()) return helpCommand();
    if (command == "show") return showCommand(arguments);
    // True means the word was a path command, even when its value was refused. That refusal has
    // been answered already, so no second answer may follow.
    if (runPathCommand(command, arguments)) return;
    // These four words get this far only with arguments, since without any they were handled
    // above.
    if (command == "keys" || command == "levels" || command == "save" || command == "help") {
        return answer(command + ": takes no arguments");
    }
    answer("unknown command \"" + words[0] + "\": cmd help lists what Pivora understands");
}

void LiveEditor::seekCommand(const std::vector<std::string>& arguments) {
    double target = 0;
    // The count is tested first, so arguments[0] is read only when it exists.
    if (arguments.size() != 1 || !demoTimeIn(arguments[0], target)) return answer(SEEK_USAGE);
    const float time = static_cast<float>(target);
    // A number that is finite as a double, such as 1e300, can be too large for a float, so the
    // converted time is tested before it reaches demo.seek. The playback fields change only after
    // the seek has succeeded.
    if (!std::isfinite(time) || !demo.seek(time)) {
        return answer("seek: no moment of the demo has the time " + arguments[0] + "; " + playedSpan());
    }
    // As the key jumps: paused on the moment, seen along the path.
    playbackTime = time;
    playbackSpeed = 0;
    followScript = true;
    answer("seek: at " + arguments[0] + ", paused");
}

std::string LiveEditor::playedSpan() const {
    return "it plays from " + demoClock(demo.startTime()) + " to " + demoClock(demo.endTime());
}

void LiveEditor::paceCommand(const std::vector<std::string>& arguments) {
    double rate = 0;
    // setRate comes last in the chain, so it sees only a number that was parsed. When it refuses,
    // the answer reads the rate in force back from pace.
    if (arguments.size() != 1 || !numberIn(arguments[0], rate) || !pace.setRate(rate)) {
        return answer("pace: give demo seconds per second from " + number(PlaybackPace::SLOWEST_RATE) + " to " +
                      number(PlaybackPace::FASTEST_RATE) + ", as in pace 0.5; now " + number(pace.rate()));
    }
    answer("pace: play goes at " + number(rate) + " demo seconds per second, fast play at " +
           number(rate * PlaybackPace::FAST_FACTOR));
}

void LiveEditor::keysCommand() {
    const std::vector<CameraKey> keys = script.keysInPathOrder();
    answer("keys: " + std::to_string(keys.size()) + (script.clean ? ", the camera clean" : ""));
    // Each key is queued as an answer of its own, so a long list can spread over several frames.
    for (const CameraKey& key : keys) answer(keyLine(key, script));
}

void LiveEditor::levelsCommand() {
    answer("levels: " + std::to_string(demo.levels.count()));
    for (int32_t number = 0; number < demo.levels.count(); ++number) answer(levelLine(number, demo.levels[number]));
}

void LiveEditor::saveCommand() {
    if (scriptPath.empty()) return answer("save: this run has no script file");
    if (!script.save(scriptPath)) {
        return answer("save: could not write " + scriptPath + "; the keys stay here and are saved at the end");
    }
    answer("save: script saved to " + scriptPath);
}

void LiveEditor::helpCommand() {
    answer("Pivora commands, sent with cmd (bind F5 \"cmd seek 60\"):");
    answer("  seek T   go to demo time T (seconds or m:ss), paused");
    answer("  pace R   demo seconds per second at play speed, now " + number(pace.rate()));
    answer("  keys     list the camera keys and their settings");
    answer("  levels   list the demo's levels and their times");
    answer("  path smooth|linear     the path of the whole script");
    answer("  segment smooth|linear  the path of the segment played");
    answer("  fov F, roll R, look E|off  the key played: zoom, roll, entity to look at");
    answer("  speed S  the key played: demo seconds per second of film, 0.05 to 20");
    answer("  clean on|off  the camera without the player's damage, flashes, tints, prints");
    answer("  show all|keys|off  what the world shows of the keys and the path");
    answer("  save     save the script now and go on editing");
    answer("  help     this list");
}

void LiveEditor::showCommand(const std::vector<std::string>& arguments) {
    // Any other count of arguments matches none of the words below and ends in the usage answer.
    const std::string what = arguments.size() == 1 ? lowered(arguments[0]) : "";
    if (what == "all") {
        overlay.shown = PathOverlay::Shown::ALL;
        answer("show: the keys, the path and the lines to what keys look at");
    } else if (what == "keys") {
        overlay.shown = PathOverlay::Shown::KEYS;
        answer("show: the keys only");
    } else if (what == "off") {
        overlay.shown = PathOverlay::Shown::OFF;
        answer("show: nothing but the demo");
    } else {
        return answer("show: give all, keys or off, as in show keys");
    }
    // Reached only after a valid word has set shown, as the usage branch returns before it.
    overlay.refreshNow();
}

void LiveEditor::answer(const std::string& line) { consoleAnswers.push_back(line + "\n"); }

// Sends answers oldest first and stops at the first that does not fit, even if a later one would,
// so the console shows them in the order they were queued.
void LiveEditor::writeConsoleAnswers(MessageBuffer& writer, int32_t keepFree) {
    while (!consoleAnswers.empty()) {
        // The message is built in a buffer of its own to learn its encoded length before the frame
        // is touched. The buffer has two bytes beyond the text for what the message adds to it.
        MessageBuffer part(static_cast<int32_t>(consoleAnswers.front().size()) + 2);
        PrintMessage(consoleAnswers.front()).write(part, writing);
        // With a capacity of 1000, the cursor at 700 and keepFree 200, 100 bytes are left: a part
        // of 100 goes in, one of 101 waits.
        if (part.length > writer.capacity - writer.cursor - keepFree) return;  // the rest in the next frame
        part.cursor = 0;
        part.copyTo(writer, -1);
        // Removed only once copied, so an answer that had to wait is still at the front for the
        // next call.
        consoleAnswers.pop_front();
    }
}
