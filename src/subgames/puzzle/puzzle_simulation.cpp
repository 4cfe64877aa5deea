// The puzzle's tick: light and matter move by their velocity, then every
// traveller meets the pieces it lies over, and the first rule that fits each
// meeting applies. A goal tests the traveller's layers and reports success.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "base/text_compare.h"
#include "program/message_box.h"
#include "subgames/puzzle/puzzle_objects.h"

namespace pimbley {

namespace {

// Saturates rather than wrapping: 40000 becomes 32767 and -40000 becomes -32768, so a traveller
// pushed past the range stays at its edge.
std::int16_t To16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

void MoveTo(GameObject& piece, long long x, long long y) {
    piece.Setxpos(To16(x));
    piece.Setypos(To16(y));
}

// The text of `kind` before its first `word` (ignoring case).
std::string Before(const std::string& kind, const char* word) {
    // Matching ignores case, so "BlueFilter" gives "Blue"; when `word` is absent the search gives
    // npos and the whole kind comes back.
    return kind.substr(0, FindIgnoreCase(kind, word));
}

// The number that follows the puzzle's first "Puzzle" in its name, read as a
// leading whole number (0 when there is none): Puzzle3 gives 3.
long long PuzzleNumber(const std::string& name) {
    const std::size_t at = FindIgnoreCase(name, "puzzle");
    if (at == std::string::npos) return 0;
    // Skips the six letters of the match and any spaces after them, so "Puzzle 12" gives 12.
    std::size_t i = at + 6;
    while (i < name.size() && name[i] == ' ') ++i;
    bool negative = false;
    // At most one sign is read: "Puzzle-2" gives -2, and "+" leaves the number positive.
    if (i < name.size() && (name[i] == '-' || name[i] == '+')) negative = name[i++] == '-';
    long long n = 0;
    // Reading stops once n reaches 1,000,000,000, so at most ten digits count and any digits after
    // them are ignored.
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) &&
           n < 1'000'000'000) {
        n = n * 10 + (name[i++] - '0');
    }
    return negative ? -n : n;
}

}  // namespace

// A null layer list reads as empty, so two pieces without layers match.
bool PuzzleLayersMatch(const PuzzlePieceMemento& traveller, const PuzzlePieceMemento& goal) {
    static const std::vector<variable> kNone;
    const std::vector<variable>& have = traveller.m_ptrLayers ? *traveller.m_ptrLayers : kNone;
    const std::vector<variable>& want = goal.m_ptrLayers ? *goal.m_ptrLayers : kNone;
    if (have.size() != want.size()) return false;
    if (EqualsIgnoreCase(goal.m_strSubType, "ordered")) {
        for (std::size_t i = 0; i < have.size(); ++i) {
            if (!EqualsIgnoreCase(have[i].m_strName, want[i].m_strName)) return false;
        }
        return true;
    }
    // Unordered goals only need each traveller layer to appear in the goal, so duplicates are not
    // counted: red,red against red,blue passes, because the sizes agree and red is found both
    // times.
    for (const variable& layer : have) {
        const bool found = std::any_of(want.begin(), want.end(), [&layer](const variable& w) {
            return EqualsIgnoreCase(w.m_strName, layer.m_strName);
        });
        if (!found) return false;
    }
    return true;
}

void PuzzleObject::UpdateGameData() {
    // A success tells the screen, whose scripts may release this puzzle.
    const std::shared_ptr<PuzzleObject> keepAlive = weak_from_this().lock();
    // The copy keeps the loops steady if pieces_ changes while the messages sent by Meet are
    // handled.
    const std::vector<GameObjectRef> pieces = pieces_;

    for (const GameObjectRef& piece : pieces) {
        // Only pieces whose type contains "light" or "matter" move; other pieces, and any piece
        // without a record, stay put.
        if (!ContainsIgnoreCase(piece->ObjectType(), "light") &&
            !ContainsIgnoreCase(piece->ObjectType(), "matter")) {
            continue;
        }
        const std::shared_ptr<PuzzlePieceMemento> record = piece->PuzzlePieceInfo();
        if (!record) continue;
        // The sum is formed in long long and clamped, so a piece at x 32760 with velocity 10 stops
        // at 32767.
        MoveTo(*piece, static_cast<long long>(piece->xpos()) + record->m_nVelocityX,
               static_cast<long long>(piece->ypos()) + record->m_nVelocityY);
    }

    // Every piece that is not movable meets every other, so a full board
    // makes thousands of pairs a tick: the names are folded once.
    std::vector<std::string> names;
    names.reserve(pieces.size());
    for (const GameObjectRef& piece : pieces) names.push_back(FoldedCopy(piece->ObjectName()));

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        GameObject& a = *pieces[i];
        const std::shared_ptr<PuzzlePieceMemento> ra = a.PuzzlePieceInfo();
        // Every non-movable piece that has a record takes the role of `a`, not only lights and
        // matter.
        if (!ra || ra->m_bMovable) continue;  // the player's pieces do not travel
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            // Pieces whose folded names are equal are skipped; this excludes the piece itself and
            // any other piece that shares its name.
            if (names[i] == names[j]) continue;
            GameObject& b = *pieces[j];
            // `a` meets `b` only when the point 5 pixels inside b's top-left corner lies on `a`.
            if (!a.AreWeOnTheObject(To16(b.xpos() + 5LL), To16(b.ypos() + 5LL))) continue;
            // A true result ends the whole tick, so the pairs not yet checked wait for the next
            // tick.
            if (Meet(a, *ra, b)) return;
        }
    }
}

// The first rule that fits wins, so order matters: a solid traveller in a solidtoliquidpipe
// becomes liquid, while any other state falls through to the allobstacle branch and stops the
// board.
bool PuzzleObject::Meet(GameObject& a, PuzzlePieceMemento& ra, GameObject& b) {
    const std::string kind = b.ObjectType();
    const auto is = [&kind](const char* name) { return EqualsIgnoreCase(kind, name); };
    const auto in = [&ra](const char* state) { return EqualsIgnoreCase(ra.m_strState, state); };
    const auto hold = [&ra] {
        Beep();
        ra.m_nVelocityX = 0;
        ra.m_nVelocityY = 0;
    };
    const auto holdAndStop = [&] {
        hold();
        StopTimer();
    };
    const auto setVelocity = [&ra](std::int32_t vx, std::int32_t vy) {
        ra.m_nVelocityX = vx;
        ra.m_nVelocityY = vy;
    };
    // Widened so that sums like bx + bw + 10 cannot overflow before MoveTo clamps them.
    const long long bx = b.xpos(), by = b.ypos(), bw = b.width(), bh = b.height();

    if (is("lpipe") || is("leftmirror")) {
        setVelocity(10, 0);
        // For example, an lpipe at x 96 and width 48 puts the traveller at x 154, moving right 10
        // a tick.
        MoveTo(a, bx + bw + 10, by);
        Highlight();
    } else if (is("reverselpipe") || is("rightmirror")) {
        setVelocity(0, 10);
        MoveTo(a, bx, by + bh + 10);
        Highlight();
    } else if (is("spipe")) {
        setVelocity(0, -10);
        // The traveller is placed above the pipe: a pipe at y 200 with height 48 gives y 142.
        MoveTo(a, bx, by - 10 - bh);
        Highlight();
    } else if (is("solidtoliquidpipe") && in("solid")) {
        ra.m_strState = "liquid";
        MoveTo(a, bx + bw + ra.m_nVelocityX, by + ra.m_nVelocityY);
    } else if (is("solidobstacle") && in("solid")) {
        // holdAndStop beeps, zeroes the velocity and stops the timer, so the whole board freezes.
        holdAndStop();
    } else if (is("solidliquidobstacle") && (in("solid") || in("liquid"))) {
        holdAndStop();
    } else if (is("allobstacle") || is("solidtoliquidpipe")) {
        holdAndStop();
    } else if (is("liquidtogaspipe") && in("liquid")) {
        ra.m_strState = "gas";
        MoveTo(a, bx + bw + ra.m_nVelocityX, by + ra.m_nVelocityY);
    } else if (is("liquidtogaspipe")) {
        holdAndStop();
    } else if (is("gastoliquidpipe") && in("gas")) {
        // Only the state changes; position and velocity stay as they are.
        ra.m_strState = "liquid";
    } else if (is("gastoliquidpipe")) {
        // hold zeroes the velocity but leaves the timer running.
        hold();
    } else if (is("liquidtosolidpipe") && in("liquid")) {
        ra.m_strState = "solid";
    } else if (is("liquidtosolidpipe")) {
        hold();
    } else if ((is("BlueBlocker") && !in("blue")) || (is("YellowBlocker") && !in("yellow")) ||
               (is("RedBlocker") && !in("red"))) {
        hold();
    } else if (is("AllBlocker") || is("obstacle") || is("obstaclerock")) {
        hold();
    } else if (is("BlueAdder") || is("BlueSubtractor") || is("YellowAdder") ||
               is("YellowSubtractor") || is("RedAdder") || is("RedSubtractor")) {
        // Colour mixing pieces have no effect on a traveller.
    } else if (is("goal")) {
        // The traveller is snapped onto the goal and the tick ends whether or not the layers
        // match.
        holdAndStop();
        MoveTo(a, bx, by);
        const std::shared_ptr<PuzzlePieceMemento> goal = b.PuzzlePieceInfo();
        if (goal && PuzzleLayersMatch(ra, *goal)) ReportSuccess();
        return true;
    } else if (ContainsIgnoreCase(kind, "filter")) {
        if (ra.RemoveLayer(Before(kind, "filter"))) Highlight();
        return true;
    } else if (ContainsIgnoreCase(kind, "factory")) {
        if (ra.AddLayer(Before(kind, "factory"))) Highlight();
        return true;
    }
    return false;
}

void PuzzleObject::Highlight() {
    ForwardingGameObject::Interpret("runsound highlight2", false, false);
}

void PuzzleObject::ReportSuccess() {
    Highlight();
    // The increment is sent only on this puzzle's first success; every other message is sent on
    // each success.
    if (!successReported_) {
        ForwardingGameObject::NotifyParent("totype_patient_incrementstate", false, false);
        successReported_ = true;
    }
    ForwardingGameObject::NotifyParent("totype_patient_rundoctorstate", false, false);
    // A name "Puzzle3" gives "showobj_invention3" and "toobj_invention3_specialeffect_fireworks";
    // a name without "Puzzle" gives 0.
    const std::string n = std::to_string(PuzzleNumber(ObjectName()));
    ForwardingGameObject::NotifyParent("showobj_invention" + n, false, false);
    ForwardingGameObject::SetVisible(false);
    ForwardingGameObject::NotifyParent("showobj_invention" + n, false, false);
    ForwardingGameObject::NotifyParent("hideobj_start", false, false);
    ForwardingGameObject::NotifyParent("toobj_invention" + n + "_specialeffect_fireworks", false,
                                       false);
}

}  // namespace pimbley
