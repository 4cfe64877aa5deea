/*
 * Tests how MenuObject and SubgameObject route the messages they handle. Family builds one kind
 * object named "board", with a recording parent "screen" and three recording children of types
 * scoring, menu and button, in that order. All four recording objects append to one shared log.
 * Each test sends a message to the kind object and checks the log for who received it and which
 * object was passed as the sender.
 */
#include "engine/object_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "support/core_object_peer.h"

namespace pimbley {
namespace {

struct Delivery {
    std::string receiver;
    std::string message;
    GameObject* sender;
};

// A child or parent that records the messages it is given.
class RecordingObject : public ButtonObject {
  public:
    // The log is held by reference, so it must outlive the object; Family declares log before the
    // objects that use it.
    RecordingObject(std::vector<Delivery>& log, const std::string& name, const std::string& type)
        : log_(log) {
        SetObjectName(name);
        SetObjectType(type);
        CoreObjectPeer(core()).SetDerivedObject(this);
    }
    // Records only the receiver's name, the message and the object passed in as child; the two
    // flags are ignored.
    void HandleMessage(const std::string& message, GameObject* child, bool, bool) override {
        log_.push_back({ObjectName(), message, child});
    }

  private:
    std::vector<Delivery>& log_;
};

template <class Kind>
struct Family {
    Family() {
        kind->SetObjectName("board");
        CoreObjectPeer(kind->core()).SetDerivedObject(kind.get());
        kind->SetParent(parent.get());
        for (const char* type : {"scoring", "menu", "button"}) {
            kind->AddChildObject(
                std::make_shared<RecordingObject>(log, std::string(type) + "child", type));
        }
    }
    // Members are built in the order they are declared and destroyed in reverse, so this log
    // exists before the recording objects that keep a reference to it and is destroyed after them.
    std::vector<Delivery> log;
    std::shared_ptr<RecordingObject> parent =
        std::make_shared<RecordingObject>(log, "screen", "hall");
    std::shared_ptr<Kind> kind = std::make_shared<Kind>();
};

TEST(ObjectKindsTest, MenuPassesScoresToItsScoringChildren) {
    ScopedProgramState program;
    Family<MenuObject> f;
    f.kind->HandleMessage("setSCOREVALUE_12", nullptr, false, false);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_EQ(f.log[0].receiver, "scoringchild");
    EXPECT_EQ(f.log[0].message, "setSCOREVALUE_12");
    // The sender recorded is the kind's core object, not the kind object itself.
    EXPECT_EQ(f.log[0].sender, &f.kind->core());

    // Everything else is the default handling: here passed up.
    f.log.clear();
    f.kind->HandleMessage("subgame_won", nullptr, false, false);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_EQ(f.log[0].receiver, "screen");
}

// Each case builds a fresh Family, so each log holds only the delivery for that one message.
TEST(ObjectKindsTest, SubgameTestsItsWordsInOrder) {
    ScopedProgramState program;
    struct Case {
        std::string message;
        std::string receiver;
    } cases[] = {
        {"scorevalue_won_3", "menuchild"},  // "scorevalue" is tested first
        {"subgame_won", "screen"},
        {"Subgame_LOST", "screen"},
        {"puzzledone", "screen"},
        {"toobj_buttonchild_hello", "buttonchild"},  // default handling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Family<SubgameObject> f;
        f.kind->HandleMessage(c.message, nullptr, false, false);
        ASSERT_EQ(f.log.size(), 1u);
        EXPECT_EQ(f.log[0].receiver, c.receiver);
        // Only messages the subgame handles itself are checked for the core as sender; the sender
        // of a default-handled message is not checked here.
        if (c.receiver != "buttonchild") {
            EXPECT_EQ(f.log[0].sender, &f.kind->core());
        }
    }
    // What it takes itself does not run its own default handling: a "won"
    // message that also says "showobj" shows nothing.
    Family<SubgameObject> f;
    // Child 2 is "buttonchild", because Family adds the children in the order scoring, menu,
    // button.
    f.kind->Children().At(2)->SetVisible(false);
    f.kind->HandleMessage("showobj_buttonchild_won", nullptr, false, false);
    EXPECT_FALSE(f.kind->Children().At(2)->Visible());
}

}  // namespace
}  // namespace pimbley
