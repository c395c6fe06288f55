#pragma once

#include <cstdint>

#include "support/UdpPeer.h"
#include "demo/DemoBlock.h"

// A block of exactly length bytes: one filler message of the given opcode
// (25 makes it a sign-on number as far as the sign-on can tell); empty for 0.
DemoBlock blockOfLength(int length, uint8_t opcode = 0x01);
// The bytes the link sends for a block: its messages re-encoded.
Bytes bytesOf(const DemoBlock& block);
