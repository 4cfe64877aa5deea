#pragma once
// Windows names files in UTF-16; the program's text (content paths, the
// program folder) is Windows-1252 bytes. These convert between the two.
#include <string>
#include <string_view>

namespace pimbley::platform {

// Windows-1252 bytes as UTF-16, with '/' turned into '\'.
std::wstring WidePath(std::string_view text);

// UTF-16 as Windows-1252 bytes; false (and '?' in their place) when a
// character has no Windows-1252 byte.
bool NarrowPath(std::wstring_view wide, std::string& text);

// UTF-16 as UTF-8 (what SDL takes for file names).
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace pimbley::platform
