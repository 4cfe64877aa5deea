#include "cell_games.h"

#include <cmath>
#include <string>
#include <vector>

#include "audio.h"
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

// A round germ: a spiky blob with a grumpy face; `marked` (caught) shows it
// pale and asleep inside a soap bubble, so that a caught germ is plain to see.
Image Germ(int size, Rgb body, bool marked) {
    Canvas c(size, size);
    const double m = size / 2.0, r = size * 0.36;
    if (marked) {
        c.OCircle(m, m, m - 2, Rgb{215, 240, 255}, Rgb{90, 160, 220}, 2);
        body = Mix(body, kWhite, 0.55);
    }
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        c.Circle(m + std::cos(a) * r * 1.05, m + std::sin(a) * r * 1.05, size * 0.08, body);
    }
    c.OCircle(m, m, r * 0.92, body, kInk, 2);
    if (marked) {
        // Closed eyes and a small round mouth: fast asleep.
        c.Line(m - r * 0.45, m - r * 0.2, m - r * 0.1, m - r * 0.2, 3, kInk);
        c.Line(m + r * 0.1, m - r * 0.2, m + r * 0.45, m - r * 0.2, 3, kInk);
        c.Circle(m, m + r * 0.35, r * 0.12, kInk);
        c.Circle(m - size * 0.2, m - size * 0.25, size * 0.07, kWhite);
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

// A heart for the lives counter; `lost` is an empty outline.
void Heart(Canvas& c, double x, double y, bool lost) {
    const Rgb fill = lost ? Rgb{235, 230, 240} : Rgb{235, 70, 90};
    c.Circle(x + 9, y + 9, 10, kInk);
    c.Circle(x + 25, y + 9, 10, kInk);
    c.Polygon({{x - 1, y + 12}, {x + 35, y + 12}, {x + 17, y + 33}}, kInk);
    c.Circle(x + 9, y + 9, 8, fill);
    c.Circle(x + 25, y + 9, 8, fill);
    c.Polygon({{x + 2, y + 12}, {x + 32, y + 12}, {x + 17, y + 29}}, fill);
}

// The lives or balls left: `left` full signs out of `all`, in a row on a panel.
Image LivesFace(int left, int all, bool balls) {
    const int w = 20 + 44 * all;
    Canvas c(w, 56);
    c.ORoundRect(3, 3, w - 6, 50, 20, Rgb{255, 250, 235}, kInk, 3);
    for (int i = 0; i < all; ++i) {
        const double x = 14 + 44 * i;
        if (balls) {
            const Rgb tint = i < left ? Rgb{90, 160, 255} : Rgb{235, 230, 240};
            c.OCircle(x + 18, 28, 15, Mix(tint, kWhite, 0.4), Mix(tint, kInk, 0.4), 2);
            c.Circle(x + 13, 23, 4, kWhite);
        } else {
            Heart(c, x + 1, 11, i >= left);
        }
    }
    return c.Resolve();
}

// The Shooter's warning sign: two of the germs' drops on the soap bottle,
// "OH NO!". The round gives no sign of its own when a drop hits the
// bottle (only the bottle's "hit" sound), so the sign shows the rule, not a
// count.
Image DropsSign() {
    Canvas c(200, 52);
    c.ORoundRect(3, 3, 194, 46, 18, Rgb{255, 250, 235}, kInk, 3);
    // The drops as they fall in the game: pink bubbles.
    const Rgb drop{255, 120, 120};
    for (double x : {22.0, 46.0}) {
        c.OCircle(x, 20, 10, Mix(drop, kWhite, 0.6), Mix(drop, kInk, 0.4), 2);
        c.Circle(x - 3, 17, 2.5, kWhite);
    }
    // ... onto the bottle.
    c.ORoundRect(68, 22, 22, 24, 5, Rgb{120, 200, 255}, kInk, 2);
    c.ORoundRect(75, 11, 8, 12, 2, Rgb{255, 240, 120}, kInk, 1.5);
    DrawText(c, "OH NO!", 100, 17, 2.2, Rgb{90, 150, 240}, kInk, 1.5);
    return c.Resolve();
}

// The card that ends a round: a big star and "YOU DID IT!", or a small rain
// cloud and "OH NO!" with a smile (a lost round is no disaster).
Image ResultCard(bool won) {
    Canvas c(500, 300);
    const Rgb fill = won ? Rgb{255, 245, 170} : Rgb{220, 235, 255};
    c.ORoundRect(4, 4, 492, 292, 40, fill, kInk, 4);
    if (won) {
        std::vector<Pt> star;
        for (int i = 0; i < 10; ++i) {
            const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
            const double r = i % 2 == 0 ? 70 : 30;
            star.push_back({250 + r * std::cos(a), 105 + r * std::sin(a)});
        }
        c.Polygon(star, kInk);
        for (Pt& p : star) p = {250 + (p.x - 250) * 0.9, 107 + (p.y - 105) * 0.9};
        c.Polygon(star, Rgb{255, 200, 40});
        for (double x : {90.0, 410.0}) {
            c.Circle(x, 70, 9, Rgb{255, 140, 160});
            c.Circle(x + 20, 120, 6, Rgb{120, 200, 255});
        }
        DrawTextCentered(c, "YOU DID IT!", 250, 200, 6, Rgb{80, 190, 90}, kInk, 3);
    } else {
        c.OCircle(210, 95, 38, kWhite, kInk, 3);
        c.OCircle(265, 85, 48, kWhite, kInk, 3);
        c.OCircle(315, 105, 32, kWhite, kInk, 3);
        c.Rect(200, 100, 120, 35, kWhite);
        for (double x : {215.0, 255.0, 295.0}) c.Line(x, 150, x - 6, 168, 5, Rgb{90, 160, 240});
        c.Arc(262, 100, 14, 9, 20, 160, 3, kInk);
        c.Circle(250, 82, 4, kInk);
        c.Circle(275, 82, 4, kInk);
        DrawTextCentered(c, "OH NO!", 250, 200, 6, Rgb{90, 150, 240}, kInk, 3);
    }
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
// "bad", the two states, its sounds, and the data file `dataName`. A state's
// script other than "nothing" names a script of `dir`'s "scripts.txt".
void CellFiles(ContentTree& t, const std::string& dir, const std::string& stem, const Image& normal,
               const Image& bad, const std::vector<SoundRec>& sounds, const std::string& dataName,
               const std::string& defaultScript = "nothing",
               const std::string& badScript = "nothing") {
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
    t.Text(dir + stem + "states.txt", StateFile({{"default", "nothing", "default", defaultScript},
                                                 {"bad", "nothing", "bad", badScript}}));
    t.Text(dir + stem + "sounds.txt", SoundFile(sounds));
    const bool scripted = defaultScript != "nothing" || badScript != "nothing";
    t.Text(dir + dataName,
           DataFile(Cur(stem + "states.txt"), Cur(stem + "anim.txt"), Cur(stem + "sounds.txt"),
                    scripted ? Cur("scripts.txt") : "nothing"));
}

// A button on a game screen that tells the play area `message`, runs `more`
// and hides itself.
void GameButton(ContentTree& t, const std::string& dir, const std::string& name,
                const std::string& word, const std::string& message, const Lines& more = {}) {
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
    Lines script = {"begin", "if action = mouseclick*", "mtp toobj_playarea_" + message};
    script.insert(script.end(), more.begin(), more.end());
    script.insert(
        script.end(),
        {"mtp hideobj_" + name, "change default", "elseif action = mouseover*", "change highlight",
         "elseif action = notmouseover*", "change default", "endif", "end"});
    CheckScript(t, dir + name + ".scr", script);
    t.Text(dir + name + ".scr", script);
    t.Text(dir + name + "scripts.txt", ScriptList({{name, Cur(name + ".scr")}}));
    t.Text(dir + name + "data.txt", DataFile(Cur(name + "states.txt"), Cur(name + "anim.txt"),
                                             "nothing", Cur(name + "scripts.txt")));
    t.Text(dir + name + ".txt", ObjectFile("button", name, Cur(name + "data.txt"), "nothing", ""));
}

// The lives (or balls) counter of a game screen, named "lives": "default"
// shows all of them, each "incrementstate" one fewer ("better1", ...).
void LivesCounter(ContentTree& t, const std::string& dir, int all, bool balls) {
    Sheet s;
    for (int left = all; left >= 0; --left) {
        s.Add("left" + std::to_string(left), LivesFace(left, all, balls));
    }
    s.Pack();
    t.Picture(dir + "lives.bmp", s.image());
    std::vector<FrameRec> frames;
    std::vector<AnimState> anims;
    std::vector<StateRec> states;
    for (int left = all; left >= 0; --left) {
        const std::string face = "left" + std::to_string(left);
        frames.push_back(s.Frame(face, face));
        anims.push_back({face, 1000, false, {{face}}});
        states.push_back({left == all ? "default" : "better" + std::to_string(all - left),
                          "nothing", face, "nothing"});
    }
    t.Text(dir + "livesframes.txt", FrameFile(frames));
    t.Text(dir + "livesanim.txt", AnimFile(Cur("lives.bmp"), Cur("livesframes.txt"), anims));
    t.Text(dir + "livesstates.txt", StateFile(states));
    t.Text(dir + "livesdata.txt",
           DataFile(Cur("livesstates.txt"), Cur("livesanim.txt"), "nothing", "nothing"));
    t.Text(dir + "lives.txt", ObjectFile("button", "lives", Cur("livesdata.txt"), "nothing", ""));
}

struct GameText {
    std::string title;        // drawn at the top of the screen
    std::string instruction;  // drawn under the title, and spoken on arrival
    std::string spoken;
};

// The screen itself: a tiled background with the game's title and one line
// of instruction, the play area, its buttons, a voice that says the
// instruction each time the screen opens, and a silent stand-in named
// "doctor" (a help line the game asks of the doctor as the screen opens is
// not spoken over the game).
std::string GameScreen(ContentTree& t, const std::string& name, const std::string& kind,
                       const Image& backdrop, const GameText& text,
                       const std::vector<std::string>& buttons, const std::string& settings) {
    const std::string dir = "\\Info\\Screens\\" + name + "\\";
    Image scene = backdrop;
    {
        Canvas c(800, 110);
        DrawTextCentered(c, text.title, 400, 12, 5, Rgb{255, 205, 45}, kInk, 2.5);
        DrawTextCentered(c, text.instruction, 400, 68, 2.4, kWhite, kInk, 1.5);
        const Image words = c.Resolve();
        for (int y = 0; y < words.height(); ++y) {
            for (int x = 0; x < words.width(); ++x) {
                if (words.at(x, y) != kKey) scene.set(x, y, words.at(x, y));
            }
        }
    }
    TiledPicture tiles = TileBackground(scene, "background");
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

    // Objects without a picture: the spoken instruction and the stand-in.
    t.Text(dir + "quietanim.txt", AnimFile("nothing", "nothing", {}));
    t.Speech(dir + "sounds\\instruction.wma", "en-us+f3", 140, 58, text.spoken);
    t.Text(dir + "voicesounds.txt", SoundFile({{"speech", Cur("sounds\\instruction.wav")}}));
    t.Text(dir + "voicestates.txt", StateFile({{"default", "speech", "nothing", "nothing"}}));
    t.Text(dir + "voicedata.txt", DataFile(Cur("voicestates.txt"), Cur("quietanim.txt"),
                                           Cur("voicesounds.txt"), "nothing"));
    t.Text(dir + "instruction.txt",
           ObjectFile("button", "instruction", Cur("voicedata.txt"), "nothing", ""));
    t.Text(dir + "standinstates.txt", StateFile({{"default", "nothing", "nothing", "nothing"}}));
    t.Text(dir + "standindata.txt",
           DataFile(Cur("standinstates.txt"), Cur("quietanim.txt"), "nothing", "nothing"));
    t.Text(dir + "standin.txt",
           ObjectFile("button", "doctor", Cur("standindata.txt"), "nothing", ""));

    Lines children = {Cur("playarea.txt") + " xpos_0 ypos_0", Cur("instruction.txt"),
                      Cur("standin.txt")};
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

    // Bobbler: the friendly cells are pink and smaller than the germs, and no
    // germ is pink or red, so a germ is told apart at a glance and is never
    // wholly hidden under a friendly cell. A click on a friendly cell, or on a
    // germ already caught, costs a life: the cell's script counts it on the
    // screen's lives counter.
    {
        const std::string dir = kInfo + "bobblergame\\";
        t.Text(dir + "miss.scr",
               {"begin", "if action = mouseclick*",
                "mtp toscreen_currentscreen_toobj_lives_incrementstate", "endif", "end"});
        CheckScript(t, dir + "miss.scr",
                    {"begin", "if action = mouseclick*",
                     "mtp toscreen_currentscreen_toobj_lives_incrementstate", "endif", "end"});
        t.Text(dir + "scripts.txt", ScriptList({{"miss", Cur("miss.scr")}}));
        const Rgb friendly{255, 175, 200};
        CellFiles(t, dir, "good", FriendCell(52, friendly, false), FriendCell(52, friendly, true),
                  sounds, "gooddata.txt", "miss", "miss");
        const Rgb bobblerGerms[] = {{110, 200, 70}, {160, 110, 230}, {250, 160, 40},
                                    {40, 170, 150}, {190, 210, 50},  {120, 90, 200}};
        for (int n = 1; n <= 6; ++n) {
            const std::string stem = "germ" + std::to_string(n);
            CellFiles(t, dir, stem, Germ(72, bobblerGerms[n - 1], false),
                      Germ(72, bobblerGerms[n - 1], true), sounds,
                      "cell" + std::to_string(n) + "data.txt", "nothing", "miss");
        }
        const std::string sdir = "\\Info\\Screens\\bobblergame\\";
        GameButton(t, sdir, "Play1", "PLAY", "startgame", {"mtp toobj_lives_changestate_default"});
        LivesCounter(t, sdir, 5, false);
        screens.push_back(GameScreen(
            t, "bobblergame", "playareabobbler",
            Backdrop({255, 240, 244}, {250, 215, 225}, {255, 190, 210}),
            {"GERM CATCHER", "CLICK THE GRUMPY GERMS. DO NOT CLICK THE PINK CELLS!",
             "Catch the grumpy germs! Click on each one. The pink cells are our friends, so do "
             "not click them."},
            {Cur("Play1.txt") + " xpos_300 ypos_255 visible_off",
             Cur("lives.txt") + " xpos_10 ypos_530"},
            "nothing"));
    }
    // Breaker: blocks as wide as the rules space them (50 pixels apart), the
    // bubble ball, and a paddle wide enough to lie under the ball's first
    // fall from (300, 300) down and to the right.
    {
        const std::string dir = kInfo + "breakergame\\";
        for (int n = 1; n <= 5; ++n) {
            const std::string stem = "block" + std::to_string(n);
            CellFiles(t, dir, stem, Block(50, 50, germs[n - 1], false),
                      Block(50, 50, germs[n - 1], true), sounds,
                      "cell" + std::to_string(n) + "data.txt");
        }
        CellFiles(t, dir, "ball", Bubble(28, Rgb{90, 160, 255}), Bubble(28, Rgb{90, 160, 255}),
                  sounds, "balldata.txt");
        CellFiles(t, dir, "paddle", Paddle(240, 26), Paddle(240, 26), sounds, "paddledata.txt");
        const std::string sdir = "\\Info\\Screens\\breakergame\\";
        GameButton(t, sdir, "Play1", "PLAY", "startgame", {"mtp toobj_lives_changestate_default"});
        // Each lost bubble waits for AGAIN, so AGAIN counts the bubbles used.
        GameButton(t, sdir, "replay", "AGAIN", "restartgame", {"mtp toobj_lives_incrementstate"});
        LivesCounter(t, sdir, 3, true);
        screens.push_back(GameScreen(
            t, "breakergame", "playareablinker",
            Backdrop({232, 246, 255}, {200, 225, 250}, {160, 205, 255}),
            {"BUBBLE BREAKER", "MOVE THE PADDLE. BOUNCE THE BUBBLE INTO THE GERM BLOCKS!",
             "Move the paddle with your mouse, and bounce the bubble into the germ blocks. You "
             "have three bubbles."},
            {Cur("Play1.txt") + " xpos_300 ypos_420 visible_off",
             Cur("replay.txt") + " xpos_300 ypos_420 visible_off",
             Cur("lives.txt") + " xpos_10 ypos_10"},
            "nothing"));
    }
    // Shooter: the soap cannon, two kinds of germ, soap bubbles; the levels
    // are short rows of big germs.
    {
        const std::string dir = kInfo + "shootergame\\";
        // A drop on the bottle says "Ouch!", so that it does not sound like a
        // bubble hitting a germ.
        t.Speech(dir + "ouch.wma", "en-us+f4", 150, 85, "Ouch!");
        CellFiles(t, dir, "cannon", Cannon(60, 64), Cannon(60, 64),
                  {{"hit", dir + "ouch.wav"}, {"fire", shared + "fire.wav"}}, "cannondata.txt");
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
        // The sign stands where the other games show their lives.
        Sheet sign;
        sign.Add("drops", DropsSign());
        sign.Pack();
        t.Picture(sdir + "drops.bmp", sign.image());
        t.Text(sdir + "dropsframes.txt", FrameFile({sign.Frame("drops", "drops")}));
        t.Text(sdir + "dropsanim.txt", AnimFile(Cur("drops.bmp"), Cur("dropsframes.txt"),
                                                {{"drops", 1000, false, {{"drops"}}}}));
        t.Text(sdir + "dropsstates.txt", StateFile({{"default", "nothing", "drops", "nothing"}}));
        t.Text(sdir + "dropsdata.txt",
               DataFile(Cur("dropsstates.txt"), Cur("dropsanim.txt"), "nothing", "nothing"));
        t.Text(sdir + "drops.txt",
               ObjectFile("button", "drops", Cur("dropsdata.txt"), "nothing", ""));
        screens.push_back(GameScreen(
            t, "shootergame", "playareashooter",
            Backdrop({238, 255, 238}, {205, 242, 210}, {165, 232, 175}),
            {"SOAP SHOOTER", "MOVE THE SOAP. CLICK TO SEND BUBBLES UP AT THE GERMS!",
             "Move the soap bottle, and click to send bubbles up at the germs. Watch out for "
             "their drops: two drops on your bottle end the game."},
            {Cur("Play1.txt") + " xpos_300 ypos_255 visible_off",
             Cur("drops.txt") + " xpos_8 ypos_6"},
            "\\Info\\shootergame\\settings.txt"));
    }

    // The card that ends a round, shown in the patient's room over everything
    // else as the room comes back: "won" and "lost" each last as long as
    // their tune, then the card goes back to "default", which shows nothing.
    {
        const std::string dir = "\\Info\\Objects\\result\\";
        t.Effect(dir + "won.wma", MakeWon());
        t.Effect(dir + "lost.wma", MakeLost());
        Sheet s;
        s.Add("won", ResultCard(true));
        s.Add("lost", ResultCard(false));
        s.Add("none", Image(1, 1));
        s.Pack();
        t.Picture(dir + "result.bmp", s.image());
        const std::vector<FrameRec> frames = {s.Frame("none", "none"), s.Frame("won", "won"),
                                              s.Frame("lost", "lost")};
        t.Text(dir + "frames.txt", FrameFile(frames));
        t.Text(dir + "anim.txt", AnimFile(Cur("result.bmp"), Cur("frames.txt"),
                                          {{"none", 1000, false, {{"none"}}},
                                           // Two frames: a timer runs, and the
                                           // state ends with its tune.
                                           {"won", 200, true, {{"won", "won"}}},
                                           {"lost", 200, true, {{"lost", "lost"}}}}));
        t.Text(dir + "states.txt", StateFile({{"default", "nothing", "none", "nothing"},
                                              {"won", "won", "won", "nothing"},
                                              {"lost", "lost", "lost", "nothing"}}));
        t.Text(dir + "sounds.txt", SoundFile({{"won", Cur("won.wav")}, {"lost", Cur("lost.wav")}}));
        t.Text(dir + "data.txt",
               DataFile(Cur("states.txt"), Cur("anim.txt"), Cur("sounds.txt"), "nothing"));
        t.Text(dir + "resultobj.txt",
               ObjectFile("button", "result", Cur("data.txt"), "nothing", ""));
    }
    return screens;
}

}  // namespace demo
