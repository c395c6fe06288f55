#pragma once

#include <string>
#include <vector>

#include "demo/DemoBlock.h"
#include "messages/MessageWriteState.h"
#include "support/SyntheticDemo.h"

class ServerMessage;

// Bytes written as hex pairs, spaces optional: "0A 3F00" is 0A 3F 00.
Bytes hexBytes(const std::string& hex);
// Upper-case hex pairs separated by single spaces.
std::string hexText(const Bytes& bytes);

// A block parsed from message bytes, as the loader would parse it, starting
// in the given protocol.
DemoBlock parsedBlock(const Bytes& bytes, const ProtocolFormat& format = {});
DemoBlock parsedBlock(const std::string& hex, const ProtocolFormat& format = {});
// The same, carrying the parse state on from block to block as the loader does.
DemoBlock parsedBlock(const std::string& hex, ParseState& state);
// The block re-encoded from its messages, as the given output writes them
// (by default live, without a model list).
std::string reencodedHex(const DemoBlock& block, const MessageWriteState& output = {});
// The bytes one message writes.
std::string writtenHex(const ServerMessage& message, const MessageWriteState& output = {});

// The unqualified class name of a message, for readable failures.
std::string className(const ServerMessage& message);
std::vector<std::string> classNames(const DemoBlock& block, const ModelRegistry* models = nullptr);
