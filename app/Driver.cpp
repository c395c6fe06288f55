#include "app/Driver.h"

#include <string>

#include "base/Console.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "live/LiveEditor.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"

namespace {

const char* const FALLBACK_SCRIPT = "back.pvk";

int printUsage() {
    printLine("Pivora 2.0.1");
    printLine("");
    printLine("Usage:");
    printLine("pivocam2.exe indemo.dem script.pvk [outdemo.dem] [noedit]");
    return 1;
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

}  // namespace

int runDriver(int argc, char** argv) {
    if (argc < 3) return printUsage();
    const std::string demoPath = argv[1];
    const std::string scriptPath = argv[2];

    printLine("Loading demo...");
    Demo demo;
    if (!demo.load(demoPath)) {
        printLine("Failed to load " + demoPath);
        return 1;
    }
    printLine("Demo loaded");

    CameraScript script;
    bool created = false;
    if (!loadOrCreateScript(script, scriptPath, demo, created)) return 1;

    // One evaluation for the run: the output goes on from where editing left the path.
    PathEvaluation evaluation(demo);
    const bool editing = !(argc >= 5 && std::string(argv[4]) == "noedit");
    if (editing && !editLive(demo, script, evaluation, scriptPath, created)) return 1;

    if (argc < 4) return 0;
    return writeOutput(demo, script, evaluation, argv[3]);
}
