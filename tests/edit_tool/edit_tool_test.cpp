// `lavix edit` as a process: it prints its address, serves the page and the
// requests under its token only, saves the opened file, and ends on SIGTERM.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

// environ is handed to posix_spawn so that the child runs with this test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(EditTool, ServesUnderItsTokenSavesAndStops) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; it returns
    // null when it cannot create the folder.
    char pattern[] = "/tmp/lavix-edit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const std::string file = (folder / "plan.json").string();
    int out[2];
    // out[0] is the read end and out[1] the write end; the child's standard output is duplicated
    // onto out[1], and the child closes out[0].
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The helper takes the tool's command line: the command, then its arguments.
    std::vector<std::string> args = {LAVIX_EDIT_HELPER, "edit", file, "--no-browser", "--port", "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, LAVIX_EDIT_HELPER, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent has closed its copy of the write end, so if the child exits without a newline the
    // read returns 0 instead of blocking; reading one byte at a time stops exactly at the end of
    // the first line.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // http://127.0.0.1:PORT/t/TOKEN/
    const std::string prefix = "http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // stoi stops at the first non-digit, so it reads just the port that comes before /t/.
    const int port = std::stoi(line.substr(prefix.size()));
    const std::string base = line.substr(line.find("/t/"));
    // The path is /t/, a 32-character token and a closing slash, 36 characters in all.
    ASSERT_EQ(base.size(), 3u + 32u + 1u) << base;

    httplib::Client client("127.0.0.1", port);
    auto page = client.Get(base);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("app.js"), std::string::npos);
    EXPECT_EQ(client.Get("/t/00000000000000000000000000000000/")->status, 403);
    auto state = client.Get(base + "api/state");
    ASSERT_TRUE(state);
    EXPECT_NE(state->body.find("\"svg\""), std::string::npos);
    const httplib::Headers foreign = {{"Origin", "http://evil.example"}};
    // A request carrying a foreign Origin header is refused even though it uses the right token.
    EXPECT_EQ(client.Post(base + "api/save", foreign, "{}", "application/json")->status, 403);

    for (const char* body : {R"({"action":4})", R"({"kind":"press","x":1000,"y":2000,"gap":300})",
                             R"({"kind":"press","x":9000,"y":4000,"gap":300})"}) {
        // Character 2 is the a of "action" or the k of "kind", which picks the endpoint each body
        // goes to.
        const bool action = body[2] == 'a';
        auto r = client.Post(base + (action ? "api/action" : "api/pointer"), body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
    }
    EXPECT_EQ(client.Post(base + "api/save", "{}", "application/json")->status, 200);
    std::ifstream in(file);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("\"Line0"), std::string::npos) << saved.str();

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // SIGTERM must end the tool with a normal exit and status 0, not with death by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::remove_all(folder);
}

}  // namespace
