#pragma once
// Pictures: loading an object's picture from its animation file's first line,
// the program-wide list of shared (global) pictures, and the pixel format the
// drawing mode keeps pictures in.
//
// Both drawing modes keep a picture as a software surface in the drawing
// format. Window drawing keeps it as PictureHandle (and m_hPictureBitmap, the
// same surface); the full-screen mode keeps it as m_ptrPictureDD. Hit testing
// and drawing read the field of the mode they run in.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/game_object.h"
#include "engine/registries.h"
#include "platform/files/file_system.h"
#include "platform/video/surface.h"

namespace pimbley {

class CoreGameObject;

// One shared picture of "\Info\globalpictures.txt" (a PictureReference).
struct GlobalPicture {
    std::string m_strName;           // the name content uses after "globalpicture_"
    std::string m_strObjectPicture;  // the picture file, relative to the program folder
    SurfaceRef m_ptrPictureDD;       // the loaded picture; null when it could not be loaded
};
using PictureReference = GlobalPicture;

// Pictures in use, by native file and pixel format. Objects that show the same
// file (every door of every hall, say) share one surface instead of each
// holding a converted copy; a picture is only read after loading, never drawn
// into. Entries hold no picture alive and notice a file changed on disk.
struct PictureCache {
    struct Entry {
        std::weak_ptr<platform::Surface> surface;
        platform::FileStamp stamp;
    };
    std::map<std::pair<std::filesystem::path, platform::PixelFormat>, Entry> loaded;
};

// The marker of a picture line that names a global picture.
inline constexpr const char* kGlobalPicturePrefix = "globalpicture_";

// The pixel format pictures are loaded in: 5-6-5 when ColorDepth is 16, else
// 8-8-8. An object's own picture follows its DrawingSurface instead when it has
// one (the display may have settled on another depth than the configured one).
platform::PixelFormat DrawingPixelFormat();

// Loads the bitmap at the program folder followed by `picturePath` in
// `format`. A missing file shows "File <full path> not found"; a file that is
// not a bitmap is a content error reported against `file`, `line` (the
// content line that named the picture). Null on failure.
SurfaceRef LoadPictureFile(const std::string& picturePath, platform::PixelFormat format,
                           const std::string& file, std::int32_t line);

// The global picture named `name` (ignoring case), or null.
std::shared_ptr<GlobalPicture> FindGlobalPicture(const std::string& name);

// Loads one global picture record (its name and its already expanded file
// path) and adds it to Program().registries().globalPictures. A name used twice is a content
// error against `file`, `line` (the record's first line) and the record is
// skipped (null). A picture file that cannot be loaded is reported by
// LoadPictureFile (against the record's second line); the record is kept
// without a surface, so objects that name it show nothing.
std::shared_ptr<GlobalPicture> LoadGlobalPicture(const std::string& name,
                                                 const std::string& picturePath,
                                                 const std::string& file, std::int32_t line);

// The picture step of reading an animation file: `pictureName` is the first
// line, already expanded. Sets PictureName; "nothing" sets m_bNoPicture and
// returns false (the reader then reads no further). Otherwise loads the
// picture for the drawing mode and returns true, also when the picture could
// not be loaded (it was reported; the object then shows nothing and is never
// hit). A line naming "globalpicture_" + name shares that global picture's
// surface and takes its file path as PictureName; an unknown name is a
// content error. `file` and `line` locate the picture line for reports.
bool LoadObjectPicture(CoreGameObject& object, const std::string& pictureName,
                       const std::string& file, std::int32_t line = 1);

}  // namespace pimbley
