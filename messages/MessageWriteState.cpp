/*
 * Holds the one shared write state, created with its defaults on the first call.
 */
#include "messages/MessageWriteState.h"

MessageWriteState& MessageWriteState::global() {
    static MessageWriteState state;
    return state;
}
