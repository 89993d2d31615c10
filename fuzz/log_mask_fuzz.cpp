// libFuzzer entry point for the masking of log lines: the first byte gives
// the length of a secret taken from the bytes after it, the rest is the
// line (a request body as clients send it). Whatever the line, masking
// ends, and a secret without '*' in it never survives into the result.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mcp/mcp_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t secretSize = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::string secret(reinterpret_cast<const char*>(data + 1), secretSize);
    const std::string line(reinterpret_cast<const char*>(data + 1 + secretSize), size - 1 - secretSize);
    const std::string masked = Kel::Mcp::Text::MaskSecrets(line, {secret});
    if (secret.size() >= 4 && secret.find('*') == std::string::npos && masked.find(secret) != std::string::npos)
        std::abort();
    const std::string cut = Kel::Mcp::Text::LogExcerpt(masked, 64);
    if (cut.size() > 64 + 40) std::abort();
    (void)Kel::Mcp::Text::IsValidUtf8(line);
    return 0;
}
