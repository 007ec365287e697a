#pragma once

// Makes the test program's operator new fail on purpose. A failing allocation behaves as one
// that found no memory: operator new runs the installed new-handler and tries again.
namespace allocation_failure {

// The n-th allocation from now on (counting from 1) fails. Once: only its first try fails,
// so the new-handler can rescue it. Otherwise it and every later allocation fail until
// disarm().
void failAt(long n, bool once);
void disarm();
// Allocations counted since the last failAt (or disarm).
long allocationsSeen();

// True when this build can replace the allocator (not under the sanitizers).
bool available();

} // namespace allocation_failure
