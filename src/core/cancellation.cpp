/*
 * Keeps a per-thread chain of cancellation tokens through a thread-local pointer; scopes push and
 * pop it, and CheckCancelled asks the innermost token.
 */
#include "core/cancellation.h"

namespace Kel {

namespace {
thread_local const TCancellation* tCurrent = nullptr;
}

EKELCancelled::~EKELCancelled() = default;

TCancellation::TCancellation(TClock::time_point deadline, std::string budgetMessage)
    : fDeadline(deadline), fBudgetMessage(std::move(budgetMessage)) {}

void TCancellation::Cancel(const std::string& reason) {
    {
        std::lock_guard guard(fLock);
        // The first reason wins; later Cancel calls change nothing.
        if (fCancelled) return;
        fReason = reason;
    }
    fCancelled = true;
}

void TCancellation::ThrowIfCancelled() const {
    if (fCancelled) {
        std::lock_guard guard(fLock);
        throw EKELCancelled(fReason);
    }
    // A deadline of time_point::max() means none, so the clock is not read.
    if (fDeadline != TClock::time_point::max() && TClock::now() >= fDeadline) throw EKELCancelled(fBudgetMessage);
}

TCancellationScope::TCancellationScope(const TCancellation& token) : fPrevious(tCurrent) { tCurrent = &token; }

// Restores the outer token, so scopes must end in reverse order of creation.
TCancellationScope::~TCancellationScope() { tCurrent = fPrevious; }

void CheckCancelled() {
    if (tCurrent) tCurrent->ThrowIfCancelled();
}

const TCancellation* CurrentCancellation() { return tCurrent; }

}  // namespace Kel
