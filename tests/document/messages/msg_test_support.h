#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "document/messages/messages.h"

namespace Kel::Testing {

// A fresh directory per test, removed afterwards, for language files.
class TTempDir {
public:
    TTempDir() {
        static std::atomic<int> counter{0};
        fPath = std::filesystem::temp_directory_path() /
                ("lavix-msg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(fPath);
        std::filesystem::create_directories(fPath);
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(fPath, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // Writes the bytes exactly as given (no newline translation) and returns the path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const auto path = fPath / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::string Read(std::string_view name) const {
        std::ifstream in(fPath / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string PathOf(std::string_view name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

// Every test starts and ends with the built-in English table, whatever it loads.
class MessageTableTest : public ::testing::Test {
protected:
    void SetUp() override { Kel::TLVXMsg::LoadResources(""); }
    void TearDown() override { Kel::TLVXMsg::LoadResources(""); }

    TTempDir fDir;
};

}  // namespace Kel::Testing
