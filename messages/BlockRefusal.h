#pragma once

#include <string>

#include "base/TextError.h"

// Bytes that no client could read either, so the block holding them is not
// taken: an opcode (or temp-entity type) that no engine defines, or a server
// info in a protocol this program does not speak.
class BlockRefusal : public TextError {
public:
    enum class Reason { UNKNOWN_MESSAGE, UNSUPPORTED_PROTOCOL };

    BlockRefusal(Reason reason, const std::string& text) : TextError(text), reason(reason) {}

    const Reason reason;
};
