#include "engine/object_factory.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "engine/registries.h"
#include "program/program_state.h"

namespace pimbley {

namespace {

// An object whose children file names the object itself (directly or further
// down) would load for ever; that is content that cannot be loaded.
class LoadingGuard {
  public:
    LoadingGuard(std::vector<std::string>& files, const std::string& path) : files_(files) {
        files_.push_back(path);
    }
    ~LoadingGuard() { files_.pop_back(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

  private:
    std::vector<std::string>& files_;
};

}  // namespace

void InstallObjectFactory(ObjectFactory factory) {
    Program().registries().objectFactory = factory;
}

GameObjectRef CreateGameObject(const std::string& path, SurfaceRef drawingSurface,
                               MessageReceiver* parent) {
    Registries& registries = Program().registries();
    std::vector<std::string>& loading = registries.filesBeingLoaded;
    for (const std::string& file : loading) {
        if (EqualsIgnoreCase(file, path)) {
            ReportContentError(path, 0, "an object that does not contain itself");
            return nullptr;
        }
    }
    const ObjectFactory factory = registries.objectFactory;
    if (factory == nullptr) {
        // A program that never installed its kinds: nothing can be created.
        std::fprintf(stderr, "Pimbley: no object factory is installed; '%s' is not loaded\n",
                     path.c_str());
        return nullptr;
    }
    LoadingGuard guard(loading, path);
    return factory(path, std::move(drawingSurface), parent);
}

}  // namespace pimbley
