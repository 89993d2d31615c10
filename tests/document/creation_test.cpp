// The creation operations a host has not implemented: asking for the kind
// says which kind is missing, and changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/not_available.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;

TEST(Creation, KindsTheHostLeavesOutAreNotAvailableByName) {
    // One coordinate array is shared by the polyline and link cases, and the lambdas capture it by
    // reference, so it lives for the whole loop.
    const std::int64_t flat[] = {0, 0, 1000, 1000};
    struct Case {
        const char* kind;
        std::function<TLVXBaseItem*(TLVXBaseLabel&)> create;
    };
    // The name in each row is the kind passed to ExpectNotAvailable, so the expected refusal names
    // the missing kind. The coordinates only need to be accepted as arguments.
    const Case cases[] = {
        {"Text", [](TLVXBaseLabel& d) { return d.NewText(0, 0); }},
        {"Line", [](TLVXBaseLabel& d) { return d.NewLine(0, 0, 10, 10); }},
        {"Polyline", [&](TLVXBaseLabel& d) { return d.NewPolyLine(flat, 3); }},
        {"Circle", [](TLVXBaseLabel& d) { return d.NewCircle3P(0, 0, 10, 0, 0, 10); }},
        {"Sector", [](TLVXBaseLabel& d) { return d.NewSector(0, 0, 10); }},
        {"Link", [&](TLVXBaseLabel& d) { return d.NewPolyLink(0, 0, 0, 0, Types::TKELinkType{}, flat, 3); }},
        {"Dimension", [](TLVXBaseLabel& d) { return d.NewDimDia2(0, 0, 10, 0.5); }},
    };
    for (const auto& c : cases) {
        // Each kind gets a fresh document, so an item or undo step left by one case cannot mask a
        // later one.
        TestDocument doc;
        Kel::Testing::ExpectNotAvailable(c.kind, [&] { c.create(doc); });
        // A refused creation must leave no item and no undo step behind.
        EXPECT_EQ(doc.GetItemsCount(), 0) << c.kind;
        EXPECT_TRUE(doc.IsUndoEmpty()) << c.kind;
    }
}

}  // namespace
