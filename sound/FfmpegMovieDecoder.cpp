// The movie decoder over FFmpeg: demuxing, decoding, scaling to the target's 565 pictures and
// converting the sound to 16-bit stereo. The only file that sees FFmpeg, built into a library of
// its own that the game opens when it plays a movie; it exports one entry point.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>
#include <new>

#include "sound/MovieDecoder.h"

namespace
{
// FFmpeg's free functions take a pointer to the pointer; these wrappers let unique_ptr own each
// object.
struct FormatCloser
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer
{
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFreer
{
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;

// Returns null for an unknown codec or a failed alloc, copy or open; CodecPtr frees a partly made
// context.
CodecPtr OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
    {
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0)
    {
        return nullptr;
    }
    return context;
}

// Open finds the streams and decoders, then SetTarget builds the scaler and resampler for the
// target, then Next hands out items. A packet may yield several frames, so decoded items wait in
// decoded_ until Next takes them.
class FfmpegMovieDecoder final : public MovieDecoder
{
public:
    bool Open(const std::string& path) override;
    bool SetTarget(const MovieTarget& target) override;
    Item Next(MoviePicture& picture, MovieSound& sound) override;

private:
    struct Decoded
    {
        Item item = Item::End;
        MoviePicture picture;
        MovieSound sound;
    };

    bool OpenAudio();
    void ReadPacket();
    void Drain(AVCodecContext* codec, int streamIndex);
    void TakePicture();
    void TakeSound();
    uint32_t TimeMs(int streamIndex);

    MovieTarget target_;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    CodecPtr video_;
    CodecPtr audio_;
    int videoStream_ = -1;
    int audioStream_ = -1;
    // Allocated at construction; Open fails when either one is null.
    std::unique_ptr<AVFrame, FrameFreer> frame_{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFreer> packet_{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    std::deque<Decoded> decoded_;
    // ended_ is set at end of file and after a read error; failed_ only after a read error other
    // than end of file.
    bool ended_ = false;
    bool failed_ = false;
    uint32_t lastTimeMs_ = 0;  // for a frame without a time
};

// Readable when at least one of its pictures or its sound can be decoded.
bool FfmpegMovieDecoder::Open(const std::string& path)
{
    av_log_set_level(AV_LOG_FATAL);  // a damaged file is reported by its result, not on stderr
    AVFormatContext* opened = nullptr;
    if (!frame_ || !packet_ || avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
    {
        return false;
    }
    // format_ owns the input from here, so the early returns below still close it.
    format_.reset(opened);
    if (avformat_find_stream_info(format_.get(), nullptr) < 0)
    {
        return false;
    }
    videoStream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // A stream whose decoder cannot open is dropped rather than failing Open.
    if (videoStream_ >= 0 && !(video_ = OpenDecoder(format_->streams[videoStream_])))
    {
        videoStream_ = -1;
    }
    audioStream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioStream_ >= 0 && !(audio_ = OpenDecoder(format_->streams[audioStream_])))
    {
        audioStream_ = -1;
    }
    return videoStream_ >= 0 || audioStream_ >= 0;
}

// The pictures need a scaler from the stream's own format; a movie whose sound cannot be
// converted is shown silent.
bool FfmpegMovieDecoder::SetTarget(const MovieTarget& target)
{
    target_ = target;
    if (audioStream_ >= 0 && !OpenAudio())
    {
        audioStream_ = -1;
    }
    // Returns false without a usable video stream, even when the sound was opened above.
    if (videoStream_ < 0 || video_->width <= 0 || video_->height <= 0 ||
        video_->pix_fmt == AV_PIX_FMT_NONE)
    {
        return false;
    }
    // Built from the codec's declared size and format; TakePicture refits it to each frame.
    scaler_.reset(sws_getContext(video_->width, video_->height, video_->pix_fmt, target_.width,
                                 target_.height, AV_PIX_FMT_RGB565LE, SWS_BILINEAR, nullptr,
                                 nullptr, nullptr));
    return scaler_ != nullptr;
}

bool FfmpegMovieDecoder::OpenAudio()
{
    SwrContext* resampler = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Output is interleaved signed 16-bit stereo at the target rate, input as the codec reports
    // it.
    if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16,
                            static_cast<int>(target_.audioRate), &audio_->ch_layout,
                            audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0)
    {
        return false;
    }
    // Owned before swr_init, so a failed init still frees it.
    resampler_.reset(resampler);
    return swr_init(resampler) >= 0;
}

MovieDecoder::Item FfmpegMovieDecoder::Next(MoviePicture& picture, MovieSound& sound)
{
    while (decoded_.empty() && !ended_ && !failed_)
    {
        ReadPacket();
    }
    if (decoded_.empty())
    {
        // Queued items come out first; End or Error is reported only once the queue is empty.
        return failed_ ? Item::Error : Item::End;
    }
    Decoded& next = decoded_.front();
    const Item item = next.item;
    if (item == Item::Picture)
    {
        // Only the matching out-parameter is moved into; the other is left as it was.
        picture = std::move(next.picture);
    }
    else
    {
        sound = std::move(next.sound);
    }
    decoded_.pop_front();
    return item;
}

// A packet the decoders refuse (a damaged stretch of the file) is passed over.
void FfmpegMovieDecoder::ReadPacket()
{
    const int read = av_read_frame(format_.get(), packet_.get());
    if (read < 0)
    {
        failed_ = read != AVERROR_EOF;
        for (auto [codec, index] :
             {std::pair(video_.get(), videoStream_), std::pair(audio_.get(), audioStream_)})
        {
            // A null packet puts the decoder into draining, so Drain collects the frames it still
            // holds.
            if (codec != nullptr && index >= 0 && avcodec_send_packet(codec, nullptr) >= 0)
            {
                Drain(codec, index);
            }
        }
        ended_ = true;
        return;
    }
    const int index = packet_->stream_index;
    AVCodecContext* codec = index == videoStream_   ? video_.get()
                            : index == audioStream_ ? audio_.get()
                                                    : nullptr;
    // Packets of other streams are ignored, and a refused packet is simply dropped.
    if (codec != nullptr && avcodec_send_packet(codec, packet_.get()) >= 0)
    {
        Drain(codec, index);
    }
    // Unreffed so packet_ can be reused for the next read.
    av_packet_unref(packet_.get());
}

void FfmpegMovieDecoder::Drain(AVCodecContext* codec, int streamIndex)
{
    // Stops at the first negative result, once the decoder wants more input or has finished.
    while (avcodec_receive_frame(codec, frame_.get()) >= 0)
    {
        if (streamIndex == videoStream_)
        {
            TakePicture();
        }
        else
        {
            TakeSound();
        }
        // Unreffed so frame_ can take the next frame.
        av_frame_unref(frame_.get());
    }
}

uint32_t FfmpegMovieDecoder::TimeMs(int streamIndex)
{
    const AVStream* stream = format_->streams[streamIndex];
    int64_t pts = frame_->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
    {
        return lastTimeMs_;
    }
    // The file's start time is in AV_TIME_BASE units; it is rescaled to the stream's base and
    // subtracted, so the movie starts near 0 ms.
    const int64_t start = format_->start_time != AV_NOPTS_VALUE
                              ? av_rescale_q(format_->start_time, AV_TIME_BASE_Q, stream->time_base)
                              : 0;
    // With time base 1/90000 and pts - start = 45000 this gives 500 ms; negatives become 0.
    lastTimeMs_ = static_cast<uint32_t>(
        std::max<int64_t>(0, av_rescale_q(pts - start, stream->time_base, AVRational{1, 1000})));
    return lastTimeMs_;
}

void FfmpegMovieDecoder::TakePicture()
{
    // The cached call reuses the scaler when the frame matches it and otherwise makes a new one;
    // release hands the old pointer over to the call.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame_->width, frame_->height,
                                       static_cast<AVPixelFormat>(frame_->format), target_.width,
                                       target_.height, AV_PIX_FMT_RGB565LE, SWS_BILINEAR, nullptr,
                                       nullptr, nullptr));
    if (!scaler_)
    {
        return;
    }
    Decoded& decoded = decoded_.emplace_back();
    decoded.item = Item::Picture;
    decoded.picture.timeMs = TimeMs(videoStream_);
    decoded.picture.pixels.resize(static_cast<size_t>(target_.width) * target_.height);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(decoded.picture.pixels.data())};
    // A 565 pixel takes two bytes, so each row is width × 2 bytes.
    int pitches[4] = {target_.width * 2};
    sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, pitches);
}

void FfmpegMovieDecoder::TakeSound()
{
    // An upper bound on output samples per channel for this frame, including any the resampler
    // holds back.
    const int capacity = swr_get_out_samples(resampler_.get(), frame_->nb_samples);
    if (capacity <= 0)
    {
        return;
    }
    Decoded& decoded = decoded_.emplace_back();
    decoded.item = Item::Sound;
    decoded.sound.timeMs = TimeMs(audioStream_);
    // Two interleaved channels: a capacity of 1024 means 2048 values.
    decoded.sound.samples.resize(static_cast<size_t>(capacity) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(decoded.sound.samples.data())};
    const int converted =
        swr_convert(resampler_.get(), out, capacity,
                    const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
    // Trimmed to what was converted; on an error the sound item stays queued, empty.
    decoded.sound.samples.resize(static_cast<size_t>(std::max(converted, 0)) * 2);
}
}  // namespace

// The exported C entry point; nothrow new returns null when allocation fails, and the caller owns
// the decoder.
extern "C" __attribute__((visibility("default"))) MovieDecoder* movdll_CreateDecoder()
{
    return new (std::nothrow) FfmpegMovieDecoder();
}
