#include "platform/audio/audio_decoder.h"

#include <map>
#include <mutex>
#include <optional>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace pimbley::platform {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct SwrFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

struct ChannelLayout {
    AVChannelLayout layout{};
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
};

FormatPtr OpenInput(const std::filesystem::path& file, std::string& error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, reinterpret_cast<const char*>(file.u8string().c_str()),
                                 nullptr, nullptr);
    if (rc < 0) {
        error = ErrorText(rc);
        return nullptr;
    }
    FormatPtr format(raw);
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) {
        error = ErrorText(rc);
        return nullptr;
    }
    return format;
}

// Turns decoded frames into output PCM; Drain() empties the resampler's delay.
class Converter {
  public:
    bool Open(const AVCodecContext& codec, std::string& error) {
        ChannelLayout in;
        if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec.ch_layout.nb_channels == 0) {
            av_channel_layout_default(
                &in.layout, codec.ch_layout.nb_channels > 0 ? codec.ch_layout.nb_channels : 1);
        } else if (av_channel_layout_copy(&in.layout, &codec.ch_layout) < 0) {
            error = "Cannot copy the channel layout";
            return false;
        }
        ChannelLayout out;
        av_channel_layout_default(&out.layout, DecodedAudio::kChannels);
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &out.layout, AV_SAMPLE_FMT_S16, DecodedAudio::kRate,
                                     &in.layout, codec.sample_fmt, codec.sample_rate, 0, nullptr);
        swr_.reset(raw);
        if (rc >= 0) rc = swr_init(swr_.get());
        if (rc < 0) {
            error = ErrorText(rc);
            return false;
        }
        return true;
    }

    bool Convert(const AVFrame* frame, std::vector<std::int16_t>& out, std::string& error) {
        const std::uint8_t** input =
            frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr;
        const int inCount = frame ? frame->nb_samples : 0;
        for (;;) {
            const int room = swr_get_out_samples(swr_.get(), inCount) + 32;
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(room) * DecodedAudio::kChannels);
            std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
            const int made = swr_convert(swr_.get(), &target, room, input, inCount);
            if (made < 0) {
                out.resize(at);
                error = ErrorText(made);
                return false;
            }
            out.resize(at + static_cast<std::size_t>(made) * DecodedAudio::kChannels);
            // With input the room always suffices; when draining, repeat until empty.
            if (frame != nullptr || made == 0) return true;
        }
    }

  private:
    SwrPtr swr_;
};

// The input, its audio stream and an open decoder for it.
struct OpenedAudio {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
};

bool OpenAudio(const std::filesystem::path& file, OpenedAudio& opened, std::string& error) {
    // Failures come back as errors and are reported once by the caller; FFmpeg's
    // own chatter about damaged packets would only repeat them on stderr.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    error.clear();
    FormatPtr format = OpenInput(file, error);
    if (!format) return false;
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr) {
        error = stream < 0 ? ErrorText(stream) : "No decoder for the audio stream";
        return false;
    }
    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) {
        error = ErrorText(AVERROR(ENOMEM));
        return false;
    }
    int rc = avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar);
    if (rc >= 0) rc = avcodec_open2(codec.get(), decoder, nullptr);
    if (rc < 0) {
        error = ErrorText(rc);
        return false;
    }
    // Only the one stream is wanted; the demuxer may skip the others.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    }
    opened.format = std::move(format);
    opened.codec = std::move(codec);
    opened.stream = stream;
    return true;
}

// Decodes a whole file into `samples`. With `keep` false only the number of
// frames is counted and the samples are dropped as they come, so learning a
// length needs no more memory than one decoded packet. Either way `frames` is
// the exact length of the PCM the players would hold.
bool Decode(const std::filesystem::path& file, bool keep, std::vector<std::int16_t>& samples,
            std::int64_t& frames, std::string& error) {
    OpenedAudio opened;
    if (!OpenAudio(file, opened, error)) return false;
    AVFormatContext* const format = opened.format.get();
    AVCodecContext* const codec = opened.codec.get();
    const int stream = opened.stream;
    int rc = 0;

    Converter converter;
    bool converterOpen = false;
    frames = 0;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) {
        error = ErrorText(AVERROR(ENOMEM));
        return false;
    }
    if (keep && format->duration > 0 && format->duration != AV_NOPTS_VALUE) {
        // Room for what the container claims (a little more than the decoded
        // length), so the samples are not moved and doubled while they grow:
        // growing by doubling would hold up to three times the sound at its peak.
        const double seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
        if (seconds < 3600) {
            samples.reserve(static_cast<std::size_t>((seconds + 0.1) * DecodedAudio::kRate) *
                            DecodedAudio::kChannels);
        }
    }
    auto convert = [&](const AVFrame* input) -> bool {
        const std::size_t before = samples.size();
        if (!converter.Convert(input, samples, error)) return false;
        frames += static_cast<std::int64_t>(samples.size() - before) / DecodedAudio::kChannels;
        if (!keep) samples.clear();
        return true;
    };

    // Receives every frame the decoder has ready. False on a hard error.
    auto drainDecoder = [&]() -> bool {
        for (;;) {
            int got = avcodec_receive_frame(codec, frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) {
                error = ErrorText(got);
                return false;
            }
            if (!converterOpen) {
                // The decoder's format is only certain once it has made a frame.
                if (!converter.Open(*codec, error)) return false;
                converterOpen = true;
            }
            const bool ok = convert(frame.get());
            av_frame_unref(frame.get());
            if (!ok) return false;
        }
    };

    int decodeErrors = 0;
    while ((rc = av_read_frame(format, packet.get())) >= 0) {
        if (packet->stream_index == stream) {
            int sent = avcodec_send_packet(codec, packet.get());
            // A damaged packet is skipped like a player would; the rest still plays.
            if (sent < 0 && sent != AVERROR(EAGAIN)) ++decodeErrors;
        }
        av_packet_unref(packet.get());
        if (!drainDecoder()) return false;
    }
    if (rc != AVERROR_EOF) {
        error = ErrorText(rc);
        return false;
    }
    // Flush: the decoder's last frames, then the resampler's delay.
    avcodec_send_packet(codec, nullptr);
    if (!drainDecoder()) return false;
    if (converterOpen && !convert(nullptr)) return false;
    if (!converterOpen) {
        error = decodeErrors > 0 ? "Invalid data found when processing input"
                                 : "The file holds no audio";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const DecodedAudio> DecodeAudioFile(const std::filesystem::path& file,
                                                    std::string& error) {
    auto audio = std::make_shared<DecodedAudio>();
    std::int64_t frames = 0;
    if (!Decode(file, true, audio->samples, frames, error)) return nullptr;
    // Trimming copies the whole sound; worth it only when much room is left.
    if (audio->samples.capacity() - audio->samples.size() > audio->samples.size() / 8) {
        audio->samples.shrink_to_fit();
    }
    return audio;
}

std::optional<std::int64_t> DecodeAudioFrames(const std::filesystem::path& file,
                                              std::string& error) {
    std::vector<std::int16_t> scratch;
    std::int64_t frames = 0;
    if (!Decode(file, false, scratch, frames, error)) return std::nullopt;
    return frames;
}

bool ProbeAudioFile(const std::filesystem::path& file, std::string& error) {
    OpenedAudio opened;
    return OpenAudio(file, opened, error);
}

double ContainerDurationSeconds(const std::filesystem::path& file) {
    std::string error;
    FormatPtr format = OpenInput(file, error);
    if (!format || format->duration == AV_NOPTS_VALUE) return -1;
    return static_cast<double>(format->duration) / AV_TIME_BASE;
}

struct AudioCache::Impl {
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        std::shared_ptr<const DecodedAudio> audio;  // null when only the length was asked for
        std::int64_t frames = 0;
    };
    mutable std::mutex mutex;
    std::map<std::filesystem::path, Entry> entries;

    // The entry of `file` when it still describes the file as it is on disk.
    Entry* Current(const std::filesystem::path& file, std::uintmax_t size,
                   std::filesystem::file_time_type written) {
        auto found = entries.find(file);
        if (found == entries.end() || found->second.size != size ||
            found->second.written != written) {
            return nullptr;
        }
        return &found->second;
    }
};

namespace {

// The size and time of a file, which tell whether a cached decode still holds.
bool Stamp(const std::filesystem::path& file, std::uintmax_t& size,
           std::filesystem::file_time_type& written, std::string& error) {
    error.clear();
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    if (ec) {
        error =
            ec == std::errc::no_such_file_or_directory ? "No such file or directory" : ec.message();
        return false;
    }
    written = std::filesystem::last_write_time(file, ec);
    return true;
}

}  // namespace

AudioCache::AudioCache() : impl_(std::make_unique<Impl>()) {}
AudioCache::~AudioCache() = default;

std::shared_ptr<const DecodedAudio> AudioCache::Load(const std::filesystem::path& file,
                                                     std::string& error) {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    if (!Stamp(file, size, written, error)) return nullptr;
    {
        std::lock_guard lock(impl_->mutex);
        const Impl::Entry* entry = impl_->Current(file, size, written);
        if (entry != nullptr && entry->audio) return entry->audio;
    }
    auto audio = DecodeAudioFile(file, error);
    if (!audio) return nullptr;
    std::lock_guard lock(impl_->mutex);
    impl_->entries[file] = Impl::Entry{size, written, audio, audio->Frames()};
    return audio;
}

std::optional<std::int64_t> AudioCache::Frames(const std::filesystem::path& file,
                                               std::string& error) {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    if (!Stamp(file, size, written, error)) return std::nullopt;
    {
        std::lock_guard lock(impl_->mutex);
        const Impl::Entry* entry = impl_->Current(file, size, written);
        if (entry != nullptr) return entry->frames;
    }
    const std::optional<std::int64_t> frames = DecodeAudioFrames(file, error);
    if (!frames) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    impl_->entries[file] = Impl::Entry{size, written, nullptr, *frames};
    return frames;
}

std::optional<std::int64_t> AudioCache::KnownFrames(const std::filesystem::path& file) const {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string error;
    if (!Stamp(file, size, written, error)) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    const Impl::Entry* entry = impl_->Current(file, size, written);
    if (entry == nullptr) return std::nullopt;
    return entry->frames;
}

void AudioCache::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->entries.clear();
}

std::size_t AudioCache::Size() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->entries.size();
}

}  // namespace pimbley::platform
