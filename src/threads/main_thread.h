// The main thread and the calls worker threads hand to it. A worker's call
// waits in a queue until the main thread serves it (CheckSynchronize, from
// its event loop or from a wait for a worker), so handlers that touch the
// windows run on the thread that owns them.
#pragma once

#include <functional>

#include "threads/manual_reset_event.h"

namespace vb {

// The main thread is the one that started the program; SetMainThread makes
// the calling thread the main thread instead (for a host that runs its
// event loop elsewhere).
void SetMainThread();
bool IsMainThread();

// Runs `call` on the main thread and waits until it has run; an exception
// thrown by the call is raised again in the caller. On the main thread the
// call runs at once.
void RunOnMainThread(const std::function<void()>& call);

// Runs every call waiting for the main thread; true when any ran. Does
// nothing when called from another thread.
bool CheckSynchronize();

// Signalled while calls are waiting for the main thread.
TManualResetEvent& MainThreadCallsPending();

}  // namespace vb
