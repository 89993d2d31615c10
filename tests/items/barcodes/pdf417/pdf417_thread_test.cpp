// Two threads encoding at once must each get exactly the symbol they would
// get alone: the encoder keeps no state outside its own object.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "items/barcodes/pdf417/pdf417_symbol_support.h"

namespace Kel::Pdf417 {
namespace {

TEST(Pdf417Threads, ConcurrentEncodersDoNotInterfere) {
    // Different modes and sizes, so that any shared index or text would show.
    const std::string texts[2] = {"thread one: lower text with 12345678901234567890 digits",
                                  std::string(300, '\xB7') + "THREAD TWO"};
    Testing::Pdf417Symbols::TBuiltSymbol alone[2] = {Testing::Pdf417Symbols::BuildSymbol(texts[0]),
                                      Testing::Pdf417Symbols::BuildSymbol(texts[1])};
    ASSERT_TRUE(alone[0].Ok && alone[1].Ok);
    std::atomic<int> mismatches[2] = {0, 0};
    std::atomic<bool> go{false};
    auto work = [&](int which) {
        while (!go.load()) std::this_thread::yield();
        for (int round = 0; round < 300; ++round) {
            const auto symbol = Testing::Pdf417Symbols::BuildSymbol(texts[which]);
            if (!symbol.Ok || symbol.CodeWords != alone[which].CodeWords ||
                symbol.Matrix.fModules != alone[which].Matrix.fModules)
                ++mismatches[which];
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(mismatches[0].load(), 0);
    EXPECT_EQ(mismatches[1].load(), 0);
}

}  // namespace
}  // namespace Kel::Pdf417
