#include "items/barcodes/decode_support.h"

#include <gtest/gtest.h>

namespace Kel::Testing::Barcodes {
namespace {

// "*A*" in Code 39 written by hand (wide elements three modules, one-module
// gaps), so the helper is checked independently of any encoder.
TEST(DecodeSupport, ReadsAHandWrittenLinearSymbol) {
    const std::vector<int> star = {1, 3, 1, 1, 3, 1, 3, 1, 1};
    const std::vector<int> a = {3, 1, 1, 1, 1, 3, 1, 1, 3};
    std::vector<int> runs;
    for (const auto* ch : {&star, &a, &star}) {
        runs.insert(runs.end(), ch->begin(), ch->end());
        runs.push_back(1);
    }
    runs.pop_back();
    const TDecodeResult result = DecodeRuns(runs, {.Formats = "Code39"});
    ASSERT_TRUE(result.Ok) << Describe(result);
    EXPECT_EQ(result.Text, "A");
    EXPECT_EQ(result.Format, "Code39");
}

TEST(DecodeSupport, ReportsFailureForNoise) {
    const TDecodeResult result = DecodeModules("1011001110001", {});
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
}

}  // namespace
}  // namespace Kel::Testing::Barcodes
