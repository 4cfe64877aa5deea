#include <cstdio>

int main() {
    std::fputs("Pimbley: there is nothing to run yet; the game does not exist.\n", stderr);
    return 1;
}
