/*
 * Sets up a link's write state and closes its socket at the end.
 */
#include "net/ClientLink.h"

#include "demo/Demo.h"

const ACE_Time_Value ClientLink::RECEIVE_TIMEOUT(50, 0);
const ACE_Time_Value ClientLink::SIGNON_DELAY(1, 0);

// The state points at this link's own clock, so it must not outlive the link.
ClientLink::ClientLink(Demo& demo) : demo(demo), writing(demo.liveWriting()) { writing.clock = &liveClock; }

// ACE sockets do not close themselves.
ClientLink::~ClientLink() { clientSocket.close(); }
