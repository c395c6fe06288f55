#pragma once

#include <cstdint>

#include "support/UdpPeer.h"
#include "demo/DemoBlock.h"

class Demo;

// A block of exactly length bytes of messages written back as they are;
// with opcode 25 it starts with a sign-on number; empty for 0.
DemoBlock blockOfLength(int length, uint8_t opcode = 0x01);
// The bytes a test's link sends for a block of the demo: its messages
// re-encoded, with their recorded times.
Bytes bytesOf(const Demo& demo, const DemoBlock& block);
