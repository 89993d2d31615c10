#pragma once

// The read bracket a loader opens around a file (it clears the document, so
// layers are added inside it): reading an item set as a file is read. The
// tests do not tell the editor of the units.

#include "document/base_label.h"
#include "document/brackets.h"

namespace Kel::Testing {

class ReadBracket : public Kel::Base::TReadBracket {
public:
    explicit ReadBracket(Kel::Base::TLVXBaseLabel& doc) : TReadBracket(doc, false, false) {}
};

}  // namespace Kel::Testing
