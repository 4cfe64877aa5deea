#pragma once
// The demo's sub-game screens: three light and matter puzzle boards (each with
// an easier twin under InfoEasy), the space screen with its pie menu, planet,
// wormhole and shooting star, and the point system they feed.
#include <string>
#include <utility>
#include <vector>

#include "content.h"

namespace demo {

struct SubgameScreen {
    std::string name, kind, arrive;
    Lines children;
    Image picture;
};

struct SubgameContent {
    std::vector<SubgameScreen> screens;  // the demo writes them as it writes every screen
    Lines globalObjects;                 // object files for globalgameobjects.txt
    // What the doctor says about each puzzle piece (state "info" + kind) and
    // on the space screen: state, words.
    std::vector<std::pair<std::string, std::string>> doctorLines;
};

// Writes the piece data, the boards, the puzzle, space and point system objects.
SubgameContent WriteSubgames(ContentTree& tree);

}  // namespace demo
