/*
 * Rewrites each byte as one or two Code 39 characters: characters the symbology has natively pass
 * through, and the rest become a shift character ('$', '%', '/' or '+') followed by a letter.
 */
#include "items/barcodes/linear/linear_detail.h"

namespace Kel::Barcodes::detail {

// The full-ASCII table of Code 39, also used by Code 93 with its four shift
// characters in place of "$", "%", "/" and "+".
std::string ExpandCode39Ascii(std::string_view text) {
    std::string out;
    // Each input byte yields at most two characters.
    out.reserve(text.size() * 2);
    for (char ch : text) {
        // Byte reads the char as unsigned, so the range tests below see 0 to 255.
        const int c = Byte(ch);
        // NUL is "%U"; codes 1-26 become '$' and a letter, e.g. 10 gives "$J"; 27-31 give "%A" to
        // "%E".
        if (c == 0) out += "%U";
        else if (c <= 26) out.append(1, '$').append(1, static_cast<char>('A' + c - 1));
        else if (c <= 31) out.append(1, '%').append(1, static_cast<char>('A' + c - 27));
        else if (c == ' ' || c == '-' || c == '.' || IsDigit(ch) || (c >= 'A' && c <= 'Z')) out += ch;
        else if (c <= ',') out.append(1, '/').append(1, static_cast<char>('A' + c - '!'));
        else if (c == '/') out += "/O";
        else if (c == ':') out += "/Z";
        else if (c <= '?') out.append(1, '%').append(1, static_cast<char>('F' + c - ';'));
        else if (c == '@') out += "%V";
        else if (c <= '_') out.append(1, '%').append(1, static_cast<char>('K' + c - '['));
        else if (c == '`') out += "%W";
        else if (c <= 'z') out.append(1, '+').append(1, static_cast<char>('A' + c - 'a'));
        else out.append(1, '%').append(1, static_cast<char>('P' + c - '{'));  // { | } ~ DEL
    }
    return out;
}

}  // namespace Kel::Barcodes::detail
