#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "document/messages/messages.h"
#include "msg_test_support.h"

namespace {

using Kel::TLVXMsg;
using Kel::Testing::MessageTableTest;

// Readers on several threads while the main thread keeps switching language files.
// Every text a reader sees must be one whole table's text: English or Spanish, never
// "not found", and a table's two texts always from the same load.
TEST_F(MessageTableTest, ReadsWhileLoadingSeeWholeTables) {
    const auto spanish = fDir.Write("es.ini",
                                    "[Info]\ninfNewLayer=Capa nueva\ninfBoxLayer=Capa caja\n"
                                    "[Commands]\ncmdOpen=Abrir\n");
    constexpr int kReaders = 4;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<long> reads{0};

    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                const auto entries = TLVXMsg::Entries();
                const auto count = entries.size();
                std::string newLayer, boxLayer;
                for (const auto& [key, text] : entries) {
                    if (key == "infNewLayer") newLayer = text;
                    if (key == "infBoxLayer") boxLayer = text;
                }
                const bool english = newLayer == "New Layer" && boxLayer == "Box Layer" && count == 418;
                const bool spanishTable = newLayer == "Capa nueva" && boxLayer == "Capa caja" && count == 419;
                if (!english && !spanishTable) ++bad;

                const std::string single = TLVXMsg::GetInfoValue("NewLayer");
                if (single != "New Layer" && single != "Capa nueva") ++bad;
                if (TLVXMsg::GetErrorValue("EmptyText") != "The text cannot be empty") ++bad;
                const std::string open = TLVXMsg::GetCommandValue("Open");
                if (open != "Abrir" && open != "not found") ++bad;
                reads.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }

    for (int i = 0; i < 200; ++i) {
        TLVXMsg::LoadResources(i % 2 == 0 ? spanish : "");
        if (i % 50 == 0) TLVXMsg::SaveToIniFile(fDir.PathOf("out.ini"));
    }
    stop = true;
    for (auto& t : readers) t.join();

    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

// The table is built on first use; threads racing to be first all see it complete.
TEST(MessageTableFirstUse, ConcurrentLookupsAgree) {
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 1000; ++k) {
                if (TLVXMsg::GetPropValue("HeadSize") != "Head Size") ++bad;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
