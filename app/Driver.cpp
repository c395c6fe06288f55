#include "app/Driver.h"

#include <algorithm>
#include <string>

#include "base/Console.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "jobs/PathPicture.h"
#include "live/LiveEditor.h"
#include "map/GameData.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"

namespace {

const char* const FALLBACK_SCRIPT = "back.pvk";
const char* const VERSION = "Pivora 2.0.1";
const char* const ARGUMENTS = " indemo.dem script.pvk [outdemo.dem] [noedit]";
const char* const PICTURE_ARGUMENTS = " --picture path.svg [--game DIR] indemo.dem script.pvk";
const char* const GAME_FOLDER_VARIABLE = "QUAKE_DIR";

void printUsageFor(const std::string& programName) {
    printLine(VERSION);
    printLine("");
    printLine("Usage:");
    printLine(programName + ARGUMENTS);
}

// Too few arguments: the usage under the name the tool has always given.
int printUsage() {
    printUsageFor("pivocam2.exe");
    return 1;
}

// Asked for: the usage under the program's own name, and what each word means.
int printHelp(const std::string& programName) {
    printUsageFor(programName);
    printLine(programName + PICTURE_ARGUMENTS);
    printLine("");
    printLine("  indemo.dem   the recorded demo");
    printLine("  script.pvk   the camera script; made anew when it cannot be loaded");
    printLine("  outdemo.dem  where the re-filmed demo goes");
    printLine("  noedit       convert only: no client is awaited and the script is only read");
    printLine("  --picture    draw the camera's path over each filmed level's map as an SVG picture, and only");
    printLine("               that: no client is awaited and no script or demo is written");
    printLine(std::string("  --game       the Quake folder that holds id1/, for the maps (else ") +
              GAME_FOLDER_VARIABLE + ")");
    printLine("");
    printLine("Without noedit Pivora awaits a Quake client on UDP port 26000.");
    std::string helpWords;
    for (const std::string& word : CommandLine::helpWords()) helpWords += (helpWords.empty() ? "" : ", ") + word;
    printLine(programName + " " + helpWords + ": this text; " + programName + " --version: the version");
    return 0;
}

bool asksForHelp(const std::string& word) {
    const std::vector<std::string>& words = CommandLine::helpWords();
    return std::find(words.begin(), words.end(), word) != words.end();
}

// False when the file is there but cannot be read whole: the run stops
// before anything is written, so the file stays as the user left it.
bool loadOrCreateScript(CameraScript& script, const std::string& path, const Demo& demo, bool& created) {
    printLine("Loading script...");
    const ScriptLoad loaded = script.load(path);
    created = false;
    if (loaded) {
        printLine("Script loaded");
        return true;
    }
    if (loaded.refused()) {
        printLine(loaded.error);
        return false;
    }
    printLine("Couldn't load " + path + ", creating a new script");
    script.createFromDemo(demo);
    created = true;
    return true;
}

void saveScript(const CameraScript& script, const std::string& path) {
    if (script.save(path)) {
        printLine("Script saved");
        return;
    }
    printLine("Failed to save load " + path + ", will try to save to back.pvk");
    script.save(FALLBACK_SCRIPT);
}

// Live editing with a client; false when no client could be accepted.
bool editLive(Demo& demo, CameraScript& script, PathEvaluation& evaluation, const std::string& scriptPath,
              bool created) {
    printLine("Awaiting client");
    LiveEditor editor(demo, script, evaluation, scriptPath);
    if (created) editor.editCreatedScript();
    if (!editor.accept()) {
        printLine("Failed to accept client connection");
        return false;
    }
    printLine("Client connected, start editing");
    editor.runEditLoop();
    printLine("Client disconnected");
    saveScript(script, scriptPath);
    return true;
}

// The output is generated as it is written, block by block.
int writeOutput(const Demo& demo, const CameraScript& script, PathEvaluation& evaluation,
                const std::string& outputPath) {
    printLine("Generated output");
    if (!writeOutputDemo(demo, script, evaluation, outputPath)) {
        printLine("Failed to write " + outputPath);
        return 1;
    }
    printLine("Saved output");
    return 0;
}

bool loadDemo(Demo& demo, const std::string& path) {
    printLine("Loading demo...");
    if (!demo.load(path)) {
        printLine("Failed to load " + path);
        return false;
    }
    printLine("Demo loaded");
    return true;
}

// The game folder named on the command line, else in the environment.
GameData gameDataFor(const RunOptions& options) {
    if (options.game) return GameData(*options.game);
    if (const auto folder = CommandLine::environmentValue(GAME_FOLDER_VARIABLE)) return GameData(*folder);
    return GameData::none("no game folder given");
}

// The picture only: the script is read as a conversion reads it, and nothing
// but the picture is written.
int drawPicture(const RunOptions& options, const std::string& programName) {
    if (options.words.size() != 2) {
        printLine("Usage:");
        printLine(programName + PICTURE_ARGUMENTS);
        return 1;
    }
    // A slip of the fingers must not put a picture in place of the demo or the script.
    for (const std::string& word : options.words) {
        if (word == *options.picture) {
            printLine("The picture would replace " + word);
            return 1;
        }
    }
    Demo demo;
    if (!loadDemo(demo, options.words[0])) return 1;
    CameraScript script;
    bool created = false;
    if (!loadOrCreateScript(script, options.words[1], demo, created)) return 1;
    PathEvaluation evaluation(demo);
    GameData game = gameDataFor(options);
    if (!drawPathPicture(demo, script, evaluation, game, *options.picture)) {
        printLine("Failed to write " + *options.picture);
        return 1;
    }
    printLine("Saved picture");
    return 0;
}

}  // namespace

int runDriver(const CommandLine& line) {
    if (!line.arguments.empty() && asksForHelp(line.arguments[0])) return printHelp(line.programName);
    if (!line.arguments.empty() && line.arguments[0] == "--version") {
        printLine(VERSION);
        return 0;
    }
    const RunOptions options = line.options();
    if (!options.error.empty()) {
        printLine(options.error);
        return 1;
    }
    if (options.picture) return drawPicture(options, line.programName);
    const std::vector<std::string>& words = options.words;
    if (words.size() < 2) return printUsage();
    const std::string& demoPath = words[0];
    const std::string& scriptPath = words[1];

    Demo demo;
    if (!loadDemo(demo, demoPath)) return 1;

    CameraScript script;
    bool created = false;
    if (!loadOrCreateScript(script, scriptPath, demo, created)) return 1;

    // One evaluation for the run: the output goes on from where editing left the path.
    PathEvaluation evaluation(demo);
    const bool editing = !(words.size() >= 4 && words[3] == "noedit");
    if (editing && !editLive(demo, script, evaluation, scriptPath, created)) return 1;

    if (words.size() < 3) return 0;
    return writeOutput(demo, script, evaluation, words[2]);
}
