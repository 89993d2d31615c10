#pragma once

// Hands closures from worker threads to the application's main thread.
//
// The document may only be touched on the main thread. A worker that needs
// it calls Run, which queues the closure and blocks until the main thread
// has run it (an exception travels back to the worker). A call made on the
// main thread itself runs at once. The host keeps calling Pump (or
// WaitAndPump) from its loop for as long as workers may hand work over.
// A host without an event loop of its own can block in WaitAndPump with a
// long timeout and end it early with Wake (from any thread).

#include <chrono>
#include <functional>

#include "core/export.h"

namespace Kel::Mcp {

class LAVIX_API TMainThread {
public:
    // The thread that loaded the library is the main thread until a host
    // names another one (for instance when the library is loaded late).
    static void SetMainThread();
    static bool IsMainThread();

    // Runs `work` on the main thread and waits for it.
    static void Run(const std::function<void()>& work);

    // Runs every closure queued so far; returns how many ran.
    static int Pump();
    // Waits up to `timeout` for work to arrive or for Wake, then pumps.
    static int WaitAndPump(std::chrono::milliseconds timeout);
    // Ends the current WaitAndPump, or the next one when none is waiting.
    static void Wake();
};

}  // namespace Kel::Mcp
