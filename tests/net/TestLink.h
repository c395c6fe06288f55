#pragma once

#include <string>

#include "net/ClientLink.h"

// The link with its waits shortened through the seams the product leaves at
// their constants, and its state readable for the test's report. Its time
// messages carry the recorded times instead of the live clock, so that a
// test can know every byte it sends.
class TestLink : public ClientLink {
public:
    explicit TestLink(Demo& demo, ACE_Time_Value timeout = RECEIVE_TIMEOUT, ACE_Time_Value delay = ACE_Time_Value::zero)
        : ClientLink(demo) {
        receiveTimeout = timeout;
        signOnDelay = delay;
        writing.clock = nullptr;
    }

    int32_t nextSequence() const { return sequence; }
    int32_t nextReliableSequence() const { return reliableSequence; }
    // The client socket's local IPv4 address, dotted.
    std::string boundAddress() const {
        ACE_INET_Addr local;
        clientSocket.get_local_addr(local);
        return local.get_host_addr();
    }
};
