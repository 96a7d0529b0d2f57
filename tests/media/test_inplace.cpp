// In-place transcoding of library titles through mmkcli, as the transcoding
// dialog runs it: rows follow the files, the report names what was skipped,
// and a cancel leaves rows and files in step.
#include "MediaFixtures.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mediatest;
using mmktest::Mmkcli;

namespace {

struct InPlace : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools({"sox", "lame", "flac", "metaflac"}))
            GTEST_SKIP() << "sox or lame missing";
        music = mmktest::FreshDir(QStringLiteral("music"));
    }
    // Imports the files; answers their track ids in the order given.
    QStringList Import(const QStringList& files)
    {
        auto r = Mmkcli(QStringList{QStringLiteral("import")} + files);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList ids;
        for (const QString& f : files)
            ids << Sql(QStringLiteral("select trackid from title where coalesce(nullif(filename,''), sourcefilename) = '%1'").arg(f));
        return ids;
    }
    QString Sql(const QString& statement)
    {
        const auto r = Mmkcli({QStringLiteral("sql"), statement});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }
    // "file|type" of a title; the file is the file name, else the source
    // file name (an imported title waits for its commit).
    QString Row(const QString& id)
    {
        return Sql(QStringLiteral("select coalesce(nullif(filename,''), sourcefilename) || '|' || filetype from title where trackid = %1").arg(id));
    }
    QString music;
};

} // namespace

TEST_F(InPlace, TwoWavTitlesBecomeMp3AndTheReportNamesTheOneAlreadyThere)
{
    const QString a = Tone(music + QStringLiteral("/a.wav"), 1.0);
    const QString b = Tone(music + QStringLiteral("/b.wav"), 1.0);
    // An MP3 title: already in the target format.
    const QString c = music + QStringLiteral("/c.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", a, c}).exitCode, 0);
    const QStringList ids = Import({a, b, c});
    // The library's values are the WAV titles' tags.
    Sql(QStringLiteral("update title set TrackName = 'From The Library' where trackid = %1").arg(ids[0]));

    const auto r = Mmkcli(QStringList{QStringLiteral("transcode-inplace")} + ids);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("converted|2\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("report|")) && r.out.contains(c)) << r.out.toStdString();

    EXPECT_EQ(Row(ids[0]), music + QStringLiteral("/a.mp3|mp3"));
    EXPECT_EQ(Row(ids[1]), music + QStringLiteral("/b.mp3|mp3"));
    EXPECT_EQ(Row(ids[2]), c + QStringLiteral("|mp3"));
    for (const QString& id : ids.mid(0, 2)) {
        const QStringList props = Sql(QStringLiteral("select bitrate, isvbr, samplerate, filesize from title where trackid = %1").arg(id))
                                      .split(QLatin1Char('|'));
        ASSERT_EQ(props.size(), 4);
        EXPECT_GT(props[0].toInt(), 1);
        EXPECT_LT(props[0].toInt(), 400) << "an MP3 bit rate, not the WAV's";
        EXPECT_EQ(props[1], QStringLiteral("1")) << "lame -V 2 writes VBR";
        EXPECT_EQ(props[2], QStringLiteral("44100"));
    }
    EXPECT_EQ(Sql(QStringLiteral("select filesize from title where trackid = %1").arg(ids[0])).toLongLong(),
              QFileInfo(music + QStringLiteral("/a.mp3")).size());
    // The originals were kept (the default).
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
    EXPECT_EQ(Tags(music + QStringLiteral("/a.mp3")).value("TIT2"), QStringLiteral("From The Library"));

    const QString log = QString::fromUtf8(Bytes(mmktest::TestHome() + QStringLiteral("/.local/share/MeloMK/TranscodeLog.txt")));
    EXPECT_TRUE(log.contains(c)) << log.toStdString();
    EXPECT_FALSE(log.contains(a));
}

TEST_F(InPlace, CancelMidRunLeavesRowsAndFilesInStep)
{
    QStringList files;
    for (const char* n : {"x", "y", "z"})
        files << Tone(music + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".wav"), 12.0);
    const QStringList ids = Import(files);
    const auto r = Mmkcli(QStringList{QStringLiteral("transcode-inplace")} + ids +
                          QStringList{QStringLiteral("KeepOriginalFiles=0"), QStringLiteral("CancelAfter=1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("converted|1\n"))) << r.out.toStdString();
    // The file in hand when the run was cancelled was finished and recorded;
    // its source went, as asked.
    EXPECT_EQ(Row(ids[0]), music + QStringLiteral("/x.mp3|mp3"));
    EXPECT_TRUE(QFileInfo::exists(music + QStringLiteral("/x.mp3")));
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    // Nothing else was touched.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Row(ids[i]), files[i] + QStringLiteral("|wav"));
        EXPECT_TRUE(QFileInfo::exists(files[i]));
        EXPECT_FALSE(QFileInfo::exists(QString(files[i]).replace(QStringLiteral(".wav"), QStringLiteral(".mp3"))));
    }
    // Every row names a file that exists.
    for (const QString& f : Sql(QStringLiteral("select coalesce(nullif(filename,''), sourcefilename) from title")).split(QLatin1Char('\n')))
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(InPlace, NothingToDoKeepsTheTimeEstimateAndUserEncodersWork)
{
    const QString a = Tone(music + QStringLiteral("/a.wav"), 1.0);
    const QString mp3 = music + QStringLiteral("/m.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", a, mp3}).exitCode, 0);
    QStringList ids = Import({mp3});
    auto r = Mmkcli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"),
                     QStringLiteral("AvgTranscodeTime"), QStringLiteral("123")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Mmkcli(QStringList{QStringLiteral("transcode-inplace")} + ids);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("converted|0\nattempted|0\n"))) << r.out.toStdString();
    r = Mmkcli({QStringLiteral("settings-store"), QStringLiteral("get"), QStringLiteral("Settings"), QStringLiteral("AvgTranscodeTime")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("123"));

    // The user-defined page: FLAC through flac, the extension as typed.
    ids = Import({a});
    r = Mmkcli(QStringList{QStringLiteral("transcode-inplace")} + ids +
               QStringList{QStringLiteral("EncoderSettings=1"), QStringLiteral("Extension=.flac"),
                           QStringLiteral("CommandLine=flac -s \"%%sourcefilename%%\" -o \"%%targetfilename%%\"")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Row(ids[0]), music + QStringLiteral("/a.flac|flac"));
    EXPECT_TRUE(Bytes(music + QStringLiteral("/a.flac")).startsWith("fLaC"));
}
