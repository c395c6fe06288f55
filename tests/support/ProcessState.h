#pragma once

// Puts every piece of process-wide state back to its start-up value, so each
// test sees a fresh run.
void resetProcessState();
