#include <fontconfig/fontconfig.h>

#include "platform/ui/font_lookup.h"

namespace pimbley::platform {

namespace {

constexpr const char* kFamily = kDialogFontFamily;

// The file of the family's face with this weight and slant, as fontconfig
// matches it; empty when fontconfig finds no such family.
std::string FindFontFile(bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        // A substitute of another family would not have the right metrics.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == kFamily &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::array<std::string, 4> DialogFontFiles() {
    std::array<std::string, 4> files;
    // fontconfig is let go at once, with everything it cached.
    if (FcInit()) {
        for (int face = 0; face < 4; ++face) files[face] = FindFontFile(face & 1, face & 2);
        FcFini();
    }
    return files;
}

}  // namespace pimbley::platform
