#include <array>
#include <limits>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

constexpr int SetA = 0, SetB = 1, SetC = 2;
constexpr int StartA = 103, CodeC = 99, CodeB = 100, CodeA = 101, Shift = 98;
constexpr int Fnc1 = 102, Fnc2 = 97, Fnc3 = 96;
constexpr int Fnc4OfSet[2] = {101, 100};
constexpr int Infinite = std::numeric_limits<int>::max() / 2;

int FunctionValue(int c) {
    switch (c) {
    case 0xF1: return Fnc1;
    case 0xF2: return Fnc2;
    case 0xF3: return Fnc3;
    default: return -1;
    }
}

// Value of a 7-bit character in code set A or B, or -1 when it is not there.
int ValueIn(int set, int c) {
    if (set == SetA) return c < 32 ? c + 64 : c < 96 ? c - 32 : -1;
    return c >= 32 && c < 128 ? c - 32 : -1;
}

int SwitchTo(int target) { return target == SetA ? CodeA : target == SetB ? CodeB : CodeC; }

// One node of the search: code set and whether FNC4 extended mode is latched.
struct TStep {
    int Cost = Infinite;
    int PrevPos = -1;
    int PrevState = -1;
    std::array<int, 3> Emit{};
    int EmitCount = 0;
};

constexpr int StateCount = 6;  // set * 2 + latch
int StateOf(int set, int latch) { return set * 2 + latch; }

}  // namespace

// Shortest encoding by dynamic programming over (position, code set, FNC4
// latch): every way the standard allows to write the next character (in the
// current set, behind a Shift, behind FNC4, as a digit pair in set C) or to
// change state (Code A/B/C, FNC4 FNC4 latch) is an edge. Ties go to the
// state met first (set A before B before C), which keeps short all-numeric
// texts in A as the planner rules ask.
std::optional<std::vector<int>> EncodeCode128(std::string_view text, const TCode128Plan& plan) {
    const std::array<bool, 3> allowed = {plan.AllowA, plan.AllowB, plan.AllowC};
    const int n = static_cast<int>(text.size());
    std::vector<std::array<TStep, StateCount>> steps(static_cast<std::size_t>(n) + 1);

    auto relax = [&](int pos, int state, int fromPos, int fromState, int cost,
                     std::initializer_list<int> emit) {
        TStep& s = steps[static_cast<std::size_t>(pos)][static_cast<std::size_t>(state)];
        if (cost >= s.Cost) return false;
        s.Cost = cost;
        s.PrevPos = fromPos;
        s.PrevState = fromState;
        s.EmitCount = 0;
        for (int v : emit) s.Emit[static_cast<std::size_t>(s.EmitCount++)] = v;
        return true;
    };

    for (int set = SetA; set <= SetC; ++set) {
        if (!allowed[static_cast<std::size_t>(set)]) continue;
        if (plan.StartSet && *plan.StartSet != set) continue;
        if (plan.Gs1) relax(0, StateOf(set, 0), -1, -1, 2, {StartA + set, Fnc1});
        else relax(0, StateOf(set, 0), -1, -1, 1, {StartA + set});
    }

    for (int pos = 0; pos <= n; ++pos) {
        auto& here = steps[static_cast<std::size_t>(pos)];
        // State changes without consuming text; three rounds reach every
        // state (all costs are positive, so no round can loop).
        for (int round = 0; round < 3; ++round) {
            for (int st = 0; st < StateCount; ++st) {
                const int cost = here[static_cast<std::size_t>(st)].Cost;
                if (cost >= Infinite) continue;
                const int set = st / 2, latch = st % 2;
                for (int target = SetA; target <= SetC; ++target)
                    if (target != set && allowed[static_cast<std::size_t>(target)])
                        relax(pos, StateOf(target, latch), pos, st, cost + 1, {SwitchTo(target)});
                if (set != SetC) {
                    const int f4 = Fnc4OfSet[set];
                    relax(pos, StateOf(set, 1 - latch), pos, st, cost + 2, {f4, f4});
                }
            }
        }
        if (pos == n) break;
        const int c = Byte(text[static_cast<std::size_t>(pos)]);
        const int function = FunctionValue(c);
        for (int st = 0; st < StateCount; ++st) {
            const int cost = here[static_cast<std::size_t>(st)].Cost;
            if (cost >= Infinite) continue;
            const int set = st / 2, latch = st % 2;
            if (set == SetC) {
                if (function == Fnc1) relax(pos + 1, st, pos, st, cost + 1, {Fnc1});
                if (pos + 1 < n && IsDigit(text[static_cast<std::size_t>(pos)]) &&
                    IsDigit(text[static_cast<std::size_t>(pos) + 1]))
                    relax(pos + 2, st, pos, st, cost + 1,
                          {(c - '0') * 10 + (text[static_cast<std::size_t>(pos) + 1] - '0')});
                continue;
            }
            if (function >= 0) {
                relax(pos + 1, st, pos, st, cost + 1, {function});
                continue;
            }
            // Extended characters are their code minus 128 after FNC4, or
            // without it while the latch is on; the reverse for the others.
            const bool extended = c >= 128;
            const int base = extended ? c - 128 : c;
            const bool needFnc4 = extended != (latch == 1);
            const int f4 = Fnc4OfSet[set];
            const int other = 1 - set;
            const int inSet = ValueIn(set, base);
            if (inSet >= 0) {
                if (needFnc4) relax(pos + 1, st, pos, st, cost + 2, {f4, inSet});
                else relax(pos + 1, st, pos, st, cost + 1, {inSet});
            } else if (allowed[static_cast<std::size_t>(other)]) {
                const int inOther = ValueIn(other, base);
                if (needFnc4) relax(pos + 1, st, pos, st, cost + 3, {f4, Shift, inOther});
                else relax(pos + 1, st, pos, st, cost + 2, {Shift, inOther});
            }
        }
    }

    int best = -1;
    for (int st = 0; st < StateCount; ++st)
        if (steps[static_cast<std::size_t>(n)][static_cast<std::size_t>(st)].Cost < Infinite &&
            (best < 0 || steps[static_cast<std::size_t>(n)][static_cast<std::size_t>(st)].Cost <
                             steps[static_cast<std::size_t>(n)][static_cast<std::size_t>(best)].Cost))
            best = st;
    if (best < 0) return std::nullopt;

    std::vector<std::array<int, 3>> chunks;
    std::vector<int> counts;
    for (int pos = n, st = best; pos >= 0 && st >= 0;) {
        const TStep& s = steps[static_cast<std::size_t>(pos)][static_cast<std::size_t>(st)];
        chunks.push_back(s.Emit);
        counts.push_back(s.EmitCount);
        const int prevPos = s.PrevPos;
        st = s.PrevState;
        pos = prevPos;
    }
    std::vector<int> values;
    for (std::size_t i = chunks.size(); i-- > 0;)
        for (int k = 0; k < counts[i]; ++k) values.push_back(chunks[i][static_cast<std::size_t>(k)]);
    return values;
}

Types::TKEL128AutoType DescribeCode128(const std::vector<int>& values, std::string_view text) {
    using Types::TKEL128AutoType;
    if (values.empty()) return TKEL128AutoType::at128None;
    std::array<bool, 3> used{};
    int set = values[0] - StartA;
    const int startSet = set;
    bool fnc4 = false;
    int dataInFirstSet = 0;
    bool switched = false;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const int v = values[i];
        if (set == SetC) {
            if (v == CodeA || v == CodeB) { set = v == CodeA ? SetA : SetB; switched = true; }
            else if (v < 100) used[SetC] = true;
            if (!switched && v < 100) ++dataInFirstSet;
            continue;
        }
        if (v == CodeC || (set == SetA && v == CodeB) || (set == SetB && v == CodeA)) {
            set = v == CodeC ? SetC : v == CodeA ? SetA : SetB;
            switched = true;
        } else if (v == Fnc4OfSet[set]) {
            fnc4 = true;
        } else if (v == Shift) {
            used[static_cast<std::size_t>(1 - set)] = true;
            ++i;
        } else if (v < 96) {
            used[static_cast<std::size_t>(set)] = true;
            if (!switched) ++dataInFirstSet;
        }
    }
    if (fnc4) {
        for (char c : text)
            if (Byte(c) < 128 || FunctionValue(Byte(c)) >= 0) return TKEL128AutoType::at128be;
        return TKEL128AutoType::at128e;
    }
    if (used[SetC] && used[SetB]) return startSet == SetC ? TKEL128AutoType::at128cb : TKEL128AutoType::at128bc;
    if (used[SetC] && used[SetA])
        return startSet == SetA && dataInFirstSet == 1 ? TKEL128AutoType::at128nac : TKEL128AutoType::at128ac;
    if (used[SetC]) return TKEL128AutoType::at128c;
    if (used[SetB] && !used[SetA]) return TKEL128AutoType::at128b;
    if (used[SetA] && !used[SetB]) return TKEL128AutoType::at128a;
    // Code sets A and B mixed: named after the set the symbol starts in.
    return startSet == SetB ? TKEL128AutoType::at128b : TKEL128AutoType::at128a;
}

}  // namespace Kel::Barcodes::detail
