#pragma once

// The read bracket a loader opens around a file (it clears the document, so
// layers are added inside it): reading an item set as a file is read.

#include "document/base_label.h"

namespace LavixTestSupport {

class ReadBracket {
public:
    explicit ReadBracket(Kel::Base::TLVXBaseLabel& doc) : fDoc(doc) { fDoc.BeginRead(false); }
    ~ReadBracket() { fDoc.EndRead(false); }
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

private:
    Kel::Base::TLVXBaseLabel& fDoc;
};

}  // namespace LavixTestSupport
