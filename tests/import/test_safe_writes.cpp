// Tag writes and imports that must lose nothing: a tag value with a NUL
// character, two import runs on one library at once, and commits killed at
// random moments while they rewrite the tags of files in place. Fixtures
// are one-second tones made by sox, lame and flac at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/Logging.h"
#include "tags/AudioGenie3.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <thread>

namespace {

using textlines::Lines;
using importtest::Content;

// Whether a file's bytes hold a text as UTF-8 or as UTF-16 (ID3v2.3 frames).
bool Holds(const QByteArray& content, const QString& text)
{
    return content.contains(text.toUtf8())
        || content.contains(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

// Recomputes the checksum of every Ogg page after bytes were patched.
void FixOggChecksums(QByteArray& b)
{
    auto crc = [](const char* data, qsizetype n) {
        quint32 c = 0;
        for (qsizetype i = 0; i < n; ++i) {
            c ^= quint32(quint8(data[i])) << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        }
        return c;
    };
    qsizetype at = 0;
    while (at + 27 <= b.size() && b.mid(at, 4) == "OggS") {
        const int segments = quint8(b[at + 26]);
        qsizetype size = 27 + segments;
        for (int i = 0; i < segments; ++i)
            size += quint8(b[at + 27 + i]);
        if (at + size > b.size())
            break;
        for (int i = 22; i < 26; ++i)
            b[at + i] = 0;
        const quint32 c = crc(b.constData() + at, size);
        for (int i = 0; i < 4; ++i)
            b[at + 22 + i] = char((c >> (8 * i)) & 0xFF);
        at += size;
    }
}

struct SafeWritesTest : ::testing::Test {
    void SetUp() override
    {
        for (const char* p : {"sox", "lame", "flac", "metaflac"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        src = mmktest::FreshDir(QStringLiteral("src"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
    }

    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    QString One(const QString& statement)
    {
        const QStringList l = Lines(Ok({"sql", statement}));
        return l.isEmpty() ? QString() : l.first();
    }
    // A tagged one-second tone of its own pitch, as MP3, FLAC or Ogg Vorbis
    // (the extra tags for FLAC and Ogg).
    QString Make(const QString& name, int hz, const QStringList& flacTags = {})
    {
        QDir().mkpath(src); // a commit that moved its files away removes the emptied folder
        const QString wav = src + QStringLiteral("/%1.wav").arg(hz);
        EXPECT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", "1", "sine", QString::number(hz)}).exitCode, 0);
        const QString out = src + QLatin1Char('/') + name;
        const QString title = QStringLiteral("Tone %1").arg(hz);
        mmktest::RunResult r;
        if (out.endsWith(QLatin1String(".ogg"))) {
            QStringList args{"--quiet", "-c", "ARTIST=Anna Berg", "-c", "ALBUM=Safe", "-c", "TITLE=" + title};
            for (const QString& t : flacTags)
                args << "-c" << t;
            r = mmktest::Run("oggenc", args << "-o" << out << wav);
        } else if (out.endsWith(QLatin1String(".flac"))) {
            QStringList args{"--silent", "-f", "-T", "ARTIST=Anna Berg", "-T", "ALBUM=Safe", "-T", "TITLE=" + title};
            for (const QString& t : flacTags)
                args << "-T" << t;
            r = mmktest::Run("flac", args << "-o" << out << wav);
        } else {
            r = mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Safe", "--tt", title, wav, out});
        }
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile::remove(wav);
        return out;
    }
    QStringList Leftovers() const
    {
        QStringList r;
        QDirIterator it(lib, {"*.mmk-part", ".mmk-tag.*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }

    void NulValueRoundTrip(const QString& name)
    {
        // Each format its own pitch, so the second file is not taken for the first.
        const QString file = Make(name, name.endsWith(QLatin1String(".ogg")) ? 587 : 523, {"COMMENT=Keep#Rest of it"});
        QByteArray bytes = Content(file);
        const qsizetype at = bytes.indexOf("Keep#Rest of it");
        ASSERT_GE(at, 0);
        bytes[at + 4] = '\0';
        if (name.endsWith(QLatin1String(".ogg")))
            FixOggChecksums(bytes);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QByteArray whole("Keep\0Rest of it", 15);
        Ok({"import", file});
        const QString id = One("select max(trackid) from title");
        EXPECT_EQ(One("select comment from title where trackid=" + id), QStringLiteral("Keep"));
        // The log is UTF-16.
        const QByteArray log = Content(LogFileName());
        EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(log.constData()), log.size() / 2)
                        .contains(QStringLiteral("Tag field COMMENT of \"%1\" holds a NUL character").arg(file)))
            << LogFileName().toStdString();

        // Placed and tagged with the comment unedited: the field stays whole.
        Ok({"settings", "set", "TargetDir", lib});
        Ok({"commit", "DeleteSourceFiles=1"});
        const QString placed = One("select filename from title where trackid=" + id + " and deleted=0");
        ASSERT_TRUE(placed.startsWith(lib)) << placed.toStdString();
        // metaflac shows the whole value where it does not convert it to the
        // locale's characters (which stops at the NUL).
        auto metaflacShowsItWhole = [&](const QString& path) {
            if (!name.endsWith(QLatin1String(".flac")))
                return;
            const auto list = mmktest::Run("metaflac", {"--list", "--no-utf8-convert", "--block-type=VORBIS_COMMENT", path});
            EXPECT_TRUE(list.out.contains(QString::fromUtf8(whole).prepend(QStringLiteral("COMMENT=")))) << list.out.toStdString();
        };
        EXPECT_TRUE(Content(placed).contains(whole));
        metaflacShowsItWhole(placed);
        // Another field edited: the comment still stays whole.
        Ok({"sql", "update title set TrackName = 'Renamed', preview = 1 where trackid = " + id});
        Ok({"commit"});
        const QString renamed = One("select filename from title where trackid=" + id + " and deleted=0");
        EXPECT_TRUE(Content(renamed).contains("Renamed"));
        EXPECT_TRUE(Content(renamed).contains(whole));
        metaflacShowsItWhole(renamed);
        // The comment itself edited: the new value replaces the field.
        Ok({"sql", "update title set comment = 'Edited', preview = 1 where trackid = " + id});
        Ok({"commit"});
        const QByteArray last = Content(One("select filename from title where trackid=" + id + " and deleted=0"));
        EXPECT_TRUE(last.contains("Edited"));
        EXPECT_FALSE(last.contains("Rest of it"));
    }

    QString src, lib;
};

} // namespace

// A value read up to a NUL is kept up to it with a log line; a commit keeps
// the file's whole field until the user edits that field.
TEST_F(SafeWritesTest, AValueWithANulIsKeptUpToItAndNotWrittenBackUnedited)
{
    for (const char* name : {"nul.flac", "nul.ogg"}) {
        SCOPED_TRACE(name);
        if (QByteArray(name).endsWith(".ogg") && !mmktest::HaveProgram(QStringLiteral("oggenc")))
            continue;
        NulValueRoundTrip(QString::fromLatin1(name));
    }
}

// Two import runs on one library at once wait for each other and both store
// every file; a run that meets another program writing to the library waits
// for it and then stores its file.
TEST_F(SafeWritesTest, ConcurrentImportsWaitForEachOtherAndStoreEverything)
{
    constexpr int kPerRun = 8;
    QStringList a, b;
    for (int i = 0; i < kPerRun; ++i) {
        a << Make(QStringLiteral("a%1.mp3").arg(i), 300 + 20 * i);
        b << Make(QStringLiteral("b%1.flac").arg(i), 700 + 20 * i);
    }
    Ok({"sql", "select count(*) from title"}); // the library exists before the runs
    QProcess first, second;
    first.start(mmktest::MmkcliPath(), QStringList{"import"} + a);
    second.start(mmktest::MmkcliPath(), QStringList{"import"} + b);
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(One("select count(*) from title where main = 1 and deleted = 0"), QString::number(2 * kPerRun));
    EXPECT_EQ(One("pragma integrity_check"), QStringLiteral("ok"));

    // A writer holds the library for two seconds while a third run starts.
    const QString db = Lines(Ok({"db", "open"})).value(0);
    ASSERT_TRUE(QFileInfo::exists(db)) << db.toStdString();
    if (!mmktest::HaveProgram(QStringLiteral("python3")))
        return;
    QProcess holder;
    holder.start(QStringLiteral("python3"),
                 {"-c", "import sqlite3, sys, time\n"
                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                        "c.execute('begin immediate')\n"
                        "print('held', flush=True)\n"
                        "time.sleep(2)\n"
                        "c.execute('commit')\n",
                  db});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_TRUE(holder.readAll().startsWith("held"));
    const QString extra = Make(QStringLiteral("c.mp3"), 1500);
    const auto r = mmktest::Mmkcli({"import", extra}, 120000);
    holder.waitForFinished(20000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(One("select count(*) from title where main = 1 and deleted = 0"), QString::number(2 * kPerRun + 1));
    EXPECT_EQ(One("pragma integrity_check"), QStringLiteral("ok"));
}

// Commits killed by SIGKILL at random moments while they rewrite the tags of
// committed files in place: after each kill every file holds its audio and
// either its old or its new tags; a last run finishes every title.
TEST_F(SafeWritesTest, RandomKillsDuringInPlaceTagWritesLeaveEveryFileOldOrNew)
{
    constexpr int kKills = 30;
    QStringList made;
    for (int i = 0; i < 6; ++i)
        made << Make(QStringLiteral("k%1.").arg(i) + QLatin1String(i % 2 ? "flac" : "mp3"), 400 + 60 * i);
    Ok(QStringList{"import"} + made);
    Ok({"settings", "set", "TargetDir", lib});
    Ok({"commit", "DeleteSourceFiles=1"});
    // The audio of a file: MP3s by the checksum of their audio frames; FLACs
    // by the checksum their stream info holds, once flac -t finds the
    // decoded audio matching it.
    auto audioOf = [](const QString& path) {
        if (!path.endsWith(QLatin1String(".flac")))
            return AudioDataMD5Hex(path);
        if (mmktest::Run("flac", {"-t", "--silent", path}).exitCode != 0)
            return QByteArray();
        return mmktest::Run("metaflac", {"--show-md5sum", path}).out.trimmed().toUtf8();
    };
    struct File {
        int id;
        QString path;
        QByteArray audio;
    };
    QList<File> files;
    for (const QString& row : Lines(Ok({"sql", "select trackid, filename from title where main = 1 and deleted = 0 order by trackid"}))) {
        File f{row.section(QLatin1Char('|'), 0, 0).toInt(), row.section(QLatin1Char('|'), 1), {}};
        f.audio = audioOf(f.path);
        ASSERT_FALSE(f.audio.isEmpty()) << f.path.toStdString();
        files << f;
    }
    ASSERT_EQ(files.size(), 6);

    // Each round gives every title a comment of its own that makes the tag
    // grow; a file holds the marker of this round or of an earlier one.
    auto edit = [&](int round) {
        Ok({"sql", QStringLiteral("update title set comment = 'round%1-' || trackid || '-%2', preview = 1 where main = 1 and deleted = 0")
                       .arg(round, 2, 10, QLatin1Char('0'))
                       .arg(QString(1500 + 100 * round, QLatin1Char('x')))});
    };
    auto check = [&](int round) {
        for (const File& f : files) {
            ASSERT_TRUE(QFileInfo::exists(f.path)) << "round " << round << ": " << f.path.toStdString() << " is gone";
            EXPECT_EQ(audioOf(f.path), f.audio) << "round " << round << ": " << f.path.toStdString();
            const QByteArray c = Content(f.path);
            bool someRound = false;
            for (int r = 0; r <= round && !someRound; ++r)
                someRound = Holds(c, QStringLiteral("round%1-%2-").arg(r, 2, 10, QLatin1Char('0')).arg(f.id));
            EXPECT_TRUE(someRound) << "round " << round << ": " << f.path.toStdString() << " holds no tag of any round";
        }
    };
    // The length of an uninterrupted run sets the range of the kill moments.
    edit(0);
    QElapsedTimer t;
    t.start();
    Ok({"commit"});
    const int runMs = std::max(200, int(t.elapsed()));
    check(0);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(QStringLiteral("seed %1, run %2 ms").arg(seed).arg(runMs).toStdString());
    for (int round = 1; round <= kKills; ++round) {
        edit(round);
        QProcess p;
        p.start(mmktest::MmkcliPath(), {"commit"});
        ASSERT_TRUE(p.waitForStarted(10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(runMs)));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        check(round);
        if (HasFailure())
            return;
    }
    edit(kKills + 1);
    Ok({"commit"});
    check(kKills + 1);
    for (const File& f : files) {
        EXPECT_TRUE(Holds(Content(f.path), QStringLiteral("round%1-%2-").arg(kKills + 1).arg(f.id))) << f.path.toStdString();
    }
    EXPECT_EQ(One("select count(*) from title where preview = 1 or commitfailed = 1"), QStringLiteral("0"));
    EXPECT_EQ(One("pragma integrity_check"), QStringLiteral("ok"));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    int count = 0;
    QDirIterator it(lib, {"*.mp3", "*.flac"}, QDir::Files, QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++count;
    EXPECT_EQ(count, files.size());
}
