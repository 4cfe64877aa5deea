#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/ui/font_lookup.h"

namespace pimbley::platform {

namespace {

constexpr const char* kPreferredFamily = "Liberation Sans";

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

// The file of fontconfig's best regular, scalable match for `family`; empty
// when there is none. With `exactFamily`, a substitute of another family does
// not count.
std::string MatchFile(const char* family, bool exactFamily) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcBool scalable = FcFalse;
        const bool isScalable =
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
        if (isScalable && (!exactFamily || StringOf(match, FC_FAMILY) == family)) {
            file = StringOf(match, FC_FILE);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::string FindDialogFontFile() {
    // fontconfig is let go at once, with everything it cached; the answer is
    // asked for once per text renderer.
    if (!FcInit()) return {};
    std::string file = MatchFile(kPreferredFamily, true);
    // Without it, whichever sans-serif face the system would choose: the
    // layout was made for Arial's widths, but a text in another face beats
    // no text at all.
    if (file.empty()) file = MatchFile("sans-serif", false);
    FcFini();
    return file;
}

}  // namespace pimbley::platform
