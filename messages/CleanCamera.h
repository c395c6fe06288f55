#pragma once

#include <string>

class MessageBuffer;
class ServerMessage;
struct MessageWriteState;

// What a clean camera leaves out of the recorded messages of a block that
// shows it: what only the recording player saw on the screen. Damage (the
// screen reddens and the view tilts), the bonus flash (its own message, or
// the stuffed command bf), prints and centre prints. The tint of a powerup
// goes with the player state's items (ClientDataMessage). Everything else,
// sounds and effects and the intermission's texts, stays.

// Whether a clean camera leaves the message out whole.
bool onlyThePlayerSees(const ServerMessage& message);
// A stuffed command text without its bf commands; the other commands stay
// as they stand, each with the ";" or line end that ends it.
std::string withoutBonusFlash(const std::string& commands);
// Whether a clean camera leaves out the message or part of its text, so that
// its block cannot be copied as recorded.
bool cleanCameraChanges(const ServerMessage& message);
// Writes the message as a clean camera shows it, or nothing.
void writeForCleanCamera(const ServerMessage& message, MessageBuffer& out, const MessageWriteState& output);
// Writes the message as the block being written shows it: through a clean
// camera as above, else as it is.
void writeAsShown(const ServerMessage& message, MessageBuffer& out, const MessageWriteState& output);
