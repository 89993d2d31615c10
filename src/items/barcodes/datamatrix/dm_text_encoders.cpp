// C40, Text and EDIFACT packing. The symbols this library makes never use them
// (see TModeChoice), but they are kept complete and tested.
#include <string>

#include "core/errors.h"
#include "items/barcodes/datamatrix/dm_encodation.h"
#include "items/barcodes/datamatrix/dm_lookahead.h"

namespace Kel::Datamatrix::detail {

namespace {

// Shift 1 (controls) and shift 2 (punctuation) are the same in both sets.
bool ShiftedCommon(std::uint8_t ch, std::vector<std::uint8_t>& v) {
    // Shift 1 carries control codes as themselves (0 to 31); shift 2 numbers punctuation in three
    // runs: '!' gives 1, 0, ':' gives 1, 15 and '[' gives 1, 22.
    if (ch < 32) v = {0, ch};
    else if (ch >= 33 && ch <= 47) v = {1, static_cast<std::uint8_t>(ch - 33)};
    else if (ch >= 58 && ch <= 64) v = {1, static_cast<std::uint8_t>(ch - 58 + 15)};
    else if (ch >= 91 && ch <= 95) v = {1, static_cast<std::uint8_t>(ch - 91 + 22)};
    else return false;
    return true;
}

}  // namespace

std::vector<std::uint8_t> C40Value(std::uint8_t ch) {
    if (ch > 127) throw EKELError("C40Value Error");
    std::vector<std::uint8_t> v;
    // v is filled only by ShiftedCommon.
    if (ch == ' ') return {3};
    if (IsDigit(ch)) return {static_cast<std::uint8_t>(ch - '0' + 4)};
    if (ch >= 'A' && ch <= 'Z') return {static_cast<std::uint8_t>(ch - 'A' + 14)};
    if (ShiftedCommon(ch, v)) return v;
    // What is left, 96 to 127, goes under the third shift (value 2): 'a' gives 2, 1.
    return {2, static_cast<std::uint8_t>(ch - 96)};  // ` a..z { | } ~ DEL
}

std::vector<std::uint8_t> TextValue(std::uint8_t ch) {
    if (ch > 127) throw EKELError("TextValue Error");
    std::vector<std::uint8_t> v;
    if (ch == ' ') return {3};
    if (IsDigit(ch)) return {static_cast<std::uint8_t>(ch - '0' + 4)};
    if (ch >= 'a' && ch <= 'z') return {static_cast<std::uint8_t>(ch - 'a' + 14)};
    if (ShiftedCommon(ch, v)) return v;
    // Text swaps the cases: capitals go under the third shift ('A' gives 2, 1), while 'a' is the
    // basic value 14.
    if (ch >= 'A' && ch <= 'Z') return {2, static_cast<std::uint8_t>(ch - 'A' + 1)};
    return {2, static_cast<std::uint8_t>(ch == 96 ? 0 : ch - 96)};  // ` { | } ~ DEL
}

TTripletEncoder::TTripletEncoder(TKELEncodeMode mode, std::vector<std::uint8_t>& out) : fMode(mode), fOut(out) {
    // Only C40 and Text are accepted; any other mode throws before anything is written.
    if (mode != TKELEncodeMode::emC40 && mode != TKELEncodeMode::emText)
        throw EKELError(std::string("TTripletEncoder: mode ") + std::to_string(static_cast<int>(mode)) +
                        " does not pack triples");
}

std::vector<std::uint8_t> TTripletEncoder::Values(std::uint8_t ch) const {
    return fMode == TKELEncodeMode::emC40 ? C40Value(ch) : TextValue(ch);
}

void TTripletEncoder::CheckSupported(std::uint8_t ch, const char* step) const {
    if (ch <= 127) return;
    const std::string set = fMode == TKELEncodeMode::emC40 ? "C40" : "Text";
    throw EKELError(set + "_EncodeFrom" + step + ": Carácter no soportado en el conjunto " + set);
}

void TTripletEncoder::Emit(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    // Three values of 0..39 make one 16-bit number plus one: 14, 22, 26 gives 23307, written as 91
    // and 11. The first two values are kept so that Finish can rewrite this triple.
    const int value = 1600 * a + 40 * b + c + 1;
    fOut.push_back(static_cast<std::uint8_t>(value / 256));
    fOut.push_back(static_cast<std::uint8_t>(value % 256));
    fLastTriple[0] = a;
    fLastTriple[1] = b;
}

void TTripletEncoder::Encode(std::uint8_t ch) {
    switch (fState) {
        case TTriByteState::tsReady: EncodeFromReady(ch); break;
        case TTriByteState::tsByte1: EncodeFromByte1(ch); break;
        case TTriByteState::tsByte2: EncodeFromByte2(ch); break;
    }
}

// A one-value character is held alone and remembered for Finish; a two-value character fills both
// held slots, leaving one place in the triple.
void TTripletEncoder::EncodeFromReady(std::uint8_t ch) {
    const char* set = fMode == TKELEncodeMode::emC40 ? "C40" : "Text";
    // Each step checks its own state, so calling one out of order throws instead of mixing up the
    // held values.
    if (fState != TTriByteState::tsReady) throw EKELError(std::string(set) + "_EncodeFromReady Error");
    // Text lets its value table refuse the character; C40 refuses it itself.
    if (fMode == TKELEncodeMode::emC40) CheckSupported(ch, "Ready");
    const auto v = Values(ch);
    fHeld[0] = v[0];
    if (v.size() == 1) {
        fHeldChar = ch;
        fSplit = false;
        fState = TTriByteState::tsByte1;
    } else {
        fHeld[1] = v[1];
        fState = TTriByteState::tsByte2;
    }
}

void TTripletEncoder::EncodeFromByte1(std::uint8_t ch) {
    const char* set = fMode == TKELEncodeMode::emC40 ? "C40" : "Text";
    if (fState != TTriByteState::tsByte1) throw EKELError(std::string(set) + "_EncodeFromByte1 Error");
    CheckSupported(ch, "Byte1");
    const auto v = Values(ch);
    // A single value becomes the second of the triple; a shifted character fills both remaining
    // places and sends the triple at once.
    if (v.size() == 1) {
        fHeld[1] = v[0];
        fState = TTriByteState::tsByte2;
    } else {
        Emit(fHeld[0], v[0], v[1]);
        fState = TTriByteState::tsReady;
    }
}

void TTripletEncoder::EncodeFromByte2(std::uint8_t ch) {
    const char* set = fMode == TKELEncodeMode::emC40 ? "C40" : "Text";
    if (fState != TTriByteState::tsByte2) throw EKELError(std::string(set) + "_EncodeFromByte2 Error");
    CheckSupported(ch, "Byte2");
    const auto v = Values(ch);
    // The held pair takes the first value of the new character. If that was a shift, the second
    // value opens the next triple and fSplit records that the character is divided.
    Emit(fHeld[0], fHeld[1], v[0]);
    if (v.size() == 1) {
        fState = TTriByteState::tsReady;
    } else {
        // The shift closed this triple; its value opens the next one.
        fHeld[0] = v[1];
        fHeldChar = ch;
        fSplit = true;
        fState = TTriByteState::tsByte1;
    }
}

void TTripletEncoder::Finish() {
    switch (fState) {
        case TTriByteState::tsReady: break;
        // Two held values are completed with a 0, which reads as shift 1 and carries no character.
        case TTriByteState::tsByte2: Emit(fHeld[0], fHeld[1], 0); break;  // padded with shift 1
        case TTriByteState::tsByte1:
            if (fSplit) {
                // Take the half character back out of the last triple and
                // write all of it in ASCII instead.
                fOut.resize(fOut.size() - 2);
                // The shift in the third place becomes 0, so the triple no longer begins the
                // character.
                Emit(fLastTriple[0], fLastTriple[1], 0);
            }
            // The unlatch goes before the ASCII character; the early return keeps it from being
            // written twice.
            fOut.push_back(kUnlatch);
            ASCII_EncodeChar(fHeldChar, fOut);
            fState = TTriByteState::tsReady;
            return;
    }
    fOut.push_back(kUnlatch);
    fState = TTriByteState::tsReady;
}

void EDIFACT_EncodeFourBytes(const std::uint8_t (&values)[4], std::vector<std::uint8_t>& out) {
    std::uint32_t bits = 0;
    for (std::uint8_t v : values) {
        if (v != 31 && !IsEdifact(v)) throw EKELError("EDIFACT_EncodeFourBytes Error");
        // Each value keeps its low six bits: 'A' becomes 1 and the unlatch 31 stays 31. 'A', 'B',
        // 'C', 'D' pack to 4, 32 and 196.
        bits = (bits << 6) | (v & 0x3F);
    }
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
    out.push_back(static_cast<std::uint8_t>(bits));
}

bool IsX12(std::uint8_t c) {
    // Same set as the look-ahead's native X12 test: CR, '*', '>', space, digits and capitals.
    return c == '\r' || c == '*' || c == '>' || c == ' ' || IsDigit(c) || (c >= 'A' && c <= 'Z');
}

// The 63 characters from space to '^'.
bool IsEdifact(std::uint8_t c) { return c >= 32 && c <= 94; }

}  // namespace Kel::Datamatrix::detail
