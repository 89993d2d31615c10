// `lavix mcp serve`: one drawing offered to AI clients over MCP.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "cmd_mcp_tools.h"
#include "commands.h"
#include "host/host_document.h"
#include "host/text_measure_ft.h"
#include "mcp/main_thread.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_text.h"

namespace {

using namespace Kel::Tool;

constexpr const char* kUsage =
    "usage: lavix mcp serve [--port 3001] [--bind 127.0.0.1] [--token TOKEN | --token-file FILE]\n"
    "                       [--drawing FILE] [--allow-origin ORIGIN]... [--allow-host HOST]...\n"
    "                       [--files-dir DIR] [--path /mcp] [--max-request-bytes N]\n"
    "                       [--instructions-file FILE] [--tool-list-ttl MS] [--log-payloads]\n"
    "  Serves one drawing (a new one, or FILE) over MCP at http://BIND:PORT/mcp until\n"
    "  interrupted; logs to stderr.\n"
    "  --port N             TCP port (0 picks a free one; the log names it)\n"
    "  --bind ADDRESS       listening address; other than localhost needs a token\n"
    "  --token TOKEN        bearer token clients must send\n"
    "  --token-file FILE    read the token from the first line of FILE\n"
    "  --drawing FILE       open FILE (.json or .lvx) instead of a new drawing\n"
    "  --allow-origin O     also accept browser origin O (repeatable)\n"
    "  --allow-host H       also accept the Host header H, e.g. name:port behind a proxy\n"
    "                       (repeatable; on a loopback address only loopback names are\n"
    "                       accepted otherwise)\n"
    "  --files-dir DIR      folder that the file tools (save_drawing, load_drawing,\n"
    "                       export_document, ...) may use\n"
    "  --path PATH          the endpoint's path (default /mcp)\n"
    "  --max-request-bytes N  largest request body accepted (default 8388608; 0: no limit)\n"
    "  --instructions-file FILE  instructions sent to clients instead of the built-in ones\n"
    "                       (UTF-8, at most 64 KiB)\n"
    "  --tool-list-ttl MS   how long clients may cache the tool list (default 300000)\n"
    "  --log-payloads       log request and answer bodies (cut at 64 KiB; tokens, keys\n"
    "                       and passwords masked)\n";

// SIGINT and SIGTERM are blocked in every thread of the server and taken by
// one thread that waits for them, so that the main thread can sleep until
// a tool call or the stop arrives instead of polling for a flag.
//
// A stop cancels the tool call that is running (it ends at its next check,
// its update bracket closed); a call that does not come to a check within
// the grace period (a layout inside Graphviz) is abandoned with the whole
// process, which holds nothing that is not already saved: files are
// written whole or not at all.
class TStopSignals {
public:
    // How long the waiter waits after a stop signal for Finished before ending the process itself.
    static constexpr auto kGrace = std::chrono::milliseconds(900);

    // Blocks SIGINT and SIGTERM in the constructing thread and keeps the previous mask in fOld for
    // the destructor. It must be constructed before any thread that should inherit the mask is
    // started.
    explicit TStopSignals(std::function<void()> onStop) : fOnStop(std::move(onStop)) {
        sigemptyset(&fSignals);
        sigaddset(&fSignals, SIGINT);
        sigaddset(&fSignals, SIGTERM);
        // Threads started from here on (the listener's) inherit the mask.
        pthread_sigmask(SIG_BLOCK, &fSignals, &fOld);
    }
    // If the waiter has not taken a signal (fStop still false), it is still in sigwait and is sent
    // SIGTERM on its own thread, which it consumes. fDone is then set and notified, so its grace
    // wait returns at once instead of forcing an exit, and the join completes.
    ~TStopSignals() {
        if (fWaiter.joinable()) {
            if (!fStop) pthread_kill(fWaiter.native_handle(), SIGTERM);
            {
                std::lock_guard guard(fLock);
                fDone = true;
            }
            fDoneChanged.notify_all();
            fWaiter.join();
        }
        // A signal that came after the waiter ended must not kill the
        // process when the mask is lifted.
        timespec none{};
        // sigtimedwait with a zero timeout takes one pending SIGINT or SIGTERM without blocking.
        // The loop drains them all, so none is delivered with its default action once the old mask
        // is restored.
        while (sigtimedwait(&fSignals, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &fOld, nullptr);
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // Pumps tool calls on the calling (main) thread until a signal arrives.
    void PumpUntilSignalled() {
        // On the first signal the waiter sets fStop, runs the stop callback and wakes the main
        // thread, whose WaitAndPump loop then sees fStop. It then gives the main thread kGrace to
        // call Finished. If that does not happen, it writes a message to descriptor 2 with one
        // write and leaves through std::_Exit, which skips destructors and atexit handlers. The
        // exit status is 128 + signal, e.g. 130 for SIGINT.
        fWaiter = std::thread([this] {
            int signal = 0;
            sigwait(&fSignals, &signal);
            fStop = true;
            if (fOnStop) fOnStop();
            Kel::Mcp::TMainThread::Wake();
            std::unique_lock guard(fLock);
            if (!fDoneChanged.wait_for(guard, kGrace, [this] { return fDone; })) {
                static const char kMessage[] = "lavix mcp: a tool call did not stop in time; exiting\n";
                (void)!::write(2, kMessage, sizeof(kMessage) - 1);
                std::_Exit(128 + signal);
            }
        });
        while (!fStop) Kel::Mcp::TMainThread::WaitAndPump(std::chrono::hours(1));
    }

    // The main thread is done with tool calls; the waiter need not force the exit.
    void Finished() {
        {
            // Setting fDone under fLock before notifying means the waiter's predicate cannot miss
            // it.
            std::lock_guard guard(fLock);
            fDone = true;
        }
        fDoneChanged.notify_all();
    }

private:
    // fSignals is the blocked set of SIGINT and SIGTERM; fOld is the mask in force before
    // construction.
    sigset_t fSignals{};
    sigset_t fOld{};
    // Written by the waiter; read by the main thread's pump loop and by the destructor.
    std::atomic<bool> fStop{false};
    std::function<void()> fOnStop;
    std::mutex fLock;
    std::condition_variable fDoneChanged;
    // Guarded by fLock and announced through fDoneChanged. It becomes true once the main thread
    // has finished with tool calls, or when the destructor runs.
    bool fDone = false;
    std::thread fWaiter;
};

int Fail(std::ostream& err, const std::string& problem, int code) {
    err << "lavix mcp: " << problem << "\n";
    if (code == kExitUsage) err << kUsage;
    return code;
}

// Only the first line counts, with trailing carriage returns, spaces and tabs removed; "abc \r"
// gives "abc". An unreadable file gives no value. An empty first line gives an empty token, which
// Serve refuses.
std::optional<std::string> ReadToken(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

// A whole decimal number from 0 to 2^31 - 1.
std::optional<std::int32_t> Count(const std::string& text) {
    // Only digits, 1 to 10 of them, so std::stoll cannot overflow. "2147483648" has 10 digits and
    // is refused by the bound, while "00012" is accepted as 12.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long n = std::stoll(text);
    if (n > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

// The instructions a deployment gives its clients: UTF-8 text of at most
// 64 KiB, not blank (a blank text would silently mean the built-in one).
std::optional<std::string> ReadInstructions(const std::string& file, std::string& problem) {
    constexpr std::size_t kMax = 64 * 1024;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read the instructions file " + file;
        return std::nullopt;
    }
    // Reads at most kMax + 1 bytes. Getting more than kMax proves the file too large without
    // reading all of it; for example, 65537 bytes read is refused.
    std::string text(kMax + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMax) {
        problem = "the instructions file " + file + " is larger than 64 KiB";
        return std::nullopt;
    }
    // NUL bytes are refused along with invalid UTF-8.
    if (!Kel::Mcp::Text::IsValidUtf8(text) || text.find('\0') != std::string::npos) {
        problem = "the instructions file " + file + " is not UTF-8 text";
        return std::nullopt;
    }
    if (Kel::Mcp::Text::Trim(text).empty()) {
        problem = "the instructions file " + file + " is empty";
        return std::nullopt;
    }
    return text;
}

int Serve(CommandArgs args, std::ostream& out, std::ostream& err) {
    int port = 3001;
    std::string bind = "127.0.0.1";
    std::optional<std::string> token;
    std::optional<std::string> tokenFile;
    std::optional<std::string> drawing;
    std::string origins;
    std::string hosts;
    std::optional<std::string> path;
    std::optional<std::int32_t> maxRequestBytes;
    std::optional<std::int32_t> toolListTtl;
    std::optional<std::string> instructionsFile;
    std::optional<std::string> instructions;
    bool logPayloads = false;
    Mcp::TToolOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (arg == "--log-payloads") {
            logPayloads = true;
            continue;
        }
        // Every option other than --help and --log-payloads takes the next argument; anything
        // else, including a bare name, is an unknown argument.
        const bool takesValue = arg == "--port" || arg == "--bind" || arg == "--token" || arg == "--token-file" ||
                                arg == "--drawing" || arg == "--allow-origin" || arg == "--allow-host" ||
                                arg == "--files-dir" || arg == "--path" || arg == "--max-request-bytes" ||
                                arg == "--instructions-file" || arg == "--tool-list-ttl";
        if (!takesValue) return Fail(err, "unknown argument '" + arg + "'", kExitUsage);
        if (i + 1 >= args.size()) return Fail(err, arg + " needs a value", kExitUsage);
        const std::string& value = args[++i];
        if (arg == "--port") {
            // The length is checked before std::stoi, so at most five digits are converted;
            // "99999" passes that test and is then refused by the 65535 bound.
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) > 65535)
                return Fail(err, "--port must be a number from 0 to 65535", kExitUsage);
            port = std::stoi(value);
        } else if (arg == "--bind") {
            bind = value;
        } else if (arg == "--token") {
            token = value;
        } else if (arg == "--token-file") {
            tokenFile = value;
        } else if (arg == "--drawing") {
            drawing = value;
        } else if (arg == "--allow-origin") {
            // Repeated options are joined with ';'. For example, --allow-origin A --allow-origin B
            // gives "A;B", which is handed to SetAllowedOrigins whole.
            origins += (origins.empty() ? "" : ";") + value;
        } else if (arg == "--allow-host") {
            hosts += (hosts.empty() ? "" : ";") + value;
        } else if (arg == "--path") {
            // Accepts 2 to 200 characters starting with '/'. So "/" alone is refused, as is a path
            // holding a query, a fragment, a percent escape or whitespace.
            if (value.size() < 2 || value[0] != '/' || value.size() > 200 ||
                value.find_first_of("?#% \t\r\n") != std::string::npos)
                return Fail(err, "--path must start with / and hold no blank, ?, # or %", kExitUsage);
            path = value;
        } else if (arg == "--max-request-bytes") {
            const auto n = Count(value);
            if (!n) return Fail(err, "--max-request-bytes must be a number from 0 to 2147483647", kExitUsage);
            maxRequestBytes = *n;
        } else if (arg == "--tool-list-ttl") {
            const auto n = Count(value);
            if (!n) return Fail(err, "--tool-list-ttl must be a number of milliseconds from 0 to 2147483647", kExitUsage);
            toolListTtl = *n;
        } else if (arg == "--instructions-file") {
            instructionsFile = value;
        } else {
            // The only option left that takes a value is --files-dir.
            options.filesDir = value;
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (token && tokenFile) return Fail(err, "give --token or --token-file, not both", kExitUsage);
    if (tokenFile) {
        token = ReadToken(*tokenFile);
        // An unreadable or empty token file is a failure, not a usage error.
        if (!token) return Fail(err, "cannot read the token file " + *tokenFile, kExitFailure);
        if (token->empty()) return Fail(err, "the token file " + *tokenFile + " is empty", kExitFailure);
    }
    if (instructionsFile) {
        std::string problem;
        instructions = ReadInstructions(*instructionsFile, problem);
        if (!instructions) return Fail(err, problem, kExitFailure);
    }
    // The folder is checked once, before anything is served.
    if (options.filesDir && !std::filesystem::is_directory(*options.filesDir))
        return Fail(err, "--files-dir " + *options.filesDir + " is not a folder", kExitFailure);

    try {
        // Records this thread as the one that TMainThread::Run hands work to; it is the thread
        // that pumps in PumpUntilSignalled.
        Kel::Mcp::TMainThread::SetMainThread();
        std::unique_ptr<Kel::Host::THostLabel> document =
            drawing ? Kel::Host::THostLabel::Open(*drawing) : std::make_unique<Kel::Host::THostLabel>();
        // Flow shapes lay their texts out in the real fonts whenever they
        // change; without fonts the server still serves everything else.
        if (const auto why = Kel::Host::UseRealFonts(*document))
            err << "lavix mcp: texts will not be laid out: " << *why << "\n";

        std::mutex logLock;
        // Declared after the document, so the server is destroyed before the drawing it serves.
        Kel::Mcp::TLVXMCPServer server;
        // Every request is logged, so a line costs one write, not one per piece.
        server.SetOnLog([&](Kel::Mcp::TLVXMCPServer&, const std::string& message) {
            const std::string line = "lavix mcp: " + message + "\n";
            // The lock keeps lines written from different threads from interleaving.
            std::lock_guard guard(logLock);
            err.write(line.data(), static_cast<std::streamsize>(line.size()));
            err.flush();
        });
        server.SetPort(static_cast<std::uint16_t>(port));
        server.SetBindAddress(bind);
        if (token) server.SetAuthToken(*token);
        server.SetAllowedOrigins(origins);
        server.SetAllowedHosts(hosts);
        server.SetDrawLabel(document.get());
        if (path) server.SetEndpointPath(*path);
        if (maxRequestBytes) server.SetMaxRequestBytes(*maxRequestBytes);
        if (toolListTtl) server.SetToolListCacheTTL(*toolListTtl);
        if (instructions) server.SetInstructions(*instructions);
        server.SetLogPayloads(logPayloads);
        Mcp::RegisterStarterTools(server, options);

        // Constructed before server.Start so the listener's threads inherit the blocked signals.
        // On a stop, it cancels the tool call that is running.
        TStopSignals signals([&server] { server.CancelRunningCall("The server is stopping"); });
        server.Start();
        // Returns only after a stop signal has arrived.
        signals.PumpUntilSignalled();
        // Finished comes after Stop, so the grace period also covers the server's shutdown; if
        // Stop takes longer than kGrace, the waiter ends the process.
        server.Stop();
        signals.Finished();
        // Detaches the document before the server and the document go out of scope.
        server.SetDrawLabel(nullptr);
        return kExitOk;
    } catch (const Kel::EKELError& e) {
        return Fail(err, e.what(), kExitFailure);
    }
}

int RunMcp(CommandArgs args, std::ostream& out, std::ostream& err) {
    // "serve" is the only subcommand; Serve receives only the arguments after it.
    if (args.empty()) return Fail(err, "no subcommand", kExitUsage);
    if (args[0] == "--help" || args[0] == "-h") {
        out << kUsage;
        return kExitOk;
    }
    if (args[0] != "serve") return Fail(err, "unknown subcommand '" + args[0] + "'", kExitUsage);
    return Serve(args.subspan(1), out, err);
}

const bool kRegistered = RegisterCommand({"mcp", "serve a drawing to AI clients over MCP (mcp serve)", &RunMcp});

}  // namespace
