#pragma once

#include <cstdint>

#include "messages/ParseState.h"
#include "support/SyntheticDemo.h"

// How far parsing the bytes from the given state reads: their length when
// every message ends inside them.
int32_t bytesParsed(const Bytes& bytes, ParseState start);
