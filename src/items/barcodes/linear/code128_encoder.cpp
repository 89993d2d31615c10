#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

namespace {

constexpr int SetA = 0, SetB = 1, SetC = 2;
constexpr int StartA = 103, CodeC = 99, CodeB = 100, CodeA = 101, Shift = 98;
constexpr int Fnc1 = 102, Fnc2 = 97, Fnc3 = 96;
constexpr int Fnc4OfSet[2] = {101, 100};
// Node arrays are cleared with memset: every byte 0x3F makes an unreached
// node whose cost still leaves room for additions.
constexpr int Infinite = 0x3F3F3F3F;

// A search state is a code set and whether FNC4 extended mode is latched.
constexpr int StateCount = 6;
constexpr int StateOf(int set, int latch) { return set * 2 + latch; }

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

// Cheapest way from one state to another without consuming text, for each
// combination of allowed code sets: Code A/B/C switch a set (one symbol),
// FNC4 FNC4 toggles the latch in A or B (two symbols).
struct TMove {
    int Cost = Infinite;
    std::array<std::uint8_t, 4> Values{};
    int Count = 0;
};
using TMoveTable = std::array<std::array<TMove, StateCount>, StateCount>;

TMoveTable BuildMoves(int allowedMask) {
    TMoveTable moves;
    for (int s = 0; s < StateCount; ++s) moves[s][s].Cost = 0;
    auto allowed = [&](int set) { return (allowedMask >> set & 1) != 0; };
    for (int s = 0; s < StateCount; ++s) {
        const int set = s / 2, latch = s % 2;
        if (!allowed(set)) continue;
        for (int target = SetA; target <= SetC; ++target) {
            if (target == set || !allowed(target)) continue;
            TMove& m = moves[s][StateOf(target, latch)];
            m.Cost = 1;
            m.Values[0] = static_cast<std::uint8_t>(target == SetA ? CodeA : target == SetB ? CodeB : CodeC);
            m.Count = 1;
        }
        if (set != SetC) {
            TMove& m = moves[s][StateOf(set, 1 - latch)];
            m.Cost = 2;
            m.Values = {static_cast<std::uint8_t>(Fnc4OfSet[set]), static_cast<std::uint8_t>(Fnc4OfSet[set])};
            m.Count = 2;
        }
    }
    // Floyd-Warshall over six states; paths are at most two moves long.
    for (int k = 0; k < StateCount; ++k)
        for (int i = 0; i < StateCount; ++i)
            for (int j = 0; j < StateCount; ++j) {
                const TMove& a = moves[i][k];
                const TMove& b = moves[k][j];
                if (a.Cost + b.Cost >= moves[i][j].Cost || a.Count + b.Count > 4) continue;
                TMove joined;
                joined.Cost = a.Cost + b.Cost;
                for (int v = 0; v < a.Count; ++v) joined.Values[joined.Count++] = a.Values[v];
                for (int v = 0; v < b.Count; ++v) joined.Values[joined.Count++] = b.Values[v];
                moves[i][j] = joined;
            }
    return moves;
}

const TMoveTable& Moves(int allowedMask) {
    static const std::array<TMoveTable, 8> tables = [] {
        std::array<TMoveTable, 8> t;
        for (int mask = 0; mask < 8; ++mask) t[mask] = BuildMoves(mask);
        return t;
    }();
    return tables[allowedMask];
}

void EmitWrite(std::vector<int>& out, std::string_view text, std::size_t pos, int s) {
    const int set = s / 2, latch = s % 2;
    const int c = Byte(text[pos]);
    const int function = FunctionValue(c);
    if (set == SetC) {
        out.push_back(function == Fnc1 ? Fnc1 : (c - '0') * 10 + (text[pos + 1] - '0'));
        return;
    }
    if (function >= 0) {
        out.push_back(function);
        return;
    }
    // Extended characters are their code minus 128 behind FNC4, or bare
    // while the latch is on; the other way round for the rest.
    const bool extended = c >= 128;
    const int base = extended ? c - 128 : c;
    if (extended != (latch == 1)) out.push_back(Fnc4OfSet[set]);
    const int value = ValueIn(set, base);
    if (value >= 0) {
        out.push_back(value);
    } else {
        out.push_back(Shift);
        out.push_back(ValueIn(1 - set, base));
    }
}

struct TNode {
    int Cost;
    std::int8_t Prev;    // state before the step that reached this node
    std::int8_t Length;  // text characters that step wrote
};

}  // namespace

// Shortest encoding by dynamic programming over (position, code set, latch).
// At each position the states first change by the cheapest moves, then
// write the next character(s). Ties go to the state met first (set A before
// B before C), which keeps short all-numeric texts in A as the planner
// rules ask.
namespace {

std::optional<std::vector<int>> Search(std::string_view text, const TCode128Plan& plan);

// The item prepares a text and then draws it, which asks for the same
// encoding twice in a row: the last search of each thread is kept.
struct TLastSearch {
    std::string Text;
    TCode128Plan Plan;
    std::optional<std::vector<int>> Values;
    bool Filled = false;
};

bool SamePlan(const TCode128Plan& a, const TCode128Plan& b) {
    return a.AllowA == b.AllowA && a.AllowB == b.AllowB && a.AllowC == b.AllowC &&
           a.StartSet == b.StartSet && a.Gs1 == b.Gs1;
}

}  // namespace

std::optional<std::vector<int>> EncodeCode128(std::string_view text, const TCode128Plan& plan) {
    thread_local TLastSearch last;
    if (!last.Filled || !SamePlan(last.Plan, plan) || last.Text != text) {
        last.Filled = false;  // stays so if the search throws
        last.Values = Search(text, plan);
        last.Text.assign(text);
        last.Plan = plan;
        last.Filled = true;
    }
    if (!last.Values) return std::nullopt;
    std::vector<int> values;
    values.reserve(last.Values->size() + 2);  // room for the check and stop characters
    values.assign(last.Values->begin(), last.Values->end());
    return values;
}

namespace {

// Forward pass over all six states, for texts with extended characters:
// the states first change by the cheapest moves, then write the next
// character(s).
void ForwardExtended(std::string_view text, int mask, const TMoveTable& moves, TNode* arrived,
                     TNode* ready) {
    const std::size_t n = text.size();
    int active[StateCount];
    int activeCount = 0;
    for (int st = 0; st < StateCount; ++st)
        if (mask >> (st / 2) & 1) active[activeCount++] = st;
    for (std::size_t pos = 0; pos <= n; ++pos) {
        const TNode* in = arrived + pos * StateCount;
        TNode* out = ready + pos * StateCount;
        for (int i = 0; i < activeCount; ++i) {
            const int src = active[i];
            if (in[src].Cost >= Infinite) continue;
            for (int j = 0; j < activeCount; ++j) {
                const int dst = active[j];
                const int cost = in[src].Cost + moves[src][dst].Cost;
                if (cost < out[dst].Cost) out[dst] = {cost, static_cast<std::int8_t>(src), 0};
            }
        }
        if (pos == n) break;
        const int c = Byte(text[pos]);
        const int function = FunctionValue(c);
        const bool extended = c >= 128 && function < 0;
        const int base = extended ? c - 128 : c;
        const bool inSet[2] = {ValueIn(SetA, base) >= 0, ValueIn(SetB, base) >= 0};
        const bool pair = pos + 1 < n && IsDigit(text[pos]) && IsDigit(text[pos + 1]);
        for (int i = 0; i < activeCount; ++i) {
            const int st = active[i];
            const int cost = out[st].Cost;
            if (cost >= Infinite) continue;
            const int set = st / 2;
            int symbols = 0;
            int length = 1;
            if (set == SetC) {
                if (function == Fnc1) symbols = 1;
                else if (pair) symbols = 1, length = 2;
            } else if (function >= 0) {
                symbols = 1;
            } else {
                // Extended characters are their code minus 128 behind FNC4,
                // or bare while the latch is on; the other way round for the rest.
                const int fnc4 = extended != (st % 2 == 1) ? 1 : 0;
                if (inSet[set]) symbols = 1 + fnc4;
                else if (mask >> (1 - set) & 1) symbols = 2 + fnc4;  // behind Shift
            }
            if (symbols == 0) continue;
            TNode& next = arrived[(pos + static_cast<std::size_t>(length)) * StateCount + static_cast<std::size_t>(st)];
            if (cost + symbols < next.Cost)
                next = {cost + symbols, static_cast<std::int8_t>(st), static_cast<std::int8_t>(length)};
        }
    }
}

// Character classes of the plain search.
constexpr std::uint8_t InA = 1, InB = 2, Digit = 4, Function = 8, IsFnc1 = 16;

const std::array<std::uint8_t, 256>& PlainClasses() {
    static const std::array<std::uint8_t, 256> classes = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const int function = FunctionValue(c);
            std::uint8_t k = 0;
            if (function >= 0) k = Function | (function == Fnc1 ? IsFnc1 : 0);
            else if (c < 128) k = (ValueIn(SetA, c) >= 0 ? InA : 0) | (ValueIn(SetB, c) >= 0 ? InB : 0) |
                                  (c >= '0' && c <= '9' ? Digit : 0);
            t[static_cast<std::size_t>(c)] = k;
        }
        return t;
    }();
    return classes;
}

void Reach(TNode& node, int cost, int state, int length) {
    if (cost < node.Cost) node = {cost, static_cast<std::int8_t>(state), static_cast<std::int8_t>(length)};
}

// Forward pass over the unlatched states A, B and C (indexes 0, 2, 4), where
// every switch costs one symbol: a state keeps its cost or takes the
// cheapest one plus a switch.
void ForwardPlain(std::string_view text, int mask, TNode* arrived, TNode* ready) {
    const bool allowA = mask & 1, allowB = mask & 2, allowC = mask & 4;
    const auto& classes = PlainClasses();
    const std::size_t n = text.size();
    for (std::size_t pos = 0;; ++pos) {
        const TNode* in = arrived + pos * StateCount;
        TNode* out = ready + pos * StateCount;
        const int a = in[0].Cost, b = in[2].Cost, c = in[4].Cost;
        int cheapest = 0, least = a;
        if (b < least) least = b, cheapest = 2;
        if (c < least) least = c, cheapest = 4;
        const int viaSwitch = least + 1;
        const auto settle = [&](int st, int cost) {
            out[st] = cost <= viaSwitch ? TNode{cost, static_cast<std::int8_t>(st), 0}
                                        : TNode{viaSwitch, static_cast<std::int8_t>(cheapest), 0};
        };
        if (allowA) settle(0, a);
        if (allowB) settle(2, b);
        if (allowC) settle(4, c);
        if (pos == n) break;
        const std::uint8_t k = classes[static_cast<std::size_t>(Byte(text[pos]))];
        TNode* next = arrived + (pos + 1) * StateCount;
        if (k & Function) {
            if (allowA) Reach(next[0], out[0].Cost + 1, 0, 1);
            if (allowB) Reach(next[2], out[2].Cost + 1, 2, 1);
            if (allowC && (k & IsFnc1)) Reach(next[4], out[4].Cost + 1, 4, 1);
            continue;
        }
        if (allowA && ((k & InA) || allowB)) Reach(next[0], out[0].Cost + ((k & InA) ? 1 : 2), 0, 1);
        if (allowB && ((k & InB) || allowA)) Reach(next[2], out[2].Cost + ((k & InB) ? 1 : 2), 2, 1);
        if (allowC && (k & Digit) && pos + 1 < n && (classes[static_cast<std::size_t>(Byte(text[pos + 1]))] & Digit))
            Reach(arrived[(pos + 2) * StateCount + 4], out[4].Cost + 1, 4, 2);
    }
}

std::optional<std::vector<int>> Search(std::string_view text, const TCode128Plan& plan) {
    const int mask = (plan.AllowA ? 1 : 0) | (plan.AllowB ? 2 : 0) | (plan.AllowC ? 4 : 0);
    const TMoveTable& moves = Moves(mask);
    const std::size_t n = text.size();
    const std::size_t nodes = (n + 1) * StateCount;
    // arrived: reached by writing text; ready: after the moves at that position.
    TNode small[2 * StateCount * 49];  // texts up to 48 characters stay on the stack
    std::vector<TNode> large;
    TNode* arrived = small;
    if (2 * nodes > std::size(small)) {
        large.resize(2 * nodes);
        arrived = large.data();
    }
    std::memset(static_cast<void*>(arrived), 0x3F, 2 * nodes * sizeof(TNode));
    TNode* ready = arrived + nodes;

    const int startCost = plan.Gs1 ? 2 : 1;
    for (int set = SetA; set <= SetC; ++set)
        if ((mask >> set & 1) && (!plan.StartSet || *plan.StartSet == set))
            arrived[StateOf(set, 0)].Cost = startCost;

    // Without extended characters the latch never pays off and a simpler
    // search over the three unlatched states does.
    bool extendedText = false;
    for (char c : text)
        if (Byte(c) >= 128 && FunctionValue(Byte(c)) < 0) extendedText = true;
    if (extendedText) ForwardExtended(text, mask, moves, arrived, ready);
    else ForwardPlain(text, mask, arrived, ready);

    int best = -1;
    for (int s = 0; s < StateCount; ++s)
        if (ready[n * StateCount + static_cast<std::size_t>(s)].Cost < Infinite &&
            (best < 0 || ready[n * StateCount + static_cast<std::size_t>(s)].Cost <
                             ready[n * StateCount + static_cast<std::size_t>(best)].Cost))
            best = s;
    if (best < 0) return std::nullopt;

    // Walk back to collect the steps, then write them forwards.
    struct TStep {
        std::size_t Pos;
        int From;  // state before the moves at Pos
        int To;    // state after them, which writes the text at Pos
    };
    TStep smallSteps[49];
    std::vector<TStep> largeSteps;
    TStep* steps = smallSteps;
    if (n + 1 > std::size(smallSteps)) {
        largeSteps.resize(n + 1);
        steps = largeSteps.data();
    }
    std::size_t stepCount = 0;
    std::size_t pos = n;
    int state = best;
    for (;;) {
        const int from = ready[pos * StateCount + static_cast<std::size_t>(state)].Prev;
        steps[stepCount++] = {pos, from, state};
        if (pos == 0) break;
        const TNode& written = arrived[pos * StateCount + static_cast<std::size_t>(from)];
        pos -= static_cast<std::size_t>(written.Length);
        state = written.Prev;  // writing keeps the state
    }

    std::vector<int> values;
    values.reserve(n + 8);
    values.push_back(StartA + steps[stepCount - 1].From / 2);
    if (plan.Gs1) values.push_back(Fnc1);
    for (std::size_t k = stepCount; k-- > 0;) {
        const TStep& step = steps[k];
        const TMove& m = moves[step.From][step.To];
        for (int v = 0; v < m.Count; ++v) values.push_back(m.Values[v]);
        if (step.Pos < n) EmitWrite(values, text, step.Pos, step.To);
    }
    return values;
}

}  // namespace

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
