#pragma once
// Windows-1251, the code page of property files: one byte per character.

#include <string>
#include <string_view>

namespace files {

// The character of every byte. 0x00-0x7F are ASCII; 0x98, undefined in the
// code page, maps to U+0098 so that any file round-trips.
char16_t Cp1251Char(unsigned char byte);

// Whether the character has a byte of its own in the code page (a surrogate
// never has).
bool IsCp1251Char(char16_t ch);

// Every byte becomes one character.
std::u16string DecodeCp1251(std::string_view bytes);
void AppendDecodedCp1251(std::string_view bytes, std::u16string& out);

// One byte per character. A character of the code page (U+0098 included) gets
// its byte; any other becomes a similar letter or "?", never a control byte.
// A surrogate pair is one character and gives one "?".
std::string EncodeCp1251(std::u16string_view text);
void AppendEncodedCp1251(std::u16string_view text, std::string& out);

}  // namespace files
