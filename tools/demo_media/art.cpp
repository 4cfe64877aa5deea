/*
 * Paints every picture of the demo with vector shapes: characters in their poses, tool icons and
 * cursors, buttons, props and full 800 x 600 scenes. Each public function makes a Canvas of its
 * picture's size, paints shapes back to front so that later ones cover earlier ones, and returns
 * what Resolve gives. The private helpers share one palette and the Eyes and DrawMouth faces, so
 * all the characters match. SetTransform applies to everything drawn after it; the code uses it to
 * bob, shake or hop a body and to shrink a tool into an icon or cursor.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "font.h"

namespace demo::art {
namespace {

// Palette. No colour here is the key colour (200, 200, 200).
constexpr Rgb kInk{55, 40, 70};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSkin{247, 205, 170};
constexpr Rgb kCheek{255, 160, 170};
constexpr Rgb kHair{135, 80, 45};
constexpr Rgb kCoat{250, 250, 255};
constexpr Rgb kCoatShade{218, 228, 246};
constexpr Rgb kTrousers{70, 90, 160};
constexpr Rgb kShoe{70, 55, 70};
constexpr Rgb kTeal{40, 170, 170};
constexpr Rgb kSilver{228, 235, 242};
constexpr Rgb kRed{230, 65, 75};
constexpr Rgb kMouth{170, 50, 70};
constexpr Rgb kTongue{240, 120, 130};
constexpr Rgb kGold{255, 205, 45};
constexpr Rgb kGreen{90, 200, 90};
constexpr Rgb kSky{185, 228, 255};
constexpr Rgb kTear{120, 190, 240};
constexpr Rgb kWood{190, 140, 90};

// Returns 2 * points vertices around the centre in steps of pi / points, alternating between the
// outer and inner radius and starting straight up, since y grows downwards here. For 5 points the
// tips lie at -90, -18, 54, 126 and 198 degrees, with the inner corners between them. A points
// value of 0 gives no vertices.
std::vector<Pt> StarPoints(double cx, double cy, double outer, double inner, int points = 5) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void OStar(Canvas& c, double cx, double cy, double outer, double inner, Rgb fill, Rgb line,
           double t) {
    // The outline is a larger star painted first in the line colour, which the fill star then
    // covers except for a rim. The tips grow by 1.6 t but the inner corners only by 0.9 t, so the
    // rim stays of similar width at the sharp tips. For example, t 2 turns 39 and 18 into 42.2 and
    // 19.8.
    if (t > 0) c.Polygon(StarPoints(cx, cy, outer + t * 1.6, inner + t * 0.9), line);
    c.Polygon(StarPoints(cx, cy, outer, inner), fill);
}

// A four-pointed sparkle.
void Sparkle(Canvas& c, double cx, double cy, double r, Rgb col) {
    // Uses eight vertices: the tips lie at distance r on the axes and the waist corners at 0.25 r
    // on the diagonals, which gives thin points.
    c.Polygon({{cx, cy - r},
               {cx + r * 0.25, cy - r * 0.25},
               {cx + r, cy},
               {cx + r * 0.25, cy + r * 0.25},
               {cx, cy + r},
               {cx - r * 0.25, cy + r * 0.25},
               {cx - r, cy},
               {cx - r * 0.25, cy - r * 0.25}},
              col);
}

void Triangle(Canvas& c, Pt a, Pt b, Pt d, Rgb col) {
    c.Polygon({a, b, d}, col);
}

// Eyes for round faces: open dots with a shine, closed arcs, or squeezed ">" "<".
void Eyes(Canvas& c, double lx, double rx, double y, Face face, double size) {
    // Closed eyes are thin arcs just above the eye line. kTalk, kHop and every other face not
    // tested here get the open eyes.
    if (face == Face::kBlink) {
        c.Arc(lx, y - 1, size + 1, size * 0.7, 20, 160, 2.2, kInk);
        c.Arc(rx, y - 1, size + 1, size * 0.7, 20, 160, 2.2, kInk);
    } else if (face == Face::kOuch1 || face == Face::kOuch2) {
        // Each squeezed eye is two strokes that meet on the eye line: the left eye points right as
        // ">" and the right eye points left as "<".
        c.Line(lx - size, y - size, lx + size, y, 2.4, kInk);
        c.Line(lx + size, y, lx - size, y + size, 2.4, kInk);
        c.Line(rx + size, y - size, rx - size, y, 2.4, kInk);
        c.Line(rx - size, y, rx + size, y + size, 2.4, kInk);
    } else {
        // The shine is offset up and to the right by 0.35 of the eye's size and has that radius.
        // For example, size 4 gives a shine of radius 1.4 at (x + 1.4, y - 1.4).
        c.Circle(lx, y, size, kInk);
        c.Circle(rx, y, size, kInk);
        c.Circle(lx + size * 0.35, y - size * 0.35, size * 0.35, kWhite);
        c.Circle(rx + size * 0.35, y - size * 0.35, size * 0.35, kWhite);
    }
}

// A mouth by mood: 0 frown, 1 flat, 2 small smile, 3 big happy smile.
void DrawMouth(Canvas& c, double x, double y, int mood, Face face, Rgb faceFill) {
    // Talking and hurting faces take precedence over mood, so the mood argument only matters for
    // other faces.
    if (face == Face::kTalk) {
        c.OEllipse(x, y + 2, 5, 5, kMouth, kInk, 1.5);
        return;
    }
    if (face == Face::kOuch1 || face == Face::kOuch2) {
        // kOuch1 and kOuch2 differ only in mouth height, 6 against 7, so alternating the two
        // frames makes the cry pulse.
        c.OEllipse(x, y + 2, 8, face == Face::kOuch1 ? 6 : 7, kMouth, kInk, 1.5);
        c.Ellipse(x, y + 5, 4, 2, kTongue);
        return;
    }
    // Moods below 0 or above 2 all land on the default big grin.
    switch (mood) {
        case 0:
            c.Arc(x, y + 6, 7, 5, 200, 340, 2.4, kInk);
            break;
        case 1:
            c.Line(x - 6, y + 2, x + 6, y + 2, 2.4, kInk);
            break;
        case 2:
            c.Arc(x, y - 2, 7, 6, 25, 155, 2.4, kInk);
            break;
        default:
            // The grin is a full ink ellipse with the mouth colour and tongue inside it.
            c.Ellipse(x, y - 1, 10, 8, kInk);
            c.Ellipse(x, y - 1, 8.5, 6.5, kMouth);
            c.Ellipse(x, y + 3, 4.5, 2.5, kTongue);
            // Covers the top half of the ellipses, from y - 10 to y - 1, leaving a half-moon open
            // mouth. faceFill must match whatever lies behind the mouth, otherwise the cover shows
            // as a patch.
            c.Rect(x - 11, y - 10, 22, 9, faceFill);
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------- doctor

Image Doctor(const DoctorPose& pose) {
    Canvas c(kDoctorW, kDoctorH);
    // A stepping doctor lifts one foot (phases 1 and 3) and bobs up a little.
    const double bob = (pose.step == 1 || pose.step == 3) ? -2 : 0;
    double lfy = 186, rfy = 186;
    if (pose.step == 1) lfy = 178;
    if (pose.step == 3) rfy = 178;
    // The legs are drawn before SetTransform, with bob added by hand only at the hips, so a
    // stepping pose raises the body by 2 while a planted foot stays at 186. For step 1, the left
    // hip is at 148, the left foot at 178 and its shoe centred at 183.
    c.OLine(45, 150 + bob, 43, lfy, 15, kTrousers, kInk, 2);
    c.OLine(65, 150 + bob, 67, rfy, 15, kTrousers, kInk, 2);
    c.OEllipse(40, lfy + 5, 11, 6, kShoe, kInk, 1.5);
    c.OEllipse(70, rfy + 5, 11, 6, kShoe, kInk, 1.5);

    // Scale 1 with offset (0, bob): every shape from here on moves up 2 on steps 1 and 3.
    c.SetTransform(1, 0, bob);
    // Left arm, then the coat over its shoulder.
    c.OLine(30, 100, 20, 140, 15, kCoat, kInk, 2);
    c.OCircle(20, 145, 7, kSkin, kInk, 1.5);
    c.ORoundRect(22, 88, 66, 70, 18, kCoat, kInk, 2);
    c.Line(55, 92, 45, 120, 3, kCoatShade);
    c.Line(55, 92, 65, 120, 3, kCoatShade);
    c.RoundRect(64, 128, 14, 12, 3, kCoatShade);
    c.Line(68, 126, 68, 133, 2.5, kRed);
    // Two 3.5-wide bars centred on (38.5, 106.75) form the red cross on the coat.
    c.Rect(33, 105, 11, 3.5, kRed);
    c.Rect(36.75, 101.25, 3.5, 11, kRed);
    // Right arm: down, or waving.
    if (pose.arm == Arm::kDown) {
        c.OLine(80, 100, 90, 140, 15, kCoat, kInk, 2);
        c.OCircle(90, 145, 7, kSkin, kInk, 1.5);
    } else {
        // kWave1 holds the hand out at (100, 62), and the other raised pose lifts it to (93, 56),
        // so alternating the two waves. The sleeve ends 8 below the hand's centre, so the hand
        // covers the sleeve's end.
        const double hx = pose.arm == Arm::kWave1 ? 100 : 93;
        const double hy = pose.arm == Arm::kWave1 ? 62 : 56;
        c.OLine(80, 100, hx, hy + 8, 15, kCoat, kInk, 2);
        c.OCircle(hx, hy, 8, kSkin, kInk, 1.5);
    }
    // Stethoscope round the neck.
    c.Rect(48, 78, 14, 12, kSkin);
    c.Line(42, 90, 49, 114, 3, kTeal);
    c.Line(68, 90, 61, 114, 3, kTeal);
    c.Line(55, 114, 55, 120, 3, kTeal);
    c.Arc(55, 112, 6, 4, 0, 180, 3, kTeal);
    c.OCircle(55, 124, 5, kSilver, kInk, 1.5);
    // Head: bun, hair, face, fringe, head mirror.
    c.OCircle(55, 12, 11, kHair, kInk, 2);
    c.OEllipse(55, 44, 35, 31, kHair, kInk, 2);
    c.OCircle(55, 54, 28, kSkin, kInk, 2);
    c.Ellipse(43, 31, 17, 9, kHair);
    c.Ellipse(67, 31, 17, 9, kHair);
    c.OCircle(55, 24, 7, kSilver, kInk, 1.5);
    c.Circle(53, 22, 2, kWhite);
    // Eyes only ever receives kBlink or kBase from here, so the doctor never squeezes his eyes.
    Face eyes = pose.blink ? Face::kBlink : Face::kBase;
    Eyes(c, 45, 65, 53, eyes, 4.2);
    c.Circle(37, 63, 5, kCheek);
    c.Circle(73, 63, 5, kCheek);
    c.Circle(55, 60, 1.8, Rgb{222, 160, 130});
    switch (pose.mouth) {
        case Mouth::kSmile:
            c.Arc(55, 63, 9, 7, 20, 160, 2.6, kInk);
            break;
        case Mouth::kOpen:
            c.OEllipse(55, 70, 7, 6, kMouth, kInk, 1.5);
            c.Ellipse(55, 73, 4, 2.5, kTongue);
            break;
        case Mouth::kOh:
            c.OCircle(55, 70, 4.5, kMouth, kInk, 1.5);
            break;
    }
    return c.Resolve();
}

// ---------------------------------------------------------------- patients

namespace {

// Stages outside 0..3 pass through unchanged, so stage 4, for example, falls to DrawMouth's
// default big grin.
int Mood(int stage) {
    return stage;
}  // sad, flat, small smile, happy

// Callers reset the transform to zero offset before calling this, so the sparkles and the star
// stay in place while the body shakes or hops. The stage-3 sparkles are hidden during ouch frames,
// and the ouch star alternates between outer radius 9 and 7.
void PatientExtras(Canvas& c, int stage, Face face) {
    if (stage == 3 && face != Face::kOuch1 && face != Face::kOuch2) {
        Sparkle(c, 12, 20, 8, kGold);
        Sparkle(c, 100, 12, 6, kGold);
    }
    if (face == Face::kOuch1 || face == Face::kOuch2) {
        OStar(c, 100, 70, face == Face::kOuch1 ? 9 : 7, 4, Rgb{255, 230, 60}, kInk, 1.2);
    }
}

}  // namespace

Image Pip(int stage, Face face) {
    Canvas c(kPatientW, kPatientH);
    const Rgb fur{196, 136, 84}, furLight{238, 204, 156}, ear{240, 160, 150}, nose{70, 45, 40};
    // Ouch frames shake the body 3 units left or right, and a hop lifts it 8. The offsets are
    // multiplied by kPatientScale because the transform adds its offset after scaling, so these
    // shifts are in drawing units.
    double dx = 0, dy = 0;
    if (face == Face::kOuch1) dx = -3;
    if (face == Face::kOuch2) dx = 3;
    if (face == Face::kHop) dy = -8;
    c.SetTransform(kPatientScale, dx * kPatientScale, dy * kPatientScale);
    // Feet and body.
    c.OEllipse(36, 128, 14, 8, furLight, kInk, 2);
    c.OEllipse(74, 128, 14, 8, furLight, kInk, 2);
    c.OEllipse(20, 98, 10, 17, fur, kInk, 2);
    c.OEllipse(55, 100, 33, 31, fur, kInk, 2);
    c.Ellipse(55, 106, 20, 19, furLight);
    // The sore arm: red and bumpy, then cooled by ice, then bandaged.
    Rgb arm = fur;
    if (stage == 0) arm = Rgb{228, 105, 90};
    if (stage == 1) arm = Rgb{222, 125, 100};
    if (stage == 2) arm = Rgb{175, 205, 238};
    c.OEllipse(90, 98, 11, 18, arm, kInk, 2);
    // The sore bump shows on both stages 0 and 1; only the arm colour tells those two stages
    // apart.
    if (stage <= 1) c.OCircle(94, 104, 5, Rgb{240, 80, 80}, kInk, 1);
    if (stage == 2) {
        Sparkle(c, 87, 92, 4, kWhite);
        Sparkle(c, 94, 106, 3, kWhite);
    }
    if (stage == 3) {
        // The bandage spans x 79..101 and y 90..110, while the arm ellipse spans y 80..116, so arm
        // shows above and below the bandage.
        c.ORoundRect(79, 90, 22, 20, 6, Rgb{252, 250, 240}, kInk, 1.5);
        c.Line(81, 97, 99, 97, 1.5, Rgb{225, 220, 205});
        c.Line(81, 103, 99, 103, 1.5, Rgb{225, 220, 205});
    }
    // Head.
    c.OCircle(30, 22, 11, fur, kInk, 2);
    c.OCircle(80, 22, 11, fur, kInk, 2);
    c.Circle(30, 22, 6, ear);
    c.Circle(80, 22, 6, ear);
    c.OCircle(55, 48, 30, fur, kInk, 2);
    c.Ellipse(55, 62, 15, 11, furLight);
    c.Ellipse(55, 55, 5, 3.5, nose);
    Eyes(c, 43, 67, 44, face, 4);
    // The brows and tear of stage 0 are left out in ouch frames, where the eyes are squeezed shut.
    if (stage == 0 && face != Face::kOuch1 && face != Face::kOuch2) {
        c.Line(37, 35, 47, 32, 2.2, kInk);
        c.Line(63, 32, 73, 35, 2.2, kInk);
        c.Ellipse(37, 54, 2.5, 3.5, kTear);
    }
    if (stage >= 2) {
        c.Circle(35, 56, 4.5, kCheek);
        c.Circle(75, 56, 4.5, kCheek);
    }
    // furLight is passed because the mouth sits on the light muzzle ellipse at (55, 62), so the
    // big grin's cover rect blends into it.
    DrawMouth(c, 55, 64, Mood(stage), face, furLight);
    // Zero offset from here on, so PatientExtras ignores shake and hop.
    c.SetTransform(kPatientScale, 0, 0);
    PatientExtras(c, stage, face);
    return c.Resolve();
}

Image Lulu(int stage, Face face) {
    Canvas c(kPatientW, kPatientH);
    const Rgb fur{236, 226, 250}, belly{250, 245, 255}, ear{250, 175, 200}, nose{240, 130, 160};
    // A fever flushes her face; it fades as she gets better.
    const double flush[] = {0.5, 0.38, 0.18, 0.0};
    const Rgb face_col = Mix(fur, Rgb{255, 140, 140}, flush[stage]);
    double dx = 0, dy = 0;
    if (face == Face::kOuch1) dx = -3;
    if (face == Face::kOuch2) dx = 3;
    if (face == Face::kHop) dy = -8;
    c.SetTransform(kPatientScale, dx * kPatientScale, dy * kPatientScale);
    // Ears: one droops while she is poorly.
    c.OLine(44, 40, 38, 10, 16, fur, kInk, 2);
    c.Line(44, 38, 39, 14, 7, ear);
    // While poorly, in stages 0 and 1, the right ear leans out to (90, 22) instead of standing up
    // to (72, 10). Each ear is a thick outlined stroke with a thinner pink stroke inside it.
    if (stage <= 1) {
        c.OLine(66, 40, 90, 22, 16, fur, kInk, 2);
        c.Line(68, 38, 87, 24, 7, ear);
    } else {
        c.OLine(66, 40, 72, 10, 16, fur, kInk, 2);
        c.Line(66, 38, 71, 14, 7, ear);
    }
    // Feet, arms and body come before the head, so the head circle drawn later overlaps the top of
    // the body.
    c.OEllipse(38, 130, 14, 7, fur, kInk, 2);
    c.OEllipse(72, 130, 14, 7, fur, kInk, 2);
    c.OEllipse(27, 102, 8, 14, fur, kInk, 2);
    c.OEllipse(83, 102, 8, 14, fur, kInk, 2);
    c.OEllipse(55, 104, 29, 28, fur, kInk, 2);
    c.Ellipse(55, 109, 17, 16, belly);
    if (stage <= 1) {  // a grumbly tummy
        c.Arc(55, 109, 6, 6, 0, 300, 1.6, Rgb{200, 170, 220});
    }
    // Drawn after the ears so it covers their roots. Its colour is the flushed face_col, not fur.
    c.OCircle(55, 58, 27, face_col, kInk, 2);
    Eyes(c, 45, 65, 54, face, 3.8);
    c.Ellipse(55, 63, 3.5, 2.5, nose);
    c.Line(40, 64, 30, 62, 1.2, kInk);
    c.Line(40, 67, 30, 68, 1.2, kInk);
    c.Line(70, 64, 80, 62, 1.2, kInk);
    c.Line(70, 67, 80, 68, 1.2, kInk);
    if (stage == 0 && face != Face::kOuch1 && face != Face::kOuch2) {
        c.Ellipse(79, 42, 3, 4.5, kTear);
    }
    if (stage >= 2) {
        c.Circle(37, 66, 4, kCheek);
        c.Circle(73, 66, 4, kCheek);
    }
    // face_col is passed so the big grin's cover rect matches the head, which is plain fur at
    // stage 3 because the flush weight there is 0.
    DrawMouth(c, 55, 70, Mood(stage), face, face_col);
    c.SetTransform(kPatientScale, 0, 0);
    PatientExtras(c, stage, face);
    return c.Resolve();
}

// ---------------------------------------------------------------- tools

namespace {

// Each tool is drawn in an 80 x 80 box with its working end near (18, 14).
void DrawTool(Canvas& c, const std::string& tool) {
    // An unknown tool name draws nothing, leaving an empty picture or, in ToolIcon, only the
    // highlight.
    if (tool == "hand") {
        c.ORoundRect(42, 60, 26, 14, 5, Rgb{90, 150, 230}, kInk, 2);
        c.ORoundRect(30, 32, 34, 34, 12, kSkin, kInk, 2);
        c.OLine(36, 38, 19, 14, 11, kSkin, kInk, 2);
        for (int i = 0; i < 3; ++i) c.OCircle(62, 40 + i * 9, 5, kSkin, kInk, 1.5);
        c.OLine(34, 52, 24, 46, 9, kSkin, kInk, 1.5);
        // The palm is repainted 1 pixel inset and the finger with a thinner stroke, neither with
        // outline, to cover the ink where parts overlap so the hand reads as one shape.
        c.RoundRect(31, 33, 32, 32, 11, kSkin);
        c.Line(36, 38, 20, 15, 8, kSkin);
    } else if (tool == "medicalbook") {
        c.ORoundRect(18, 14, 48, 56, 6, Rgb{220, 60, 70}, kInk, 2);
        c.Rect(60, 18, 5, 48, Rgb{250, 245, 230});
        c.Rect(36, 26, 11, 32, kWhite);
        c.Rect(26, 36.5, 31, 11, kWhite);
    } else if (tool == "stethoscope") {
        // Ink strokes 4 wider than the teal strokes drawn over them leave a 2-pixel outline on
        // each side of the tubes.
        c.Line(28, 28, 44, 48, 11, kInk);
        c.Line(44, 48, 54, 70, 9, kInk);
        c.Line(44, 48, 70, 56, 9, kInk);
        c.Line(28, 28, 44, 48, 7, kTeal);
        c.Line(44, 48, 54, 70, 5, kTeal);
        c.Line(44, 48, 70, 56, 5, kTeal);
        c.Circle(55, 72, 6, kInk);
        c.Circle(72, 56, 6, kInk);
        c.OCircle(22, 20, 13, kSilver, kInk, 2.5);
        c.Circle(22, 20, 7, Rgb{165, 180, 200});
    } else if (tool == "thermometer") {
        c.OLine(22, 20, 64, 62, 13, kWhite, kInk, 2);
        c.Line(22, 20, 42, 40, 5, kRed);
        // Four ticks at t = 34, 41, 48 and 55 run along the tube's diagonal, each offset 3 to 6
        // pixels across it.
        for (int i = 0; i < 4; ++i) {
            double t = 34 + i * 7;
            c.Line(t + 3, t - 3, t + 6, t - 6, 1.3, kInk);
        }
        // The bulb is drawn last, over the end of the tube.
        c.OCircle(19, 17, 8, kRed, kInk, 2);
    } else if (tool == "bandage") {
        c.OLine(18, 18, 62, 62, 26, Rgb{240, 205, 160}, kInk, 2);
        c.Line(32, 32, 48, 48, 16, Rgb{250, 232, 205});
        // Three holes on each end pad, stepping 4 across the strip's direction.
        for (int i = 0; i < 3; ++i) {
            c.Circle(22 + i * 4, 26 - i * 4, 1.2, Rgb{205, 165, 120});
            c.Circle(56 + i * 4, 60 - i * 4, 1.2, Rgb{205, 165, 120});
        }
    } else if (tool == "icepack") {
        c.ORoundRect(16, 22, 52, 46, 14, Rgb{150, 210, 245}, kInk, 2);
        c.ORoundRect(14, 14, 18, 14, 4, Rgb{90, 150, 230}, kInk, 2);
        // Three strokes at 0, 60 and 120 degrees through (42, 45), each 24 long, make a six-armed
        // snowflake.
        for (int i = 0; i < 3; ++i) {
            double a = i * std::numbers::pi / 3;
            c.Line(42 - 12 * std::cos(a), 45 - 12 * std::sin(a), 42 + 12 * std::cos(a),
                   45 + 12 * std::sin(a), 3, kWhite);
        }
        c.Circle(42, 45, 3, kWhite);
    } else if (tool == "medicine") {
        c.OLine(34, 32, 68, 66, 9, kSilver, kInk, 2);
        c.OEllipse(24, 22, 15, 11, kSilver, kInk, 2);
        c.Ellipse(24, 22, 10, 7, Rgb{245, 110, 170});
        c.Circle(20, 19, 2.5, Rgb{255, 190, 220});
    }
}

}  // namespace

Image ToolIcon(const std::string& tool, bool highlight) {
    Canvas c(kIcon, kIcon);
    // Drawn before SetTransform, so the ring uses untransformed coordinates and stays full size
    // around the shrunken tool.
    if (highlight) c.OCircle(40, 40, 38, Rgb{255, 240, 140}, Rgb{255, 200, 60}, 2);
    // Scale 0.92 plus an offset of 3 maps the 80-unit tool box to 3..76.6.
    c.SetTransform(0.92, 3, 3);
    DrawTool(c, tool);
    return c.Resolve();
}

Image ToolCursor(const std::string& tool) {
    Canvas c(kCursor, kCursor);
    // Working end (18, 14) of the icon lands on (16, 8), the pointer's spot.
    const double s = 0.72;
    c.SetTransform(s, 16 - 18 * s, 8 - 14 * s);
    DrawTool(c, tool);
    return c.Resolve();
}

Image PersonPortrait() {
    Canvas c(80, 86);
    // A gold ring around a sky disc, then shoulders, face and hair in that order, so the face
    // covers the top of the shoulders.
    c.OCircle(40, 44, 36, kGold, kInk, 2);
    c.Circle(40, 44, 29, kSky);
    c.OEllipse(40, 70, 20, 12, Rgb{250, 120, 100}, kInk, 1.5);
    c.OCircle(40, 46, 17, Rgb{222, 172, 132}, kInk, 1.5);
    c.Ellipse(40, 33, 18, 9, Rgb{70, 45, 35});
    Eyes(c, 34, 46, 46, Face::kBase, 2.6);
    c.Arc(40, 50, 6, 5, 20, 160, 2, kInk);
    return c.Resolve();
}

// ---------------------------------------------------------------- props

Image Door(bool open) {
    Canvas c(110, 190);
    const Rgb frame{160, 115, 80}, door{90, 170, 215}, panel{120, 190, 230};
    c.ORoundRect(2, 2, 106, 200, 44, frame, kInk, 2);
    // Closed shows the leaf with two panels, a round window with a glint and a gold knob. Open
    // shows a warm doorway and the leaf as a quad with a slanted top edge, as if it had swung out.
    if (!open) {
        c.ORoundRect(12, 12, 86, 200, 36, door, kInk, 2);
        c.RoundRect(24, 80, 62, 40, 8, panel);
        c.RoundRect(24, 130, 62, 45, 8, panel);
        c.OCircle(55, 48, 17, kSky, kInk, 2);
        c.Line(45, 44, 52, 37, 3, kWhite);
        c.OCircle(84, 112, 6, kGold, kInk, 1.5);
    } else {
        c.ORoundRect(12, 12, 86, 200, 36, Rgb{255, 236, 170}, kInk, 2);
        c.Polygon({{70, 22}, {104, 8}, {104, 190}, {70, 190}}, kInk);
        c.Polygon({{73, 26}, {101, 14}, {101, 190}, {73, 190}}, door);
        c.OCircle(78, 112, 4, kGold, kInk, 1.2);
    }
    return c.Resolve();
}

Image ElevatorDoor(bool open) {
    Canvas c(150, 200);
    const Rgb frame{130, 150, 185}, door{185, 205, 232};
    c.ORoundRect(2, 2, 146, 210, 14, frame, kInk, 2);
    // Closed shows two leaves meeting near x 75, each with a white arrow pointing away from the
    // seam. Open squeezes both leaves to 14-wide strips and puts a sparkle in the lit cabin.
    if (!open) {
        c.ORoundRect(14, 16, 60, 200, 4, door, kInk, 2);
        c.ORoundRect(76, 16, 60, 200, 4, door, kInk, 2);
        Triangle(c, {66, 70}, {56, 80}, {66, 90}, kWhite);
        Triangle(c, {84, 70}, {94, 80}, {84, 90}, kWhite);
    } else {
        c.ORoundRect(14, 16, 122, 200, 4, Rgb{255, 238, 190}, kInk, 2);
        c.ORoundRect(14, 16, 14, 200, 3, door, kInk, 2);
        c.ORoundRect(122, 16, 14, 200, 3, door, kInk, 2);
        Sparkle(c, 75, 90, 14, kWhite);
    }
    return c.Resolve();
}

Image FloorButton(int floor, bool lit) {
    Canvas c(100, 100);
    // A lit button gets a pale glow behind it and lighter rings.
    if (lit) c.Circle(50, 50, 49, Rgb{255, 245, 170});
    c.OCircle(50, 50, 42, lit ? Rgb{255, 220, 70} : Rgb{255, 160, 70}, kInk, 3);
    c.Circle(50, 50, 34, lit ? Rgb{255, 235, 120} : Rgb{255, 185, 100});
    // Taking text as 7 cells tall, as Sign sizes it, a top of 29 with cell 6 centres the number on
    // y 50: 29 + 3.5 * 6 = 50.
    DrawTextCentered(c, std::to_string(floor), 50, 29, 6, kWhite, kInk, 2.5);
    return c.Resolve();
}

Image StartButton(int variant) {
    Canvas c(240, 110);
    // Variant 2 adds a glow and a lighter green, and variant 1 draws a larger body. Any other
    // value draws the plain 220 x 90 button.
    const Rgb fill = variant == 2 ? Rgb{140, 235, 120} : kGreen;
    if (variant == 2) c.RoundRect(0, 0, 240, 110, 54, Rgb{255, 245, 160});
    if (variant == 1) {
        c.ORoundRect(4, 4, 232, 102, 48, fill, kInk, 3);
    } else {
        c.ORoundRect(10, 10, 220, 90, 42, fill, kInk, 3);
    }
    // An ink triangle with a white one inset inside it gives an outlined play arrow.
    c.Polygon({{38, 36}, {38, 74}, {68, 55}}, kInk);
    c.Polygon({{41, 41}, {41, 69}, {63, 55}}, kWhite);
    DrawText(c, "START", 80, 40, 4.3, kWhite, kInk, 2.5);
    return c.Resolve();
}

Image Star(int variant) {
    Canvas c(90, 90);
    if (variant == 2) c.Circle(45, 46, 44, Rgb{255, 245, 170});
    // Variant 2 is the glowing, slightly larger star; variant 1 adds sparkles around the normal
    // one.
    OStar(c, 45, 48, variant == 2 ? 42 : 39, variant == 2 ? 20 : 18, kGold, kInk, 2);
    Eyes(c, 38, 52, 46, Face::kBase, 3);
    c.Arc(45, 52, 6, 5, 20, 160, 2, kInk);
    c.Circle(33, 55, 3, Rgb{255, 160, 120});
    c.Circle(57, 55, 3, Rgb{255, 160, 120});
    if (variant == 1) {
        Sparkle(c, 10, 12, 8, kWhite);
        Sparkle(c, 80, 78, 7, kWhite);
        Sparkle(c, 82, 14, 5, Rgb{255, 250, 200});
    }
    return c.Resolve();
}

Image OkButton(bool lit) {
    Canvas c(140, 100);
    if (lit) c.RoundRect(0, 0, 140, 100, 36, Rgb{255, 245, 160});
    c.ORoundRect(8, 8, 124, 84, 30, lit ? Rgb{140, 235, 120} : kGreen, kInk, 3);
    // Ink strokes of width 16 under white strokes of width 11 give the check mark a 2.5-pixel rim.
    c.Line(40, 52, 60, 72, 16, kInk);
    c.Line(60, 72, 100, 30, 16, kInk);
    c.Line(40, 52, 60, 72, 11, kWhite);
    c.Line(60, 72, 100, 30, 11, kWhite);
    return c.Resolve();
}

Image LauncherFace(const std::string& face, bool lit) {
    // These three faces are 33-pixel squares with symbols; every other face is a 265 x 97 labelled
    // button.
    const bool small = face == "minimize" || face == "beep" || face == "close";
    if (small) {
        Canvas c(33, 33);
        c.ORoundRect(3, 3, 27, 27, 8, lit ? Rgb{255, 235, 120} : Rgb{255, 200, 60}, kInk, 2);
        if (face == "minimize") {
            c.Line(10, 22, 23, 22, 4, kInk);
        } else if (face == "beep") {
            c.Line(16.5, 9, 16.5, 18, 4, kInk);
            c.Circle(16.5, 24, 2.3, kInk);
        } else {
            c.Line(11, 11, 22, 22, 4, kInk);
            c.Line(22, 11, 11, 22, 4, kInk);
        }
        return c.Resolve();
    }
    // Unlisted faces get the label OK. Only "play" and "ok" are green; all the others are blue.
    const char* label = face == "play"          ? "PLAY"
                        : face == "options"     ? "OPTIONS"
                        : face == "website"     ? "WEB SITE"
                        : face == "productpage" ? "MORE GAMES"
                                                : "OK";
    Canvas c(265, 97);
    if (lit) c.RoundRect(0, 0, 265, 97, 46, Rgb{255, 245, 160});
    const Rgb fill = face == "play" || face == "ok"
                         ? (lit ? Rgb{140, 235, 120} : kGreen)
                         : (lit ? Rgb{130, 190, 255} : Rgb{80, 140, 230});
    c.ORoundRect(8, 8, 249, 81, 38, fill, kInk, 3);
    // The cell size shrinks so the label fits in 200 pixels, capped at 5. A label whose width at
    // cell 1 is over 40 gets a cell below 5.
    const double cell = std::min(5.0, 200.0 / TextWidth(label, 1.0));
    // Centred on the button's middle, (132.5, 48.5), with the top of the text half of 7 cells
    // above it.
    DrawTextCentered(c, label, 132.5, 48.5 - 3.5 * cell, cell, kWhite, kInk, 2.5);
    return c.Resolve();
}

Image ScrollButton(bool right, bool lit) {
    Canvas c(40, 80);
    c.ORoundRect(3, 3, 34, 74, 12, lit ? Rgb{255, 235, 120} : Rgb{255, 200, 60}, kInk, 2);
    if (right) {
        // An ink triangle with a white one 2.5 inside it outlines the arrow, which points right or
        // left.
        c.Polygon({{13, 24}, {13, 56}, {30, 40}}, kInk);
        c.Polygon({{15.5, 29}, {15.5, 51}, {26.5, 40}}, kWhite);
    } else {
        c.Polygon({{27, 24}, {27, 56}, {10, 40}}, kInk);
        c.Polygon({{24.5, 29}, {24.5, 51}, {13.5, 40}}, kWhite);
    }
    return c.Resolve();
}

Image QuitDialog() {
    Canvas c(400, 240);
    c.ORoundRect(5, 5, 390, 230, 30, Rgb{255, 246, 205}, kInk, 4);
    DrawTextCentered(c, "STOP PLAYING?", 200, 24, 4, Rgb{90, 70, 160}, kWhite, 1.5);
    // Left: stop (red). Right: keep playing (green).
    c.ORoundRect(30, 90, 150, 120, 24, Rgb{235, 90, 90}, kInk, 3);
    c.Line(80, 112, 130, 160, 12, kWhite);
    c.Line(130, 112, 80, 160, 12, kWhite);
    DrawTextCentered(c, "BYE", 105, 174, 3.4, kWhite, kInk, 1.5);
    c.ORoundRect(220, 90, 150, 120, 24, kGreen, kInk, 3);
    c.Polygon({{275, 108}, {275, 162}, {320, 135}}, kWhite);
    DrawTextCentered(c, "PLAY", 295, 174, 3.4, kWhite, kInk, 1.5);
    return c.Resolve();
}

Image ToolTray() {
    Canvas c(800, 110);
    const Rgb leather{176, 112, 72}, slot{200, 142, 100}, stitch{240, 200, 150};
    c.ORoundRect(4, 6, 792, 100, 28, leather, kInk, 3);
    // Stitches every 16 pixels starting at x 30, 47 on each edge with the last at 766, along the
    // top and bottom.
    for (int x = 30; x < 770; x += 16) {
        c.Rect(x, 14, 9, 2.5, stitch);
        c.Rect(x, 96, 9, 2.5, stitch);
    }
    // Six slots 85 apart, centred from 100 to 525 with radius 39, so they end well left of the
    // label at x 676.
    for (int k = 0; k < 6; ++k) c.Circle(100 + 85 * k, 50, 39, slot);
    DrawText(c, "MY BAG", 676, 40, 3.1, Rgb{255, 230, 170}, kInk, 1.5);
    return c.Resolve();
}

// ---------------------------------------------------------------- scenes

namespace {

void Wallpaper(Canvas& c, int top, int bottom, Rgb base, Rgb stripe) {
    c.Rect(0, top, 800, bottom - top, base);
    // Each 50-pixel column gets a 20-wide stripe starting 30 in. The width is fixed at the scene's
    // 800.
    for (int x = 0; x < 800; x += 50) c.Rect(x + 30, top, 20, bottom - top, stripe);
}

void DottedWall(Canvas& c, int top, int bottom, Rgb base, Rgb dot) {
    c.Rect(0, top, 800, bottom - top, base);
    for (int y = top; y < bottom; y += 50) {
        // One dot at the middle of each 50-pixel cell, from top down to bottom.
        for (int x = 0; x < 800; x += 50) c.Circle(x + 25, y + 25, 5, dot);
    }
}

void CheckerFloor(Canvas& c, int top, Rgb a, Rgb b) {
    for (int y = top; y < 600; y += 50) {
        // Tiles alternate on ((x + y) / 50) % 2, down to the fixed bottom at 600. From top 450,
        // tile (0, 450) gets a and tile (50, 450) gets b.
        for (int x = 0; x < 800; x += 50) c.Rect(x, y, 50, 50, ((x + y) / 50) % 2 ? a : b);
    }
}

void WoodFloor(Canvas& c, int top) {
    const Rgb wood{220, 172, 120}, line{180, 130, 85};
    c.Rect(0, top, 800, 600 - top, wood);
    for (int y = top; y < 600; y += 25) c.Rect(0, y, 800, 2, line);
    for (int y = top; y < 600; y += 25) {
        // Seams every 25 rows; the joints every 50 pixels shift by 25 on alternate rows,
        // staggering the planks.
        int off = ((y - top) / 25) % 2 ? 25 : 0;
        for (int x = off; x < 800; x += 50) c.Rect(x, y, 2, 25, line);
    }
}

void Skirting(Canvas& c, int y, Rgb col) {
    // The band runs from y - 8 to y + 2, over the seam between wall and floor.
    c.Rect(0, y - 8, 800, 10, col);
}

void Window(Canvas& c, double x, double y, double w, double h) {
    c.ORoundRect(x, y, w, h, 10, kWhite, kInk, 3);
    c.RoundRect(x + 8, y + 8, w - 16, h - 16, 6, kSky);
    c.Ellipse(x + w * 0.35, y + h * 0.4, 20, 11, kWhite);
    c.Ellipse(x + w * 0.5, y + h * 0.35, 18, 13, kWhite);
    // The crossbars go on after the clouds so the panes cut through them.
    c.Rect(x + w / 2 - 3, y + 8, 6, h - 16, kWhite);
    c.Rect(x + 8, y + h / 2 - 3, w - 16, 6, kWhite);
}

void Plant(Canvas& c, double x, double y) {
    c.OEllipse(x + 20, y + 10, 18, 26, Rgb{80, 180, 90}, kInk, 2);
    c.OEllipse(x + 50, y + 6, 18, 28, Rgb{100, 195, 100}, kInk, 2);
    c.OEllipse(x + 36, y - 10, 16, 26, Rgb{90, 190, 95}, kInk, 2);
    // The pot comes after the leaves and hides their lower ends. Its ink polygon is drawn first,
    // then an orange one 3 pixels inside it.
    c.Polygon({{x + 6, y + 28}, {x + 66, y + 28}, {x + 58, y + 80}, {x + 14, y + 80}}, kInk);
    c.Polygon({{x + 10, y + 31}, {x + 62, y + 31}, {x + 55, y + 77}, {x + 17, y + 77}},
              Rgb{240, 140, 80});
}

void Sign(Canvas& c, const std::string& text, double cx, double y, double cell, Rgb fill) {
    // The box is the text width plus 30 wide and 7 cells plus 24 tall, with the text 12 below its
    // top. "FLOOR 1" at cell 4 gets a box 52 high.
    const double w = TextWidth(text, cell) + 30;
    c.ORoundRect(cx - w / 2, y, w, cell * 7 + 24, 14, fill, kInk, 3);
    DrawTextCentered(c, text, cx, y + 12, cell, kWhite, kInk, 1.5);
}

// Round door signs so the child knows who is inside.
void BearBadge(Canvas& c, double cx, double cy) {
    c.OCircle(cx, cy, 30, kWhite, kInk, 3);
    const Rgb fur{196, 136, 84};
    c.OCircle(cx - 14, cy - 12, 7, fur, kInk, 1.5);
    c.OCircle(cx + 14, cy - 12, 7, fur, kInk, 1.5);
    c.OCircle(cx, cy + 2, 17, fur, kInk, 1.5);
    c.Ellipse(cx, cy + 9, 8, 6, Rgb{238, 204, 156});
    c.Ellipse(cx, cy + 6, 3, 2, kInk);
    Eyes(c, cx - 6, cx + 6, cy - 2, Face::kBase, 2.2);
}

void BunnyBadge(Canvas& c, double cx, double cy) {
    c.OCircle(cx, cy, 30, kWhite, kInk, 3);
    const Rgb fur{236, 226, 250};
    c.OLine(cx - 6, cy - 4, cx - 9, cy - 24, 8, fur, kInk, 1.5);
    c.OLine(cx + 6, cy - 4, cx + 9, cy - 24, 8, fur, kInk, 1.5);
    c.OCircle(cx, cy + 4, 15, fur, kInk, 1.5);
    c.Ellipse(cx, cy + 8, 2.5, 2, Rgb{240, 130, 160});
    Eyes(c, cx - 5, cx + 5, cy + 2, Face::kBase, 2);
}

void ToolboxBadge(Canvas& c, double cx, double cy) {
    c.OCircle(cx, cy, 30, kWhite, kInk, 3);
    c.ORoundRect(cx - 18, cy - 6, 36, 22, 4, kRed, kInk, 2);
    c.Arc(cx, cy - 6, 8, 7, 180, 360, 3, kInk);
    c.Rect(cx - 2, cy - 1, 4, 12, kWhite);
    c.Rect(cx - 6, cy + 3, 12, 4, kWhite);
}

void HallBase(Canvas& c, Rgb wall, Rgb stripe) {
    // Layers: striped wall, a trim band at the top, a green dado from 350 to 450 under a darker
    // rail, then the checker floor and skirting.
    Wallpaper(c, 0, 450, wall, stripe);
    c.Rect(0, 0, 800, 18, Rgb{240, 196, 150});
    c.Rect(0, 350, 800, 100, Rgb{165, 215, 178});
    c.Rect(0, 344, 800, 10, Rgb{120, 180, 140});
    CheckerFloor(c, 450, Rgb{172, 212, 242}, Rgb{150, 195, 232});
    Skirting(c, 452, Rgb{110, 150, 190});
}

void ElevatorLight(Canvas& c, double cx, int floor) {
    c.ORoundRect(cx - 45, 206, 90, 42, 12, Rgb{70, 80, 110}, kInk, 2);
    // Green up arrow on the left, orange down arrow on the right, and the floor number in between,
    // whose middle at 214 + 3.5 * 3.4 lies near the box's centre at 227.
    Triangle(c, {cx - 32, 236}, {cx - 22, 220}, {cx - 12, 236}, Rgb{120, 230, 120});
    Triangle(c, {cx + 12, 220}, {cx + 22, 236}, {cx + 32, 220}, Rgb{255, 170, 90});
    DrawTextCentered(c, std::to_string(floor), cx, 214, 3.4, Rgb{255, 240, 120}, kInk, 0);
}

}  // namespace

Image IntroScene() {
    Canvas c(800, 600);
    c.Rect(0, 0, 800, 200, Rgb{150, 210, 250});
    c.Rect(0, 200, 800, 150, Rgb{172, 224, 252});
    c.Rect(0, 350, 800, 100, Rgb{192, 234, 255});
    // Sun and clouds.
    for (int i = 0; i < 12; ++i) {
        double a = i * std::numbers::pi / 6;
        c.Line(720 + 50 * std::cos(a), 200 + 50 * std::sin(a), 720 + 68 * std::cos(a),
               200 + 68 * std::sin(a), 7, Rgb{255, 210, 70});
    }
    c.OCircle(720, 200, 40, Rgb{255, 222, 80}, Rgb{245, 180, 60}, 3);
    Eyes(c, 708, 732, 195, Face::kBase, 4);
    c.Arc(720, 205, 12, 9, 20, 160, 3, kInk);
    for (double cx : {560.0, 150.0}) {
        c.Ellipse(cx, 150, 45, 22, kWhite);
        c.Ellipse(cx + 35, 140, 35, 25, kWhite);
        c.Ellipse(cx - 35, 155, 30, 17, kWhite);
    }
    // Hills and grass.
    c.Ellipse(180, 470, 320, 90, Rgb{140, 210, 110});
    c.Ellipse(650, 480, 300, 80, Rgb{125, 200, 100});
    c.Rect(0, 450, 800, 150, Rgb{120, 200, 100});
    for (int x = 0; x < 800; x += 50) {
        c.Ellipse(x + 25, 560, 8, 4, Rgb{105, 185, 90});
        c.Ellipse(x + 10, 510, 6, 3, Rgb{105, 185, 90});
    }
    // The clinic.
    c.ORoundRect(60, 250, 270, 210, 16, Rgb{255, 236, 242}, kInk, 3);
    // The roof is an ink triangle with a red one inset inside it, and the round cross badge sits
    // on top of it.
    c.Polygon({{40, 258}, {195, 160}, {350, 258}}, kInk);
    c.Polygon({{50, 253}, {195, 167}, {340, 253}}, Rgb{235, 95, 105});
    c.OCircle(195, 215, 24, kWhite, kInk, 2);
    c.Rect(188, 198, 14, 34, kRed);
    c.Rect(178, 208, 34, 14, kRed);
    c.ORoundRect(165, 350, 60, 110, 26, Rgb{90, 170, 215}, kInk, 3);
    c.OCircle(213, 405, 4, kGold, kInk, 1);
    Window(c, 80, 290, 70, 70);
    Window(c, 240, 290, 70, 70);
    DrawTextCentered(c, "CLINIC", 195, 318, 2.3, kRed, kWhite, 1.2);
    // Title.
    DrawTextCentered(c, "PIMBLEY", 400, 24, 11, Rgb{255, 150, 50}, kInk, 4);
    return c.Resolve();
}

Image HallScene(int floor) {
    Canvas c(800, 600);
    // Any floor other than 1 gets the second-floor look, but the elevator light still prints the
    // number given.
    if (floor == 1) {
        HallBase(c, Rgb{255, 242, 200}, Rgb{255, 233, 178});
        Sign(c, "FLOOR 1", 140, 40, 4, Rgb{240, 120, 90});
        BearBadge(c, 225, 232);
        ToolboxBadge(c, 395, 232);
        Plant(c, 484, 372);
    } else {
        HallBase(c, Rgb{226, 240, 255}, Rgb{210, 230, 252});
        Sign(c, "FLOOR 2", 140, 40, 4, Rgb{110, 130, 220});
        BunnyBadge(c, 255, 232);
        Window(c, 360, 80, 110, 150);
        Plant(c, 484, 372);
    }
    ElevatorLight(c, 685, floor);
    return c.Resolve();
}

Image PatientRoomScene(int patient) {
    Canvas c(800, 600);
    // Patient 1 gets the green wall and blue blanket; any other number gets the pink set.
    const bool pip = patient == 1;
    DottedWall(c, 0, 450, pip ? Rgb{205, 240, 220} : Rgb{255, 228, 212},
               pip ? Rgb{185, 228, 205} : Rgb{250, 210, 190});
    WoodFloor(c, 450);
    Skirting(c, 452, Rgb{170, 120, 80});
    Window(c, 150, 80, 140, 140);
    // A picture of a heart on the wall.
    c.ORoundRect(550, 80, 80, 70, 8, kWood, kInk, 3);
    c.Rect(558, 88, 64, 54, kWhite);
    c.Circle(582, 108, 9, kRed);
    c.Circle(598, 108, 9, kRed);
    c.Polygon({{574, 112}, {606, 112}, {590, 132}}, kRed);
    // The bed.
    const Rgb blanket = pip ? Rgb{110, 160, 235} : Rgb{245, 140, 185};
    c.ORoundRect(330, 240, 300, 150, 34, kWood, kInk, 3);
    c.ORoundRect(320, 365, 320, 46, 14, kWhite, kInk, 3);
    c.ORoundRect(320, 395, 320, 62, 12, blanket, kInk, 3);
    // Eight paler dots, 40 apart from x 345 to 625, pattern the blanket.
    for (int x = 345; x < 630; x += 40) c.Circle(x, 426, 6, Mix(blanket, kWhite, 0.5));
    c.ORoundRect(332, 455, 16, 20, 4, kWood, kInk, 2);
    c.ORoundRect(612, 455, 16, 20, 4, kWood, kInk, 2);
    // Night stand with a cup.
    c.ORoundRect(230, 380, 70, 75, 8, kWood, kInk, 3);
    c.ORoundRect(250, 352, 28, 28, 6, Rgb{255, 200, 90}, kInk, 2);
    return c.Resolve();
}

Image ToolRoomScene() {
    Canvas c(800, 600);
    Wallpaper(c, 0, 450, Rgb{205, 228, 250}, Rgb{190, 216, 246});
    CheckerFloor(c, 450, Rgb{190, 205, 225}, Rgb{176, 192, 215});
    Skirting(c, 452, Rgb{120, 140, 170});
    Sign(c, "TOOLS", 400, 30, 5, Rgb{240, 120, 90});
    // Two shelves at y 215 and 365, each with brackets under x 200 and 590, drawn as an ink
    // triangle with a wooden one inside it.
    for (int y : {215, 365}) {
        c.ORoundRect(170, y, 460, 14, 4, kWood, kInk, 3);
        for (int x : {200, 590}) {
            c.Polygon({{x - 6.0, y + 14.0}, {x + 14.0, y + 14.0}, {x - 6.0, y + 40.0}}, kInk);
            c.Polygon({{x - 3.0, y + 16.0}, {x + 8.0, y + 16.0}, {x - 3.0, y + 32.0}},
                      Rgb{150, 105, 70});
        }
    }
    return c.Resolve();
}

Image ElevatorScene() {
    Canvas c(800, 600);
    // Panels 100 wide, each with a darker right half and a 3-pixel seam at its left edge.
    for (int x = 0; x < 800; x += 100) {
        c.Rect(x, 0, 100, 500, Rgb{178, 194, 220});
        c.Rect(x + 50, 0, 50, 500, Rgb{170, 187, 214});
        c.Rect(x, 0, 3, 500, Rgb{140, 155, 185});
    }
    // A silver handrail with a dark line under it.
    c.Rect(0, 372, 800, 12, kSilver);
    c.Rect(0, 384, 800, 3, Rgb{150, 160, 180});
    CheckerFloor(c, 500, Rgb{120, 130, 165}, Rgb{108, 118, 152});
    Sign(c, "PICK A FLOOR", 260, 40, 3.6, Rgb{110, 130, 220});
    c.ORoundRect(470, 130, 160, 350, 22, Rgb{90, 102, 136}, kInk, 3);
    c.Ellipse(400, 8, 120, 14, Rgb{255, 250, 210});
    return c.Resolve();
}

Image ReminderScene(int n) {
    Canvas c(800, 600);
    // n 1 draws hand washing and n 2 tooth brushing; any other n draws the fruit scene.
    if (n == 1) {
        c.Rect(0, 0, 800, 600, Rgb{212, 240, 255});
        for (int y = 0; y < 600; y += 50) {
            for (int x = 0; x < 800; x += 50) c.Circle(x + 25, y + 25, 6, Rgb{232, 248, 255});
        }
        DrawTextCentered(c, "WASH YOUR HANDS!", 400, 28, 5, Rgb{60, 140, 230}, kWhite, 2);
        // A tap, running water, soap and two soapy hands.
        c.ORoundRect(330, 120, 140, 34, 14, kSilver, kInk, 3);
        c.ORoundRect(430, 140, 30, 60, 10, kSilver, kInk, 3);
        c.RoundRect(436, 200, 18, 110, 8, Rgb{120, 190, 245});
        for (double hx : {330.0, 560.0}) {
            // dir mirrors the fan of fingers: the left hand at 330 spreads them rightward, the
            // right hand at 560 leftward. Finger f runs from offset -30 + 20f at the palm to -25 +
            // 22f at its tip at y 250 + 6f.
            const double dir = hx < 400 ? 1 : -1;
            c.ORoundRect(hx - 55, 300, 110, 100, 40, kSkin, kInk, 3);
            for (int f = 0; f < 4; ++f) {
                c.OLine(hx + dir * (-30 + f * 20), 310, hx + dir * (-25 + f * 22), 250 + f * 6, 18,
                        kSkin, kInk, 3);
            }
            // The palm is repainted inset afterwards to hide the outlines of the finger roots.
            c.RoundRect(hx - 52, 303, 104, 94, 38, kSkin);
        }
        c.ORoundRect(390, 420, 90, 50, 20, Rgb{255, 150, 190}, kInk, 3);
        for (auto [bx, by, br] : {std::tuple{300.0, 260.0, 16.0},
                                  {350.0, 230.0, 11.0},
                                  {520.0, 250.0, 15.0},
                                  {600.0, 220.0, 10.0},
                                  {440.0, 400.0, 13.0},
                                  {290.0, 420.0, 12.0},
                                  {590.0, 410.0, 14.0}}) {
            // Each bubble has an outline in water blue and a small shine up and to the left at 0.3
            // of its radius.
            c.OCircle(bx, by, br, kWhite, Rgb{130, 190, 240}, 2);
            c.Circle(bx - br * 0.3, by - br * 0.3, br * 0.25, Rgb{230, 245, 255});
        }
    } else if (n == 2) {
        c.Rect(0, 0, 800, 600, Rgb{222, 250, 232});
        for (int y = 0; y < 600; y += 50) {
            for (int x = 0; x < 800; x += 50) Sparkle(c, x + 25, y + 25, 5, Rgb{240, 255, 245});
        }
        DrawTextCentered(c, "BRUSH YOUR TEETH!", 400, 28, 5, Rgb{40, 160, 120}, kWhite, 2);
        // A happy tooth and a toothbrush.
        c.ORoundRect(300, 150, 200, 200, 80, kWhite, kInk, 4);
        // The roots are thick outlined strokes; the crown is then repainted inset, and a plain
        // rect covers the joins so the tooth has one outline.
        c.OLine(330, 320, 345, 440, 44, kWhite, kInk, 4);
        c.OLine(470, 320, 455, 440, 44, kWhite, kInk, 4);
        c.RoundRect(304, 154, 192, 192, 76, kWhite);
        c.Rect(320, 320, 160, 40, kWhite);
        Eyes(c, 360, 440, 240, Face::kBase, 11);
        c.Circle(340, 275, 12, kCheek);
        c.Circle(460, 275, 12, kCheek);
        // Mood 3 with kWhite, so the grin's cover rect matches the tooth.
        DrawMouth(c, 400, 285, 3, Face::kBase, kWhite);
        c.OLine(540, 460, 680, 200, 22, Rgb{90, 170, 240}, kInk, 3);
        c.ORoundRect(640, 150, 70, 70, 12, Rgb{245, 250, 255}, kInk, 3);
        for (int i = 0; i < 4; ++i) c.Rect(648 + i * 15, 156, 8, 58, Rgb{150, 220, 250});
        Sparkle(c, 270, 160, 20, kGold);
        Sparkle(c, 525, 150, 14, kGold);
    } else {
        c.Rect(0, 0, 800, 600, Rgb{255, 236, 212});
        for (int y = 0; y < 600; y += 50) {
            for (int x = 0; x < 800; x += 50) c.Circle(x + 25, y + 25, 4, Rgb{255, 246, 232});
        }
        DrawTextCentered(c, "EAT FRUIT AND VEGGIES!", 400, 28, 4.4, Rgb{230, 110, 60}, kWhite, 2);
        // Apple.
        c.OCircle(230, 300, 70, Rgb{230, 60, 60}, kInk, 4);
        c.Line(230, 235, 238, 205, 8, Rgb{120, 80, 40});
        c.OEllipse(262, 215, 22, 11, kGreen, kInk, 2);
        c.Circle(205, 275, 14, Rgb{245, 130, 130});
        // Banana.
        c.Arc(420, 230, 90, 90, 40, 140, 36, kInk);
        c.Arc(420, 230, 90, 90, 40, 140, 28, Rgb{255, 225, 80});
        // Carrot.
        c.Polygon({{540, 240}, {640, 240}, {590, 450}}, kInk);
        c.Polygon({{546, 245}, {634, 245}, {590, 438}}, Rgb{255, 145, 40});
        for (int i = 0; i < 3; ++i)
            c.Line(560 + i * 8, 290 + i * 40, 590 + i * 6, 290 + i * 40, 4, Rgb{230, 120, 30});
        c.OEllipse(570, 215, 14, 28, kGreen, kInk, 2);
        c.OEllipse(610, 215, 14, 28, kGreen, kInk, 2);
        // Broccoli.
        c.OLine(400, 480, 400, 420, 30, Rgb{150, 210, 110}, kInk, 3);
        for (auto [bx, by] : {std::pair{370.0, 410.0},
                              {400.0, 395.0},
                              {430.0, 410.0},
                              {385.0, 430.0},
                              {415.0, 430.0}}) {
            c.OCircle(bx, by, 24, Rgb{60, 160, 70}, kInk, 3);
        }
        for (auto [bx, by] : {std::pair{370.0, 410.0},
                              {400.0, 395.0},
                              {430.0, 410.0},
                              {385.0, 430.0},
                              {415.0, 430.0}}) {
            // The same centres again as plain circles of radius 21, erasing the outlines between
            // florets so only the outer edge of the cluster stays inked.
            c.Circle(bx, by, 21, Rgb{60, 160, 70});
        }
        // Faces make the food friendly.
        Eyes(c, 212, 248, 300, Face::kBase, 6);
        c.Arc(230, 318, 14, 10, 20, 160, 3, kInk);
        Eyes(c, 580, 600, 290, Face::kBase, 4);
        c.Arc(590, 305, 8, 6, 20, 160, 2.5, kInk);
    }
    return c.Resolve();
}

Image AppIcon() {
    Canvas c(128, 128);
    c.ORoundRect(4, 4, 120, 120, 26, kSky, kInk, 3);
    // The bag's handle, then the bag with its clasp band and a white cross.
    c.Arc(64, 42, 22, 18, 180, 360, 8, kInk);
    c.ORoundRect(18, 40, 92, 66, 14, kRed, kInk, 3);
    // The clasp band is the bag red mixed 0.35 toward ink.
    c.Rect(18, 56, 92, 6, Mix(kRed, kInk, 0.35));
    // The cross bars are passed an outline width of 0 and sit over the band and bag.
    c.ORoundRect(55, 64, 18, 36, 3, kWhite, kInk, 0);
    c.ORoundRect(46, 73, 36, 18, 3, kWhite, kInk, 0);
    c.Circle(64, 59, 5, kGold);
    return c.Resolve();
}

}  // namespace demo::art
