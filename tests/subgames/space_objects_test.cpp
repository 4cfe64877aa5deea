/*
 * Tests the pie menu's layout and the shooting star's drift. MenuWith builds a menu named "menu"
 * holding n planet children, and ChildPositions reads their positions in child order. Each test
 * then compares the placement against fixed integer points.
 */
#include "subgames/space/space_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/surface.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

std::shared_ptr<PieMenuObject> MenuWith(int children) {
    auto menu = std::make_shared<PieMenuObject>();
    menu->SetObjectName("menu");
    for (int k = 0; k < children; ++k) {
        auto child = std::make_shared<PlanetObject>();
        child->SetObjectName("planet" + std::to_string(k));
        menu->AddChildObject(child);
    }
    return menu;
}

std::vector<std::pair<int, int>> ChildPositions(PieMenuObject& menu) {
    std::vector<std::pair<int, int>> positions;
    for (const auto& entry : menu.Children()) {
        positions.emplace_back(entry.value->xpos(), entry.value->ypos());
    }
    return positions;
}

TEST(PieMenuTest, SettingYposLaysTheChildrenOutOnACircle) {
    ScopedProgramState program;
    auto four = MenuWith(4);
    four->Setxpos(300);
    // Setting xpos alone moves no child.
    EXPECT_EQ(ChildPositions(*four), (std::vector<std::pair<int, int>>(4, {0, 0})));
    four->Setypos(200);
    EXPECT_EQ(four->xpos(), 300);
    EXPECT_EQ(four->ypos(), 200);
    // Four children sit at quarter turns on a radius of 75, given about the origin rather than the
    // menu's own (300, 200).
    EXPECT_EQ(ChildPositions(*four),
              (std::vector<std::pair<int, int>>{{75, 0}, {0, 75}, {-75, 0}, {0, -75}}));

    // 3.14 is not pi: with three children the second lands at 120.04 degrees.
    auto three = MenuWith(3);
    three->Setypos(0);
    EXPECT_EQ(ChildPositions(*three),
              (std::vector<std::pair<int, int>>{{75, 0}, {-37, 65}, {-38, -65}}));
}

TEST(PieMenuTest, WithoutChildrenOnlyItsOwnYposChanges) {
    ScopedProgramState program;
    auto menu = MenuWith(0);
    // With no children there is nothing to place; only the menu's own ypos is stored.
    menu->Setypos(-12);
    EXPECT_EQ(menu->ypos(), -12);
    EXPECT_TRUE(ChildPositions(*menu).empty());
}

TEST(ShootingStarTest, DriftsTwentyPixelsPerWindowDrawingOnly) {
    ScopedProgramState program;
    platform::Surface target(800, 600, platform::PixelFormat::XRGB8888);
    auto star = std::make_shared<shootingStar>();
    star->Setxpos(-100);
    program->settings.UseDirectX = false;
    // Sixty Refresh calls from -100 reach 1100, which is 20 pixels per call.
    for (int i = 0; i < 60; ++i) star->Refresh(&target, 0, 0);
    EXPECT_EQ(star->xpos(), 1100);
    // RefreshDirectXDD leaves xpos where it was.
    for (int i = 0; i < 60; ++i) star->RefreshDirectXDD(&target, 0, 0);
    EXPECT_EQ(star->xpos(), 1100);

    // At the end of the position range it stays there instead of wrapping.
    star->Setxpos(32760);
    // 32760 + 20 would pass 32767, the largest std::int16_t; the position stops there, and a
    // second call keeps it there.
    star->Refresh(&target, 0, 0);
    star->Refresh(&target, 0, 0);
    EXPECT_EQ(star->xpos(), 32767);
}

}  // namespace
}  // namespace pimbley
