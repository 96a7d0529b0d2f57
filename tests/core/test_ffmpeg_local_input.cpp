// Files handed to FFmpeg come from the user's folders: a playlist-like file
// must not make FFmpeg fetch anything from the network, and a real file opens
// whatever characters its name holds.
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

// Opens the file as a demuxer would be asked to and reads what it can.
int OpenAndProbe(const QString& path)
{
    AVFormatContext* fmt = nullptr;
    int ret = mmkaudio::OpenLocalInput(&fmt, QFile::encodeName(path));
    if (ret >= 0) {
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
        EXPECT_GE(OpenAndProbe(path), 0);
    }
}

} // namespace
