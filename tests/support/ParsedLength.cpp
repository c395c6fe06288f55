/*
 * Parses a buffer message by message with a visitor that discards what it is given, leaving the
 * reader's final position as the result.
 */
#include "support/ParsedLength.h"

#include "messages/MessageReader.h"
#include "messages/MessageVisitor.h"
#include "messages/parseMessage.h"

int32_t bytesParsed(const Bytes& bytes, ParseState start) {
    struct Ignore : MessageVisitor {
        void visit(const ServerMessage&) override {}
    } ignore;
    MessageReader reader(ByteCursor(bytes.data(), static_cast<int32_t>(bytes.size())), start);
    while (!reader.atEnd()) parseMessage(reader, ignore);
    return reader.position();
}
