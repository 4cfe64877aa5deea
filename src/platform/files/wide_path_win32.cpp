/*
 * Converts paths between the program's Windows-1252 bytes and Windows' UTF-16: WidePath widens
 * bytes for calls into Windows, NarrowPath narrows names Windows gives back and tells whether
 * nothing was lost, and Utf8FromWide encodes UTF-16 as UTF-8. The two code-page directions share
 * kHigh, since only bytes 0x80..0x9F map to code points of another number.
 */
#include "platform/files/wide_path_win32.h"

#include <algorithm>
#include <iterator>

namespace pimbley::platform {

namespace {

// Windows-1252's 0x80..0x9F; 0 where the code page leaves a byte undefined
// (those stay the C1 control of the same number).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::wstring WidePath(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Forward slashes become backslashes; backslashes are kept as they are.
        if (c == '/') {
            wide.push_back(L'\\');
        } else if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0) {
            wide.push_back(static_cast<wchar_t>(kHigh[u - 0x80]));
        } else {
            wide.push_back(static_cast<wchar_t>(u));
        }
    }
    return wide;
}

bool NarrowPath(std::wstring_view wide, std::string& text) {
    text.clear();
    bool exact = true;
    for (const wchar_t w : wide) {
        const auto code = static_cast<char16_t>(w);
        // Code units with a Windows-1252 byte of the same number pass straight through; the rest
        // are looked up in kHigh, and the index found plus 0x80 is the byte.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            text.push_back(static_cast<char>(code));
            continue;
        }
        const char16_t* high = std::find(std::begin(kHigh), std::end(kHigh), code);
        if (high != std::end(kHigh) && code != 0) {
            text.push_back(static_cast<char>(0x80 + (high - std::begin(kHigh))));
        } else {
            // A character outside the code page becomes '?' and makes the result false, though the
            // rest of the text is still converted.
            text.push_back('?');
            exact = false;
        }
    }
    return exact;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t code = static_cast<char16_t>(wide[i]);
        // A high surrogate followed by a low one joins into one code point; an unpaired surrogate
        // is encoded as it stands.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

}  // namespace pimbley::platform
