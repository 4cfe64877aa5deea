// Checks a content tree: loads it as the game would and lists every problem.
// Usage: pimbley_check_content PROGRAM_FOLDER
#include <iostream>
#include <string>

#include "app/content_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: pimbley_check_content PROGRAM_FOLDER\n"
                     "Loads the content tree under PROGRAM_FOLDER/Info the way the game does and\n"
                     "lists every problem found. Exit status: 0 clean, 1 problems found,\n"
                     "2 no content tree (or wrong usage).\n";
        return pimbley::kCheckNoContent;
    }
    return pimbley::CheckContentTree(argv[1], std::cout);
}
