/*
 * For each base name, reads the chosen variant from the scripts folder and writes its bytes over
 * the base name plus ".txt". A variant that cannot be read is reported, and that script's file is
 * left as it is.
 */
#include "shell/script_variants.h"

#include <iostream>
#include <string>

#include "platform/files/file_system.h"
#include "program/program_state.h"

namespace pimbley {

std::vector<std::string> SelectIllnessScripts(bool easy) {
    std::vector<std::string> problems;
    ProgramState& p = Program();
    platform::FileSystem& files = *p.services.files;
    const std::string folder = p.settings.AppPath + "\\Info\\GlobalReferences\\scripts\\";
    const std::string suffix = easy ? "safemode.txt" : "normalmode.txt";
    for (std::string_view base : kIllnessScriptBaseNames) {
        std::string variant = folder + std::string(base) + suffix;
        std::string bytes;
        if (!files.ReadAll(variant, bytes)) {
            // Keep the script in use; say so once per start, where authors look.
            std::string message =
                "Script variant " + variant + " not found; keeping the script in use";
            std::cerr << "Pimbley: " << message << '\n';
            problems.push_back(message);
            continue;
        }
        // The result of WriteAtomically is not checked, so a failed write is not added to the
        // problems returned.
        files.WriteAtomically(folder + std::string(base) + ".txt", bytes);
    }
    return problems;
}

}  // namespace pimbley
