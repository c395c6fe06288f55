/*
 * Filters messages on their way out for a clean camera: some are dropped by opcode, stuffed texts
 * lose their bf commands, and the rest write themselves. writeAsShown picks this path by the
 * block's view. cleanCameraChanges answers beforehand whether the filter would alter a message, so
 * it must follow the same tests as writeForCleanCamera.
 */
#include "messages/CleanCamera.h"

#include <cctype>

#include "messages/CenterPrintMessage.h"
#include "messages/DamageMessage.h"
#include "messages/EmptyMessage.h"
#include "messages/MessageWriteState.h"
#include "messages/TextMessage.h"

namespace {

constexpr char BONUS_FLASH[] = "bf";

bool separates(char c) { return static_cast<unsigned char>(c) <= ' ' || c == ';'; }

// A client names a command by its first word, in any case.
bool isBonusFlash(const std::string& command) {
    size_t start = 0;
    while (start < command.size() && static_cast<unsigned char>(command[start]) <= ' ') ++start;
    size_t end = start;
    while (end < command.size() && !separates(command[end])) ++end;
    // sizeof counts the closing NUL, hence the minus 1. A word must be exactly two characters
    // long, so "bfg" is kept.
    if (end - start != sizeof BONUS_FLASH - 1) return false;
    for (size_t i = 0; i < end - start; ++i) {
        if (std::tolower(static_cast<unsigned char>(command[start + i])) != BONUS_FLASH[i]) return false;
    }
    return true;
}

const StuffTextMessage* stuffedText(const ServerMessage& message) {
    // Comparing the opcode first spares other messages the dynamic_cast.
    if (message.opcode() != StuffTextMessage::OPCODE_BYTE) return nullptr;
    return dynamic_cast<const StuffTextMessage*>(&message);
}

}  // namespace

bool onlyThePlayerSees(const ServerMessage& message) {
    switch (message.opcode()) {
        case DamageMessage::OPCODE_BYTE:
        case PrintMessage::OPCODE_BYTE:
        case CenterPrintMessage::OPCODE_BYTE:
        case BonusFlashMessage::OPCODE_BYTE: return true;
        default: return false;
    }
}

// A client's command buffer ends a command at a line end, or at a ";"
// outside quotes.
std::string withoutBonusFlash(const std::string& commands) {
    std::string kept;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        const char c = commands[i];
        if (c == '"') quoted = !quoted;
        const bool ends = c == '\n' || (c == ';' && !quoted);
        // The last character closes a command even without a terminator, so a text ending in a
        // bare "bf" is still tested.
        if (!ends && i + 1 < commands.size()) continue;
        // A line end also closes an open quote, so a stray one cannot hide the ";" of later lines.
        if (c == '\n') quoted = false;
        // The terminator goes with its command: "bf;wait" splits into "bf;" and "wait", and "wait"
        // is kept.
        const std::string command = commands.substr(start, i + 1 - start);
        if (!isBonusFlash(command)) kept += command;
        start = i + 1;
    }
    return kept;
}

bool cleanCameraChanges(const ServerMessage& message) {
    if (onlyThePlayerSees(message)) return true;
    const StuffTextMessage* stuffed = stuffedText(message);
    // Commands are only removed whole, never rewritten, so an equal size means an unchanged text.
    return stuffed && withoutBonusFlash(stuffed->text).size() != stuffed->text.size();
}

void writeForCleanCamera(const ServerMessage& message, MessageBuffer& out, const MessageWriteState& output) {
    if (onlyThePlayerSees(message)) return;
    const StuffTextMessage* stuffed = stuffedText(message);
    if (!stuffed) return message.write(out, output);
    const std::string kept = withoutBonusFlash(stuffed->text);
    if (kept.size() == stuffed->text.size()) return message.write(out, output);
    // A text that held nothing but bf commands is left out altogether, with no empty message in
    // its place.
    if (!kept.empty()) StuffTextMessage(kept).write(out, output);
}

void writeAsShown(const ServerMessage& message, MessageBuffer& out, const MessageWriteState& output) {
    if (output.blockView == BlockView::CLEAN_CAMERA) return writeForCleanCamera(message, out, output);
    message.write(out, output);
}
