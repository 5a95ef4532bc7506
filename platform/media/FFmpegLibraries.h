// FFmpeg's libraries, loaded the first time a movie is opened instead of with the program:
// with the codecs and network libraries they bring, they are about a hundred shared objects,
// whose loading and relocation took a large part of every start (and of every add-on's
// loading after it) in a program most of whose starts open no movie. The functions this
// folder calls are listed once here and found in the loaded libraries by name.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/encryption_info.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QString>

// X(name) for every FFmpeg function MovieFile.cpp calls.
#define LUMENO_FFMPEG_FUNCTIONS(X)                                                                                   \
    X(av_dict_free) X(av_dict_set) X(av_display_rotation_get) X(av_find_best_stream) X(av_find_input_format)         \
    X(av_frame_alloc) X(av_frame_copy) X(av_frame_free) X(av_frame_get_buffer) X(av_frame_move_ref)                 \
    X(av_frame_ref) X(av_frame_unref)                                                                                \
    X(av_guess_sample_aspect_ratio) X(av_image_get_buffer_size) X(av_log_format_line2)                               \
    X(av_log_get_level) X(av_log_set_callback) X(av_log_set_level) X(av_packet_alloc) X(av_packet_free)              \
    X(av_packet_get_side_data) X(av_packet_unref) X(av_read_frame) X(av_seek_frame) X(av_stream_get_side_data)       \
    X(av_strerror) X(avcodec_alloc_context3) X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2)       \
    X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet) X(avformat_alloc_context)       \
    X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input) X(avformat_seek_file)                \
    X(sws_freeContext) X(sws_getCachedContext) X(sws_getCoefficients) X(sws_scale) X(sws_setColorspaceDetails)

namespace platform::ffmpeg {

struct Functions {
#define LUMENO_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    LUMENO_FFMPEG_FUNCTIONS(LUMENO_FFMPEG_POINTER)
#undef LUMENO_FFMPEG_POINTER
};

// Loads the libraries once; false, with the reason, when one of them or one of the functions
// is missing (and so at every later call).
bool load(QString* error = nullptr);
// The functions; only after load() answered true.
const Functions& functions();

} // namespace platform::ffmpeg
