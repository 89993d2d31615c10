#pragma once

// Scope guards for the document's brackets. A bracket opened by hand is
// closed by hand, and an exception between the two calls used to leave the
// document inside it: observers never told, undo groups never closed, and
// (for a read) undo recording switched off for good.
//
// Each guard ends its bracket when it goes out of scope, with the ending the
// bracket always had (EndUpdate, EndRead with the notify flag given, the
// undo replay's repaint), on the normal path and while an exception unwinds
// alike: the changes made before the throw are real, and the views must hear
// of them once. Undoing partial work is the caller's business (a catch block
// inside the guard's scope runs before the guard ends the bracket).
//
// On the normal path an exception from the ending propagates, as it would
// from the hand-written call. While unwinding it cannot: it is swallowed.
// Either way, an ending that fails half-way still leaves the document
// outside every bracket.

#include <cstdint>

#include "core/export.h"

namespace Kel::Base {

class TLVXBaseLabel;

// BeginUpdate … EndUpdate: one batch of changes, one notification, one
// undo step.
class LAVIX_API TUpdateBracket {
public:
    explicit TUpdateBracket(TLVXBaseLabel& document, bool paintOnEnd = true);
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;
    ~TUpdateBracket() noexcept(false);

private:
    TLVXBaseLabel& fDocument;
    int fUncaught;
};

// BeginRead … EndRead: a load (which clears the document first) or a paste.
// `notify` is what EndRead tells the editor: the units, which a read may
// have changed silently.
class LAVIX_API TReadBracket {
public:
    TReadBracket(TLVXBaseLabel& document, bool paste, bool notify);
    TReadBracket(const TReadBracket&) = delete;
    TReadBracket& operator=(const TReadBracket&) = delete;
    ~TReadBracket() noexcept(false);

private:
    TLVXBaseLabel& fDocument;
    bool fNotify;
    int fUncaught;
};

// The replay of one undo group: while it lasts, the commands recorded by
// the replay take the group's number, so that their inverses form one group
// on the other stack; at its end the handles are rebuilt when a command
// moved an item, the views repaint and the host hears of the stacks, also
// when a command failed half-way through the group.
class LAVIX_API TUndoGroupBracket {
public:
    TUndoGroupBracket(TLVXBaseLabel& document, std::int32_t group);
    TUndoGroupBracket(const TUndoGroupBracket&) = delete;
    TUndoGroupBracket& operator=(const TUndoGroupBracket&) = delete;
    ~TUndoGroupBracket() noexcept(false);

    // A replayed command changed an item's geometry.
    void RebuildHandles() { fRebuildHandles = true; }

private:
    TLVXBaseLabel& fDocument;
    bool fRebuildHandles = false;
    int fUncaught;
};

}  // namespace Kel::Base
