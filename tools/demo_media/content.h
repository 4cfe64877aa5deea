#pragma once
// Writers for the content tree's text formats (object, data, children, state,
// animation, frame, region, sound and script list files), picture sheets,
// tiled screen backgrounds, and a structural check of the scripts written.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio.h"
#include "image.h"

namespace demo {

using Lines = std::vector<std::string>;

struct StateRec {
    std::string name, sound, anim, script;
    std::string note = "nothing";  // the first ignored line; spoken states carry their words here
};

struct AnimState {
    std::string name;
    int interval = 150;
    bool loop = false;
    std::vector<std::vector<std::string>> sets;  // one sub-animation per frame set line
};

struct FrameRec {
    std::string name;
    std::string regions = "nothing";
    std::string hplace = "stable", vplace = "stable";
    int tx = 0, ty = 0, w = 0, h = 0;
};

struct RegionRec {
    std::string name;
    int x1, y1, x2, y2;
};

struct SoundRec {
    std::string name, path;
    std::string loop = "noloop";
    std::string directive = "nothing";
};

struct ScriptRec {
    std::string name, path;
};

Lines ObjectFile(const std::string& kind, const std::string& name, const std::string& data,
                 const std::string& children, const std::string& settings);
Lines DataFile(const std::string& states, const std::string& anim, const std::string& sounds,
               const std::string& scripts);
Lines StateFile(const std::vector<StateRec>& states);
Lines AnimFile(const std::string& picture, const std::string& frames,
               const std::vector<AnimState>& states);
Lines FrameFile(const std::vector<FrameRec>& frames);
Lines RegionFile(const std::vector<RegionRec>& regions);
Lines SoundFile(const std::vector<SoundRec>& sounds);
Lines ScriptList(const std::vector<ScriptRec>& scripts);

// Frames packed into one picture, left to right in rows.
class Sheet {
  public:
    struct Cell {
        int x, y, w, h;
    };
    void Add(const std::string& name, const Image& image);
    // Packs the frames; call once, then use cell() and image().
    void Pack(int maxWidth = 1200);
    const Cell& cell(const std::string& name) const;
    const Image& image() const { return atlas_; }
    // A frame record showing `name` at the object's position.
    FrameRec Frame(const std::string& frameName, const std::string& cellName,
                   const std::string& regions = "nothing") const;

  private:
    std::vector<std::pair<std::string, Image>> items_;
    std::map<std::string, Cell> cells_;
    Image atlas_;
};

// A screen picture cut into 25 x 25 tiles; identical tiles are stored once.
// The first tile keeps the screen at its own position and gives it its
// 800 x 600 size; every other tile has an absolute position, which a frame of a
// later sub-animation may have without moving the object.
struct TiledPicture {
    Image atlas;
    std::vector<FrameRec> frames;
    AnimState anim;
};
TiledPicture TileBackground(const Image& scene, const std::string& animName);

// Where the content goes and where the intermediate sound files go.
class ContentTree {
  public:
    ContentTree(std::filesystem::path root, std::filesystem::path work);
    // `path` is a content path ("\Info\..."); lines are written with CR LF.
    void Text(const std::string& path, const Lines& lines);
    void Picture(const std::string& path, const Image& image);
    // A synthesised sound; `path` ends in ".wma" (the content names ".wav").
    void Effect(const std::string& path, const Sound& sound);
    // A spoken line, made later by the shell script with espeak-ng (voice name,
    // words per minute, pitch 0-99). `delayMs` of silence go before the words,
    // so that they follow a sound that starts at the same moment.
    void Speech(const std::string& path, const std::string& voice, int speed, int pitch,
                const std::string& text, int delayMs = 0);
    std::filesystem::path Native(const std::string& path) const;
    int failures() const { return failures_; }
    void Fail(const std::string& what);

  private:
    std::filesystem::path root_, work_;
    int failures_ = 0;
};

// Checks that a script parses into the blocks and branches it was written as:
// block-level statements never contain "end", branch statements never contain
// "else" or "endif", condition lines have three words, no line says
// "subscript". Reports through `tree.Fail`.
void CheckScript(ContentTree& tree, const std::string& where, const Lines& lines);

}  // namespace demo
