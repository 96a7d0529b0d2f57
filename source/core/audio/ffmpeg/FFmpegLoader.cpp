// Forwarding definitions of the FFmpeg functions we call, resolved with
// dlopen/dlsym on first use (see FFmpegLoader.h for why).
//
// Each definition repeats the prototype of FFmpeg's header, which is included
// below, so the compiler rejects any definition that does not match it. The
// sonames come from the build (the libraries pkg-config found), so the loaded
// major versions are the ones whose headers we compiled against.
//
// This file is compiled with hidden visibility: the definitions serve our own
// code only and never interpose on FFmpeg's internal calls, even in a program
// that also links the libraries directly.
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/Errors.h"
#include "core/LibraryLoader.h"
#include "core/Logging.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cstdarg>
#include <cstring>
#include <mutex>

// Some of the functions below are marked deprecated by newer FFmpeg releases;
// redefining them is no use of them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#if !defined(MMK_FFMPEG_SONAME_AVUTIL) || !defined(MMK_FFMPEG_SONAME_SWRESAMPLE) \
    || !defined(MMK_FFMPEG_SONAME_AVCODEC) || !defined(MMK_FFMPEG_SONAME_AVFORMAT)
#error "The build must define the sonames of FFmpeg's libraries (MMK_FFMPEG_SONAME_*)"
#endif

namespace {

// In load order: each library after the ones it depends on.
enum TLib { AVUTIL, SWRESAMPLE, AVCODEC, AVFORMAT, LIB_COUNT };
// Indexed by TLib, as kSonames is, so all three must keep the same order:
// SetFFmpegLibraryForTesting finds a name here and replaces the soname at the same index.
const char* const kLibNames[LIB_COUNT] = {"avutil", "swresample", "avcodec", "avformat"};
// Written only by SetFFmpegLibraryForTesting, before the first load.
const char* kSonames[LIB_COUNT] = {MMK_FFMPEG_SONAME_AVUTIL, MMK_FFMPEG_SONAME_SWRESAMPLE, MMK_FFMPEG_SONAME_AVCODEC,
                                   MMK_FFMPEG_SONAME_AVFORMAT};

} // namespace

// X(library, return type, name, (parameters), (arguments))
#define MMK_FFMPEG_CALLS(X)                                                                                            \
    /* libavutil */                                                                                                    \
    X(AVUTIL, unsigned, avutil_version, (void), ())                                                                    \
    X(AVUTIL, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))         \
    X(AVUTIL, int, av_log_get_level, (void), ())                                                                       \
    X(AVUTIL, void, av_log_set_level, (int level), (level))                                                            \
    X(AVUTIL, void, av_log_set_callback, (void (*callback)(void*, int, const char*, va_list)), (callback))             \
    X(AVUTIL, int, av_log_format_line2,                                                                                \
      (void* ptr, int level, const char* fmt, va_list vl, char* line, int line_size, int* print_prefix),               \
      (ptr, level, fmt, vl, line, line_size, print_prefix))                                                            \
    X(AVUTIL, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))                           \
    X(AVUTIL, AVDictionaryEntry*, av_dict_get,                                                                         \
      (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags), (m, key, prev, flags))        \
    X(AVUTIL, int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),                   \
      (pm, key, value, flags))                                                                                         \
    X(AVUTIL, AVFrame*, av_frame_alloc, (void), ())                                                                    \
    X(AVUTIL, enum AVSampleFormat, av_get_packed_sample_fmt, (enum AVSampleFormat sample_fmt), (sample_fmt))           \
    X(AVUTIL, int, av_sample_fmt_is_planar, (enum AVSampleFormat sample_fmt), (sample_fmt))                            \
    X(AVUTIL, void, av_channel_layout_default, (AVChannelLayout * ch_layout, int nb_channels),                         \
      (ch_layout, nb_channels))                                                                                        \
    X(AVUTIL, int, av_channel_layout_from_mask, (AVChannelLayout * channel_layout, uint64_t mask),                     \
      (channel_layout, mask))                                                                                          \
    X(AVUTIL, enum AVChannel, av_channel_layout_channel_from_index,                                                    \
      (const AVChannelLayout* channel_layout, unsigned int idx), (channel_layout, idx))                                \
    /* libswresample */                                                                                                \
    X(SWRESAMPLE, unsigned, swresample_version, (void), ())                                                            \
    X(SWRESAMPLE, int, swr_alloc_set_opts2,                                                                            \
      (struct SwrContext * *ps, AVChannelLayout * out_ch_layout, enum AVSampleFormat out_sample_fmt,                   \
       int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate,      \
       int log_offset, void* log_ctx),                                                                                 \
      (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset,    \
       log_ctx))                                                                                                       \
    X(SWRESAMPLE, int, swr_init, (struct SwrContext * s), (s))                                                         \
    X(SWRESAMPLE, int, swr_convert, (struct SwrContext * s, uint8_t * *out, int out_count, const uint8_t** in,         \
                                     int in_count),                                                                    \
      (s, out, out_count, in, in_count))                                                                               \
    X(SWRESAMPLE, int, swr_get_out_samples, (struct SwrContext * s, int in_samples), (s, in_samples))                  \
    /* libavcodec */                                                                                                   \
    X(AVCODEC, unsigned, avcodec_version, (void), ())                                                                  \
    X(AVCODEC, const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id), (id))                            \
    X(AVCODEC, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))                                        \
    X(AVCODEC, const AVCodec*, avcodec_find_decoder_by_name, (const char* name), (name))                               \
    X(AVCODEC, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))                               \
    X(AVCODEC, int, avcodec_parameters_to_context, (AVCodecContext * codec, const AVCodecParameters* par),             \
      (codec, par))                                                                                                    \
    X(AVCODEC, int, avcodec_open2, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),             \
      (avctx, codec, options))                                                                                         \
    X(AVCODEC, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt), (avctx, avpkt))              \
    X(AVCODEC, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame))                   \
    X(AVCODEC, void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))                                         \
    X(AVCODEC, AVPacket*, av_packet_alloc, (void), ())                                                                 \
    /* libavformat */                                                                                                  \
    X(AVFORMAT, unsigned, avformat_version, (void), ())                                                                \
    X(AVFORMAT, const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name))                    \
    X(AVFORMAT, int, avformat_open_input,                                                                              \
      (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),                      \
      (ps, url, fmt, options))                                                                                         \
    X(AVFORMAT, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary * *options), (ic, options))        \
    X(AVFORMAT, int, av_find_best_stream,                                                                              \
      (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,                          \
       const AVCodec** decoder_ret, int flags),                                                                        \
      (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))                                                \
    X(AVFORMAT, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))                                    \
    X(AVFORMAT, int, av_seek_frame, (AVFormatContext * s, int stream_index, int64_t timestamp, int flags),             \
      (s, stream_index, timestamp, flags))                                                                             \
    X(AVFORMAT, int, avformat_seek_file,                                                                               \
      (AVFormatContext * s, int stream_index, int64_t min_ts, int64_t ts, int64_t max_ts, int flags),                  \
      (s, stream_index, min_ts, ts, max_ts, flags))

// Functions that only release or reset an object (all return void). Before
// the libraries are loaded no FFmpeg object can exist, so these do nothing
// then; they never load the libraries and never throw (they run in
// destructors).
#define MMK_FFMPEG_RELEASES(X)                                                                                         \
    X(AVUTIL, void, av_dict_free, (AVDictionary * *m), (m))                                                            \
    X(AVUTIL, void, av_frame_free, (AVFrame * *frame), (frame))                                                        \
    X(AVUTIL, void, av_frame_unref, (AVFrame * frame), (frame))                                                        \
    X(AVUTIL, void, av_channel_layout_uninit, (AVChannelLayout * channel_layout), (channel_layout))                    \
    X(SWRESAMPLE, void, swr_free, (struct SwrContext * *s), (s))                                                       \
    X(AVCODEC, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))                                         \
    X(AVCODEC, void, av_packet_free, (AVPacket * *pkt), (pkt))                                                         \
    X(AVCODEC, void, av_packet_unref, (AVPacket * pkt), (pkt))                                                         \
    X(AVFORMAT, void, avformat_close_input, (AVFormatContext * *s), (s))

namespace {

// Holds one pointer for each row of the two lists, named like the FFmpeg function it calls.
// decltype takes its type from FFmpeg's header, not from the parameters written in the row. The ::
// makes it refer to the global function, as the member being declared has the same name.
struct TApi {
#define MMK_FFMPEG_POINTER(lib, ret, name, params, args) decltype(&::name) name = nullptr;
    // A further FFmpeg function needs only a new row in one of the lists: this member, its lookup
    // in Load and its forwarding definition are all expanded from it. The row's first column
    // chooses the handle and soname used for the lookup.
    MMK_FFMPEG_CALLS(MMK_FFMPEG_POINTER)
    MMK_FFMPEG_RELEASES(MMK_FFMPEG_POINTER)
#undef MMK_FFMPEG_POINTER
};

mmkload::TLoadResult<TApi> Load();
// Holds the outcome of Load. Api() reads it through Result(), while the log callback and the
// release functions use LoadedApi() and do nothing when that is null. Load is declared above
// because it is needed here before its definition, whose callback refers back to this object.
mmkload::TLateLoad<TApi> g_ffmpeg(Load);

// FFmpeg's messages go to our log instead of standard error, where nobody
// reads them. A damaged file can repeat one warning for every frame: each
// text is written once per run (the address in its "[decoder @ 0x…]" prefix
// left out), and a run that has written very many stops there.
std::mutex g_logLock;
// Texts already written, without their addresses. FFmpeg may log from several threads, so each
// access needs g_logLock. It grows to 1,001 entries at most: 1,000 texts and one marker.
QSet<QString> g_logged;
constexpr qsizetype kMaxLoggedTexts = 1000;

// Writes a finished line unless its text was written before. The address differs from object to
// object, so it is cut out to make repeats equal: "[mp3 @ 0x55d0c8] Header missing" becomes "[mp3]
// Header missing". A second file with the same fault therefore adds no line.
void LogFFmpegLine(int level, const QString& line)
{
    static const QRegularExpression address(QStringLiteral(" @ 0x[0-9a-fA-F]+\\]"));
    QString key = line;
    key.replace(address, QStringLiteral("]"));
    {
        // Lookup and insertion share one lock, so two threads with the same text cannot both find
        // it absent. The block ends before the ordinary WriteLog, which runs unlocked.
        std::lock_guard<std::mutex> guard(g_logLock);
        if (g_logged.contains(key))
            return;
        if (g_logged.size() >= kMaxLoggedTexts) {
            // At 1,000 stored texts, the next new one is dropped and this notice is written
            // instead. The marker raises the size to 1,001, so the test fails from then on and
            // later texts are dropped silently; without it the notice would repeat. The marker
            // cannot clash with a real text, as the callback passes on no empty lines.
            if (g_logged.size() == kMaxLoggedTexts) {
                g_logged.insert(QString());
                WriteLog("FFmpeg", LOG_WARN, QStringLiteral("Further messages of FFmpeg are not logged in this run"));
            }
            return;
        }
        g_logged.insert(key);
    }
    WriteLog("FFmpeg", level <= AV_LOG_ERROR ? LOG_ERROR : LOG_WARN, key);
}

void FFmpegLogCallback(void* avcl, int level, const char* fmt, va_list vl);

// Opens the libraries in TLib order, looks up every listed function, then directs FFmpeg's
// messages to the log. It is all or nothing: a single failure gives an empty TApi with Ok false,
// so a caller that has checked Ok can use each pointer without a null test.
mmkload::TLoadResult<TApi> Load()
{
    mmkload::TLoadResult<TApi> r;
    mmkload::TLibraryLoader libs(QStringLiteral("the FFmpeg library"));
    void* handles[LIB_COUNT] = {};
    bool ok = true;
    for (int i = 0; i < LIB_COUNT && ok; ++i)
        ok = (handles[i] = libs.Open(kSonames[i])) != nullptr;
// Once ok is false, Resolve is no longer called, so a library that did not open is never searched
// through its null handle. #name turns the row's name into the symbol to look up.
#define MMK_FFMPEG_RESOLVE(lib, ret, name, params, args) ok = ok && libs.Resolve(handles[lib], kSonames[lib], #name, r.Api.name);
    MMK_FFMPEG_CALLS(MMK_FFMPEG_RESOLVE)
    MMK_FFMPEG_RELEASES(MMK_FFMPEG_RESOLVE)
#undef MMK_FFMPEG_RESOLVE
    if (!ok) {
        // Logged here, once per run; every later call throws the same text.
        WriteLog("FFmpegLoader", LOG_ERROR, libs.Error(), true);
        return {TApi(), false, libs.Error()};
    }
    libs.Keep();
    r.Ok = true;
    // Goes through r.Api because the plain names are the forwarding functions of this file, which
    // would ask g_ffmpeg for its result while this function is still producing it.
    r.Api.av_log_set_level(AV_LOG_WARNING);
    r.Api.av_log_set_callback(FFmpegLogCallback);
    return r;
}

// Joins FFmpeg's message parts into lines for LogFFmpegLine. It uses LoadedApi() rather than
// Api(), because it is called from FFmpeg's C code, through which an exception must not pass. The
// level has to be tested here: FFmpeg applies av_log_set_level only in its default callback and
// hands a custom one every message.
void FFmpegLogCallback(void* avcl, int level, const char* fmt, va_list vl)
{
    const TApi* api = g_ffmpeg.LoadedApi();
    if (level > AV_LOG_WARNING || !api)
        return;
    // A message may come in parts; its line ends with a line break.
    static thread_local int printPrefix = 1;
    // Kept per thread so that parts logged by two decoding threads do not mix in one line.
    // printPrefix goes with it: av_log_format_line2 updates it after each part, so that only the
    // first part of a line gets the "[decoder @ …]" prefix.
    static thread_local QString pending;
    char part[1024];
    va_list copy;
    // Formatting uses up a va_list, so it works on a copy and leaves the caller's untouched.
    va_copy(copy, vl);
    api->av_log_format_line2(avcl, level, fmt, copy, part, sizeof(part), &printPrefix);
    va_end(copy);
    pending += QString::fromUtf8(part);
    // "Skipped " followed by "3 bytes\n" is logged as one line. From 4,096 characters on, the text
    // is written even without a line break, so pending cannot grow without end.
    if (!pending.endsWith(QLatin1Char('\n')) && pending.size() < 4096)
        return;
    const QString line = pending.trimmed();
    pending.clear();
    if (!line.isEmpty())
        LogFFmpegLine(level, line);
}

// The forwarding functions that do more than release an object all come through here. When the
// load has failed they throw EMelomark, even those that report their own failures by a return
// code, so callers must be ready for both.
const TApi& Api()
{
    const mmkload::TLoadResult<TApi>& r = g_ffmpeg.Result();
    if (!r.Ok)
        throw EMelomark(r.Error);
    return r.Api;
}

} // namespace

namespace mmkaudio {

bool LoadFFmpeg(QString* error) { return g_ffmpeg.Load(error); }

bool FFmpegLoaded() { return g_ffmpeg.Loaded(); }

// Opens a local file and leaves FFmpeg to detect the format. The result is that of
// avformat_open_input: 0, or a negative error code. On entry *fmt must be null or an allocated
// context; after success the caller closes it with avformat_close_input.
int OpenLocalInput(AVFormatContext** fmt, const QByteArray& localPath)
{
    AVDictionary* opts = nullptr;
    // The option is passed on to inputs that a demuxer opens in turn, such as the entries of a
    // playlist, so those are held to local files too.
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    // Without the prefix, FFmpeg would take text before a colon for a protocol: the relative path
    // "live:set.mp3" would ask for a protocol named "live".
    const QByteArray url = "file:" + localPath;
    const int ret = avformat_open_input(fmt, url.constData(), nullptr, &opts);
    // avformat_open_input leaves the options it did not use in opts, and these are ours to free
    // whether it succeeded or not.
    av_dict_free(&opts);
    return ret;
}

// Takes a short name from kLibNames, such as "avcodec"; any other returns false and changes
// nothing. Only the pointer is stored, so the soname's text must stay valid until Load has read
// it.
bool SetFFmpegLibraryForTesting(const char* library, const char* soname)
{
    for (int i = 0; i < LIB_COUNT; ++i)
        if (std::strcmp(library, kLibNames[i]) == 0) {
            kSonames[i] = soname;
            return true;
        }
    return false;
}

QString FFmpegVersionText()
{
    // The version functions below are forwarders that would load the libraries or throw; returning
    // early keeps a mere request for the text from doing either.
    if (!FFmpegLoaded())
        return QString();
    auto text = [](const char* name, unsigned v) {
        // FFmpeg packs a version as major << 16 | minor << 8 | micro, so 0x010203 becomes "1.2.3".
        return QStringLiteral("%1 %2.%3.%4").arg(QLatin1String(name)).arg(v >> 16).arg((v >> 8) & 0xFF).arg(v & 0xFF);
    };
    return QStringList{text("libavcodec", avcodec_version()), text("libavformat", avformat_version()),
                       text("libavutil", avutil_version()), text("libswresample", swresample_version())}
        .join(QStringLiteral(", "));
}

} // namespace mmkaudio

// Turns a row into a global C function with the header's name, so callers use FFmpeg's API as
// usual. The row of av_packet_alloc becomes a function whose body is "return Api().av_packet_alloc
// ();". The same body serves void functions, since C++ lets them return a void expression.
#define MMK_FFMPEG_FORWARD(lib, ret, name, params, args)                                                               \
    extern "C" ret name params { return Api().name args; }
MMK_FFMPEG_CALLS(MMK_FFMPEG_FORWARD)
#undef MMK_FFMPEG_FORWARD

#define MMK_FFMPEG_FORWARD_RELEASE(lib, ret, name, params, args)                                                       \
    extern "C" ret name params                                                                                         \
    {                                                                                                                  \
        if (const TApi* api = g_ffmpeg.LoadedApi())                                                                    \
            api->name args;                                                                                            \
    }
MMK_FFMPEG_RELEASES(MMK_FFMPEG_FORWARD_RELEASE)
#undef MMK_FFMPEG_FORWARD_RELEASE
