// `lavix edit FILE`: the drawing in the browser, edited by the engine. The
// page is served on the loopback address under a random token; the engine
// runs on this program's main thread, to which the listener's workers hand
// every request.
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "commands.h"
#include "edit_session.h"
#include "host/text_measure_ft.h"
#include "mcp/http_listener.h"
#include "mcp/main_thread.h"

// Passed to posix_spawnp so the launched program gets this process's environment.
extern char** environ;

namespace {

using namespace Kel::Tool;

constexpr const char* kUsage =
    "usage: lavix edit FILE [--port N] [--bind ADDRESS] [--no-browser]\n"
    "  Opens FILE (.json or .lvx; a new drawing when it does not exist) in a browser page\n"
    "  and edits it until interrupted. Saving writes FILE and nothing else.\n"
    "  --port N          TCP port (0, the default, picks a free one)\n"
    "  --bind ADDRESS    listening address (default 127.0.0.1)\n"
    "  --no-browser      only print the page's address\n";

// Prints the problem, and the usage text only for usage errors. It returns the code, so callers
// can write return Fail(...).
int Fail(std::ostream& err, const std::string& problem, int code) {
    err << "lavix edit: " << problem << "\n";
    if (code == kExitUsage) err << kUsage;
    return code;
}

// The desktop's browser, started without a shell: the address is ours.
void OpenBrowser(const std::string& url) {
    // posix_spawnp searches PATH for xdg-open and passes the URL as a separate argv entry, so no
    // shell parses it. On success a detached thread waits for the child so it is reaped. A failed
    // spawn is silent, because the URL has already been printed.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

int RunEdit(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string file;
    int port = 0;
    std::string bind = "127.0.0.1";
    bool browser = true;
    // Options may come before or after the file. --help anywhere prints the usage and exits.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (arg == "--no-browser") {
            browser = false;
        } else if (arg == "--port" || arg == "--bind") {
            if (i + 1 >= args.size()) return Fail(err, arg + " needs a value", kExitUsage);
            const std::string& value = args[++i];
            if (arg == "--bind") {
                bind = value;
            } else if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                       std::stoi(value) > 65535) {
                // The five-digit limit is checked before std::stoi, so the conversion cannot
                // overflow. For example, "70000" passes the length test and is then refused by the
                // 65535 bound.
                return Fail(err, "--port must be a number from 0 to 65535", kExitUsage);
            } else {
                port = std::stoi(value);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail(err, "unknown argument '" + arg + "'", kExitUsage);
        } else if (file.empty()) {
            file = arg;
        } else {
            return Fail(err, "one drawing at a time", kExitUsage);
        }
    }
    if (file.empty()) return Fail(err, "no drawing named", kExitUsage);
    try {
        // The result is unused; only the call itself matters here. Any EKELError it throws ends
        // the command with kExitFailure before a document is opened or a port is bound.
        Kel::Host::FormatOfFileName(file);
        Kel::Mcp::TMainThread::SetMainThread();
        // A FILE that does not exist yet starts a new, empty drawing under that name.
        auto document = std::filesystem::exists(file) ? Kel::Host::THostLabel::Open(file)
                                                      : std::make_unique<Kel::Host::THostLabel>();
        if (const auto why = Kel::Host::UseRealFonts(*document))
            err << "lavix edit: texts will not be laid out: " << *why << "\n";
        const std::string token = NewEditToken();
        std::unique_ptr<TEditSession> session;
        // Runs on the listener's worker threads. It copies what the session needs out of the
        // request, then hands the work to the main thread through TMainThread::Run, so the session
        // and document are used only there.
        Kel::Mcp::THttpListener listener([&session](Kel::Mcp::THttpRequest& request, Kel::Mcp::THttpResponse& response) {
            TEditRequest r;
            r.method = request.Method();
            r.path = request.Path();
            r.host = request.Header("Host");
            r.origin = request.Header("Origin");
            // Bodies are read up to 1 << 20 bytes (1 MiB). Any result other than brOk is answered
            // with 413 without involving the main thread.
            if (request.ReadBody(r.body, 1 << 20) != Kel::Mcp::TBodyRead::brOk) {
                response.status = 413;
                response.contentType = "application/json";
                response.body = "{\"error\":\"the request is too large\"}";
                return;
            }
            TEditResponse answer;
            Kel::Mcp::TMainThread::Run([&] { answer = session->Handle(r); });
            response.status = answer.status;
            response.contentType = answer.contentType;
            response.body = std::move(answer.body);
            // Every session answer, whatever its status, gets no-store caching, no MIME sniffing
            // and a content policy allowing only the page's own origin, inline styles and data:
            // images.
            response.SetHeader("Cache-Control", "no-store");
            response.SetHeader("X-Content-Type-Options", "nosniff");
            response.SetHeader("Content-Security-Policy",
                               "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:");
        });
        // Signals are taken by one waiting thread (the listener's threads
        // inherit the mask), so that the main thread sleeps until work comes.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // Blocked before listener.Start, so each worker thread is created with the mask already in
        // place.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        const int bound = listener.Start(bind, port);
        // Created after Start because it is given the port actually bound; with --port 0 that is
        // the port the system picked.
        session = std::make_unique<TEditSession>(std::move(document), file, token, bound);
        session->AllowAddress(bind);
        const std::string url = "http://" + (bind.find(':') != std::string::npos ? "[" + bind + "]" : bind) + ":" +
                                std::to_string(bound) + "/t/" + token + "/";
        out << url << std::endl;
        if (browser) OpenBrowser(url);
        std::atomic<bool> stop{false};
        // Waits for SIGINT or SIGTERM, sets stop, and wakes the main thread so its WaitAndPump
        // returns at once rather than after the hour.
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&signals, &signal);
            stop = true;
            Kel::Mcp::TMainThread::Wake();
        });
        while (!stop) Kel::Mcp::TMainThread::WaitAndPump(std::chrono::hours(1));
        waiter.join();
        // The callback pumps the main thread's queue while the listener stops, so work that
        // in-flight requests handed over can still run.
        listener.Stop([] { Kel::Mcp::TMainThread::Pump(); });
        return kExitOk;
    } catch (const Kel::EKELError& e) {
        return Fail(err, e.what(), kExitFailure);
    }
}

const bool kRegistered = RegisterCommand({"edit", "edit a drawing in the browser", &RunEdit});

}  // namespace
