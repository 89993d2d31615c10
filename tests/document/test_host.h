#pragma once

// A minimal host for document tests: a concrete document and a few item
// classes that record their paint calls instead of painting.

#include <memory>
#include <vector>

#include "document/base_item.h"
#include "document/base_label.h"
#include "persistence/binary_stream.h"

namespace LavixTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::Types::TKELItemType;

template <class Base>
class Recorded : public Base {
public:
    using Base::Base;
    Types::TKELBase CenterPoint() const override {
        const auto& b = this->BoundsRect();
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }
    int paints = 0;
    int prints = 0;

protected:
    void Paint(const Types::TLVXBaseDraw&) override { ++paints; }
    void PrintItem(const Types::TLVXBaseDraw&) override { ++prints; }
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

class TestPoint : public TLVXBasePoint {
public:
    explicit TestPoint(TLVXBaseLabel* doc) : TLVXBasePoint(doc) {}

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

class TestDocument : public TLVXBaseLabel {
public:
    TestDocument() = default;
    ~TestDocument() override = default;

    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            TLVXBaseItem* item = nullptr;
            switch (static_cast<TKELItemType>(reader.ReadInt32())) {
                case TKELItemType::itLine: item = CreateItem<TestLine>(); break;
                case TKELItemType::itPolyLine: item = CreateItem<TestPolyline>(); break;
                case TKELItemType::itPolygon: item = CreateItem<TestPolygon>(); break;
                case TKELItemType::itRectangle: item = CreateItem<TestRect>(); break;
                default: throw EKELError("unknown kind");
            }
            item->ReadData(version, reader, readType);
            items.push_back(item);
        }
        return items;
    }
    void PasteSelection() override {}
    void Print() override {}
    void ExportDoc(Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool,
                   bool) override {}
    bool LoadFromFile(const std::string&) override { return false; }
    bool SaveToFile(const std::string&, Types::TKELExt) override { return false; }
    void SetPrinterIndex(std::int32_t) override {}
};

// An observer that remembers what it heard.
class RecordingObserver : public IKEObserver {
public:
    explicit RecordingObserver(Types::TKEDestUpdate dest) : fDest(dest) {}
    Types::TKEDestUpdate GetDestination() const override { return fDest; }
    void Changed(Types::TKEChange change, const TKEChangeValue& value) override {
        heard.push_back(change);
        values.push_back(value);
    }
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

}  // namespace LavixTest
