#pragma once
// FFmpeg's libraries are opened on first use, not when the program starts: their chain of
// dependencies (image, network and encoder libraries among them) would otherwise be mapped into
// every run, though only a few sound formats, the CD stand-in's track files and the movies need
// them. The functions the platform calls are resolved into two tables: the decoders alone
// (libavutil, libavcodec; what compressed WAVE sounds need) and the whole set (also libavformat,
// libswresample, libswscale; track files and movies). The libraries opened are the ones this
// build was compiled against, by their major version, and stay open for the rest of the process.
// Only platform/ includes this header.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#define TESSEL_LIBAVUTIL_CALLS(X)                                                                           \
    X(av_log_set_level) X(av_dict_set) X(av_dict_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) \
    X(av_channel_layout_default) X(av_channel_layout_copy) X(av_channel_layout_compare)                   \
    X(av_channel_layout_uninit) X(av_sample_fmt_is_planar) X(av_get_packed_sample_fmt) X(av_max_alloc)
#define TESSEL_LIBAVCODEC_CALLS(X)                                                                    \
    X(avcodec_find_decoder) X(avcodec_find_decoder_by_name) X(avcodec_alloc_context3)                 \
    X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet) \
    X(avcodec_receive_frame) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_parser_init) \
    X(av_parser_parse2) X(av_parser_close)
#define TESSEL_LIBAVFORMAT_CALLS(X)                                                                  \
    X(av_find_input_format) X(avformat_open_input) X(avformat_find_stream_info) X(avformat_close_input) \
    X(av_find_best_stream) X(av_read_frame)
#define TESSEL_LIBSWRESAMPLE_CALLS(X) \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)
#define TESSEL_LIBSWSCALE_CALLS(X) X(sws_getCachedContext) X(sws_freeContext) X(sws_scale)

#define TESSEL_LIBAV_POINTER(name) decltype(&::name) name = nullptr;

struct LibavCodecApi {
    TESSEL_LIBAVUTIL_CALLS(TESSEL_LIBAV_POINTER)
    TESSEL_LIBAVCODEC_CALLS(TESSEL_LIBAV_POINTER)
};

struct LibavMediaApi : LibavCodecApi {
    TESSEL_LIBAVFORMAT_CALLS(TESSEL_LIBAV_POINTER)
    TESSEL_LIBSWRESAMPLE_CALLS(TESSEL_LIBAV_POINTER)
    TESSEL_LIBSWSCALE_CALLS(TESSEL_LIBAV_POINTER)
};

#undef TESSEL_LIBAV_POINTER

// FFmpeg sizes some buffers by what a file states (a tag's length, a chunk's size) before reading
// it; a damaged file would have it take gigabytes. Nothing a movie or a track needs comes near this.
constexpr size_t kLibavAllocationLimit = size_t{64} << 20;

// Where a reader starts: the table, the libraries loaded on the first call (FFmpeg's own
// messages then kept off standard error, and no single allocation of theirs above
// kLibavAllocationLimit); null when one of them cannot be loaded or lacks a
// function, and the caller behaves as without a decoder.
const LibavCodecApi* LoadLibavCodecs();
const LibavMediaApi* LoadLibavMedia();

// For code that holds an FFmpeg object, which only a loaded table gives.
const LibavCodecApi& LibavCodecs();
const LibavMediaApi& LibavMedia();
