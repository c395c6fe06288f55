#pragma once

#include "messages/TextMessage.h"

// A text shown in the middle of the client's screen. Besides the parse
// constructor it inherits the one from a text, with which the live frame
// builds its status line.
class CenterPrintMessage final : public MessageClass<CenterPrintMessage, TextMessage, 26> {
public:
    using MessageClass::MessageClass;
};
