#include "document/brackets.h"

#include <exception>

#include "document/base_label.h"

namespace Kel::Base {

namespace {

// Runs a bracket's ending. When it fails, `drop` still takes the document
// out of the bracket; the failure propagates unless another exception is
// already unwinding the stack, which a second one would terminate.
template <class Ending, class Drop>
void Close(int uncaughtAtOpen, Ending&& ending, Drop&& drop) {
    const bool unwinding = std::uncaught_exceptions() > uncaughtAtOpen;
    try {
        ending();
    } catch (...) {
        drop();
        if (!unwinding) throw;
    }
}

}  // namespace

TUpdateBracket::TUpdateBracket(TLVXBaseLabel& document, bool paintOnEnd)
    : fDocument(document), fUncaught(std::uncaught_exceptions()) {
    fDocument.BeginUpdate(paintOnEnd);
}

TUpdateBracket::~TUpdateBracket() noexcept(false) {
    Close(fUncaught, [this] { fDocument.EndUpdate(); }, [this] { fDocument.DropBrackets(false); });
}

TReadBracket::TReadBracket(TLVXBaseLabel& document, bool paste, bool notify)
    : fDocument(document), fNotify(notify), fUncaught(std::uncaught_exceptions()) {
    fDocument.BeginRead(paste);
}

TReadBracket::~TReadBracket() noexcept(false) {
    Close(fUncaught, [this] { fDocument.EndRead(fNotify); }, [this] { fDocument.DropBrackets(true); });
}

TUndoGroupBracket::TUndoGroupBracket(TLVXBaseLabel& document, std::int32_t group)
    : fDocument(document), fUncaught(std::uncaught_exceptions()) {
    fDocument.fUnReRef = group;
}

TUndoGroupBracket::~TUndoGroupBracket() noexcept(false) {
    Close(fUncaught, [this] { fDocument.EndUndoGroup(fRebuildHandles); }, [this] { fDocument.fUpdate = false; });
}

}  // namespace Kel::Base
