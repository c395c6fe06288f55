// What editing changes in the client's own settings, and puts back when
// Pivora ends editing. None of these variables is saved in the client's
// configuration, so a client that leaves by itself loses nothing for good.
#include "jobs/ZoomCommands.h"
#include "live/LiveEditor.h"
#include "script/CameraScript.h"

namespace {
constexpr char STOP_LOGGING_CENTRE_PRINTS[] = "con_logcenterprint 0\n";
constexpr char LOG_CENTRE_PRINTS[] = "con_logcenterprint 1\n";
}  // namespace

// With the sign-on, so that the first frame's status line is not copied.
void LiveEditor::quietenClientConsole() {
    if (clientLogsCentrePrints) signOnCommands = STOP_LOGGING_CENTRE_PRINTS;
}

// A client that has left ignores it.
void LiveEditor::releaseClient() {
    std::string commands = clientLogsCentrePrints ? LOG_CENTRE_PRINTS : "";
    if (script.hasFov()) commands += ZoomCommands::commandFor(KeySettings::FOV_DEFAULT);
    if (!commands.empty()) stuffReliable(commands);
}
