/*
 * Undo and redo commands: before an item changes, an AddCommand records the value it has now and
 * pushes a command onto the stack of the item's document, and Undo or Redo later calls
 * RestoreState to write that value back. While a command restores, TReplay marks the document as
 * undoing or redoing, so the setters that RestoreState calls record the inverse change on the
 * other stack. Most kinds skip recording when the top command already holds the same kind, item
 * and index, so a run of edits to one property undoes in one step. A deleted item is kept as a
 * serialized stream and rebuilt from it.
 */
#include "editing/commands.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/kept_item.h"
#include "json/json.h"
#include "persistence/binary_stream.h"
#include "persistence/format_version.h"

namespace Kel::Base {

// The receiver must be non-null and have an owner; the command stores the receiver's in-ID and the
// document's UnReID as they are at construction.
TLVXCmd::TLVXCmd(std::int32_t kind, TLVXBaseItem* receiver, std::uint16_t index)
    : fDocument(receiver->Owner()), fKind(kind), fIndex(index), fReceiver(receiver) {
    fID = receiver->GetInID();
    fUndRedID = receiver->Owner()->UnReID();
}

TLVXCmd::~TLVXCmd() = default;

// fID is refreshed with the pointer so the two stay in step.
void TLVXCmd::SetReceiver(TLVXBaseItem* item) {
    fReceiver = item;
    fID = item->GetInID();
}

// Nothing is recorded for a null or ownerless item, for a preview copy, or while the document's
// loUndoRedo option is off.
bool TLVXCmd::Recording(const TLVXBaseItem* item) {
    return item && item->Owner() &&
           item->Owner()->GetOptions().Contains(Types::TLavixOption::loUndoRedo) &&
           !item->IsPreviewCopy();
}

// Coalescing test: true only when the top command has this exact receiver pointer, kind and index.
bool TLVXCmd::CheckLastProp(std::int32_t kind, const TLVXBaseItem* item, std::uint16_t index) {
    const TLVXCmd* top = item->Owner()->TopCommand();
    return top && top->fReceiver == item && top->fKind == kind && top->fIndex == index;
}

// The stack is reached through the receiver's current owner, not through fDocument.
void TLVXCmd::Push(std::unique_ptr<TLVXCmd> command) {
    TLVXBaseLabel* doc = command->fReceiver->Owner();
    doc->PushCommand(std::move(command));
}

// Marks the document as undoing or redoing while one command restores its
// state, so that the setters it calls record the inverse on the other stack;
// the marks go on every path out, or every later edit would land there too.
class TLVXCmd::TReplay {
public:
    // Exactly one of the two flags is set: undoing marks fUndoing, redoing marks fRedoing.
    TReplay(TLVXBaseLabel& document, bool undoing) : fDocument(document) {
        fDocument.fUndoing = undoing;
        fDocument.fRedoing = !undoing;
    }
    TReplay(const TReplay&) = delete;
    TReplay& operator=(const TReplay&) = delete;
    // Both flags are cleared on every exit, including an exception thrown out of RestoreState.
    ~TReplay() {
        fDocument.fUndoing = false;
        fDocument.fRedoing = false;
    }

private:
    TLVXBaseLabel& fDocument;
};

void TLVXCmd::Undo() {
    TReplay replay(*fDocument, true);
    RestoreState();
}

void TLVXCmd::Redo() {
    TReplay replay(*fDocument, false);
    RestoreState();
}

// ------------------------------------------------------------ value classes

void TLVXColorCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, Types::TAlphaColor current) {
    if (!Recording(receiver) || CheckLastProp(kKind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXColorCmd(receiver, index, current)));
    // Only the colour command also adds lsUpdate to the document's state.
    receiver->Owner()->AddState(Types::TLavixState::lsUpdate);
}
void TLVXColorCmd::RestoreState() { fReceiver->RestoreColor(fIndex, fColor); }

void TLVXBaseValueCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, std::int64_t current) {
    if (!Recording(receiver) || CheckLastProp(kKind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXBaseValueCmd(receiver, index, current)));
}
void TLVXBaseValueCmd::RestoreState() { fReceiver->RestoreBaseValue(fIndex, fBaseValue); }

void TLVXBoolCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, bool current) {
    // Boolean changes are never coalesced, so each one becomes its own step.
    if (!Recording(receiver)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXBoolCmd(receiver, index, current)));
}
void TLVXBoolCmd::RestoreState() { fReceiver->RestoreBool(fIndex, fValue); }

void TLVXEnumValueCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, std::int32_t current) {
    if (!Recording(receiver) || CheckLastProp(kKind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXEnumValueCmd(receiver, index, current)));
}
void TLVXEnumValueCmd::RestoreState() { fReceiver->RestoreEnum(fIndex, fEnumValue); }

void TLVXPosCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, TKELPosType type,
                            double value1, double value2) {
    if (!Recording(receiver)) return;
    // A position change coalesces only when the top command also has the same position type; a new
    // type starts a new step.
    if (CheckLastProp(kKind, receiver, index)) {
        // The cast is sound because CheckLastProp matched this class's kKind.
        const auto* top = static_cast<const TLVXPosCmd*>(receiver->Owner()->TopCommand());
        if (top->fPosType == type) return;
    }
    Push(std::unique_ptr<TLVXCmd>(new TLVXPosCmd(receiver, index, type, value1, value2)));
}
void TLVXPosCmd::RestoreState() {
    fReceiver->RestorePos(fIndex, static_cast<std::uint8_t>(fPosType), fValue1, fValue2);
}

void TLVXBasePosCmd::AddCommand(TLVXBaseItem* receiver, std::int32_t kind, std::uint16_t index,
                                const Types::TKELPto& current) {
    if (!Recording(receiver) || CheckLastProp(kind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXBasePosCmd(receiver, kind, index, current)));
}
void TLVXBasePosCmd::RestoreState() { fReceiver->RestoreBasePos(fKind, fIndex, Types::TKELPto(fBX, fBY)); }

// The whole point list is copied when the command is created, so RestoreState can put back every
// point at once.
TLVXElePosCmd::TLVXElePosCmd(TLVXBaseItem* r, std::uint16_t i) : TLVXCmd(kKind, r, i), fPoints(r->Points()) {}

void TLVXElePosCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index) {
    if (!Recording(receiver) || CheckLastProp(kKind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXElePosCmd(receiver, index)));
}
void TLVXElePosCmd::RestoreState() {
    // The snapshot must be taken before AssignPoints; taken after it, the inverse would hold the
    // restored points instead of the ones being replaced.
    AddCommand(fReceiver, fIndex);  // the inverse, on the other stack
    fReceiver->AssignPoints(fPoints);
    // PointsRestored runs before StateUpdate, so the item's update sees the new points.
    fReceiver->PointsRestored();
    fReceiver->StateUpdate();
}

void TLVXTxtCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, const std::string& current) {
    if (!Recording(receiver) || CheckLastProp(kKind, receiver, index)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXTxtCmd(receiver, index, current)));
}
void TLVXTxtCmd::RestoreState() { fReceiver->RestoreText(fIndex, fValue); }

void TLVXFloatCmd::AddCommand(TLVXBaseItem* receiver, std::uint16_t index, double current) {
    // Float changes are never coalesced either.
    if (!Recording(receiver)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXFloatCmd(receiver, index, current)));
}
void TLVXFloatCmd::RestoreState() { fReceiver->RestoreFloat(fIndex, fValue); }

// ------------------------------------------------------ creation and deletion

void TLVXCreateCmd::AddCommand(TLVXBaseItem* receiver) {
    if (!Recording(receiver)) return;
    Push(std::unique_ptr<TLVXCmd>(new TLVXCreateCmd(receiver)));
}

void TLVXCreateCmd::RestoreState() {
    // Deleting records the item as a delete command on the other stack.
    fReceiver->Owner()->DeleteItem(fReceiver, true);
}

void TLVXDeleteCmd::AddCommand(TLVXBaseItem* receiver) {
    if (!Recording(receiver)) return;
    std::unique_ptr<TLVXDeleteCmd> command(new TLVXDeleteCmd(receiver));
    // The stream starts with the format version as an Int32, followed by the item's own data.
    Persistence::TKELWriter writer;
    writer.WriteInt32(Persistence::kFormatVersion);
    receiver->WriteData(writer);
    command->fStream = std::move(writer).Release();
    // Kept items also store their own keys as JSON text, held apart from the stream.
    if (const auto* kept = dynamic_cast<const TLVXKeptItem*>(receiver)) command->fKeptKeys = kept->OwnKeys().ToString();
    Push(std::move(command));
}

void TLVXDeleteCmd::RestoreState() {
    // The item is rebuilt under its recorded ID; keys are applied again only when the result is a
    // kept item and keys were saved.
    auto* kept = dynamic_cast<TLVXKeptItem*>(fDocument->RestoreDeletedItem(fStream, fID));
    if (kept && !fKeptKeys.empty()) kept->SetOwnKeys(Json::TJsonObject::Parse(fKeptKeys));
}

}  // namespace Kel::Base
