/*
 * Takes one command line from the loaded demo to the written output. The demo comes first, since a
 * script that cannot be loaded is built from it. Live editing and the output then work on these
 * same two objects, so the output follows the script in memory, not the file it was saved to. A
 * failed demo load, a client that is not accepted or a failed output write ends the run with 1; a
 * failed script save is only printed, and the run goes on.
 */
#include "app/Driver.h"

#include <string>

#include "base/Console.h"
#include "demo/Demo.h"
#include "jobs/OutputGeneration.h"
#include "live/LiveEditor.h"
#include "script/CameraScript.h"

namespace {

const char* const FALLBACK_SCRIPT = "back.pvk";

int printUsage() {
    printLine("Pivora 2.0.1");
    printLine("");
    printLine("Usage:");
    printLine("pivocam2.exe indemo.dem script.pvk [outdemo.dem] [noedit]");
    return 1;
}

void loadOrCreateScript(CameraScript& script, const std::string& path, const Demo& demo) {
    printLine("Loading script...");
    if (script.load(path)) {
        printLine("Script loaded");
        return;
    }
    printLine("Couldn't load " + path + ", creating a new script");
    script.createFromDemo(demo);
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
bool editLive(Demo& demo, CameraScript& script, const std::string& scriptPath) {
    printLine("Awaiting client");
    LiveEditor editor(demo, script, scriptPath);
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
int writeOutput(const Demo& demo, CameraScript& script, const std::string& outputPath) {
    printLine("Generated output");
    if (!writeOutputDemo(demo, script, outputPath)) {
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
    loadOrCreateScript(script, scriptPath, demo);

    // Only a fourth argument can switch editing off, so an output path must come before it. With
    // three arguments, in.dem s.pvk noedit, argc is 4: editing runs and noedit becomes the
    // output's file name.
    const bool editing = !(argc >= 5 && std::string(argv[4]) == "noedit");
    if (editing && !editLive(demo, script, scriptPath)) return 1;

    if (argc < 4) return 0;
    return writeOutput(demo, script, argv[3]);
}
