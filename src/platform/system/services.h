#pragma once
// The platform services the program uses, injected into the program state. Each
// has a real implementation and one for tests and headless runs.
#include <memory>

namespace pimbley::platform {

class FileSystem;
class MessageBoxService;
class TimerService;
class MediaPlayerFactory;
class AudioCache;

struct Services {
    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;

    std::unique_ptr<FileSystem> files;
    std::unique_ptr<MessageBoxService> messageBoxes;
    std::unique_ptr<TimerService> timers;
    // Every media factory decodes through this one cache.
    std::shared_ptr<AudioCache> decodeCache;
    std::unique_ptr<MediaPlayerFactory> media;

    // The headless set: real files (or `files` when given), recorded message
    // boxes, virtual clock, null media player.
    static Services Headless();
    static Services Headless(std::unique_ptr<FileSystem> files);
};

}  // namespace pimbley::platform
