#pragma once

// A minimal host for the flow shape: a concrete document that rebuilds flow
// records, and a flow class whose painting only counts.

#include <string>
#include <vector>

#include "document/base_label.h"
#include "items/flow/base_flow.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace FlowTest {

using namespace Kel;
using namespace Kel::Base;
using Kel::F2d::TKELFlowType;
using Kel::Types::TKELItemType;

class HostFlow : public TLVXBaseFlow {
public:
    using TLVXBaseFlow::TLVXBaseFlow;
    int paints = 0;

protected:
    void Paint(const Types::TLVXBaseDraw&) override { ++paints; }
    void PrintItem(const Types::TLVXBaseDraw&) override {}
};

class HostDocument : public TLVXBaseLabel {
public:
    std::vector<TLVXBaseItem*> CreateElementFromStream(Persistence::TKELReader& reader, std::int32_t version,
                                                       Types::TKELReadType readType, std::size_t count) override {
        std::vector<TLVXBaseItem*> items;
        for (std::size_t i = 0; i < count; ++i) {
            if (static_cast<TKELItemType>(reader.ReadInt32()) != TKELItemType::itFlow)
                throw EKELError("unknown kind");
            auto* item = CreateItem<HostFlow>();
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

// A shape of the given type between two corners (base units).
inline HostFlow* MakeFlow(HostDocument& doc, TKELFlowType type, Types::TKELPto a, Types::TKELPto b) {
    auto* flow = doc.CreateItem<HostFlow>();
    flow->AssignPoints(std::vector<Types::TKELPto>{a, b});
    flow->SetFlowType(type);
    flow->UpdateBounds();
    return flow;
}

inline constexpr TKELFlowType kAllTypes[] = {
    TKELFlowType::ftTerminator,  TKELFlowType::ftProcess,         TKELFlowType::ftDocument,
    TKELFlowType::ftMultiDocument, TKELFlowType::ftDecision,      TKELFlowType::ftData,
    TKELFlowType::ftDatabase,    TKELFlowType::ftPredefined,      TKELFlowType::ftManualInput,
    TKELFlowType::ftManualOperation, TKELFlowType::ftPreparation, TKELFlowType::ftEllipse,
    TKELFlowType::ftStart,       TKELFlowType::ftStep,            TKELFlowType::ftEnd,
};

}  // namespace FlowTest
