#pragma once

#include <string>

namespace Kel::Geodata {

// The whole file as bytes; false when it cannot be opened or read.
bool ReadFileText(const std::string& fileName, std::string& text);

}  // namespace Kel::Geodata
