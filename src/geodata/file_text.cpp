#include "geodata/file_text.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

namespace Kel::Geodata {

bool ReadFileText(const std::string& fileName, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    const auto size = std::filesystem::file_size(fileName, ec);
    text.clear();
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace Kel::Geodata
