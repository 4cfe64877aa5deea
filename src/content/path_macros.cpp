/*
 * Turns content paths into folders relative to the program folder and expands their macros.
 * TryExpandObjectPath runs the folder step (TryExpandDirectoryMacros) and then applies one name
 * macro to its result. ExpandDirectoryMacros wraps the folder step for callers that cannot report
 * a line. Folder handling rests on SF_InstrRev finding the last backslash and SF_remove cutting
 * the first case-insensitive match.
 */
#include "content/path_macros.h"

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/string_functions.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// The text up to and including its last backslash; empty without one.
std::string UpToLastBackslash(const std::string& text) {
    // SF_InstrRev returns a 1-based position, so taking that many characters keeps the backslash:
    // in '\Info\Objects\door\door.txt' the last one is at 19, giving '\Info\Objects\door\'.
    const std::int32_t last = SF_InstrRev(text, "\\");
    return last == 0 ? std::string() : text.substr(0, static_cast<std::size_t>(last));
}

}  // namespace

std::string ObjectDirectory(const std::string& path) {
    // Only the first match of the program folder, ignoring case, is cut before the folder part is
    // taken.
    return UpToLastBackslash(SF_remove(path, Program().settings.AppPath));
}

std::string ParentFolder(const std::string& folder) {
    if (folder.empty()) return std::string();
    // Dropping the trailing backslash first makes the search find the one before it; a folder that
    // is just '\' gives empty.
    return UpToLastBackslash(folder.substr(0, folder.size() - 1));
}

std::optional<std::string> TryExpandDirectoryMacros(const std::string& folder,
                                                    const std::string& text) {
    if (ContainsIgnoreCase(text, kCurrentDirectoryMacro)) {
        // Only the first match of the macro, ignoring case, is removed; a second one stays in the
        // text as written.
        return folder + SF_remove(text, kCurrentDirectoryMacro);
    }
    if (ContainsIgnoreCase(text, kPreviousDirectoryMacro)) {
        // Without a folder of its own there is no folder above it either.
        if (folder.empty()) return std::nullopt;
        return ParentFolder(folder) + SF_remove(text, kPreviousDirectoryMacro);
    }
    if (ContainsIgnoreCase(text, kGlobalDirectoryMacro)) {
        return kGlobalReferencesFolder + SF_remove(text, kGlobalDirectoryMacro);
    }
    return text;
}

std::string NoParentFolderExpectation() {
    return std::string("a folder above the object's folder for ") + kPreviousDirectoryMacro;
}

std::string ExpandDirectoryMacros(const std::string& folder, const std::string& text) {
    std::optional<std::string> expanded = TryExpandDirectoryMacros(folder, text);
    if (expanded) return *expanded;
    ReportContentError(text, 0, NoParentFolderExpectation());
    return "nothing";
}

std::optional<std::string> TryExpandObjectPath(const std::string& currentDirectory,
                                               const std::string& objectName,
                                               const std::string& objectType,
                                               const std::string& fileName) {
    std::optional<std::string> result = TryExpandDirectoryMacros(currentDirectory, fileName);
    if (!result) return std::nullopt;
    // The name macro is looked for in the path as written, and only the first
    // kind found takes effect.
    if (ContainsIgnoreCase(fileName, kRootObjectNameMacro)) {
        // The macro carries its own backslash, so one is put back: with folder '\Info\Objects\'
        // and object 'scalpeltool', '<CurrentDirectory>\<RootObjectName>\x.txt' becomes
        // '\Info\Objects\scalpel\x.txt'.
        return SF_replace(*result, kRootObjectNameMacro, RootNameOf(objectName) + "\\");
    }
    if (ContainsIgnoreCase(fileName, kObjectNameMacro)) {
        return SF_replace(*result, kObjectNameMacro, objectName);
    }
    if (ContainsIgnoreCase(fileName, kObjectTypeMacro)) {
        return SF_replace(*result, kObjectTypeMacro, objectType);
    }
    return result;
}

std::string RootNameOf(const std::string& objectName) {
    // Each removal takes only the first match, ignoring case.
    return SF_remove(SF_remove(SF_remove(objectName, "tool"), "cursor"), "object");
}

std::string ToolBaseName(const std::string& name) {
    return SF_remove(SF_remove(name, "tool"), "cursor");
}

}  // namespace pimbley
