/*
 * Supplies a concrete TestDocument whose CreateOfKind maps four item kinds to small test item
 * classes, so engine code that builds items by kind gets real objects in tests. Each test item
 * wraps an engine base class through Recorded, which supplies the centre point from the item's
 * bounds. RecordingObserver keeps every change it is told of, in the order it arrives, for tests
 * to inspect and count afterwards.
 */
#pragma once

// A minimal host for document tests: a concrete document and a few item
// classes that record their paint calls instead of painting.

#include <memory>
#include <vector>

#include "document/base_item.h"
#include "document/base_label.h"
#include "support/host_document.h"

namespace Kel::Testing {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;

// The host's items with a centre, which the engine leaves to the host.
template <class Base>
class Recorded : public Kel::Testing::Unseen<Base> {
public:
    using Kel::Testing::Unseen<Base>::Unseen;
    // The centre is the midpoint of the bounds on each axis: bounds running 0 to 100 across and 0
    // to 50 down give (50, 25).
    Types::TKELBase CenterPoint() const override {
        const auto& b = this->BoundsRect();
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }
};

class TestLine : public Recorded<TLVXBaseItem> {
public:
    explicit TestLine(TLVXBaseLabel* doc) : Recorded(doc, TKELItemType::itLine) {}
};

class TestPolyline : public Recorded<TLVXBaseItem> {
public:
    explicit TestPolyline(TLVXBaseLabel* doc) : Recorded(doc, TKELItemType::itPolyLine) {}
};

class TestPolygon : public Recorded<TLVXBaseItem> {
public:
    explicit TestPolygon(TLVXBaseLabel* doc) : Recorded(doc, TKELItemType::itPolygon) {}
};

class TestRect : public Recorded<TLVX2DItem> {
public:
    explicit TestRect(TLVXBaseLabel* doc) : Recorded(doc, TKELItemType::itRectangle) {}
};

using TestPoint = Kel::Testing::Unseen<TLVXBasePoint>;

class TestDocument : public Kel::Testing::HostDocumentBase {
protected:
    // Any kind other than line, polyline, polygon and rectangle yields nullptr, so a caller asking
    // for another kind gets no item from this host.
    TLVXBaseItem* CreateOfKind(TKELItemType kind) override {
        switch (kind) {
            case TKELItemType::itLine: return CreateItem<TestLine>();
            case TKELItemType::itPolyLine: return CreateItem<TestPolyline>();
            case TKELItemType::itPolygon: return CreateItem<TestPolygon>();
            case TKELItemType::itRectangle: return CreateItem<TestRect>();
            default: return nullptr;
        }
    }
};

// An observer that remembers what it heard.
class RecordingObserver : public IKEObserver {
public:
    explicit RecordingObserver(Types::TKEDestUpdate dest) : fDest(dest) {}
    Types::TKEDestUpdate GetDestination() const override { return fDest; }
    // heard and values always grow together, so the value at index i belongs to the change at
    // index i.
    void Changed(Types::TKEChange change, const TKEChangeValue& value) override {
        heard.push_back(change);
        values.push_back(value);
    }
    // Counts how often one change kind was heard over every call since construction; nothing
    // resets the record.
    int Count(Types::TKEChange change) const {
        int n = 0;
        for (auto c : heard) n += c == change;
        return n;
    }
    std::vector<Types::TKEChange> heard;
    std::vector<TKEChangeValue> values;

private:
    Types::TKEDestUpdate fDest;
};

}  // namespace Kel::Testing
