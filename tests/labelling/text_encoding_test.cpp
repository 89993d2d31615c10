// Which encoding a data file is read in: decided from its bytes alone.
#include <gtest/gtest.h>

#include "labelling/text_encoding.h"

namespace Kel::Testing {
namespace {

// A BOM forces UTF-8, is dropped, and broken sequences are replaced; without one, the text is
// taken as UTF-8 only if every sequence is valid, and otherwise each byte is mapped as
// Windows-1252.
TEST(DataTextEncoding, BomThenValidUtf8ThenWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII", "Name;Size", "Name;Size"},
        {"BOM removed", "\xEF\xBB\xBFName", "Name"},
        {"BOM with a broken sequence", "\xEF\xBB\xBF" "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"valid UTF-8 without BOM", "M\xC3\xA1laga \xE2\x82\xAC", "M\xC3\xA1laga \xE2\x82\xAC"},
        {"Windows-1252 letters", "M\xE1laga", "M\xC3\xA1laga"},
        {"Windows-1252 euro and quotes", "\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"unassigned byte kept as its C1 control", "a\x81", "a\xC2\x81"},
        {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"truncated sequence at the end", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
    };
    // Overlong forms, surrogates and a sequence cut off at the end all count as invalid, so those
    // texts are converted byte by byte instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Labelling::DecodeDataText(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace Kel::Testing
