/*
 * Builds the content for the three puzzle labs and the space screen. Each picture is drawn on a
 * Canvas, and each object's chain of files (picture, frames, animation, states, scripts, data,
 * object) is written into the ContentTree. The doctor's lines, global objects and screens are
 * gathered into a SubgameContent. Subgames::All runs the writers in a fixed order and moves the
 * gathered content out. Files in one object's folder refer to each other through Cur, so they must
 * all be written into the same folder. Boards supplies the three labs, which BoardFile turns into
 * board text and PuzzleScene turns into backgrounds.
 */
#include "subgames.h"

#include <cmath>
#include <numbers>

#include "audio.h"
#include "font.h"

namespace demo {
namespace {

// Tree paths begin and end with a backslash, so a folder and a file name can be appended directly,
// as in kObjects + "points\\" + "data.txt".
const std::string kObjects = "\\Info\\Objects\\";
const std::string kPieces = "\\Info\\GlobalReferences\\PuzzlePieces\\";

// None of these colours, nor the literal ones used below, equals the key RGB(200, 200, 200), so
// nothing drawn with them turns transparent after Resolve.
constexpr Rgb kInk{55, 40, 70};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGold{255, 205, 45};
constexpr Rgb kGreen{90, 200, 90};
constexpr Rgb kLit{255, 245, 160};
constexpr Rgb kTile{236, 232, 246};
constexpr Rgb kWater{90, 170, 240};
constexpr Rgb kIce{190, 230, 255};
constexpr Rgb kSteam{245, 245, 252};
constexpr Rgb kRock{140, 120, 110};
constexpr Rgb kMirror{170, 210, 235};
constexpr Rgb kPipe{120, 140, 170};
constexpr Rgb kLemon{250, 225, 60};
constexpr Rgb kSugar{250, 250, 250};
constexpr Rgb kMud{140, 100, 60};
constexpr Rgb kOrange{255, 160, 60};
constexpr Rgb kNight{25, 30, 70};

// Makes a path relative to the folder of the file that holds it; Cur("states.txt") gives
// "<CurrentDirectory>\\states.txt". Every data and anim file below refers to its siblings this
// way.
std::string Cur(const std::string& file) {
    return "<CurrentDirectory>\\" + file;
}

// ------------------------------------------------------------ pieces

// One definition of a puzzle file: the kind, where it starts, how it moves.
struct Piece {
    // Boards fills these fields by position in its brace lists, so their order must stay. The kind
    // is written twice into each piece record; PieceData writes frames, animations and states only
    // for the names in kKinds.
    std::string kind;
    // A grid cell; BoardFile writes it both as cell numbers and as a pixel position.
    int column, row;
    bool movable = false;
    // Written as the fourth field of the record; the travellers use 10 and every other piece 0.
    int vx = 0;
    std::string state = "nothing";
    // Extra lines copied between the record and its "endlayers" line. The mud uses it for "dirt",
    // and the ordered goal for "lemon" and "sugar".
    Lines layers = {};
    std::string subType = "nothing";
};

// One lab. Its title is drawn on the scene and heads both board files. The normal and easy lists
// become files of the same name under Info\Puzzles and InfoEasy\Puzzles.
struct Board {
    std::string title;
    std::string spoken, hint, cheer;  // the doctor's words on arrival, on AGAIN, at the goal
    std::vector<Piece> normal, easy;
    // Each pair is (column, row). PuzzleScene rings these cells, and the same scene serves both
    // twins, so the rings follow the normal board's placement.
    std::vector<std::pair<int, int>> hints;  // cells the normal board's pieces belong on
};

// Light through mirrors; matter through phase-change pipes; lemonade through a
// filter and two factories in order. Each board's movable pieces wait in the
// bottom row or the top right corner; the easier twin has fewer of them.
const std::vector<Board>& Boards() {
    // Built on the first call and kept. Puzzles reads it as Boards()[n - 1] for n = 1 to 3, so
    // this order decides which lab is Puzzle1, Puzzle2 and Puzzle3, and which NEXT button each lab
    // gets.
    static const std::vector<Board> boards = {
        {"LIGHT LAB",
         "This is the light lab! Help the light reach the red and white goal. Drag the mirrors "
         "onto the dotted circles, then press GO.",
         "Did the light stop? It bumped into the rock. Put a mirror on each dotted circle, so "
         "the light turns down and then right. Then press GO.",
         "You did it! The light reached the goal, and it made a lamp! Click the lamp.",
         {{"light", 0, 2, false, 10, "yellow"},
          {"allobstacle", 8, 2},
          {"goal", 9, 6},
          {"rightmirror", 10, 0, true},
          {"leftmirror", 11, 0, true}},
         {{"light", 0, 2, false, 10, "yellow"},
          {"allobstacle", 8, 2},
          {"goal", 9, 6},
          {"leftmirror", 4, 6},
          {"rightmirror", 11, 0, true}},
         {{4, 2}, {4, 6}}},
        {"MATTER LAB",
         "This is the matter lab! The ice cube must reach the goal, but ice cannot get past "
         "rocks. Put the pipes on the dotted circles, then press GO.",
         "Did the ice stop at a rock? Ice cannot get past rocks. The warm pipe melts it into "
         "water, and the hot pipe turns water into steam. Then press GO.",
         "You did it! The steam floated to the goal, and it made a rain cloud! Click the cloud.",
         {{"icematter", 0, 4, false, 10, "solid"},
          {"solidobstacle", 4, 4},
          {"solidliquidobstacle", 8, 4},
          {"goal", 10, 4},
          {"solidtoliquidpipe", 10, 0, true},
          {"liquidtogaspipe", 11, 0, true}},
         {{"icematter", 0, 4, false, 10, "solid"},
          {"solidtoliquidpipe", 2, 4},
          {"solidobstacle", 4, 4},
          {"solidliquidobstacle", 8, 4},
          {"goal", 10, 4},
          {"liquidtogaspipe", 11, 0, true}},
         {{2, 4}, {6, 4}}},
        {"LEMONADE LAB",
         "This is the lemonade lab! Clean the muddy water, then add lemon, then sugar. Put the "
         "pieces on the dotted circles, then press GO.",
         "Not quite! First the filter takes the dirt out. Then add the lemon, and the sugar "
         "last. Then press GO.",
         "You did it! Clean water, lemon and sugar make lemonade! Click the glass.",
         {{"mudmatter", 0, 3, false, 10, "liquid", {"dirt"}},
          {"goal", 10, 3, false, 0, "nothing", {"lemon", "sugar"}, "ordered"},
          {"dirtfilter", 9, 7, true},
          {"lemonfactory", 10, 7, true},
          {"sugarfactory", 11, 7, true}},
         {{"mudmatter", 0, 3, false, 10, "liquid", {"dirt"}},
          {"goal", 10, 3, false, 0, "nothing", {"lemon", "sugar"}, "ordered"},
          {"dirtfilter", 2, 3},
          {"lemonfactory", 4, 3},
          {"sugarfactory", 11, 7, true}},
         {{2, 3}, {4, 3}, {6, 3}}},
    };
    return boards;
}

// A traveller's kind only has to hold "light" or "matter", so each lab's
// traveller has a kind (and so a picture) of its own: the ice cube of the
// matter lab, the muddy water of the lemonade lab. Its picture stays while it
// travels: the rules never switch a piece's state.
const std::vector<std::string> kKinds = {"light",           "matter",        "icematter",
                                         "mudmatter",       "rightmirror",   "leftmirror",
                                         "allobstacle",     "goal",          "solidtoliquidpipe",
                                         "liquidtogaspipe", "solidobstacle", "solidliquidobstacle",
                                         "dirtfilter",      "lemonfactory",  "sugarfactory"};

// The header is the title, "version 1", 8 and 12 (the grid PuzzleScene draws as 12 x 8 cells) and
// two "nothing" lines. Each piece is numbered from 1 and written as 21 fixed lines. Its pixel
// position is 48 * (column + 1), 48 * row: the light at column 0, row 2 gets x 48, y 96, while its
// cell numbers stay 0 and 2.
Lines BoardFile(const std::string& title, const std::vector<Piece>& pieces) {
    Lines l = {title, "version 1", "8", "12", "nothing", "nothing"};
    int n = 0;
    for (const Piece& p : pieces) {
        l.insert(l.end(), {"piece " + std::to_string(++n),
                           p.kind,
                           p.kind,
                           std::to_string(p.vx),
                           "0",
                           "0",
                           "0",
                           "1",
                           p.movable ? "True" : "False",
                           std::to_string(48 * (p.column + 1)),
                           std::to_string(48 * p.row),
                           std::to_string(p.column),
                           std::to_string(p.row),
                           "20",
                           p.state,
                           "True",
                           p.subType,
                           "0",
                           "0",
                           "nothing",
                           "nothing"});
        // Layers follow the record in their given order. A piece with no layers gets just the
        // "endlayers", "nothing" pair.
        l.insert(l.end(), p.layers.begin(), p.layers.end());
        l.insert(l.end(), {"endlayers", "nothing"});
    }
    // Closes the list after the last piece. An empty list gives the six header lines plus these
    // two.
    l.insert(l.end(), {"end of the pieces", "endobjectdefinitions"});
    return l;
}

// A 48 x 48 piece: an opaque tile (a traveller's every pixel counts when it
// meets another piece) with the piece's sign on it.
Image PieceIcon(const std::string& kind) {
    // Every pixel is painted. Ink covers the whole 48 x 48, then the tile is inset by 2, leaving a
    // 2-pixel ink border and no key pixels. A kind that no branch names keeps just this bordered
    // tile.
    Canvas c(48, 48);
    c.Rect(0, 0, 48, 48, kInk);
    c.Rect(2, 2, 44, 44, kTile);
    if (kind == "light") {
        // The light repaints its tile dark so the yellow disc stands out; the ink border stays.
        c.Rect(2, 2, 44, 44, Rgb{60, 50, 110});
        c.Circle(24, 24, 17, Rgb{255, 240, 150});
        c.Circle(24, 24, 11, kGold);
    } else if (kind == "matter" || kind == "icematter") {
        c.ORoundRect(11, 11, 26, 26, 5, kIce, kWater, 2);
        c.Line(16, 17, 22, 17, 3, kWhite);
    } else if (kind == "mudmatter") {
        c.OEllipse(24, 28, 17, 12, kMud, kInk, 2);
        c.Ellipse(20, 25, 7, 3, Mix(kMud, kWater, 0.5));
        c.Circle(31, 31, 3, Rgb{90, 60, 35});
    } else if (kind == "rightmirror" || kind == "leftmirror") {
        // "rightmirror" gets the downward arrow, which matches its info line "It sends the light
        // down".
        const bool down = kind == "rightmirror";
        c.OLine(8, 8, 40, 40, 7, kMirror, kInk, 2);
        // Which way the light leaves: down or to the right.
        if (down) {
            // This triangle's apex at y 44 points down. The other triangle's apex at x 44 points
            // right.
            c.Polygon({{30, 30}, {42, 30}, {36, 44}}, kOrange);
        } else {
            c.Polygon({{30, 30}, {30, 42}, {44, 36}}, kOrange);
        }
    } else if (kind == "allobstacle" || kind == "solidobstacle" || kind == "solidliquidobstacle") {
        // All three obstacles share the rock. The two partial ones add a sign on top of what they
        // stop: an ice cube, or a water drop.
        c.OEllipse(24, 28, 17, 13, kRock, kInk, 2);
        if (kind == "solidobstacle") c.ORoundRect(16, 6, 16, 12, 3, kIce, kWater, 1.5);
        if (kind == "solidliquidobstacle") c.OCircle(24, 11, 7, kWater, kInk, 1.5);
    } else if (kind == "goal") {
        c.Circle(24, 24, 19, Rgb{230, 65, 75});
        c.Circle(24, 24, 13, kWhite);
        c.Circle(24, 24, 7, Rgb{230, 65, 75});
    } else if (kind == "solidtoliquidpipe" || kind == "liquidtogaspipe") {
        c.ORoundRect(2, 16, 44, 16, 4, kPipe, kInk, 1.5);
        // The upper square shows what goes in (ice or water). The drop, or the two steam puffs,
        // below the pipe show what comes out.
        const bool melt = kind == "solidtoliquidpipe";
        c.ORoundRect(6, 4, 12, 12, 3, melt ? kIce : kWater, kInk, 1.5);
        if (melt) {
            c.OCircle(36, 39, 6, kWater, kInk, 1.5);
        } else {
            c.OCircle(32, 39, 5, kSteam, kInk, 1.5);
            c.OCircle(39, 37, 5, kSteam, kInk, 1.5);
        }
    } else if (kind == "dirtfilter") {
        // An ink funnel with a white funnel inset 2 pixels inside it gives an outlined funnel;
        // Canvas has no outlined polygon.
        c.Polygon({{6, 8}, {42, 8}, {27, 30}, {27, 42}, {21, 42}, {21, 30}}, kInk);
        c.Polygon({{10, 10}, {38, 10}, {25, 28}, {25, 40}, {23, 40}, {23, 28}}, kWhite);
        c.Circle(18, 14, 3, kMud);
        c.Circle(29, 15, 3, kMud);
    } else if (kind == "lemonfactory") {
        c.OEllipse(24, 24, 17, 13, kLemon, kInk, 2);
        c.Circle(38, 24, 3, kLemon);
    } else if (kind == "sugarfactory") {
        c.ORoundRect(10, 14, 14, 14, 2, kSugar, kInk, 1.5);
        c.ORoundRect(24, 20, 14, 14, 2, kSugar, kInk, 1.5);
    }
    return c.Resolve();
}

// ------------------------------------------------------------ pictures

Image Button(const std::string& text, Rgb fill, bool lit) {
    Canvas c(80, 60);
    // The halo is drawn first, behind the button inset by 5. It shows as a rim in the lit frame;
    // in the normal frame that rim stays key-coloured.
    if (lit) c.RoundRect(0, 0, 80, 60, 24, kLit);
    c.ORoundRect(5, 5, 70, 50, 20, fill, kInk, 3);
    DrawTextCentered(c, text, 40, 21, 2.6, kWhite, kInk, 1.5);
    return c.Resolve();
}

// The card AGAIN shows over a lab's board: a small rain cloud and "TRY AGAIN!",
// with a smile, like the cell games' "OH NO!" card.
Image TryAgainCard() {
    Canvas c(400, 200);
    c.ORoundRect(4, 4, 392, 192, 36, Rgb{220, 235, 255}, kInk, 4);
    c.OCircle(165, 62, 28, kWhite, kInk, 3);
    c.OCircle(205, 55, 36, kWhite, kInk, 3);
    c.OCircle(243, 70, 24, kWhite, kInk, 3);
    // Drawn after the three outlined puffs, this white block hides their outlines where they
    // overlap and fills the gap beneath them, making one flat-bottomed cloud.
    c.Rect(158, 62, 90, 28, kWhite);
    for (double x : {172.0, 202.0, 232.0}) c.Line(x, 104, x - 5, 118, 4, kWater);
    // With 90 degrees pointing down, the arc from 20 to 160 degrees runs below the eyes and forms
    // a smile.
    c.Arc(210, 64, 11, 7, 20, 160, 3, kInk);
    c.Circle(200, 50, 3.5, kInk);
    c.Circle(220, 50, 3.5, kInk);
    DrawTextCentered(c, "TRY AGAIN!", 200, 134, 4.6, kOrange, kInk, 2.5);
    return c.Resolve();
}

Image Invention(int n) {
    Canvas c(96, 96);
    // A lit disc fills the 96 x 96 picture behind every invention.
    c.Circle(48, 48, 47, kLit);
    // Any n other than 1 or 2 draws the glass.
    if (n == 1) {  // a lamp that shines
        c.OCircle(48, 38, 22, kGold, kInk, 2.5);
        c.ORoundRect(38, 58, 20, 16, 3, Rgb{150, 150, 170}, kInk, 2);
        for (int i = 0; i < 8; ++i) {
            // Eight rays 45 degrees apart, each running from radius 28 to 36 around the bulb's
            // centre; i = 0 goes from (76, 38) to (84, 38).
            const double a = i * std::numbers::pi / 4;
            c.Line(48 + 28 * std::cos(a), 38 + 28 * std::sin(a), 48 + 36 * std::cos(a),
                   38 + 36 * std::sin(a), 3, kOrange);
        }
    } else if (n == 2) {  // a cloud that rains
        c.OCircle(36, 42, 16, kSteam, kInk, 2.5);
        c.OCircle(58, 38, 20, kSteam, kInk, 2.5);
        // Repainting the left puff's inside at radius 15 hides the right puff's outline where it
        // crosses into the left one, so the two puffs read as one cloud.
        c.Circle(36, 42, 15, kSteam);
        for (int x : {34, 48, 62}) c.Line(x, 66, x - 4, 80, 4, kWater);
    } else {  // a glass of lemonade
        // Same method as the filter: an ink glass, then lemonade inset 3 pixels inside it.
        c.Polygon({{28, 24}, {68, 24}, {62, 82}, {34, 82}}, kInk);
        c.Polygon({{31, 27}, {65, 27}, {59.5, 79}, {36.5, 79}}, kLemon);
        c.OCircle(64, 26, 9, kLemon, kInk, 2);
        c.Line(56, 10, 48, 50, 4, Rgb{230, 65, 75});
    }
    return c.Resolve();
}

Image PuzzleScene(const Board& board) {
    Canvas c(800, 600);
    c.Rect(0, 0, 800, 600, Rgb{210, 236, 226});
    c.Rect(0, 470, 800, 130, Rgb{180, 210, 200});
    // The title is centred on x 411, the middle of the cell grid: 123 + 12 * 48 / 2.
    DrawTextCentered(c, board.title, 411, 22, 5, kGold, kInk, 2.5);
    // The board: 12 x 8 cells of 48 from (123, 90).
    c.ORoundRect(115, 82, 592, 400, 12, Rgb{245, 244, 250}, kInk, 3);
    for (int col = 0; col < 12; ++col) {
        for (int row = 0; row < 8; ++row) {
            // Cells where column plus row is even get the lighter shade, which makes a
            // checkerboard.
            const Rgb cell = (col + row) % 2 == 0 ? Rgb{236, 234, 248} : Rgb{226, 224, 242};
            c.Rect(123 + 48 * col, 90 + 48 * row, 48, 48, cell);
        }
    }
    // Where the pieces go: a dotted ring in each cell.
    for (const auto& [col, row] : board.hints) {
        // The hint (4, 2) centres its ring at (339, 210): 123 + 192 + 24 and 90 + 96 + 24.
        const double cx = 123 + 48 * col + 24, cy = 90 + 48 * row + 24;
        for (int i = 0; i < 12; ++i) {
            // Twelve dots, 30 degrees apart, on a radius of 18; each dot has radius 2.5.
            const double a = i * std::numbers::pi / 6;
            c.Circle(cx + 18 * std::cos(a), cy + 18 * std::sin(a), 2.5, kOrange);
        }
    }
    return c.Resolve();
}

Image Planet(bool lit) {
    Canvas c(120, 120);
    // Only the lit frame has the halo disc behind the planet; the normal frame's corners stay key.
    if (lit) c.Circle(60, 60, 58, kLit);
    c.OCircle(60, 60, 36, Rgb{240, 150, 90}, kInk, 2.5);
    // From 200 to 340 degrees the arc lies in the upper half (90 is down), putting a highlight on
    // the top of the planet.
    c.Arc(60, 60, 36, 30, 200, 340, 6, Rgb{250, 190, 130});
    // An ink arc 5 wide with a gold arc 3 wide over it gives the gold band an edge. Running from
    // -10 to 190 degrees, it covers only the lower half, so the ring passes in front of the
    // planet.
    c.Arc(60, 64, 56, 14, -10, 190, 5, kInk);
    c.Arc(60, 64, 56, 14, -10, 190, 3, kGold);
    return c.Resolve();
}

Image Wormhole(bool lit) {
    Canvas c(120, 120);
    // lit changes only this outer disc; the inner circles are the same in both frames.
    c.Circle(60, 60, 58, lit ? kLit : Rgb{90, 60, 150});
    for (int i = 0; i < 5; ++i) {
        // Radii 50, 41, 32, 23 and 14, each drawn over the last, alternating between two purples.
        const double r = 50 - 9 * i;
        c.Circle(60, 60, r, i % 2 == 0 ? Rgb{140, 90, 210} : Rgb{70, 40, 130});
    }
    // Two open white arcs with different radii and start angles suggest a swirl.
    c.Arc(60, 60, 30, 30, 0, 270, 5, kWhite);
    c.Arc(60, 60, 16, 16, 90, 360, 4, kWhite);
    return c.Resolve();
}

Image ShootingStar() {
    Canvas c(90, 40);
    c.Line(4, 20, 60, 20, 6, Rgb{255, 240, 170});
    c.Line(20, 14, 60, 18, 3, Rgb{255, 250, 220});
    const double cx = 70, cy = 20;
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices, 36 degrees apart, start straight up (-90 degrees) and alternate between
        // radius 17 and 7. They make a five-pointed star centred at (70, 20), just right of the
        // tail.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? 17 : 7;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.Polygon(pts, kGold);
    return c.Resolve();
}

Image SmallStar(Rgb fill, bool lit) {
    Canvas c(50, 50);
    if (lit) c.Circle(25, 25, 24, kLit);
    std::vector<Pt> outer, inner;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // Same layout as the shooting star. The ink star has radii 23 and 11, and the fill star
        // with radii 20 and 9 goes over it, leaving an ink edge about 3 pixels wide at the points.
        // The centre sits at y 26, one below the middle.
        outer.push_back(
            {25 + (i % 2 == 0 ? 23 : 11) * std::cos(a), 26 + (i % 2 == 0 ? 23 : 11) * std::sin(a)});
        inner.push_back(
            {25 + (i % 2 == 0 ? 20 : 9) * std::cos(a), 26 + (i % 2 == 0 ? 20 : 9) * std::sin(a)});
    }
    c.Polygon(outer, kInk);
    c.Polygon(inner, fill);
    return c.Resolve();
}

Image Hub(bool lit) {
    Canvas c(50, 50);
    // lit swaps only the disc colour. The question object and the pie menu both use this picture.
    c.OCircle(25, 25, 22, lit ? kLit : Rgb{120, 200, 240}, kInk, 2.5);
    DrawTextCentered(c, "?", 25, 14, 3, kWhite, kInk, 1.5);
    return c.Resolve();
}

// The face of a counter: the icon of what it counts and the number beside it.
Image CounterFace(const Image& icon, int n) {
    // A 136 x 60 panel, with the number centred at x 96, to the right of the icon.
    Canvas c(136, 60);
    c.ORoundRect(3, 3, 130, 54, 22, Rgb{60, 70, 130}, kGold, 3);
    DrawTextCentered(c, std::to_string(n), 96, 16, 4, kWhite, kInk, 2);
    Image face = c.Resolve();
    // The icon's transparent pixels leave the panel as it is.
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const Rgb p = icon.at(x, y);
            if (p != kKey) face.set(8 + x, 5 + y, p);
        }
    }
    return face;
}

Image SmallPlanet() {
    // Used only as the planet counter's icon.
    Canvas c(50, 50);
    c.OCircle(25, 25, 15, Rgb{240, 150, 90}, kInk, 2);
    c.Arc(25, 27, 23, 6, -10, 190, 3, kGold);
    return c.Resolve();
}

Image SmallInvention() {
    // Used only as the invention counter's icon.
    Canvas c(50, 50);
    c.OCircle(25, 20, 13, kGold, kInk, 2);
    c.ORoundRect(19, 32, 12, 10, 2, Rgb{150, 150, 170}, kInk, 1.5);
    return c.Resolve();
}

Image SpaceScene() {
    Canvas c(800, 600);
    c.Rect(0, 0, 800, 600, kNight);
    // A fixed scatter of stars (a small linear congruential walk).
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Keeps 15 bits, so next() returns 0 to 32767.
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 90; ++i) {
        // x is taken mod 800 and y mod 480, which keeps the stars above the counter row at y 530;
        // r is 1 to 3.
        const double x = next() % 800, y = next() % 480, r = 1 + next() % 3;
        c.Circle(x, y, r, Rgb{255, 250, 210});
    }
    DrawTextCentered(c, "SPACE", 400, 20, 5, kGold, kInk, 2.5);
    return c.Resolve();
}

// ------------------------------------------------------------ writers

class Subgames {
  public:
    // Holds a reference, so the tree must outlive this object; WriteSubgames uses it within one
    // expression.
    explicit Subgames(ContentTree& t) : t_(t) {}

    // The writers run in this order, then out_ is handed over by move. A second call would start
    // from a moved-from out_.
    SubgameContent All() {
        PieceData();
        PointSystem();
        Buttons();
        Puzzles();
        Space();
        return std::move(out_);
    }

  private:
    void Script(const std::string& path, const Lines& lines) {
        // Every script passes through CheckScript with the tree before it is stored.
        CheckScript(t_, path, lines);
        t_.Text(path, lines);
    }

    // Highlight while the pointer is on it; the click lines on a click.
    Lines ClickScript(const Lines& onClick) {
        // For onClick {"mtp cs_x"} the result is nine lines: begin, the mouseclick test, the
        // action, the two hover branches, endif and end. The hover branches switch to the
        // "highlight" and "default" states that Prop writes.
        Lines s{"begin", "if action = mouseclick*"};
        s.insert(s.end(), onClick.begin(), onClick.end());
        s.insert(s.end(), {"elseif action = mouseover*", "change highlight",
                           "elseif action = notmouseover*", "change default", "endif", "end"});
        return s;
    }

    // A clickable two-frame object in `dir`, named `name`, of kind `kind`.
    void Prop(const std::string& dir, const std::string& file, const std::string& kind,
              const std::string& name, const Image& normal, const Image& lit, const Lines& onClick,
              const std::string& sounds = "nothing", const std::string& children = "nothing") {
        // Everything is named from `file` inside `dir`: file.bmp, fileframes.txt, fileanim.txt,
        // filestates.txt, file.scr, filescripts.txt, filedata.txt and file.txt, the object file
        // that screens list. Each file refers to earlier ones through Cur, so all must share dir.
        // State "default" shows the "normal" animation and "highlight" shows "lit".
        Sheet s;
        s.Add("normal", normal);
        s.Add("lit", lit);
        s.Pack();
        t_.Picture(dir + file + ".bmp", s.image());
        t_.Text(dir + file + "frames.txt",
                FrameFile({s.Frame("normal", "normal"), s.Frame("lit", "lit")}));
        t_.Text(dir + file + "anim.txt",
                AnimFile(Cur(file + ".bmp"), Cur(file + "frames.txt"),
                         {{"normal", 1000, false, {{"normal"}}}, {"lit", 1000, false, {{"lit"}}}}));
        t_.Text(dir + file + "states.txt", StateFile({{"default", "nothing", "normal", file},
                                                      {"highlight", "nothing", "lit", file}}));
        Script(dir + file + ".scr", ClickScript(onClick));
        t_.Text(dir + file + "scripts.txt", ScriptList({{file, Cur(file + ".scr")}}));
        t_.Text(dir + file + "data.txt", DataFile(Cur(file + "states.txt"), Cur(file + "anim.txt"),
                                                  sounds, Cur(file + "scripts.txt")));
        t_.Text(dir + file + ".txt", ObjectFile(kind, name, Cur(file + "data.txt"), children, ""));
    }

    // The shared piece data: one state, animation and frame per kind.
    void PieceData() {
        Sheet sheet;
        for (const std::string& kind : kKinds) sheet.Add(kind, PieceIcon(kind));
        sheet.Pack(48 * 7);
        t_.Picture(kPieces + "pieces.bmp", sheet.image());
        std::vector<FrameRec> frames;
        std::vector<AnimState> anims;
        std::vector<StateRec> states;
        // The frame, animation and state each take the kind's name, the same string BoardFile
        // writes into every piece record.
        for (const std::string& kind : kKinds) {
            frames.push_back(sheet.Frame(kind, kind));
            anims.push_back({kind, 1000, false, {{kind}}});
            states.push_back({kind, "nothing", kind, "nothing"});
        }
        t_.Text(kPieces + "frames.txt", FrameFile(frames));
        t_.Text(kPieces + "anim.txt", AnimFile(Cur("pieces.bmp"), Cur("frames.txt"), anims));
        t_.Text(kPieces + "states.txt", StateFile(states));
        t_.Text(kPieces + "piecedata.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));

        // One line per kind, keyed "info" plus the kind (for example "infogoal"); the list holds
        // the same 15 names as kKinds.
        const std::vector<std::pair<std::string, std::string>> info = {
            {"light", "This is light. It shines in a straight line until something turns it."},
            {"matter", "This is matter. It can be solid ice, liquid water, or gas."},
            {"icematter", "This is an ice cube. Ice is solid. Warm it, and it melts into water."},
            {"mudmatter", "This is muddy water. A filter can take the dirt out."},
            {"rightmirror", "A mirror! It sends the light down."},
            {"leftmirror", "A mirror! It sends the light to the right."},
            {"allobstacle", "A big rock. Nothing can get past it."},
            {"goal", "This is the goal. Bring the light or the matter here."},
            {"solidtoliquidpipe", "This pipe is warm. It melts ice into water."},
            {"liquidtogaspipe", "This pipe is hot. It boils water into steam."},
            {"solidobstacle", "Ice cannot get past this rock, but water can flow around it."},
            {"solidliquidobstacle", "Only steam can float over this rock."},
            {"dirtfilter", "A filter catches the dirt and makes the water clean."},
            {"lemonfactory", "This adds lemon juice."},
            {"sugarfactory", "This adds sugar. Put the lemon in first!"},
        };
        for (const auto& [kind, words] : info) out_.doctorLines.push_back({"info" + kind, words});
    }

    void PointSystem() {
        // The point system has states and data but no picture, animation, sounds or script.
        // "visible_off" hides it, and it is registered as a global object that screens include as
        // "GlobalObject_points".
        const std::string dir = kObjects + "points\\";
        t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "nothing", "nothing"}}));
        t_.Text(dir + "data.txt", DataFile(Cur("states.txt"), "nothing", "nothing", "nothing"));
        t_.Text(dir + "pointsobj.txt",
                ObjectFile("pointsystem", "points", Cur("data.txt"), "nothing", "visible_off"));
        out_.globalObjects.push_back(dir + "pointsobj.txt");
    }

    void Buttons() {
        const std::string dir = kObjects + "puzzlebuttons\\";
        // One puzzle per screen: the buttons reach it by its kind.
        Prop(dir, "go", "button", "start", Button("GO", kGreen, false), Button("GO", kGreen, true),
             {"mtp totype_puzzle_startpuzzle"});
        // HOME sends the child to cs_floor2hall1, the same screen the wormhole leads to.
        Prop(dir, "home", "button", "home", Button("HOME", Rgb{120, 140, 220}, false),
             Button("HOME", Rgb{120, 140, 220}, true), {"mtp cs_floor2hall1"});
        // Three NEXT buttons, each named after its target, such as "topuzzlescreen2". Puzzles
        // places "to" + next[n - 1], so lab 1 leads to lab 2, lab 2 to lab 3, and lab 3 to space.
        // All three objects are named "next".
        for (const char* next : {"puzzlescreen2", "puzzlescreen3", "spacescreen"}) {
            Prop(dir, std::string("to") + next, "button", "next",
                 Button("NEXT", Rgb{160, 110, 210}, false),
                 Button("NEXT", Rgb{160, 110, 210}, true), {std::string("mtp cs_") + next});
        }
    }

    // The card that AGAIN runs: "shown" for three seconds over the board, then
    // back to "default", which shows nothing. The puzzle itself tells the
    // content nothing when a run goes wrong (it only beeps), so the card comes
    // with the child's AGAIN, together with the doctor's hint.
    void TryAgain() {
        const std::string dir = kObjects + "tryagain\\";
        Sheet s;
        s.Add("card", TryAgainCard());
        // Image(1, 1) is a single key-coloured pixel, so the "none" frame shows nothing.
        s.Add("none", Image(1, 1));
        s.Pack();
        t_.Picture(dir + "tryagain.bmp", s.image());
        t_.Text(dir + "frames.txt", FrameFile({s.Frame("none", "none"), s.Frame("card", "card")}));
        // The card animation repeats its frame 12 times at 250 each, 12 x 250 = 3000, the three
        // seconds named above.
        t_.Text(dir + "anim.txt",
                AnimFile(Cur("tryagain.bmp"), Cur("frames.txt"),
                         {{"none", 1000, false, {{"none"}}},
                          {"card", 250, false, {std::vector<std::string>(12, "card")}}}));
        t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "none", "nothing"},
                                               {"shown", "nothing", "card", "nothing"}}));
        t_.Text(dir + "data.txt",
                DataFile(Cur("states.txt"), Cur("anim.txt"), "nothing", "nothing"));
        // The card has no script or sounds; the only thing that moves it is the runstate message
        // AGAIN sends.
        t_.Text(dir + "tryagain.txt",
                ObjectFile("button", "tryagain", Cur("data.txt"), "nothing", ""));
    }

    void Puzzles() {
        // Written here because only the lab screens place the card.
        TryAgain();
        const std::string dir = kObjects + "puzzle\\";
        t_.Effect(dir + "sounds\\highlight2.wma", MakeTwinkle());
        t_.Text(dir + "sounds.txt", SoundFile({{"highlight2", Cur("sounds\\highlight2.wav")}}));
        t_.Text(dir + "states.txt", StateFile({{"default", "nothing", "nothing", "nothing"}}));
        // The puzzle object draws nothing itself: it has one empty state and an animation file
        // that names no picture.
        t_.Text(dir + "anim.txt", AnimFile("nothing", "nothing", {}));
        // The sixth line names the board: Info\Puzzles\Puzzle1.txt, and on
        // Easy the same file under InfoEasy.
        t_.Text(dir + "data.txt", {Cur("states.txt"), Cur("anim.txt"), Cur("sounds.txt"), "nothing",
                                   "nothing", "\\Info\\Puzzles\\<objectname>.txt"});
        const std::string inventions = kObjects + "inventions\\";
        const char* next[] = {"puzzlescreen2", "puzzlescreen3", "spacescreen"};
        // n runs from 1 to 3 and indexes both Boards() and next with n - 1.
        for (int n = 1; n <= 3; ++n) {
            const Board& board = Boards()[n - 1];
            // The object takes exactly the name of its board files, since the shared data file
            // reaches the board through "<objectname>".
            const std::string name = "Puzzle" + std::to_string(n);
            t_.Text("\\Info\\Puzzles\\" + name + ".txt", BoardFile(board.title, board.normal));
            t_.Text("\\InfoEasy\\Puzzles\\" + name + ".txt", BoardFile(board.title, board.easy));
            t_.Text(dir + "puzzle" + std::to_string(n) + ".txt",
                    ObjectFile("puzzle", name, Cur("data.txt"), "nothing", ""));

            // What the board makes: shown on success, worth an invention point.
            const std::string invention = "invention" + std::to_string(n);
            // Both frames get the same picture, so hovering leaves an invention unchanged. A click
            // adds an invention point, moves the space screen's inventioncount on by one, and goes
            // to the next screen.
            Prop(inventions, invention, "Invention", invention, Invention(n), Invention(n),
                 {"mtp toobj_points_addpoints_inventions_1",
                  "mtp toscreen_spacescreen_toobj_inventioncount_incrementstate",
                  "mtp cs_" + std::string(next[n - 1])});

            const std::string buttons = kObjects + "puzzlebuttons\\";
            // Each lab has its own screen folder for its instruction and cheer objects; the
            // buttons and the puzzle object sit in shared folders.
            const std::string screen = "\\Info\\Screens\\puzzlescreen" + std::to_string(n) + "\\";
            const std::string lab = "lab" + std::to_string(n);
            // The instruction, spoken each time the lab opens.
            t_.Speech(screen + "sounds\\instruction.wma", "en-us+f3", 140, 58, board.spoken);
            // The voice object has an empty animation. Its only state names the "speech" sound,
            // which is the instruction written just above.
            t_.Text(screen + "voiceanim.txt", AnimFile("nothing", "nothing", {}));
            t_.Text(screen + "voicesounds.txt",
                    SoundFile({{"speech", Cur("sounds\\instruction.wav")}}));
            t_.Text(screen + "voicestates.txt",
                    StateFile({{"default", "speech", "nothing", "nothing"}}));
            t_.Text(screen + "voicedata.txt", DataFile(Cur("voicestates.txt"), Cur("voiceanim.txt"),
                                                       Cur("voicesounds.txt"), "nothing"));
            t_.Text(screen + "instruction.txt",
                    ObjectFile("button", "instruction", Cur("voicedata.txt"), "nothing", ""));
            // AGAIN: the board goes back, the "TRY AGAIN!" card shows, and the
            // doctor says what usually goes wrong (the puzzle itself only beeps).
            Prop(buttons, "reset" + std::to_string(n), "button", "reset",
                 Button("AGAIN", kOrange, false), Button("AGAIN", kOrange, true),
                 {"mtp totype_puzzle_resetpuzzle", "mtp toobj_tryagain_runstate_shown",
                  "mtp toobj_doctor_runstate_hint" + lab});
            // The key "hint" + lab matches the runstate that this lab's AGAIN button sends.
            out_.doctorLines.push_back({"hint" + lab, board.hint});
            // The goal reached: the puzzle moves its screen's patients on and
            // asks the doctor for their state's line. This silent "patient"
            // turns that into the doctor's cheer for the lab.
            t_.Text(screen + "cheerstates.txt",
                    StateFile({{"default", "nothing", "nothing", "nothing"},
                               {"better1", "nothing", "nothing", "nothing"}}));
            // Both states show nothing, and the cheer data reuses the voice object's empty
            // animation.
            t_.Text(screen + "cheerdata.txt",
                    DataFile(Cur("cheerstates.txt"), Cur("voiceanim.txt"), "nothing", "nothing"));
            t_.Text(screen + "cheer.txt",
                    ObjectFile("patient", lab, Cur("cheerdata.txt"), "nothing", ""));
            // Both keys carry the cheer, such as "defaultlab1" and "better1lab1", so the doctor
            // has it for either state of the silent patient.
            out_.doctorLines.push_back({"default" + lab, board.cheer});
            out_.doctorLines.push_back({"better1" + lab, board.cheer});
            // The object list places the doctor, this lab's puzzle and buttons, the invention
            // (which starts with visible_off) and the two screen objects, with PuzzleScene's
            // picture. Buttons at x 712 sit right of the board frame, which ends at 115 + 592 =
            // 707.
            out_.screens.push_back(
                {"puzzlescreen" + std::to_string(n),
                 "hall",
                 "arrive",
                 {"GlobalObject_doctor xpos_0 ypos_300",
                  dir + "puzzle" + std::to_string(n) + ".txt", buttons + "go.txt xpos_712 ypos_95",
                  buttons + "reset" + std::to_string(n) + ".txt xpos_712 ypos_165",
                  inventions + invention + ".txt xpos_704 ypos_238 visible_off",
                  buttons + "to" + next[n - 1] + ".txt xpos_712 ypos_345",
                  buttons + "home.txt xpos_712 ypos_415", "GlobalObject_points",
                  screen + "instruction.txt", screen + "cheer.txt",
                  kObjects + "tryagain\\tryagain.txt xpos_210 ypos_180"},
                 PuzzleScene(board)});
        }
    }

    // A counter the child sees: its states "default", "better1" ... show 0, 1
    // ... `max` beside `icon`; the message "incrementstate" moves it on by one,
    // and at `max` it stays.
    void Counter(const std::string& dir, const std::string& name, const Image& icon, int max) {
        Sheet s;
        // With max 9 the sheet holds ten faces, n0 to n9.
        for (int n = 0; n <= max; ++n) s.Add("n" + std::to_string(n), CounterFace(icon, n));
        s.Pack();
        t_.Picture(dir + name + ".bmp", s.image());
        std::vector<FrameRec> frames;
        std::vector<AnimState> anims;
        std::vector<StateRec> states;
        for (int n = 0; n <= max; ++n) {
            const std::string face = "n" + std::to_string(n);
            frames.push_back(s.Frame(face, face));
            anims.push_back({face, 1000, false, {{face}}});
            // State 0 is "default"; state k is "better" + k and shows face k, so max 9 gives
            // default and better1 to better9.
            states.push_back(
                {n == 0 ? "default" : "better" + std::to_string(n), "nothing", face, "nothing"});
        }
        t_.Text(dir + name + "frames.txt", FrameFile(frames));
        t_.Text(dir + name + "anim.txt",
                AnimFile(Cur(name + ".bmp"), Cur(name + "frames.txt"), anims));
        t_.Text(dir + name + "states.txt", StateFile(states));
        t_.Text(dir + name + "data.txt",
                DataFile(Cur(name + "states.txt"), Cur(name + "anim.txt"), "nothing", "nothing"));
        t_.Text(dir + name + ".txt",
                ObjectFile("button", name, Cur(name + "data.txt"), "nothing", ""));
    }

    void Space() {
        const std::string dir = kObjects + "space\\";
        // This sound list has only "sparkle", pointing at a global twinkle. The planet and the
        // stars take it as their sounds file.
        t_.Text(dir + "sounds.txt", SoundFile({{"sparkle", "globalsound_twinkle"}}));
        const std::string sounds = Cur("sounds.txt");
        // A planet click plays the sparkle, adds a planet point and moves planetcount on by one.
        Prop(dir, "planet", "planetobject", "planet", Planet(false), Planet(true),
             {"runsound sparkle", "mtp toobj_points_addpoints_planets_1",
              "mtp toobj_planetcount_incrementstate"},
             sounds);
        // The maxima are 30 for stars, 20 for planets and 9 for inventions.
        Counter(dir, "starcount", SmallStar(kGold, false), 30);
        Counter(dir, "planetcount", SmallPlanet(), 20);
        Counter(dir, "inventioncount", SmallInvention(), 9);
        Prop(dir, "wormhole", "wormholeobject", "wormhole", Wormhole(false), Wormhole(true),
             {"mtp cs_floor2hall1"});
        Prop(dir, "question", "questionobject", "question", Hub(false), Hub(true),
             {"mtp toobj_doctor_runstate_spacehelp"});
        const std::vector<std::pair<std::string, Rgb>> stars = {{"redstar", Rgb{240, 90, 90}},
                                                                {"bluestar", Rgb{100, 170, 250}},
                                                                {"greenstar", Rgb{110, 220, 120}},
                                                                {"goldstar", kGold}};
        std::string children;
        Lines menuChildren;
        for (const auto& [name, colour] : stars) {
            Prop(dir, name, "starobject", name, SmallStar(colour, false), SmallStar(colour, true),
                 // A star is a child of the pie menu, which delivers "toobj" only
                 // to its own children: the screen passes these on.
                 {"runsound sparkle", "mtp toscreen_currentscreen_toobj_points_addpoints_stars_1",
                  "mtp toscreen_currentscreen_toobj_starcount_incrementstate"},
                 sounds);
            // Each star's object file joins the list the pie menu reads as its children.
            menuChildren.push_back(dir + name + ".txt");
        }
        // The pie menu lays its four stars out on a circle when it is placed.
        t_.Text(dir + "menuchildren.txt", menuChildren);
        // The pie menu uses the same question-mark pictures and help line as the question object.
        // Its children are Cur("menuchildren.txt"), the list written just above.
        Prop(dir, "starmenu", "piemenu", "starmenu", Hub(false), Hub(true),
             {"mtp toobj_doctor_runstate_spacehelp"}, "nothing", Cur("menuchildren.txt"));

        // The shooting star has no script: it only drifts across the sky.
        Sheet s;
        // Built on a one-frame sheet by hand, because Prop would give it a second frame and a
        // click script.
        s.Add("star", ShootingStar());
        s.Pack();
        t_.Picture(dir + "shootingstar.bmp", s.image());
        t_.Text(dir + "shootingstarframes.txt", FrameFile({s.Frame("star", "star")}));
        t_.Text(dir + "shootingstaranim.txt",
                AnimFile(Cur("shootingstar.bmp"), Cur("shootingstarframes.txt"),
                         {{"star", 1000, false, {{"star"}}}}));
        t_.Text(dir + "shootingstarstates.txt",
                StateFile({{"default", "nothing", "star", "nothing"}}));
        t_.Text(dir + "shootingstardata.txt",
                DataFile(Cur("shootingstarstates.txt"), Cur("shootingstaranim.txt"), "nothing",
                         "nothing"));
        t_.Text(dir + "shootingstar.txt", ObjectFile("shootingStar", "shootingstar",
                                                     Cur("shootingstardata.txt"), "nothing", ""));

        // "spacehelp" is the runstate both the question object and the pie menu send.
        out_.doctorLines.push_back(
            {"spacehelp",
             "Welcome to space! Click the stars and the planet to collect points. The wormhole "
             "takes you home."});
        // The shooting star starts at x -300, left of the 800-wide screen. The three counters sit
        // 150 apart at y 530, below the star field, which ends at y 480.
        out_.screens.push_back(
            {"spacescreen",
             "hall",
             "arrive",
             {dir + "shootingstar.txt xpos_-300 ypos_70", dir + "planet.txt xpos_90 ypos_120",
              dir + "starmenu.txt xpos_375 ypos_225", dir + "wormhole.txt xpos_620 ypos_330",
              dir + "question.txt xpos_720 ypos_20",
              kObjects + "doctor\\doctorobj.txt xpos_20 ypos_278", "GlobalObject_points",
              dir + "starcount.txt xpos_190 ypos_530", dir + "planetcount.txt xpos_340 ypos_530",
              dir + "inventioncount.txt xpos_490 ypos_530"},
             SpaceScene()});
    }

    ContentTree& t_;
    SubgameContent out_;
};

}  // namespace

SubgameContent WriteSubgames(ContentTree& tree) {
    // The only entry point outside the unnamed namespace: a temporary Subgames writes into tree
    // and returns the gathered content.
    return Subgames(tree).All();
}

}  // namespace demo
