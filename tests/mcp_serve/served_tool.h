/*
 * Starts the lavix tool as a child process for each test, with a temporary files folder and port
 * 0, so the server chooses its own port. The server's standard error is sent into a pipe, and a
 * background thread appends it to a shared log under a mutex; SetUp polls that log for the port
 * the server announces. Post sends a body to the current endpoint on that port, and Call wraps a
 * tool's arguments into a JSON-RPC tools/call request and returns its result. Fixtures that derive
 * from this one add server flags through ExtraArguments and may change the endpoint. TearDown
 * stops the server, waits for it, joins the reader and deletes the folder.
 */
#pragma once

// `lavix mcp serve` started as a process for one test: a files folder of its
// own, the port it picked read from its log, plain JSON-RPC calls to it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "mcp/mcp_types.h"

// The test's environment, including the LSAN_OPTIONS set in SetUp, is handed to the child through
// environ.
extern char** environ;

namespace Kel::Testing {

using Kel::Mcp::TJsonValue;
namespace fs = std::filesystem;

class ServedTool : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place with a new folder's name.
        char pattern[] = "/tmp/lavix-serve-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        ::setenv("LSAN_OPTIONS", "suppressions=" LAVIX_GRAPHVIZ_LEAKS, 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end becomes the child's standard error, and the child closes its copy of the
        // read end.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string tool = LAVIX_TOOL;
        std::vector<std::string> args = {tool, "mcp", "serve", "--port", "0", "--files-dir", folder};
        for (const auto& extra : ExtraArguments()) args.push_back(extra);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn runs the tool by the path given and does not search PATH.
        ASSERT_EQ(::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        // The parent has closed its write end, so the reader sees end of file once the child
        // exits.
        errors = pipeFds[0];
        reader = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(errors, buffer, sizeof(buffer));
                // Stops when read returns 0 at end of file, or a negative value on error.
                if (n <= 0) break;
                std::lock_guard guard(logLock);
                log.append(buffer, static_cast<std::size_t>(n));
            }
        });
        const std::string marker = "started on port ";
        // Polls up to 1000 times, 10 ms apart, which is about ten seconds.
        for (int i = 0; i < 1000 && port == 0; ++i) {
            {
                std::lock_guard guard(logLock);
                const auto at = log.find(marker);
                // Waits for the newline, so the whole number has arrived before atoi reads it.
                if (at != std::string::npos && log.find('\n', at) != std::string::npos)
                    port = std::atoi(log.c_str() + at + marker.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GT(port, 0) << Log();
    }

    // Settings of the server under test beyond the port and the files folder.
    virtual std::vector<std::string> ExtraArguments() const { return {}; }

    // The join only returns after the child is gone and the pipe is closed, which is why it
    // follows waitpid.
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (reader.joinable()) reader.join();
        ::close(errors);
        fs::remove_all(folder);
    }

    std::string Log() {
        std::lock_guard guard(logLock);
        return log;
    }

    // A new client is made for each request, with a 120-second read timeout.
    httplib::Result Post(const std::string& body, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120, 0);
        return client.Post(endpoint, headers, body, "application/json");
    }

    // The tool's result object.
    TJsonValue Call(const std::string& tool, TJsonValue arguments) {
        // Every call uses request id 1.
        const TJsonValue request = {{"jsonrpc", "2.0"},
                                    {"id", 1},
                                    {"method", "tools/call"},
                                    {"params", {{"name", tool}, {"arguments", std::move(arguments)}}}};
        const auto result = Post(request.dump());
        // The failure is recorded, and the empty object returned reads as not an error to IsError.
        if (!result || result->status != 200) {
            ADD_FAILURE() << tool << ": " << (result ? result->body : std::string("no answer"));
            return TJsonValue::object();
        }
        return TJsonValue::parse(result->body)["result"];
    }

    static std::string Text(const TJsonValue& result) { return result["content"][0]["text"].get<std::string>(); }
    // A result without isError counts as a success.
    static bool IsError(const TJsonValue& result) { return result.value("isError", false); }

    std::string folder;
    std::string endpoint = "/mcp";
    pid_t pid = 0;
    // Stays 0 until SetUp reads the port from the log.
    int port = 0;
    // The pipe's read end; it is -1 until SetUp opens the pipe.
    int errors = -1;
    std::thread reader;
    std::mutex logLock;
    std::string log;
};

}  // namespace Kel::Testing
