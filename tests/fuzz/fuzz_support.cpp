/*
 * Provides an in-memory file system and a headless program state built over it, so that each fuzz
 * input runs against fresh files. MemoryServices creates the MemoryFiles and passes its raw
 * pointer back through the out-parameter before moving ownership into the services. World's
 * constructor depends on files_ being declared before scope_: files_ is set to null first, then
 * filled in while scope_ is built. Every MemoryFiles operation goes through Key, so paths
 * differing only in slash direction or ASCII case reach the same entry. SplitInput turns one
 * fuzzer buffer into several file bodies.
 */
#include "fuzz/fuzz_support.h"

#include <memory>
#include <utility>

#include "app/kind_factory.h"
#include "platform/audio/media_player.h"
#include "platform/audio/null_media_player.h"
#include "platform/system/services.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"

namespace pimbley::fuzz {

namespace {

// `files` is left pointing into the object that is moved into the returned services.
platform::Services MemoryServices(MemoryFiles*& files) {
    auto memory = std::make_unique<MemoryFiles>();
    files = memory.get();
    platform::Services services = platform::Services::Headless(std::move(memory));
    services.messageBoxes = std::make_unique<platform::RecordingMessageBoxService>(false);
    return services;
}

}  // namespace

// Only ASCII A–Z are folded, so "/Game/Info" becomes "\game\info".
std::string MemoryFiles::Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::filesystem::path MemoryFiles::Resolve(std::string_view path) {
    return std::filesystem::path(Key(path));
}

bool MemoryFiles::Exists(std::string_view path) {
    return files_.count(Key(path)) != 0;
}

bool MemoryFiles::ReadAll(std::string_view path, std::string& bytes) {
    const auto found = files_.find(Key(path));
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

bool MemoryFiles::WriteAtomically(std::string_view path, std::string_view bytes) {
    // Replaces any earlier content and always reports success.
    files_[Key(path)] = std::string(bytes);
    return true;
}

bool MemoryFiles::Append(std::string_view path, std::string_view bytes) {
    // operator[] creates an empty entry first, so appending to a missing file creates it.
    files_[Key(path)] += std::string(bytes);
    return true;
}

void MemoryFiles::Delete(std::string_view path) {
    files_.erase(Key(path));
}

void MemoryFiles::Put(std::string_view path, std::string_view bytes) {
    files_[Key(path)] = std::string(bytes);
}

// If scope_ were declared first, the files_(nullptr) initializer would overwrite the pointer
// MemoryServices had just set.
World::World() : files_(nullptr), scope_(MemoryServices(files_)) {
    // Objects of every kind, as the game makes them.
    InstallObjectKinds();
    program().settings.AppPath = kProgramFolder;
}

// The path is joined without a separator, so `relative` must start with a backslash: "\game" +
// "\Info\x.txt".
void World::Put(const std::string& relative, std::string_view bytes) {
    files_->Put(std::string(kProgramFolder) + relative, bytes);
}

std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> parts(count);
    std::size_t part = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        // Once the last part is reached, NULs stay as data: "a\0b\0c" with count 2 gives "a" and
        // "b\0c".
        if (c == '\0' && part + 1 < count) {
            ++part;
            continue;
        }
        parts[part] += c;
    }
    return parts;
}

}  // namespace pimbley::fuzz
