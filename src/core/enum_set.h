/*
 * Holds a set of enumeration values as a 64-bit mask. The constructors and FromBits build a set,
 * Include, Exclude and Set edit it in place, and the operators combine two sets as union,
 * intersection and difference.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace Kel::Types {

// A set of values of an enumeration, held as bits: bit n for the value with
// ordinal n. Stored in files as that integer, so the ordinals must not move.
template <class E>
    requires std::is_enum_v<E>
class TEnumSet {
public:
    using Bits = std::uint64_t;

    constexpr TEnumSet() = default;
    // A value listed twice sets the same bit, so duplicates collapse.
    constexpr TEnumSet(std::initializer_list<E> values) {
        for (E v : values) Include(v);
    }
    // Bits are taken as given, even those with no matching enumerator, so a stored integer reads
    // back unchanged.
    static constexpr TEnumSet FromBits(Bits bits) {
        TEnumSet s;
        s.fBits = bits;
        return s;
    }

    constexpr bool Contains(E v) const { return (fBits & Bit(v)) != 0; }
    constexpr TEnumSet& Include(E v) {
        fBits |= Bit(v);
        return *this;
    }
    constexpr TEnumSet& Exclude(E v) {
        fBits &= ~Bit(v);
        return *this;
    }
    constexpr TEnumSet& Set(E v, bool on) { return on ? Include(v) : Exclude(v); }
    constexpr void Clear() { fBits = 0; }
    constexpr bool IsEmpty() const { return fBits == 0; }
    constexpr Bits ToBits() const { return fBits; }

    constexpr TEnumSet operator|(TEnumSet o) const { return FromBits(fBits | o.fBits); }
    constexpr TEnumSet operator&(TEnumSet o) const { return FromBits(fBits & o.fBits); }
    // Difference keeps this set's bits that are not in o: bits 0b101 minus 0b100 gives 0b001.
    constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(fBits & ~o.fBits); }
    constexpr TEnumSet& operator|=(TEnumSet o) {
        fBits |= o.fBits;
        return *this;
    }
    constexpr TEnumSet& operator-=(TEnumSet o) {
        fBits &= ~o.fBits;
        return *this;
    }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    static constexpr Bits Bit(E v) {
        auto n = static_cast<unsigned>(v);
        // An ordinal of 64 or more gives an empty mask, so Include and Exclude leave the set
        // unchanged and Contains answers false.
        return n < 64 ? Bits{1} << n : 0;
    }
    Bits fBits = 0;
};

}  // namespace Kel::Types
