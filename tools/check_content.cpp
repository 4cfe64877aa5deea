// Checks a content tree: loads it as the game would, resolves every name it
// uses and lists every problem.
// Usage: pimbley_check_content [--format=text|json] [--unchecked] PROGRAM_FOLDER
#include <iostream>
#include <string>

#include "app/check_content_tree.h"
#include "platform/system/standard_streams.h"

namespace {

// Returns kCheckNoContent, so wrong usage exits with the same status the help text gives for a
// missing content tree.
int Usage() {
    std::cerr << "Usage: pimbley_check_content [--format=text|json] [--unchecked] PROGRAM_FOLDER\n"
                 "Loads the content tree under PROGRAM_FOLDER/Info the way the game does,\n"
                 "resolves every name it uses and lists every problem found, each with its\n"
                 "file (relative to PROGRAM_FOLDER) and line.\n"
                 "  --format=json  one JSON document: problems, unchecked, count\n"
                 "  --unchecked    list the uses of names only known while playing\n"
                 "Exit status: 0 clean, 1 problems found, 2 no content tree (or wrong usage).\n";
    return pimbley::kCheckNoContent;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before anything is written, whether by Usage or by the check itself.
    pimbley::platform::PrepareStandardStreams();
    pimbley::CheckOptions options;
    std::string folder;
    // Options and the folder may come in any order. A repeated --format is allowed, and the last
    // one given wins.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--format=json") {
            options.format = pimbley::CheckFormat::kJson;
        } else if (arg == "--format=text") {
            options.format = pimbley::CheckFormat::kText;
        } else if (arg == "--unchecked") {
            options.listUnchecked = true;
        } else if (arg.rfind("--", 0) == 0 || !folder.empty()) {
            return Usage();
        } else {
            folder = arg;
        }
    }
    // With only options and no folder, there is nothing to check, so this is also a usage error.
    if (folder.empty()) return Usage();
    // The result of CheckContentTree becomes the exit status unchanged, and the report goes to
    // standard output.
    return pimbley::CheckContentTree(folder, std::cout, options);
}
