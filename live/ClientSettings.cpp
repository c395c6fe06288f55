// What editing changes in the client's own settings, and puts back when
// Pivora ends editing. None of these variables is saved in the client's
// configuration, so a client that leaves by itself loses nothing for good.
#include "base/MessageBuffer.h"
#include "jobs/ZoomCommands.h"
#include "live/LiveEditor.h"
#include "messages/TextMessage.h"
#include "script/CameraScript.h"

namespace {
constexpr char STOP_LOGGING_CENTRE_PRINTS[] = "con_logcenterprint 0\n";
constexpr char LOG_CENTRE_PRINTS[] = "con_logcenterprint 1\n";
}  // namespace

void LiveEditor::quietenClientConsole() {
    if (clientLogsCentrePrints) stuffCommands(STOP_LOGGING_CENTRE_PRINTS);
}

// A client that has left ignores it.
void LiveEditor::releaseClient() {
    std::string commands = clientLogsCentrePrints ? LOG_CENTRE_PRINTS : "";
    if (script.hasFov()) commands += ZoomCommands::commandFor(KeySettings::FOV_DEFAULT);
    if (!commands.empty()) stuffCommands(commands);
}

void LiveEditor::stuffCommands(const std::string& commands) {
    MessageBuffer message(static_cast<int32_t>(commands.size()) + 2);
    StuffTextMessage(commands).write(message, writing);
    message.cursor = 0;
    sendReliable(message);
}
