#pragma once

// Helpers of the selection tests: an observer that keeps the changes it
// hears, and the drawing's JSON for before/after comparisons.

#include <vector>

#include "document/base_label.h"
#include "document/observer.h"
#include "host/host_document.h"

namespace Kel::Testing::Selection {

class ChangeLog : public Base::IKEObserver {
public:
    explicit ChangeLog(Base::TLVXBaseLabel& doc, Types::TKEDestUpdate destination = Types::TKEDestUpdate::duInspector)
        : fDoc(doc), fDestination(destination) {
        fDoc.Attach(this);
    }
    ~ChangeLog() override { fDoc.Detach(this); }
    Types::TKEDestUpdate GetDestination() const override { return fDestination; }
    void Changed(Types::TKEChange change, const Base::TKEChangeValue& value) override {
        changes.push_back(change);
        last = value;
    }
    bool Heard(Types::TKEChange change) const {
        for (auto c : changes)
            if (c == change) return true;
        return false;
    }
    std::vector<Types::TKEChange> changes;
    Base::TKEChangeValue last;

private:
    Base::TLVXBaseLabel& fDoc;
    Types::TKEDestUpdate fDestination;
};

// The drawing as its file would hold it.
inline std::string Drawing(const Host::THostLabel& doc) { return doc.ToJsonText(false); }

// "" when equal, else the first line that differs with the line before it,
// so that a failure shows where two drawings part.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = a.rfind('\n', a.rfind('\n', at == 0 ? 0 : at - 1) - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    return "…" + a.substr(start, at - start + 40) + "\n  versus\n…" + b.substr(start, at - start + 40);
}

}  // namespace Kel::Testing::Selection
