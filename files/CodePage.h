#pragma once
// Windows-1251, the code page of property files: one byte per character.

#include <string>
#include <string_view>

namespace files {

// Every byte maps to one character (bytes undefined in the code page map to
// the C1 control of the same value, so any file round-trips).
std::u16string DecodeCp1251(std::string_view bytes);
void AppendDecodedCp1251(std::string_view bytes, std::u16string& out);

// One byte per UTF-16 unit; a character outside the code page becomes a
// similar letter or "?", never a control byte. A surrogate pair is one "?".
std::string EncodeCp1251(std::u16string_view text);
void AppendEncodedCp1251(std::u16string_view text, std::string& out);

}  // namespace files
