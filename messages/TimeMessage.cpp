/*
 * Reads a server time, reports it to the reader while parsing, and writes it through the output's
 * clock when there is one.
 */
#include "messages/TimeMessage.h"

#include "base/MessageBuffer.h"
#include "messages/MessageReader.h"
#include "messages/MessageWriteState.h"
#include "messages/TimeClock.h"

TimeMessage::TimeMessage(MessageReader& in) : serverTime(in.readFloat()) { in.reportTime(serverTime); }

void TimeMessage::write(MessageBuffer& out, const MessageWriteState& output) const {
    out.writeByte(opcode());
    out.writeFloat(output.clock ? output.clock->timeFor(serverTime) : serverTime);
}
