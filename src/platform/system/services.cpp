/*
 * Builds the headless set of services; the special members are defined here, where the owned types
 * are complete.
 */
#include "platform/system/services.h"

#include "platform/audio/audio_decoder.h"
#include "platform/audio/media_player.h"
#include "platform/audio/null_media_player.h"
#include "platform/files/file_system.h"
#include "platform/files/native_file_system.h"
#include "platform/system/timer_service.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"

namespace pimbley::platform {

Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

Services Services::Headless() {
    return Headless(nullptr);
}

Services Services::Headless(std::unique_ptr<FileSystem> files) {
    Services s;
    // A null pointer falls back to the native file system.
    s.files = files ? std::move(files) : std::make_unique<NativeFileSystem>();
    s.messageBoxes = std::make_unique<RecordingMessageBoxService>();
    s.timers = std::make_unique<VirtualTimerService>();
    s.decodeCache = std::make_shared<AudioCache>();
    // Made last because it takes the files and timers just made and shares the cache. Returning
    // the set moves only the pointers, so those objects keep their addresses.
    s.media = std::make_unique<NullMediaPlayerFactory>(*s.files, *s.timers, s.decodeCache);
    return s;
}

}  // namespace pimbley::platform
