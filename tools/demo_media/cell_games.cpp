#include "cell_games.h"

#include <cmath>
#include <string>
#include <vector>

#include "font.h"
#include "image.h"

namespace demo {

namespace {

constexpr Rgb kInk{55, 40, 70};
constexpr Rgb kWhite{255, 255, 255};

const std::string kInfo = "\\Info\\";

std::string Cur(const std::string& file) {
    return "<CurrentDirectory>\\" + file;
}

// ---- pictures ----

// A round germ: a spiky blob with a grumpy face; `marked` gives it a bandage
// cross and a sleepy face (it has been caught).
Image Germ(int size, Rgb body, bool marked) {
    Canvas c(size, size);
    const double m = size / 2.0, r = size * 0.36;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        c.Circle(m + std::cos(a) * r * 1.15, m + std::sin(a) * r * 1.15, size * 0.09, body);
    }
    c.OCircle(m, m, r, body, kInk, 2);
    if (marked) {
        c.Line(m - r * 0.45, m - r * 0.2, m - r * 0.1, m - r * 0.2, 3, kInk);
        c.Line(m + r * 0.1, m - r * 0.2, m + r * 0.45, m - r * 0.2, 3, kInk);
        c.Rect(m - r * 0.7, m + r * 0.05, r * 1.4, r * 0.35, kWhite);
        c.Rect(m - r * 0.15, m - r * 0.25, r * 0.3, r * 0.95, kWhite);
    } else {
        c.Circle(m - r * 0.35, m - r * 0.15, r * 0.18, kWhite);
        c.Circle(m + r * 0.35, m - r * 0.15, r * 0.18, kWhite);
        c.Circle(m - r * 0.35, m - r * 0.1, r * 0.08, kInk);
        c.Circle(m + r * 0.35, m - r * 0.1, r * 0.08, kInk);
        c.Line(m - r * 0.6, m - r * 0.5, m - r * 0.15, m - r * 0.35, 2.5, kInk);
        c.Line(m + r * 0.6, m - r * 0.5, m + r * 0.15, m - r * 0.35, 2.5, kInk);
        c.Arc(m, m + r * 0.55, r * 0.35, r * 0.2, 200, 340, 2.5, kInk);
    }
    return c.Resolve();
}

// A friendly cell: a soft round cell with a smile; `sad` frowns (it was clicked).
Image FriendCell(int size, Rgb body, bool sad) {
    Canvas c(size, size);
    const double m = size / 2.0, r = size * 0.45;
    c.OCircle(m, m, r, body, kInk, 2);
    c.Circle(m + r * 0.25, m + r * 0.1, r * 0.3, Mix(body, kWhite, 0.5));
    c.Circle(m - r * 0.35, m - r * 0.2, r * 0.12, kInk);
    c.Circle(m + r * 0.35, m - r * 0.2, r * 0.12, kInk);
    if (sad) {
        c.Arc(m, m + r * 0.55, r * 0.35, r * 0.2, 200, 340, 2.5, kInk);
    } else {
        c.Arc(m, m + r * 0.1, r * 0.4, r * 0.35, 20, 160, 2.5, kInk);
    }
    return c.Resolve();
}

// A block of the Breaker: a rounded tile with a germ face; `hit` is cracked.
Image Block(int w, int h, Rgb body, bool hit) {
    Canvas c(w, h);
    c.ORoundRect(2, 2, w - 4, h - 4, 8, hit ? Mix(body, kWhite, 0.55) : body, kInk, 2);
    c.Circle(w * 0.35, h * 0.45, 3, kInk);
    c.Circle(w * 0.65, h * 0.45, 3, kInk);
    if (hit) {
        c.Line(w * 0.2, 4, w * 0.45, h * 0.5, 2, kInk);
        c.Line(w * 0.45, h * 0.5, w * 0.3, h - 4, 2, kInk);
    }
    return c.Resolve();
}

Image Bubble(int size, Rgb tint) {
    Canvas c(size, size);
    const double m = size / 2.0;
    c.OCircle(m, m, m - 2, Mix(tint, kWhite, 0.6), Mix(tint, kInk, 0.4), 2);
    c.Circle(m - size * 0.15, m - size * 0.15, size * 0.12, kWhite);
    return c.Resolve();
}

Image Paddle(int w, int h) {
    Canvas c(w, h);
    c.ORoundRect(2, 2, w - 4, h - 4, h / 2.0 - 2, Rgb{255, 150, 90}, kInk, 2);
    c.Rect(w * 0.2, h * 0.3, w * 0.6, h * 0.2, Rgb{255, 210, 170});
    return c.Resolve();
}

// The soap cannon: a bottle with a nozzle.
Image Cannon(int w, int h) {
    Canvas c(w, h);
    c.ORoundRect(w * 0.2, h * 0.3, w * 0.6, h * 0.68, 10, Rgb{120, 200, 255}, kInk, 2);
    c.ORoundRect(w * 0.4, 2, w * 0.2, h * 0.32, 4, Rgb{255, 240, 120}, kInk, 2);
    c.Circle(w * 0.5, h * 0.65, w * 0.14, kWhite);
    return c.Resolve();
}

Image PlayButton(bool lit, const std::string& word) {
    Canvas c(200, 90);
    c.ORoundRect(6, 6, 188, 78, 36, lit ? Rgb{140, 235, 120} : Rgb{80, 190, 90}, kInk, 3);
    DrawTextCentered(c, word, 100, 27, 4.3, kWhite, kInk, 2.5);
    return c.Resolve();
}

Image Backdrop(Rgb top, Rgb bottom, Rgb dots) {
    Canvas c(800, 600);
    for (int y = 0; y < 600; y += 10) c.Rect(0, y, 800, 10, Mix(top, bottom, y / 600.0));
    for (int i = 0; i < 40; ++i) {
        const double x = (i * 173) % 800, y = (i * 97) % 600;
        c.Circle(x, y, 6 + (i % 5) * 3, Mix(dots, top, 0.5));
    }
    return c.Resolve();
}

// ---- sounds ----

// A gliding tone from f0 to f1 Hz with a soft attack and decay.
Sound Glide(double seconds, double f0, double f1, double wobble = 0) {
    Sound s;
    const int n = static_cast<int>(seconds * s.rate);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double f = f0 + (f1 - f0) * t + wobble * std::sin(t * 40);
        phase += 2 * 3.14159265 * f / s.rate;
        const double env = std::min(1.0, t * 20) * (1 - t) * (1 - t);
        s.samples.push_back(
            static_cast<float>(env * (std::sin(phase) + 0.3 * std::sin(2 * phase))));
    }
    return s;
}

// ---- files ----

struct Frame2 {
    std::string normal, other;  // frame names of the "default" and "bad" states
};

// One cell's files in `dir`: picture, frames, animations for "default" and
// "bad", the two states, its sounds, and the data file `dataName`.
void CellFiles(ContentTree& t, const std::string& dir, const std::string& stem, const Image& normal,
               const Image& bad, const std::vector<SoundRec>& sounds, const std::string& dataName) {
    Sheet s;
    s.Add("default", normal);
    s.Add("bad", bad);
    s.Pack();
    t.Picture(dir + stem + ".bmp", s.image());
    t.Text(dir + stem + "frames.txt",
           FrameFile({s.Frame(stem + "default", "default"), s.Frame(stem + "bad", "bad")}));
    t.Text(dir + stem + "anim.txt", AnimFile(Cur(stem + ".bmp"), Cur(stem + "frames.txt"),
                                             {{"default", 1000, false, {{stem + "default"}}},
                                              {"bad", 1000, false, {{stem + "bad"}}}}));
    t.Text(dir + stem + "states.txt", StateFile({{"default", "nothing", "default", "nothing"},
                                                 {"bad", "nothing", "bad", "nothing"}}));
    t.Text(dir + stem + "sounds.txt", SoundFile(sounds));
    t.Text(dir + dataName, DataFile(Cur(stem + "states.txt"), Cur(stem + "anim.txt"),
                                    Cur(stem + "sounds.txt"), "nothing"));
}

// A button on a game screen that tells the play area `message` and hides itself.
void GameButton(ContentTree& t, const std::string& dir, const std::string& name,
                const std::string& word, const std::string& message) {
    Sheet s;
    s.Add("normal", PlayButton(false, word));
    s.Add("lit", PlayButton(true, word));
    s.Pack();
    t.Picture(dir + name + ".bmp", s.image());
    t.Text(dir + name + "frames.txt",
           FrameFile({s.Frame(name + "normal", "normal"), s.Frame(name + "lit", "lit")}));
    t.Text(dir + name + "anim.txt", AnimFile(Cur(name + ".bmp"), Cur(name + "frames.txt"),
                                             {{"normal", 1000, false, {{name + "normal"}}},
                                              {"lit", 1000, false, {{name + "lit"}}}}));
    t.Text(dir + name + "states.txt", StateFile({{"default", "nothing", "normal", name},
                                                 {"highlight", "nothing", "lit", name}}));
    const Lines script = {"begin",
                          "if action = mouseclick*",
                          "mtp toobj_playarea_" + message,
                          "mtp hideobj_" + name,
                          "change default",
                          "elseif action = mouseover*",
                          "change highlight",
                          "elseif action = notmouseover*",
                          "change default",
                          "endif",
                          "end"};
    CheckScript(t, dir + name + ".scr", script);
    t.Text(dir + name + ".scr", script);
    t.Text(dir + name + "scripts.txt", ScriptList({{name, Cur(name + ".scr")}}));
    t.Text(dir + name + "data.txt", DataFile(Cur(name + "states.txt"), Cur(name + "anim.txt"),
                                             "nothing", Cur(name + "scripts.txt")));
    t.Text(dir + name + ".txt", ObjectFile("button", name, Cur(name + "data.txt"), "nothing", ""));
}

// The screen itself: a tiled background, the play area and its buttons.
std::string GameScreen(ContentTree& t, const std::string& name, const std::string& kind,
                       const Image& backdrop, const std::vector<std::string>& buttons,
                       const std::string& settings) {
    const std::string dir = "\\Info\\Screens\\" + name + "\\";
    TiledPicture tiles = TileBackground(backdrop, "background");
    t.Picture(dir + name + ".bmp", tiles.atlas);
    t.Text(dir + "frames.txt", FrameFile(tiles.frames));
    t.Text(dir + "anim.txt", AnimFile(Cur(name + ".bmp"), Cur("frames.txt"), {tiles.anim}));
    t.Text(dir + "states.txt", StateFile({{"default", "nothing", "background", "nothing"}}));
    t.Text(dir + "data.txt", DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));
    // The play area has no picture of its own; its sixth data line names its
    // settings file.
    Lines area = DataFile("nothing", "nothing", "nothing", "nothing");
    area.push_back(settings);
    t.Text(dir + "playareadata.txt", area);
    t.Text(dir + "playarea.txt",
           ObjectFile(kind, "playarea", Cur("playareadata.txt"), "nothing", ""));
    Lines children = {Cur("playarea.txt") + " xpos_0 ypos_0"};
    for (const std::string& b : buttons) children.push_back(b);
    t.Text(dir + "children.txt", children);
    t.Text(dir + name + ".txt", ObjectFile("hall", name, Cur("data.txt"), Cur("children.txt"), ""));
    return dir + name + ".txt";
}

}  // namespace

std::vector<std::string> WriteCellGames(ContentTree& t) {
    std::vector<std::string> screens;
    const std::string shared = kInfo + "cellgames\\";
    t.Effect(shared + "hit.wma", Glide(0.25, 900, 300));
    t.Effect(shared + "owww.wma", Glide(0.45, 300, 180, 30));
    t.Effect(shared + "bounce.wma", Glide(0.12, 500, 700));
    t.Effect(shared + "fire.wma", Glide(0.2, 300, 1200));
    const std::vector<SoundRec> sounds = {
        {"hit", shared + "hit.wav"},
        {"owww", shared + "owww.wav"},
        {"bounce", shared + "bounce.wav"},
        {"fire", shared + "fire.wav"},
    };

    const Rgb germs[] = {{120, 200, 80}, {250, 120, 150}, {170, 120, 230},
                         {250, 180, 70}, {90, 180, 220},  {230, 90, 80}};

    // Bobbler: big cells, easy to click for small hands.
    {
        const std::string dir = kInfo + "bobblergame\\";
        CellFiles(t, dir, "good", FriendCell(72, Rgb{255, 190, 200}, false),
                  FriendCell(72, Rgb{255, 190, 200}, true), sounds, "gooddata.txt");
        for (int n = 1; n <= 6; ++n) {
            const std::string stem = "germ" + std::to_string(n);
            CellFiles(t, dir, stem, Germ(72, germs[n - 1], false), Germ(72, germs[n - 1], true),
                      sounds, "cell" + std::to_string(n) + "data.txt");
        }
        const std::string sdir = "\\Info\\Screens\\bobblergame\\";
        GameButton(t, sdir, "Play1", "PLAY", "startgame");
        screens.push_back(GameScreen(t, "bobblergame", "playareabobbler",
                                     Backdrop({255, 235, 240}, {250, 200, 215}, {255, 160, 190}),
                                     {Cur("Play1.txt") + " xpos_300 ypos_255 visible_off"},
                                     "nothing"));
    }
    // Breaker: blocks, the bubble ball and the paddle.
    {
        const std::string dir = kInfo + "breakergame\\";
        for (int n = 1; n <= 5; ++n) {
            const std::string stem = "block" + std::to_string(n);
            CellFiles(t, dir, stem, Block(48, 48, germs[n - 1], false),
                      Block(48, 48, germs[n - 1], true), sounds,
                      "cell" + std::to_string(n) + "data.txt");
        }
        CellFiles(t, dir, "ball", Bubble(28, Rgb{90, 160, 255}), Bubble(28, Rgb{90, 160, 255}),
                  sounds, "balldata.txt");
        CellFiles(t, dir, "paddle", Paddle(180, 26), Paddle(180, 26), sounds, "paddledata.txt");
        const std::string sdir = "\\Info\\Screens\\breakergame\\";
        GameButton(t, sdir, "Play1", "PLAY", "startgame");
        GameButton(t, sdir, "replay", "AGAIN", "restartgame");
        screens.push_back(GameScreen(t, "breakergame", "playareablinker",
                                     Backdrop({225, 245, 255}, {190, 220, 250}, {150, 200, 255}),
                                     {Cur("Play1.txt") + " xpos_300 ypos_420 visible_off",
                                      Cur("replay.txt") + " xpos_300 ypos_420 visible_off"},
                                     "nothing"));
    }
    // Shooter: the soap cannon, two kinds of germ, soap bubbles; the levels
    // are short rows of big germs.
    {
        const std::string dir = kInfo + "shootergame\\";
        CellFiles(t, dir, "cannon", Cannon(60, 64), Cannon(60, 64), sounds, "cannondata.txt");
        CellFiles(t, dir, "enemy1", Germ(64, germs[0], false), Germ(64, germs[0], true), sounds,
                  "enemy1data.txt");
        CellFiles(t, dir, "enemy2", Germ(64, germs[2], false), Germ(64, germs[2], true), sounds,
                  "enemy2data.txt");
        CellFiles(t, dir, "shot", Bubble(24, Rgb{120, 220, 255}), Bubble(24, Rgb{255, 120, 120}),
                  sounds, "shotdata.txt");
        // Paths in the settings file and the cell list are read against the
        // play area's folder (the screen's), so they are written in full.
        t.Text(dir + "celllist.txt", {dir + "cannondata.txt", dir + "enemy1data.txt",
                                      dir + "enemy2data.txt", dir + "shotdata.txt"});
        t.Text(dir + "settings.txt",
               {"shooter", "0", "0", dir + "celllist.txt", "nothing", "nothing"});
        // Level 2 is the largest: five germs.
        t.Text(kInfo + "shooterdata.txt",
               {"100 80 300 80 500 80 * 80 60 250 120 420 60 170 200 340 200 * 150 100 450 100 "
                "300 170 *"});
        const std::string sdir = "\\Info\\Screens\\shootergame\\";
        GameButton(t, sdir, "Play1", "PLAY", "startgame");
        screens.push_back(GameScreen(t, "shootergame", "playareashooter",
                                     Backdrop({235, 255, 235}, {200, 240, 205}, {160, 230, 170}),
                                     {Cur("Play1.txt") + " xpos_300 ypos_255 visible_off"},
                                     "\\Info\\shootergame\\settings.txt"));
    }
    return screens;
}

}  // namespace demo
