/*
 * Loads the BMP pictures that objects and the global picture list show. LoadPictureFile reads a
 * file under the program folder into a surface in the requested pixel format. It first checks a
 * cache that is made on first use, keyed by resolved path and format and checked against the
 * file's stamp, so objects showing one file share one surface. LoadGlobalPicture registers named
 * pictures that LoadPicture can later share through the "globalpicture_" prefix. LoadPicture then
 * stores the surface in the fields of the drawing mode that Program().settings.UseDirectX selects.
 */
#include "engine/pictures.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/string_functions.h"
#include "engine/core_object.h"
#include "engine/registries.h"
#include "platform/files/file_system.h"
#include "platform/video/bmp_loader.h"
#include "program/message_box.h"
#include "program/program_state.h"

namespace pimbley {

// Only a ColorDepth of exactly 16 picks RGB565; 24, 32 or any other value picks XRGB8888.
platform::PixelFormat DrawingPixelFormat() {
    return Program().settings.ColorDepth == 16 ? platform::PixelFormat::RGB565
                                               : platform::PixelFormat::XRGB8888;
}

// Returns a surface that is already shared when the cached entry for the same file and format has
// the same stamp and some holder still keeps it alive; otherwise it reads the file again.
SurfaceRef LoadPictureFile(const std::string& picturePath, platform::PixelFormat format,
                           const std::string& file, std::int32_t line) {
    ProgramState& program = Program();
    const std::string fullPath = program.settings.AppPath + picturePath;

    platform::FileSystem& files = *program.services.files;
    // The key pairs the resolved native path with the format, so one file loaded in two formats
    // gets two separate cache entries.
    const std::filesystem::path native = files.Resolve(fullPath);
    // A file without a stamp is read every time: nothing tells whether it changed.
    const std::optional<platform::FileStamp> stamp = files.Stamp(fullPath);
    std::unique_ptr<PictureCache>& cache = program.registries().pictureCache;
    if (!cache) cache = std::make_unique<PictureCache>();
    auto& loaded = cache->loaded;
    const auto key = std::make_pair(native, format);
    if (stamp) {
        auto found = loaded.find(key);
        // A changed stamp or an expired surface falls through to a fresh load, which then replaces
        // this entry.
        if (found != loaded.end() && found->second.stamp == *stamp) {
            if (SurfaceRef shared = found->second.surface.lock()) return shared;
        }
    }

    platform::BmpLoadError error = platform::BmpLoadError::kNone;
    std::unique_ptr<platform::Surface> surface =
        platform::LoadBmp(*program.services.files, fullPath, format, &error);
    if (surface) {
        SurfaceRef shared(std::move(surface));
        if (stamp) {
            // Pruning happens only on a successful load that has a stamp, so the map holds dead
            // entries only until the next such load.
            std::erase_if(loaded, [](const auto& entry) { return entry.second.surface.expired(); });
            // Overwrites any entry under the same key, storing the new stamp beside the new
            // surface.
            loaded[key] = PictureCache::Entry{shared, *stamp};
        }
        return shared;
    }
    // A missing file is shown to the user as a message box rather than reported as a content
    // error; every other load error counts as content that is not a bitmap.
    if (error == platform::BmpLoadError::kMissing) {
        ShowMessageBox("File " + fullPath + " not found");
    } else {
        ReportContentError(file, line,
                           "a bitmap (BMP) picture file, but " + fullPath + " is not one");
    }
    return nullptr;
}

// Returns null when nothing is registered under that name.
std::shared_ptr<GlobalPicture> FindGlobalPicture(const std::string& name) {
    const auto* found = Program().registries().globalPictures.Find(name);
    return found == nullptr ? nullptr : *found;
}

std::shared_ptr<GlobalPicture> LoadGlobalPicture(const std::string& name,
                                                 const std::string& picturePath,
                                                 const std::string& file, std::int32_t line) {
    auto& pictures = Program().registries().globalPictures;
    // On a duplicate the first picture stays registered and the new record is dropped, with null
    // returned.
    if (pictures.Contains(name)) {
        ReportContentError(file, line,
                           "a global picture name not used before, but '" + name + "' is");
        return nullptr;
    }
    auto picture = std::make_shared<GlobalPicture>();
    picture->m_strName = name;
    picture->m_strObjectPicture = picturePath;
    // Loaded in both drawing modes, so content that shares pictures also shows
    // them when window drawing stands in for the full-screen mode.
    picture->m_ptrPictureDD = LoadPictureFile(picturePath, DrawingPixelFormat(), file, line + 1);
    pictures.Add(name, picture);
    return picture;
}

bool LoadObjectPicture(CoreGameObject& object, const std::string& pictureName,
                       const std::string& file, std::int32_t line) {
    return object.LoadPicture(pictureName, file, line);
}

// Sets m_strPictureName before anything else, so even "nothing" and unknown global names are
// recorded.
bool CoreGameObject::LoadPicture(const std::string& pictureName, const std::string& file,
                                 std::int32_t line) {
    m_strPictureName = pictureName;
    if (EqualsIgnoreCase(pictureName, "nothing")) {
        m_bNoPicture = true;
        return false;
    }
    // A picture loaded before is replaced, not kept beside the new one.
    m_hPictureHandle.reset();
    m_hPictureBitmap.reset();
    m_ptrPictureDD.reset();

    SurfaceRef surface;
    // The prefix may appear anywhere in the name, in any case; SF_remove strips it to form the
    // lookup key, e.g. "globalpicture_door" becomes "door".
    if (ContainsIgnoreCase(pictureName, kGlobalPicturePrefix)) {
        const std::string name = SF_remove(pictureName, kGlobalPicturePrefix);
        const std::shared_ptr<GlobalPicture> global = FindGlobalPicture(name);
        if (!global) {
            ReportContentError(
                file, line, "the name of a global picture, but there is none named '" + name + "'");
            // Returns true with all three picture fields already cleared, so the object shows
            // nothing.
            return true;
        }
        // Shared, not copied: the global list owns the surface. It is never
        // lost in memory, so there is nothing to reload into it.
        m_strPictureName = global->m_strObjectPicture;
        // This surface is null when the global picture's own file failed to load.
        surface = global->m_ptrPictureDD;
    } else {
        // Compatible with the surface the object draws into, so drawing is a
        // plain copy.
        const platform::PixelFormat format =
            m_hDrawingSurface ? m_hDrawingSurface->Format() : DrawingPixelFormat();
        surface = LoadPictureFile(pictureName, format, file, line);
    }
    // Only the fields of the active mode receive the surface; the others stay cleared from above.
    // In window mode the handle and the bitmap hold the same surface.
    if (Program().settings.UseDirectX) {
        m_ptrPictureDD = surface;
    } else {
        m_hPictureHandle = surface;
        m_hPictureBitmap = surface;
    }
    return true;
}

}  // namespace pimbley
