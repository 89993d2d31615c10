#pragma once

// Cooperative cancellation of long operations.
//
// A caller that may need to stop a long operation (a server with a time
// budget per call, a tool that was asked to quit) installs a TCancellation
// for the thread that runs it, with TCancellationScope. Long loops of the
// library and the host call CheckCancelled, which costs a clock read when a
// token is installed and nothing else when none is. Cancelling raises
// EKELCancelled out of the operation at its next check; brackets and
// owners unwind as for any other error.
//
// Threads: Cancel may be called from any thread; the token itself must
// outlive the scope that installs it.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "core/errors.h"
#include "core/export.h"

namespace Kel {

class LAVIX_API EKELCancelled : public EKELError {
public:
    using EKELError::EKELError;
    ~EKELCancelled() override;
};

class LAVIX_API TCancellation {
public:
    using TClock = std::chrono::steady_clock;

    // `budgetMessage` is the message raised when the deadline passes.
    explicit TCancellation(TClock::time_point deadline = TClock::time_point::max(),
                           std::string budgetMessage = "The operation took too long and was cancelled");
    TCancellation(const TCancellation&) = delete;
    TCancellation& operator=(const TCancellation&) = delete;

    void Cancel(const std::string& reason);
    // Raises EKELCancelled when cancelled or past the deadline.
    void ThrowIfCancelled() const;

private:
    TClock::time_point fDeadline;
    std::string fBudgetMessage;
    std::atomic<bool> fCancelled{false};
    mutable std::mutex fLock;  // guards fReason
    std::string fReason;
};

// Installs a token for the calling thread for its lifetime; scopes nest,
// the innermost token being the one checked.
class LAVIX_API TCancellationScope {
public:
    explicit TCancellationScope(const TCancellation& token);
    ~TCancellationScope();
    TCancellationScope(const TCancellationScope&) = delete;
    TCancellationScope& operator=(const TCancellationScope&) = delete;

private:
    const TCancellation* fPrevious;
};

// Raises EKELCancelled when the calling thread's token says so.
LAVIX_API void CheckCancelled();
// The calling thread's token, or nullptr: work handed to another thread
// takes it along (a TCancellationScope there) so that it stays cancellable.
LAVIX_API const TCancellation* CurrentCancellation();

}  // namespace Kel
