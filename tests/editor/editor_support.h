#pragma once

// Helpers of the editor tests: a pointer that drives a document the way a
// host does, and readers of what it drew.

#include <cstdint>
#include <string>
#include <vector>

#include "document/base_item.h"
#include "document/base_label.h"
#include "editing/actions.h"
#include "host/host_document.h"

namespace Kel::Testing::Editing {

struct Pt {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

class Pointer {
public:
    explicit Pointer(Base::TLVXBaseLabel& doc, std::int64_t gap = 500) : fDoc(doc), fGap(gap) {}
    void Press(Pt p, bool shift = false) { fDoc.PickEditor(p.x, p.y, fGap, shift, false); }
    void Release(Pt p) { fDoc.UpEditor(p.x, p.y); }
    void Right(Pt p) { fDoc.RightButton(p.x, p.y, fGap, false); }
    void Click(Pt p, bool shift = false) {
        Press(p, shift);
        Release(p);
    }
    // Press, moves in `steps` equal parts, release: a host's drag.
    void Drag(Pt from, Pt to, int steps = 4) {
        if (!fDoc.PickHandle(from.x, from.y, fGap)) Press(from);
        Pt at = from;
        for (int i = 1; i <= steps; ++i) {
            const Pt next{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            fDoc.MoveEditor(next.x - at.x, next.y - at.y, 0, 0, false, false);
            at = next;
        }
        Release(to);
    }
    std::int64_t Gap() const { return fGap; }

private:
    Base::TLVXBaseLabel& fDoc;
    std::int64_t fGap;
};

inline std::string Text(const std::vector<Types::TKELPto>& points) {
    std::string out;
    for (const auto& p : points) out += "(" + std::to_string(p.bX) + "," + std::to_string(p.bY) + ")";
    return out;
}

inline std::string Text(const std::vector<Pt>& points) {
    std::string out;
    for (const auto& p : points) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

// The first `count` points of an item (its defining ones), as text.
inline std::string Points(const Base::TLVXBaseItem& item, std::size_t count = 0) {
    auto points = item.Points();
    if (count && points.size() > count) points.resize(count);
    return Text(points);
}

inline std::string Drawing(const Host::THostLabel& doc) { return doc.ToJsonText(false); }

}  // namespace Kel::Testing::Editing
