/*
 * Runs a function on a new thread with a chosen stack size and waits for it to finish. The
 * caller's cancellation is made current on that thread, and any exception the work throws is
 * rethrown on the caller's thread.
 */
#include "host/large_stack.h"

#include <pthread.h>

#include <cstring>
#include <exception>

#include "core/cancellation.h"
#include "host/host_errors.h"

namespace Kel::Host {

namespace {

// The pointers borrow the caller's own objects, which stay alive because RunWithStack joins the
// thread before returning.
struct TStackWork {
    const std::function<void()>* work;
    const TCancellation* cancellation;
    std::exception_ptr failure;
};

void* RunStackWork(void* argument) {
    auto* job = static_cast<TStackWork*>(argument);
    try {
        if (job->cancellation) {
            // The scope makes the captured cancellation current for the work on this thread.
            const TCancellationScope scope(*job->cancellation);
            (*job->work)();
        } else {
            (*job->work)();
        }
    } catch (...) {
        // Every exception is caught here, so none escapes the thread function.
        job->failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void RunWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) throw EKELError("cannot prepare a thread for the layout");
    TStackWork job{&work, CurrentCancellation(), nullptr};
    pthread_t thread;
    int status = pthread_attr_setstacksize(&attributes, stackBytes);
    if (status == 0) status = pthread_create(&thread, &attributes, &RunStackWork, &job);
    pthread_attr_destroy(&attributes);
    if (status != 0) {
        // Without a thread (a process at its limit), the work runs here.
        work();
        return;
    }
    pthread_join(thread, nullptr);
    // The failure is rethrown only after the join, once the thread has finished with the job.
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace Kel::Host
