/*
 * Converts between bytes and standard Base64 text with '=' padding. Encoding packs each three
 * bytes into 24 bits and emits four characters, and pads a one- or two-byte tail to four. Decoding
 * accumulates 6 bits per character, emits a byte whenever 8 are held and skips CR and LF.
 */
#include "json/base64.h"

#include "core/errors.h"

namespace Kel::Json {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One trailing byte 0x4D gives v = 0x4D0000, the indexes 19 and 16, and so "TQ=="; two
    // trailing bytes give three characters and one '='.
    if (i < bytes.size()) {
        std::uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        // After an '=', any further data character raises. Leftover bits fewer than 8 at the end
        // are dropped, so unpadded input decodes the same.
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = Value(c);
        if (v < 0 || padding) throw EKELError("Invalid Base64 data");
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            // Masking keeps acc below 2^bits, so the accumulator never holds more than 13 bits.
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

}  // namespace Kel::Json
