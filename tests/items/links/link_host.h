#pragma once

// A minimal host for links: a concrete document that rebuilds link, flow,
// point and line records, and item classes whose painting does nothing.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "document/measure.h"
#include "document/page_objects.h"
#include "items/flow/base_flow.h"
#include "items/lines/base_line.h"
#include "items/links/base_link.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace LinkTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::F2d::TKELFlowType;
using Kel::F2d::TLVXBaseLink;
using Kel::Types::TKELinkType;
using Kel::Types::TKELItemType;
using Kel::Types::TKELPto;
using Kel::Types::TKELTermType;

class HostLink : public TLVXBaseLink {
public:
    using TLVXBaseLink::TLVXBaseLink;

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

class HostFlow : public TLVXBaseFlow {
public:
    using TLVXBaseFlow::TLVXBaseFlow;

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

class HostPoint : public TLVXBasePoint {
public:
    explicit HostPoint(TLVXBaseLabel* owner) : TLVXBasePoint(owner) {}

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

// An item that links cannot attach to.
class HostLine : public TLVXBaseLine {
public:
    using TLVXBaseLine::TLVXBaseLine;

protected:
    void Paint(const Types::TLVXBaseDraw&) override {}
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

class HostDocument : public TLVXBaseLabel {
public:
    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            TLVXBaseItem* item = nullptr;
            switch (static_cast<TKELItemType>(reader.ReadInt32())) {
                case TKELItemType::itLink: item = CreateItem<HostLink>(); break;
                case TKELItemType::itFlow: item = CreateItem<HostFlow>(); break;
                case TKELItemType::itPoint: item = CreateItem<HostPoint>(); break;
                case TKELItemType::itLine: item = CreateItem<HostLine>(); break;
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

// A process box between two corners (base units).
inline HostFlow* MakeBox(HostDocument& doc, TKELPto a, TKELPto b) {
    auto* flow = doc.CreateItem<HostFlow>();
    flow->AssignPoints(std::vector<TKELPto>{a, b});
    flow->SetFlowType(TKELFlowType::ftProcess);
    flow->UpdateBounds();
    return flow;
}

// Every point starts out named "Point", which a document of unique
// identifiers takes only once; each is renamed after its number.
inline HostPoint* MakePoint(HostDocument& doc, TKELPto p) {
    const auto options = doc.GetOptions();
    auto relaxed = options;
    relaxed.Exclude(Types::TLavixOption::loUniqueID);
    doc.SetOptions(relaxed);
    auto* point = doc.CreateItem<HostPoint>();
    doc.SetOptions(options);
    point->SetName();
    point->SetBase(1, p.bX, p.bY);
    point->UpdateBounds();
    return point;
}

// A link between two items at two positions, routed.
inline HostLink* MakeLink(HostDocument& doc, TLVXBaseItem* from, std::int16_t fromPos, TLVXBaseItem* to,
                          std::int16_t toPos, TKELinkType type = TKELinkType::ltDirLine) {
    auto* link = doc.CreateItem<HostLink>();
    link->SetFromIndex(fromPos);
    link->SetFromID(from->GetInID());
    link->SetToIndex(toPos);
    link->SetToID(to->GetInID());
    link->SetLinkType(type);
    link->CalcLinkPoints(true);
    return link;
}

// Reading an item set as a file is read: inside BeginRead ... EndRead.
class ReadBracket {
public:
    explicit ReadBracket(HostDocument& doc) : fDoc(doc) { fDoc.BeginRead(false); }
    ~ReadBracket() { fDoc.EndRead(false); }
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

private:
    HostDocument& fDoc;
};

}  // namespace LinkTest
