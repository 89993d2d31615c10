#pragma once

// What every item test suite needs of a host: a concrete document whose
// host operations do nothing, and engine items whose painting only counts.
// A suite names its own item classes by overriding CreateOfKind; the
// document then rebuilds them from binary records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "document/base_label.h"
#include "persistence/binary_stream.h"

namespace Kel::Testing {

// An engine item with painting and printing that only count their calls.
template <class Item>
class Counted : public Item {
public:
    // Public even where the engine's constructor is protected (the point).
    template <class... Args>
    explicit Counted(Args&&... args) : Item(std::forward<Args>(args)...) {}
    int paints = 0;
    int prints = 0;

protected:
    void Paint(const Kel::Types::TLVXBaseDraw&) override { ++paints; }
    void PrintItem(const Kel::Types::TLVXBaseDraw&) override { ++prints; }
};

// A counted item of a kind whose look the engine leaves to the host: it
// writes no SVG.
template <class Item>
class Unseen : public Counted<Item> {
public:
    using Counted<Item>::Counted;
    void WriteSVG(std::vector<std::string>&, std::vector<std::string>&, Kel::Types::TKELExportSVG, double,
                  bool) const override {}
};

class HostDocumentBase : public Kel::Base::TLVXBaseLabel {
public:
    std::vector<Kel::Base::TLVXBaseItem*> CreateElementFromStream(Kel::Persistence::TKELReader& reader,
                                                                  std::int32_t version,
                                                                  Kel::Types::TKELReadType readType,
                                                                  std::size_t count) override {
        std::vector<Kel::Base::TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            auto* item = CreateOfKind(static_cast<Kel::Types::TKELItemType>(reader.ReadInt32()));
            if (item == nullptr) throw Kel::EKELError("unknown kind");
            item->ReadData(version, reader, readType);
            items.push_back(item);
        }
        return items;
    }
    void PasteSelection() override {}
    void Print() override {}
    void ExportDoc(Kel::Types::TKELExport, const std::string&, std::int32_t, float, std::int32_t, bool, bool,
                   bool) override {}
    bool LoadFromFile(const std::string&) override { return false; }
    bool SaveToFile(const std::string&, Kel::Types::TKELExt) override { return false; }
    void SetPrinterIndex(std::int32_t) override {}

protected:
    // A new item (made with CreateItem) of the suite's class for the kind,
    // or nullptr for a kind the suite does not host.
    virtual Kel::Base::TLVXBaseItem* CreateOfKind(Kel::Types::TKELItemType kind) = 0;
};

}  // namespace Kel::Testing
