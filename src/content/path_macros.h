#pragma once
// Content paths and their macros. Content files name other content files by
// paths relative to the program folder ("\Info\Objects\door\door.txt"); folder
// macros let an object's folder move without editing its files, name macros
// stand for the object's own name, kind or root name. All macros match ignoring
// case.
#include <optional>
#include <string>

namespace pimbley {

inline constexpr const char* kCurrentDirectoryMacro = "<CurrentDirectory>\\";
inline constexpr const char* kPreviousDirectoryMacro = "<PreviousDirectory>\\";
inline constexpr const char* kGlobalDirectoryMacro = "<GlobalDirectory>\\";
inline constexpr const char* kRootObjectNameMacro = "<RootObjectName>\\";
inline constexpr const char* kObjectNameMacro = "<ObjectName>";
inline constexpr const char* kObjectTypeMacro = "<ObjectType>";
// The shared reference folder that "<GlobalDirectory>\" stands for.
inline constexpr const char* kGlobalReferencesFolder = "\\Info\\GlobalReferences\\";

// The folder of `path` relative to the program folder, with its trailing
// backslash: the program folder is cut out (first occurrence), then everything
// after the last backslash. Empty when no backslash remains.
std::string ObjectDirectory(const std::string& path);

// The parent of a folder that ends with a backslash, with its trailing
// backslash: '\Info\Objects\door\' gives '\Info\Objects\'. Empty when there is
// no backslash before the last character.
std::string ParentFolder(const std::string& folder);

// Expands the first folder macro kind found in `text` (current, previous, then
// global directory) against `folder`; the expanded folder always goes in front
// of the rest of the text. Returns nullopt when "<PreviousDirectory>\" is used
// with an empty folder: there is no parent folder it could stand for. The
// caller reports that, because it knows the file and line.
std::optional<std::string> TryExpandDirectoryMacros(const std::string& folder,
                                                    const std::string& text);

// As TryExpandDirectoryMacros, for callers without a file and line of their
// own: the missing parent folder is reported as a content error against
// `text`, and the result is "nothing" so that loaders skip the path.
std::string ExpandDirectoryMacros(const std::string& folder, const std::string& text);

// The whole expansion an object applies to a path it reads (its
// LoadCurrentDirectory): the folder macro against `currentDirectory`, then the
// first name macro kind found in the original `fileName` (root name, object
// name, then object type), replacing its first occurrence. nullopt as for
// TryExpandDirectoryMacros.
std::optional<std::string> TryExpandObjectPath(const std::string& currentDirectory,
                                               const std::string& objectName,
                                               const std::string& objectType,
                                               const std::string& fileName);

// An object name without its first "tool", "cursor" and "object" (in that
// order, each removed once): 'scalpeltool' and 'scalpelobject' give 'scalpel'.
std::string RootNameOf(const std::string& objectName);

// `name` without its first "tool" and then its first "cursor".
std::string ToolBaseName(const std::string& name);

// The message of a "<PreviousDirectory>\" with no folder above it, for
// ReportContentError.
std::string NoParentFolderExpectation();

}  // namespace pimbley
