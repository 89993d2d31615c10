// `lavix chat` against scripted fake providers on 127.0.0.1 (plain HTTP and
// HTTPS with a certificate made for the run): the model's tool calls build
// the three jobs of the tool set, their results go back to the model, and
// the pictures and files are checked with outside readers (zbarimg,
// pdftotext). Failures of the provider end the run with a clear message,
// nothing saved and the key shown nowhere.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "mcp/mcp_types.h"

// The parent's environment, which RunTool copies for the child with the key variables taken out.
extern char** environ;

namespace {

using Kel::Mcp::TJsonValue;
namespace fs = std::filesystem;

// A made-up key; every RunTool call checks that it never shows in the tool's stdout or stderr.
constexpr const char* kKey = "sk-chat-test-0123456789";

// The enum order is the index into kNames and kKeyVariables, read through static_cast<int>.
enum class TProvider { anthropic, openai, gemini, openrouter };
constexpr std::array<const char*, 4> kNames = {"anthropic", "openai", "gemini", "openrouter"};
constexpr std::array<const char*, 4> kKeyVariables = {"ANTHROPIC_API_KEY", "OPENAI_API_KEY", "GEMINI_API_KEY",
                                                      "OPENROUTER_API_KEY"};

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command through the shell and returns everything it wrote to stdout. Callers add "2>&1"
// to capture errors too; the exit status is ignored.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// One answer of a provider, in its own shape: tool calls, or the final text.
std::string Answer(TProvider p, const TJsonValue& calls, const std::string& text, int round) {
    // calls is an array of [name, input] pairs. Call ids combine the round and the call's
    // position, so the third call of round 1 gets "tu_1_2". The stop or finish reason is
    // "tool_use" or "tool_calls" when there are calls and "end_turn" or "stop" when there are
    // none. In the choices shape the arguments travel as a JSON string (dump), while the other
    // shapes embed them as objects.
    TJsonValue answer;
    int n = 0;
    switch (p) {
        case TProvider::anthropic: {
            TJsonValue content = TJsonValue::array();
            if (!text.empty()) content.push_back({{"type", "text"}, {"text", text}});
            for (const auto& c : calls)
                content.push_back({{"type", "tool_use"}, {"id", "tu_" + std::to_string(round) + "_" + std::to_string(n++)},
                                   {"name", c[0]}, {"input", c[1]}});
            answer = {{"content", content}, {"stop_reason", calls.empty() ? "end_turn" : "tool_use"}};
            break;
        }
        case TProvider::openai:
        case TProvider::openrouter: {
            TJsonValue message = {{"role", "assistant"}, {"content", text.empty() ? TJsonValue() : TJsonValue(text)}};
            if (!calls.empty()) {
                message["tool_calls"] = TJsonValue::array();
                for (const auto& c : calls)
                    message["tool_calls"].push_back({{"id", "call_" + std::to_string(round) + "_" + std::to_string(n++)},
                                                     {"type", "function"},
                                                     {"function", {{"name", c[0]}, {"arguments", c[1].dump()}}}});
            }
            // Only the openrouter answer also carries reasoning_details, tagged with the round.
            if (p == TProvider::openrouter) message["reasoning_details"] = TJsonValue::array({{{"round", round}}});
            answer = {{"choices", TJsonValue::array({{{"message", message},
                                                      {"finish_reason", calls.empty() ? "stop" : "tool_calls"}}})}};
            break;
        }
        case TProvider::gemini: {
            TJsonValue parts = TJsonValue::array();
            if (!text.empty()) parts.push_back({{"text", text}});
            for (const auto& c : calls) parts.push_back({{"functionCall", {{"name", c[0]}, {"args", c[1]}}}});
            answer = {{"candidates", TJsonValue::array({{{"content", {{"role", "model"}, {"parts", parts}}}}})}};
            break;
        }
    }
    return answer.dump();
}

// The tool results and pictures a request carries back to the model, in order.
struct TReturned {
    std::vector<std::string> results;
    int pictures = 0;
};
// Scans every message of one request. The tests compare the count on the last request with the
// total number of scripted calls.
TReturned Returned(TProvider p, const TJsonValue& request) {
    TReturned r;
    if (p == TProvider::gemini) {
        for (const auto& c : request.value("contents", TJsonValue::array()))
            for (const auto& part : c.value("parts", TJsonValue::array())) {
                if (part.contains("functionResponse"))
                    r.results.push_back(part["functionResponse"]["response"].value("content", std::string()));
                if (part.contains("inlineData")) ++r.pictures;
            }
        return r;
    }
    for (const auto& m : request.value("messages", TJsonValue::array())) {
        // In the choices shape, a result is a message with role "tool" and a string content. The
        // other shape puts tool_result blocks inside a content array, so messages without an array
        // content are skipped.
        if (m.value("role", "") == "tool") r.results.push_back(m.value("content", std::string()));
        if (!m.contains("content") || !m["content"].is_array()) continue;
        for (const auto& block : m["content"]) {
            const std::string type = block.value("type", "");
            if (type == "tool_result") r.results.push_back(block.value("content", std::string()));
            if (type == "image" || type == "image_url") ++r.pictures;
        }
    }
    return r;
}

// A provider that answers from a script, one answer per request, and keeps
// what it was sent.
class ScriptedProvider {
public:
    ScriptedProvider(bool tls, const fs::path& folder) {
        if (tls) {
            cert = (folder / "cert.pem").string();
            const std::string key = (folder / "key.pem").string();
            const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                        "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                        " > /dev/null 2>&1";
            if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
            fServer = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        } else {
            fServer = std::make_unique<httplib::Server>();
        }
        // The round is the number of requests received before this one. The body and headers are
        // recorded under the lock, and the answer for the round is sent, clamped to the last one:
        // with three answers, the fifth request gets answers[2]. An empty script answers "{}".
        fServer->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::size_t round;
            {
                std::lock_guard guard(fLock);
                round = requests.size();
                requests.push_back(req.body);
                headers.push_back(req.headers);
            }
            // The delay comes after recording, so a request still counts even when the client
            // gives up waiting.
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            res.status = status;
            res.set_content(answers.empty() ? "{}" : answers[std::min(round, answers.size() - 1)], "application/json");
        });
        // Binds any free loopback port, then serves on its own thread; the loop waits for
        // is_running so that url is never given out before the server accepts.
        port = fServer->bind_to_any_port("127.0.0.1");
        fThread = std::thread([this] { fServer->listen_after_bind(); });
        while (!fServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    }
    // stop ends listen_after_bind, so the join returns.
    ~ScriptedProvider() {
        fServer->stop();
        fThread.join();
    }

    int port = 0;
    std::string url;
    std::string cert;
    // status, delay and answers are set by the test before the run; requests and headers are read
    // after the child has exited.
    int status = 200;
    std::chrono::milliseconds delay{0};
    std::vector<std::string> answers;
    std::vector<std::string> requests;
    std::vector<httplib::Headers> headers;

private:
    std::unique_ptr<httplib::Server> fServer;
    std::thread fThread;
    std::mutex fLock;
};

struct TRun {
    // Stays -1 when the spawn fails or the child does not exit normally.
    int code = -1;
    std::string out;
    std::string err;
};

class ChatCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp makes a fresh private folder for each test; "files" receives the pictures and
        // documents the tool writes.
        char pattern[] = "/tmp/lavix-chat-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "files");
        // The same suppressions as the server's: libraries that keep a few bytes.
        ::setenv("LSAN_OPTIONS", "suppressions=" LAVIX_GRAPHVIZ_LEAKS, 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts the tool's chat command with the given arguments. The child gets the parent's
    // environment minus all four key variables, plus the given entries, so a key set in the test's
    // own shell never reaches it. stdout and stderr go to files that are read back after the child
    // exits.
    TRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
        const std::string tool = LAVIX_TOOL;
        std::vector<std::string> args = {tool, "chat"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool key = false;
            // rfind(..., 0) == 0 is a prefix test for "NAME=".
            for (const char* v : kKeyVariables) key = key || entry.rfind(std::string(v) + "=", 0) == 0;
            if (!key) env.push_back(entry);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outFile = (folder / "stdout.txt").string(), errFile = (folder / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        TRun run;
        if (::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return run;
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(outFile);
        run.err = Read(errFile);
        EXPECT_EQ(run.out.find(kKey), std::string::npos) << "the key was printed";
        EXPECT_EQ(run.err.find(kKey), std::string::npos) << "the key was printed";
        return run;
    }

    // The options every chat run shares, the CA file when the fake uses TLS, and the prompt last.
    // The key travels only through the provider's own environment variable.
    TRun ChatWith(TProvider p, const ScriptedProvider& fake, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--provider", kNames[static_cast<int>(p)], "--base-url", fake.url,
                                         "--files-dir", (folder / "files").string(), "-o", (folder / "out.json").string(),
                                         "--timeout", "60"};
        if (!fake.cert.empty()) args.insert(args.end(), {"--ca-file", fake.cert});
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("Please draw it.");
        return RunTool(args, {std::string(kKeyVariables[static_cast<int>(p)]) + "=" + kKey});
    }

    fs::path folder;
};

// jobs.json holds, for each job, its scripted "calls" and, under "expect", what the results must
// contain.
TJsonValue Jobs() {
    std::ifstream in(std::string(LAVIX_TEST_DATA) + "/mcp/jobs.json");
    return TJsonValue::parse(in);
}

// The kinds of a list_items answer, counted, and whether every item lies in the box.
std::map<std::string, int> Kinds(const TJsonValue& listed) {
    std::map<std::string, int> kinds;
    for (const auto& item : listed["items"]) ++kinds[item["kind"].get<std::string>()];
    return kinds;
}

// Item counts by kind must match. The label is read back from its PNG by zbarimg and checked for
// texts in its SVG and for every item's bounds lying inside the expected right and bottom limits.
// Flowchart texts must appear as whole text nodes between ">" and "<". Plan captions must appear
// both in the SVG text elements and in pdftotext's output.
void CheckJob(const std::string& name, const TJsonValue& expect, const fs::path& files, const std::string& listedText) {
    SCOPED_TRACE(name);
    const TJsonValue listed = TJsonValue::parse(listedText);
    for (const auto& [kind, count] : expect["kinds"].items()) EXPECT_EQ(Kinds(listed)[kind], count.get<int>()) << kind;
    if (name == "label") {
        const std::string decoded = Run("zbarimg --raw -q " + (files / "label.png").string() + " 2>&1");
        for (const auto& text : expect["decoded"]) EXPECT_NE(decoded.find(text.get<std::string>()), std::string::npos) << decoded;
        const std::string svg = Read(files / "label.svg");
        for (const auto& text : expect["texts"]) EXPECT_NE(svg.find(text.get<std::string>()), std::string::npos) << text;
        for (const auto& item : listed["items"]) {
            const auto& b = item["bounds"];
            EXPECT_TRUE(b["left"] >= 0 && b["top"] >= 0 && b["right"] <= expect["inside"][0] && b["bottom"] <= expect["inside"][1])
                << item.dump();
        }
    } else if (name == "flowchart") {
        const std::string svg = Read(files / "flow.svg");
        for (const auto& text : expect["texts"]) EXPECT_NE(svg.find(">" + text.get<std::string>() + "<"), std::string::npos) << text;
    } else {
        const std::string svg = Read(files / "plan.svg");
        const std::string pdf = Run("pdftotext " + (files / "plan.pdf").string() + " - 2>&1");
        for (const auto& caption : expect["captions"]) {
            EXPECT_NE(svg.find(">" + caption.get<std::string>() + "</text>"), std::string::npos) << caption;
            EXPECT_NE(pdf.find(caption.get<std::string>()), std::string::npos) << caption << " in " << pdf;
        }
    }
}

// Every provider builds every job: tool calls three at a time, then a final answer.
TEST_F(ChatCommand, EveryProviderCompletesTheThreeJobs) {
    const TJsonValue jobs = Jobs();
    for (const TProvider p : {TProvider::anthropic, TProvider::openai, TProvider::gemini, TProvider::openrouter}) {
        // Two of the four providers are served over HTTPS, so both the plain and the TLS paths are
        // covered.
        const bool tls = p == TProvider::gemini || p == TProvider::openrouter;
        for (const std::string job : {"label", "flowchart", "plan"}) {
            SCOPED_TRACE(std::string(kNames[static_cast<int>(p)]) + " " + job);
            // Clears the previous job's files, so the checks see only this run's output.
            for (const auto& entry : fs::directory_iterator(folder / "files")) fs::remove(entry.path());
            ScriptedProvider fake(tls, folder);
            const TJsonValue& calls = jobs[job]["calls"];
            int round = 0;
            // Calls are grouped three per answer, and only the first answer has text. With 7
            // calls, rounds 0, 1 and 2 carry 3, 3 and 1 calls, and the final text answer is round
            // 3.
            for (std::size_t i = 0; i < calls.size(); i += 3, ++round) {
                TJsonValue batch = TJsonValue::array();
                for (std::size_t k = i; k < std::min(i + 3, calls.size()); ++k) batch.push_back(calls[k]);
                fake.answers.push_back(Answer(p, batch, round == 0 ? "Setting up." : "", round));
            }
            fake.answers.push_back(Answer(p, TJsonValue::array(), "Finished the " + job + ".", round));
            const TRun run = ChatWith(p, fake);
            ASSERT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(run.out, "Finished the " + job + ".\n");
            // One request per scripted answer shows that the tool stopped right after the final
            // text.
            ASSERT_EQ(fake.requests.size(), fake.answers.size());
            // The key travelled in the provider's own header.
            const auto& h = fake.headers.front();
            const char* header = p == TProvider::anthropic ? "x-api-key" : p == TProvider::gemini ? "x-goog-api-key" : "Authorization";
            ASSERT_TRUE(h.count(header)) << header;
            EXPECT_NE(h.find(header)->second.find(kKey), std::string::npos);
            const TJsonValue first = TJsonValue::parse(fake.requests.front());
            // One of the shapes nests its tools under functionDeclarations; either way, the first
            // request must offer at least 40 tools.
            const std::size_t toolCount = p == TProvider::gemini ? first["tools"][0]["functionDeclarations"].size()
                                                                 : first["tools"].size();
            EXPECT_GE(toolCount, 40u);
            const TReturned back = Returned(p, TJsonValue::parse(fake.requests.back()));
            // The last request carries one result for each scripted call, and none of them starts
            // with "Error".
            ASSERT_EQ(back.results.size(), calls.size());
            for (const auto& result : back.results) EXPECT_NE(result.rfind("Error", 0), 0u) << result;
            EXPECT_EQ(back.pictures, job == "label" ? 1 : 0) << "the preview goes back as a picture";
            // CheckJob parses the last result as a list_items answer.
            CheckJob(job, jobs["expect"][job], folder / "files", back.results.back());
            // out.json is written on success and removed, so the next job starts without it.
            EXPECT_TRUE(fs::is_regular_file(folder / "out.json"));
            fs::remove(folder / "out.json");
        }
    }
}

TEST_F(ChatCommand, ProviderFailuresEndTheRunWithNothingSaved) {
    struct Case {
        const char* name;
        int status;
        int delayMs;
        std::vector<std::string> extra;
        const char* says;
    };
    const Case cases[] = {
        {"refused key", 401, 0, {}, "API error 401"},
        {"rate limited", 429, 0, {}, "rate limited by the provider: API error 429"},
        {"too slow", 200, 3000, {"--timeout", "1"}, "Connection error"},
        {"never finishes", 200, 0, {"--max-rounds", "3"}, "did not finish within 3 rounds"},
        {"too many calls", 200, 0, {"--max-tool-calls", "2"}, "more than 2 tool calls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProvider fake(false, folder);
        fake.status = c.status;
        fake.delay = std::chrono::milliseconds(c.delayMs);
        // An answer that echoes the key, as some providers' errors do.
        fake.answers = {c.status == 200 ? Answer(TProvider::anthropic,
                                                 TJsonValue::array({{"get_drawing_info", TJsonValue::object()},
                                                                    {"list_items", TJsonValue::object()},
                                                                    {"list_layers", TJsonValue::object()}}),
                                                 "", 0)
                                        : std::string(R"({"error":"bad key )") + kKey + "\"}"};
        const TRun run = ChatWith(TProvider::anthropic, fake, c.extra);
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder / "out.json"));
    }
}

// Each usage error must exit with code 2 before any request is made. The key is accepted only from
// the environment or a key file, never as an argument, and a plain-http base URL is refused.
TEST_F(ChatCommand, TheKeyIsNeverTakenFromTheCommandLineNorSentInClear) {
    ScriptedProvider fake(false, folder);
    fake.answers = {Answer(TProvider::openai, TJsonValue::array(), "hi", 0)};
    const std::string out = (folder / "out.json").string();
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* says;
    } cases[] = {
        {{"--key", kKey, "-o", out, "hello"}, {}, "not taken on the command line"},
        {{"--provider", "openai", "-o", out, "hello"}, {}, "no API key: set OPENAI_API_KEY"},
        {{"--base-url", "http://example.com", "-o", out, "hello"}, {std::string("ANTHROPIC_API_KEY=") + kKey}, "https://"},
        {{"--provider", "openai", "--base-url", fake.url, "hello"}, {std::string("OPENAI_API_KEY=") + kKey}, "give -o OUT"},
        {{"--provider", "mistral", "-o", out, "hello"}, {}, "--provider must be"},
        {{"--model", "../x", "-o", out, "hello"}, {std::string("ANTHROPIC_API_KEY=") + kKey}, "--model must be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const TRun run = RunTool(c.args, c.env);
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // None of the refused runs reached the fake provider.
    EXPECT_TRUE(fake.requests.empty());
    // From a key file, trimmed.
    { std::ofstream(folder / "key.txt") << kKey << "  \n"; }
    // The key file ends in two spaces and a newline.
    const TRun run = RunTool({"--provider", "openai", "--base-url", fake.url, "--key-file", (folder / "key.txt").string(),
                            "-o", out, "hello"},
                           {});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "hi\n");
    ASSERT_EQ(fake.headers.size(), 1u);
    // The header holds exactly "Bearer " and the key, which shows the trailing whitespace was
    // trimmed off.
    EXPECT_EQ(fake.headers[0].find("Authorization")->second, std::string("Bearer ") + kKey);
}

}  // namespace
