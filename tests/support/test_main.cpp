// The main of the test programs that load objects from files: the program's
// object kinds are installed as the game does at start-up, then GoogleTest
// runs. The other programs use GoogleTest's own main.
#include <gtest/gtest.h>

#include "app/kind_factory.h"

int main(int argc, char** argv) {
    pimbley::InstallObjectKinds();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
