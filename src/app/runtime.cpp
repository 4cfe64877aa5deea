/*
 * Assembles the platform services and display devices for one run from a RuntimeParts choice.
 * BuildServices uses each part the caller handed in, else picks a default by the chosen video,
 * clock and audio. The Runtime constructor builds these services, notes which message-box class
 * they got, and installs the object factory. It then sets the program folder and makes a
 * full-screen and a window display device, which callers take over through the Take methods.
 */
#include "app/runtime.h"

#include <utility>

#include "app/kind_factory.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/media_player.h"
#include "platform/audio/null_media_player.h"
#include "platform/audio/sdl_audio.h"
#include "platform/files/file_system.h"
#include "platform/files/native_file_system.h"
#include "platform/system/paced_timer_service.h"
#include "platform/system/real_timer_service.h"
#include "platform/system/timer_service.h"
#include "platform/system/virtual_timer_service.h"
#include "platform/ui/message_box_service.h"
#include "platform/ui/sdl_message_box.h"
#include "platform/video/display_device.h"
#include "platform/video/memory_display.h"
#include "platform/video/sdl_display.h"

namespace pimbley {

platform::Services BuildServices(RuntimeParts& parts) {
    platform::Services services;
    // Files and timers must exist before the media factory below, which is handed both.
    services.files =
        parts.files ? std::move(parts.files) : std::make_unique<platform::NativeFileSystem>();
    if (parts.messageBoxes) {
        services.messageBoxes = std::move(parts.messageBoxes);
    } else if (parts.video == RuntimeParts::Video::kMemory) {
        services.messageBoxes =
            std::make_unique<platform::RecordingMessageBoxService>(parts.printMessageBoxes);
    } else {
        services.messageBoxes = std::make_unique<platform::SdlMessageBoxService>();
    }
    if (parts.clock == RuntimeParts::Clock::kReal) {
        services.timers = std::make_unique<platform::RealTimerService>();
    } else if (parts.clock == RuntimeParts::Clock::kPaced) {
        services.timers = std::make_unique<platform::PacedTimerService>();
    } else {
        services.timers = std::make_unique<platform::VirtualTimerService>();
    }
    // The cache is a shared pointer handed to whichever media factory is built.
    services.decodeCache = std::make_shared<platform::AudioCache>();
    if (parts.audio == RuntimeParts::Audio::kSdl) {
        services.media = std::make_unique<platform::SdlMediaPlayerFactory>(
            *services.files, *services.timers, services.decodeCache,
            parts.clock == RuntimeParts::Clock::kPaced);
    } else {
        services.media = std::make_unique<platform::NullMediaPlayerFactory>(
            *services.files, *services.timers, services.decodeCache);
    }
    return services;
}

namespace {

// Builds the services and notes, through dynamic_cast, which of the two known box classes they
// hold; a pointer stays null when the box is not of its class.
platform::Services BuildAndNote(RuntimeParts& parts, platform::SdlMessageBoxService*& sdlBoxes,
                                platform::RecordingMessageBoxService*& recordedBoxes) {
    platform::Services services = BuildServices(parts);
    // Message boxes handed in are neither of the two.
    recordedBoxes =
        dynamic_cast<platform::RecordingMessageBoxService*>(services.messageBoxes.get());
    sdlBoxes = dynamic_cast<platform::SdlMessageBoxService*>(services.messageBoxes.get());
    return services;
}

}  // namespace

Runtime::Runtime(RuntimeParts parts, const std::string& programFolder)
    : parts_(std::move(parts)), program_(BuildAndNote(parts_, sdlBoxes_, recordedBoxes_)) {
    // CreateObjectOfKind becomes the object factory as soon as the program state exists.
    InstallObjectKinds();
    program_->settings.AppPath = programFolder;
    switch (parts_.video) {
        // The accelerated options take parts_.windowed as is, the software ones its negation.
        case RuntimeParts::Video::kAccelerated: {
            auto device = std::make_unique<platform::AcceleratedDisplay>(
                platform::AcceleratedDisplay::Options{parts_.windowed, parts_.integerScale});
            // accelerated_ does not own the device; it points at whatever fullScreen_ holds or
            // later hands over.
            accelerated_ = device.get();
            fullScreen_ = std::move(device);
            window_ = std::make_unique<platform::SoftwareDisplay>(
                platform::SoftwareDisplay::Options{!parts_.windowed, parts_.integerScale});
            break;
        }
        case RuntimeParts::Video::kSoftware:
            fullScreen_ = std::make_unique<platform::SoftwareDisplay>(
                platform::SoftwareDisplay::Options{!parts_.windowed, parts_.integerScale});
            window_ = std::make_unique<platform::SoftwareDisplay>(
                platform::SoftwareDisplay::Options{!parts_.windowed, parts_.integerScale});
            break;
        // Memory video gives both roles in-memory displays, in step with the recording message
        // boxes chosen for it.
        case RuntimeParts::Video::kMemory:
            fullScreen_ = std::make_unique<platform::MemoryDisplay>();
            window_ = std::make_unique<platform::MemoryDisplay>();
            break;
    }
}

Runtime::~Runtime() = default;

std::unique_ptr<platform::DisplayDevice> Runtime::TakeFullScreenDevice() {
    // Moves the device out, so a second call returns null.
    return std::move(fullScreen_);
}

std::unique_ptr<platform::DisplayDevice> Runtime::TakeWindowDevice() {
    return std::move(window_);
}

}  // namespace pimbley
