// The main of every test program: the program's object kinds are installed as
// the game does at start-up, then GoogleTest runs.
#include <gtest/gtest.h>

#include "app/object_factory.h"

int main(int argc, char** argv) {
    pimbley::InstallObjectKinds();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
