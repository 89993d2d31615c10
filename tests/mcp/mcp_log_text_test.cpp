// What a log line may show of a request: credentials masked wherever they
// sit, long payloads cut at a character; and the UTF-8 check of texts that
// deployments hand to the server.
#include <string>

#include <gtest/gtest.h>

#include "mcp/mcp_text.h"

namespace {

using Kel::Mcp::Text::IsValidUtf8;
using Kel::Mcp::Text::LogExcerpt;
using Kel::Mcp::Text::MaskSecrets;

TEST(LogText, SecretsAreMaskedWhereverTheyAre) {
    // clang-format off
    const struct { const char* in; const char* out; } cases[] = {
        {R"({"text":"my tok-123456 here"})",                R"({"text":"my *** here"})"},
        {R"({"password":"hunter2"})",                       R"({"password":"***"})"},
        {R"({"Api_Key" : "abc", "n": 1})",                  R"({"Api_Key" : "***", "n": 1})"},
        {R"({"access_token":"x\"y","key":"k","keys":"v"})", R"({"access_token":"***","key":"***","keys":"v"})"},
        {R"({"password": 5})",                              R"({"password": 5})"},
        {"Authorization: Bearer abc.def-123, next",         "Authorization: Bearer ***, next"},
        {R"({"h":"bearer zzz"})",                           R"({"h":"bearer ***"})"},
        {R"({"text":"token"})",                             R"({"text":"token"})"},
        {R"({"password":"unterminated)",                    R"({"password":"unterminated)"},
        {"sk-AI-KEY-9 and sk-AI-KEY-9",                     "*** and ***"},
        {"",                                                ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MaskSecrets(c.in, {"tok-123456", "sk-AI-KEY-9", "", "ab"}), c.out);
    }
}

TEST(LogText, LongPayloadsAreCutAtACharacter) {
    EXPECT_EQ(LogExcerpt("short", 10), "short");
    EXPECT_EQ(LogExcerpt("abcdef", 3), "abc... (6 bytes in all)");
    // "é" is two bytes: a cut in its middle falls back before it.
    EXPECT_EQ(LogExcerpt("a\xC3\xA9z", 2), "a... (4 bytes in all)");
}

TEST(LogText, Utf8IsCheckedStrictly) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"plain", true},       {"caf\xC3\xA9", true},   {"\xE2\x82\xAC", true},     {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},       {"\x80", false},         {"\xC0\xAF", false},        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false}, {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
