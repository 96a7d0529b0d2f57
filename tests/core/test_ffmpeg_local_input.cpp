// Files handed to FFmpeg come from the user's folders: such a file may use
// no protocol but the file itself (a playlist in it fetches nothing from the
// network), and a real file opens whatever characters its name holds.
#include "common/TestEnv.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "test_web_server.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace webtest;

namespace {

// Opens the file as a demuxer would be asked to and reads what it can;
// *protocols receives the protocols the opened input may use.
int OpenAndProbe(const QString& path, QByteArray* protocols = nullptr)
{
    AVFormatContext* fmt = nullptr;
    int ret = mmkaudio::OpenLocalInput(&fmt, QFile::encodeName(path));
    if (ret >= 0) {
        if (protocols)
            *protocols = fmt->protocol_whitelist ? QByteArray(fmt->protocol_whitelist) : QByteArray();
        ret = avformat_find_stream_info(fmt, nullptr);
        avformat_close_input(&fmt);
    }
    return ret;
}

TEST(FFmpegLocalInput, PlaylistPointingToTheNetworkFetchesNothing)
{
    ASSERT_TRUE(mmkaudio::LoadFFmpeg());
    TestHttpServer server([](const HttpRequest&, int fd) { SendAll(fd, Response(404, "")); });
    ASSERT_TRUE(server.ok());
    const QString dir = mmktest::FreshDir(QStringLiteral("ffinput"));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.port());
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("/media.m3u8"),
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + url + "/seg.ts\n#EXT-X-ENDLIST\n"},
        {QStringLiteral("/master.m3u8"), "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n" + url + "/media.m3u8\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.first.toStdString());
        QFile out(dir + f.first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.second);
        out.close();
        EXPECT_LT(OpenAndProbe(dir + f.first), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(FFmpegLocalInput, FileOpensWhateverItsNameHolds)
{
    if (!mmktest::HaveProgram(QStringLiteral("sox")))
        GTEST_SKIP() << "sox missing";
    ASSERT_TRUE(mmkaudio::LoadFFmpeg());
    const QString dir = mmktest::FreshDir(QStringLiteral("ffinputname"));
    for (const char* name : {"plain.wav", "http:odd.wav", "a?b#c%d.wav", "Ärger 100%.wav"}) {
        SCOPED_TRACE(name);
        const QString path = dir + QLatin1Char('/') + QString::fromUtf8(name);
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", path, "synth", "0.2", "sine", "440"}).exitCode, 0);
        QByteArray protocols;
        EXPECT_GE(OpenAndProbe(path, &protocols), 0);
        // Only the file itself: FFmpeg's own default for a local file also
        // lets a playlist in it reach "crypto" and "data" inputs.
        EXPECT_EQ(protocols.toStdString(), "file");
    }
}

} // namespace
