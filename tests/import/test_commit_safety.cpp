// A commit killed while it writes a file's tags: the file keeps its audio
// (or its title fails and the source stays), and the next run finishes the
// title. The kill comes from strace's fault injection on the N-th write to
// the file or its working copy (a small file's tag write may be a single
// write: what follows a grown tag moves in one piece). Fixtures are
// 1-second files made by sox, lame and flac at test time; the audio is
// compared by ffmpeg's md5 muxer.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "tags/SafeTagWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

struct CommitSafetyTest : ::testing::TestWithParam<const char*> {
    void SetUp() override
    {
        for (const char* p : {"sox", "lame", "flac", "ffmpeg", "strace"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        // strace must be able to trace here (no ptrace in some sandboxes).
        if (mmktest::Run(QStringLiteral("strace"), {"-o", "/dev/null", "true"}).exitCode != 0)
            GTEST_SKIP() << "strace cannot trace here";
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
    QString Wav()
    {
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        if (!QFileInfo::exists(wav)) {
            EXPECT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        return wav;
    }
    QString Make(const QString& ext)
    {
        const QString out = src + QStringLiteral("/song.") + ext;
        mmktest::RunResult r;
        if (ext == QLatin1String("flac"))
            r = mmktest::Run("flac", {"--silent", "-f", "-T", "ARTIST=Anna Berg", "-T", "ALBUM=Safe", "-T", "TITLE=Whole",
                                      "-T", "TRACKNUMBER=1", "-o", out, Wav()});
        else
            r = mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Safe", "--tt", "Whole", "--tn", "1", Wav(), out});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    // The decoded audio's checksum; empty when ffmpeg cannot decode it.
    static QString AudioMd5(const QString& file)
    {
        const auto r = mmktest::Run("ffmpeg", {"-v", "error", "-i", file, "-map", "0:a", "-f", "md5", "-"});
        return r.exitCode == 0 ? r.out.trimmed() : QString();
    }
    // The commit, killed by SIGKILL on the when-th write to file or its
    // working copy.
    void KilledCommit(const QString& file, int when, const QStringList& options)
    {
        KilledCommitBy(file, {QStringLiteral("inject=write,pwrite64:signal=KILL:when=%1").arg(when)}, options);
    }
    // The same with strace's injections as given ("-e" each); strace counts
    // each system call on its own.
    void KilledCommitBy(const QString& file, const QStringList& injections, const QStringList& options)
    {
        QStringList args = QStringList{"-f", "-o", "/dev/null", "-P", file, "-P", TSafeTagWrite::WorkingNameOf(file),
                                       "-e", "trace=write,pwrite64"};
        for (const QString& i : injections)
            args << QStringLiteral("-e") << i;
        args << mmktest::MmkcliPath() << QStringLiteral("commit");
        args += options;
        const auto r = mmktest::Run("strace", args, 120000);
        EXPECT_NE(r.exitCode, 0) << "the run was not killed: " << r.out.toStdString();
    }
    QStringList Leftovers() const
    {
        QStringList r;
        QDirIterator it(lib, {"*.mmk-part", ".mmk-tag.*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }
    // After the kill and a second run: the title's file holds the original
    // audio and the new tags, or the title failed and its source is whole.
    void ExpectWhole(const QString& ext, const QString& source, const QString& audio, const QString& comment)
    {
        const auto again = mmktest::Mmkcli({"commit", "DeleteSourceFiles=1"}, 120000);
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
        EXPECT_EQ(One("pragma integrity_check"), "ok");
        const QString file = One("select filename from title where trackid=1 and main=1 and deleted=0");
        const QString failed = One("select commitfailed from title where trackid=1 and main=1 and deleted=0");
        if (failed == QLatin1String("1")) {
            ASSERT_TRUE(QFileInfo::exists(source)) << "failed title without its source";
            EXPECT_EQ(AudioMd5(source), audio);
            if (ext == QLatin1String("flac")) {
                EXPECT_EQ(mmktest::Run("flac", {"-t", "--silent", source}).exitCode, 0);
            }
        } else {
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_EQ(AudioMd5(file), audio) << file.toStdString();
            if (ext == QLatin1String("flac")) {
                EXPECT_EQ(mmktest::Run("flac", {"-t", "--silent", file}).exitCode, 0);
            }
            const auto tags = mmktest::Run("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", file});
            EXPECT_TRUE(tags.out.contains(QStringLiteral("Whole"))) << tags.out.toStdString();
            if (!comment.isEmpty()) {
                EXPECT_TRUE(tags.out.contains(comment)) << "comment not written";
            }
        }
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
        QDirIterator it(lib, {"*." + ext}, QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        EXPECT_LE(count, 1) << "more than one file for the title";
    }

    QString src, lib;
};

} // namespace

// A moved file (the only copy) killed on the first write of its tag write,
// MP3 and FLAC.
TEST_P(CommitSafetyTest, AMovedFileKilledWhileTaggedKeepsItsAudio)
{
    {
        const QString ext = QString::fromLatin1(GetParam());
        const QString source = Make(ext);
        const QString audio = AudioMd5(source);
        ASSERT_FALSE(audio.isEmpty());
        const QString imported = Ok({"import", source});
        ASSERT_TRUE(imported.contains(QStringLiteral("imported|"))) << imported.toStdString();
        // A comment that makes the tag grow: the file is rewritten behind it.
        Ok({"sql", QStringLiteral("update title set comment = '%1' where trackid = 1").arg(QString(6000, QLatin1Char('c')))});
        Ok({"settings", "set", "TargetDir", lib});
        const QString target = Ok({"target", "1"});
        ASSERT_TRUE(target.startsWith(lib)) << target.toStdString();
        KilledCommit(target, 1, {"DeleteSourceFiles=1"});
        ExpectWhole(ext, source, audio, QString(60, QLatin1Char('c')));
    }
}

// A committed title edited in place (a 6,000-character comment), killed on
// the first write of its tag rewrite.
TEST_P(CommitSafetyTest, AnInPlaceEditKilledWhileTaggedKeepsItsAudio)
{
    {
        const QString ext = QString::fromLatin1(GetParam());
        const QString source = Make(ext);
        const QString audio = AudioMd5(source);
        Ok({"import", source});
        Ok({"settings", "set", "TargetDir", lib});
        const auto first = mmktest::Mmkcli({"commit", "DeleteSourceFiles=1"}, 120000);
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const QString file = One("select filename from title where trackid=1");
        ASSERT_TRUE(QFileInfo::exists(file));
        Ok({"sql", QStringLiteral("update title set comment = '%1', preview = 1 where trackid = 1").arg(QString(6000, QLatin1Char('d')))});
        KilledCommit(file, 1, {"DeleteSourceFiles=1"});
        ASSERT_TRUE(QFileInfo::exists(file)) << "the only copy is gone";
        EXPECT_EQ(AudioMd5(file), audio) << "the killed write damaged the file";
        if (ext == QLatin1String("flac")) {
            EXPECT_EQ(mmktest::Run("flac", {"-t", "--silent", file}).exitCode, 0) << "the killed write damaged the file";
        }
        ExpectWhole(ext, file, audio, QString(60, QLatin1Char('d')));
    }
}

// A copy (the source stays) killed on the first write of its tag write into
// the working copy (after the one write of the copy itself: the second
// write, or the first positioned one). The copy has no name yet, so nothing
// is at the target; the source is as it was, and the next run commits the
// title.
TEST_P(CommitSafetyTest, ACopyKilledWhileTaggedLeavesItsSourceAsItWas)
{
    const QString ext = QString::fromLatin1(GetParam());
    const QString source = Make(ext);
    const QString audio = AudioMd5(source);
    ASSERT_FALSE(audio.isEmpty());
    auto bytes = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(source);
    Ok({"import", source});
    Ok({"sql", QStringLiteral("update title set comment = '%1' where trackid = 1").arg(QString(6000, QLatin1Char('e')))});
    Ok({"settings", "set", "TargetDir", lib});
    const QString target = Ok({"target", "1"});
    ASSERT_TRUE(target.startsWith(lib)) << target.toStdString();
    KilledCommitBy(target, {"inject=write:signal=KILL:when=2", "inject=pwrite64:signal=KILL:when=1"}, {});
    EXPECT_EQ(bytes(source), before) << "the killed copy changed its source";
    EXPECT_FALSE(QFileInfo::exists(target)) << "an unfinished copy has the target's name";
    ExpectWhole(ext, source, audio, QString(60, QLatin1Char('e')));
}

INSTANTIATE_TEST_SUITE_P(Formats, CommitSafetyTest, ::testing::Values("mp3", "flac"));

// The working copy: beside the file, hidden, same extension; a finished
// write replaces the file, an abandoned one leaves it as it was.
TEST(SafeTagWrite, ReplacesTheFileOnlyWhenFinished)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("safe"));
    const QString file = dir + QStringLiteral("/a b.mp3");
    EXPECT_EQ(TSafeTagWrite::WorkingNameOf(file), dir + QStringLiteral("/.mmk-tag.a b.mp3"));
    const QString longName = dir + QLatin1Char('/') + QString(250, QLatin1Char('x')) + QStringLiteral(".flac");
    EXPECT_TRUE(TSafeTagWrite::WorkingNameOf(longName).endsWith(QStringLiteral(".flac")));
    EXPECT_LE(QFileInfo(TSafeTagWrite::WorkingNameOf(longName)).fileName().toUtf8().size(), 255);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("original");
    }
    auto content = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        TSafeTagWrite w(file);
        ASSERT_EQ(w.Begin(), 0);
        EXPECT_EQ(content(w.WorkingFile()), "original");
        QFile f(w.WorkingFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("changed");
    }
    EXPECT_EQ(content(file), "original");
    EXPECT_FALSE(QFileInfo::exists(TSafeTagWrite::WorkingNameOf(file)));
    {
        TSafeTagWrite w(file);
        ASSERT_EQ(w.Begin(), 0);
        QFile f(w.WorkingFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("changed");
        f.close();
        EXPECT_TRUE(w.Finish()) << w.ErrorText().toStdString();
    }
    EXPECT_EQ(content(file), "changed");
    TSafeTagWrite missing(dir + QStringLiteral("/none.mp3"));
    EXPECT_NE(missing.Begin(), 0);
}

