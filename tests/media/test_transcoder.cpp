// The transcoder: real encoders with tags and pictures carried over, the
// "already" case, misbehaving encoders, hostile file names, bad input, and
// the command templates.
#include "MediaFixtures.h"
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "media/EncoderCommand.h"
#include "media/LameAccess.h"
#include "media/TranscodeBatch.h"
#include "media/Transcoder.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mediatest;

namespace {

// Converts short generated audio files with TTranscoder and inspects the target, the source and
// the folder afterwards. Transcode decodes the source, hands the WAV to the encoder by file name
// or pipe, checks the result and only then lets it take the target's place. Encoder and input
// failures return false with a text in Message(); a missing source or an impossible target folder
// raises EMelomark with the text set too. The template's parsing is tested separately through
// TEncoderCommand, and TranscodeInParallel runs whole lists of jobs. The two tokens in this
// command stand for the source and target names.
const QString kLame = QStringLiteral("lame -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"");

struct Transcode : ::testing::Test {
    // Skipping in SetUp skips the test body too, so one missing tool turns off every test of this
    // fixture, including those that do not need it.
    void SetUp() override
    {
        if (!HaveTools({"sox", "flac", "metaflac", "lame", "oggenc", "opusenc"}) || !tagtestMutagen())
            GTEST_SKIP() << "encoders, sox or mutagen missing";
        dir = mmktest::FreshDir(QStringLiteral("transcode"));
    }
    // Names the system's Python by its full path, so another interpreter earlier in PATH does not
    // decide whether mutagen is found.
    static bool tagtestMutagen()
    {
        return mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode == 0;
    }
    // Temporary files of the transcoder left in the target folder.
    QStringList Leftovers(const QString& folder) const
    {
        // The transcoder's temporary names contain "tmp$". Any entry found after a conversion,
        // successful or not, means that cleaning up was left out on some path.
        QStringList left;
        for (const QString& e : Entries(folder))
            if (e.contains(QLatin1String("tmp$")))
                left << e;
        return left;
    }
    QString dir;
    TID3Access tags;
};

} // namespace

TEST_F(Transcode, TagsAndOneFrontCoverReachEveryTarget)
{
    // A temporary folder of its own: other programs' files stay out of the
    // count of leftovers.
    const QString tmp = dir + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    // The old value is read before the variable is changed, since the guard below puts it back.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toUtf8());
    // ASSERT macros leave the test function early, so the restoring is done by a destructor.
    // Without it the following tests would keep using this test's folder. An empty old value is
    // treated as unset.
    struct TRestore {
        QByteArray value;
        ~TRestore() { value.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
    } restore{oldTmp};
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 1.5, true);
    const QByteArray before = Bytes(flac);
    // Two cases have the extension .ogg: one passes a file name, the other a "-" for standard
    // input.
    struct Case {
        const char* ext;
        QString command;
    } cases[] = {
        {".mp3", kLame},
        {".ogg", QStringLiteral("oggenc -Q \"%%sourcefilename%%\" -o \"%%targetfilename%%\"")},
        {".opus", QStringLiteral("opusenc --quiet \"%%sourcefilename%%\" \"%%targetfilename%%\"")},
        // Standard input: the decoded WAV goes through a pipe.
        {".ogg", QStringLiteral("oggenc -Q - -o \"%%targetfilename%%\"")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The running number keeps the two .ogg results apart, so neither case can pass on the
        // other's file.
        const QString target = dir + QStringLiteral("/out%1").arg(++n) + QLatin1String(c.ext);
        TTranscoder t;
        t.SetTagAccess(&tags);
        t.SetCommandLine(c.command);
        t.SetTargetExtension(QLatin1String(c.ext));
        ASSERT_TRUE(t.Transcode(flac, target, flac, false)) << t.Message().toStdString();
        EXPECT_TRUE(t.Message().isEmpty()) << t.Message().toStdString();
        const auto read = Tags(target);
        // MP3 results are read by ID3 frame names, the Ogg formats by Vorbis comment names.
        const bool id3 = QLatin1String(c.ext) == QLatin1String(".mp3");
        EXPECT_EQ(read.value(id3 ? "TPE1" : "ARTIST"), QStringLiteral("Flac Artist"));
        EXPECT_EQ(read.value(id3 ? "TIT2" : "TITLE"), QStringLiteral("Flac Title"));
        EXPECT_EQ(read.value(id3 ? "TALB" : "ALBUM"), QStringLiteral("Flac Album"));
        // Only the beginning is compared, because a track field may also carry a total after a
        // slash.
        EXPECT_TRUE(read.value(id3 ? "TRCK" : "TRACKNUMBER").startsWith(QLatin1Char('7')));
        const QStringList pics = Pictures(read);
        ASSERT_EQ(pics.size(), 1) << pics.join(QLatin1Char(';')).toStdString();
        // Picture type 3 is the front cover in both ID3 and FLAC pictures.
        EXPECT_TRUE(pics.first().startsWith(QLatin1String("3|"))) << pics.first().toStdString();
        EXPECT_TRUE(pics.first().contains(QLatin1String("image/jpeg")));
    }
    EXPECT_EQ(Bytes(flac), before) << "the source is never changed";
    EXPECT_TRUE(Leftovers(dir).isEmpty()) << Leftovers(dir).join(QLatin1Char(',')).toStdString();
    // Proves that the changed TMPDIR took effect. Otherwise the empty folder checked next would
    // say nothing about the transcoder.
    EXPECT_EQ(QDir::tempPath(), tmp);
    EXPECT_TRUE(QDir(tmp).entryList(QDir::Files).isEmpty()) << QDir(tmp).entryList(QDir::Files).join(QLatin1Char(',')).toStdString();
}

TEST_F(Transcode, WithoutACommandLineTheTargetsExtensionChoosesTheEncoder)
{
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 0.5, false);
    // Ogg Vorbis and Opus files both begin with "OggS", so a marker from the codec's header tells
    // them apart. For MP3 the ID3 tag at the front is enough; its empty marker is contained in any
    // data.
    struct Case {
        const char* ext;
        QByteArray magic;
        QByteArray inside;
    } cases[] = {
        {".ogg", "OggS", "vorbis"},
        {".opus", "OggS", "OpusHead"},
        {".mp3", "ID3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString target = dir + QStringLiteral("/plain") + QLatin1String(c.ext);
        TTranscoder t;
        t.SetTagAccess(&tags);
        ASSERT_TRUE(t.Transcode(flac, target, flac, false)) << t.Message().toStdString();
        const QByteArray bytes = Bytes(target);
        EXPECT_TRUE(bytes.startsWith(c.magic)) << bytes.left(16).toHex().toStdString();
        EXPECT_TRUE(bytes.left(8192).contains(c.inside));
    }
    // An extension no encoder is known for: refused with its name, nothing
    // written (never MP3 data under another format's name).
    TTranscoder t;
    // Refused by returning false, not by raising, unlike a missing source.
    EXPECT_FALSE(t.Transcode(flac, dir + QStringLiteral("/plain.wma"), flac, false));
    EXPECT_TRUE(t.Message().contains(QLatin1String(".wma"))) << t.Message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/plain.wma")));
    EXPECT_TRUE(Leftovers(dir).isEmpty()) << Leftovers(dir).join(QLatin1Char(',')).toStdString();
}

TEST_F(Transcode, ASourceAlreadyInTheTargetFormatIsLeftAlone)
{
    const QString mp3 = dir + QStringLiteral("/song.mp3");
    QFile::copy(TaggedFlac(dir + QStringLiteral("/x.flac"), 0.5, false), dir + QStringLiteral("/x2.flac"));
    TTranscoder make;
    make.SetCommandLine(kLame);
    ASSERT_TRUE(make.Transcode(dir + QStringLiteral("/x.flac"), mp3, QString(), false));
    const QByteArray before = Bytes(mp3);
    TTranscoder t;
    // The comparison ignores case: ".MP3" counts as the format of song.mp3, and the message shows
    // the extension in lower case.
    t.SetTargetExtension(QStringLiteral(".MP3"));
    const QString target = dir + QStringLiteral("/other.MP3");
    // This returns true although nothing was written, and it is a case of success with a message.
    // A caller must not take a non-empty Message() for a failure, nor a true result for an
    // existing target. The source stays even though its deletion was asked for.
    EXPECT_TRUE(t.Transcode(mp3, target, QString(), true));
    EXPECT_EQ(t.Message(), mp3 + QStringLiteral(" is already a .mp3-file"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(Bytes(mp3), before) << "neither converted nor deleted";
    // With re-encoding switched on the same format is converted.
    t.SetReencodeSameFormat(true);
    t.SetCommandLine(kLame);
    EXPECT_TRUE(t.Transcode(mp3, target, QString(), false)) << t.Message().toStdString();
    EXPECT_TRUE(QFileInfo(target).size() > 100);
}

TEST_F(Transcode, AnEncoderThatWritesTooLittleFailsAndLeavesTheTargetAsItWas)
{
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 0.5, false);
    // An older file already stands at the target. Its unchanged bytes show that the encoder's
    // output does not go straight to the target name.
    const QString target = dir + QStringLiteral("/target.mp3");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old file");
    }
    // The first encoder reports success but writes 99 bytes, so the size gives it away. The second
    // writes plenty and exits with 3, so the exit code alone must be enough to reject it.
    struct Case {
        int bytes, code;
        const char* message;
    } cases[] = {
        {99, 0, "] resulted in invalid result-file."},
        {5000, 3, "failed, error-code: 3"},
    };
    for (const Case& c : cases) {
        const QString encoder = FakeEncoder(dir, QStringLiteral("fake%1").arg(c.bytes), c.bytes, c.code);
        TTranscoder t;
        t.SetCommandLine(QLatin1Char('"') + encoder + QStringLiteral("\" \"%%sourcefilename%%\" \"%%targetfilename%%\""));
        // Deleting the source is requested on purpose, to show that it depends on a successful
        // conversion.
        EXPECT_FALSE(t.Transcode(flac, target, QString(), true));
        EXPECT_TRUE(t.Message().endsWith(QLatin1String(c.message))) << t.Message().toStdString();
        EXPECT_EQ(Bytes(target), QByteArray("the old file"));
        EXPECT_TRUE(QFileInfo::exists(flac)) << "a failed conversion never deletes the source";
        EXPECT_TRUE(Leftovers(dir).isEmpty()) << Leftovers(dir).join(QLatin1Char(',')).toStdString();
    }
    // An encoder that reports success but leaves a cut-off file (as one that
    // ignores a full disk): the result must hold the whole audio.
    const QString longFlac = TaggedFlac(dir + QStringLiteral("/long.flac"), 10, false);
    const QString cutter = dir + QStringLiteral("/cutter");
    {
        QFile f(cutter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script encodes properly, keeps the first 20000 bytes and moves them over the result.
        // Its exit code is 0 and the remaining data is real MP3, so neither the code, the size nor
        // the format shows the loss; only the length of the audio does.
        f.write("#!/bin/sh\nlame --quiet \"$1\" \"$2\" && head -c 20000 \"$2\" > \"$2.cut\" && mv \"$2.cut\" \"$2\"\n");
        f.close();
        // Adds the execute bit to the existing permissions, without which the script could not be
        // started as a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    TTranscoder cut;
    cut.SetCommandLine(cutter + QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\""));
    EXPECT_FALSE(cut.Transcode(longFlac, target, QString(), false));
    EXPECT_TRUE(cut.Message().endsWith(QLatin1String("] resulted in invalid result-file."))) << cut.Message().toStdString();
    EXPECT_EQ(Bytes(target), QByteArray("the old file"));

    // Enough bytes that are no audio are no result either.
    const QString noise = FakeEncoder(dir, QStringLiteral("fake100"), 5000);
    TTranscoder t;
    t.SetCommandLine(QLatin1Char('"') + noise + QStringLiteral("\" \"%%sourcefilename%%\" \"%%targetfilename%%\""));
    EXPECT_FALSE(t.Transcode(flac, target, QString(), false));
    EXPECT_TRUE(t.Message().endsWith(QLatin1String("] resulted in invalid result-file."))) << t.Message().toStdString();
    EXPECT_EQ(Bytes(target), QByteArray("the old file"));
}

TEST_F(Transcode, HostileFileNamesArePlainNames)
{
    // These names hold a leading dash, quotes and a shell substitution. If a shell ever expanded
    // them, a file called "pwned" would appear, which the checks below look for in each folder
    // that could be the working directory.
    const QString sub = dir + QStringLiteral("/-x \"q\" $(touch pwned)");
    QDir().mkpath(sub);
    const QString source = sub + QStringLiteral("/-a \"b\" $(touch pwned) 'c'.flac");
    // The source is made under a plain name and renamed afterwards, so the tools that build it do
    // not have to cope with the odd one.
    QFile::rename(TaggedFlac(dir + QStringLiteral("/plain.flac"), 0.5, false), source);
    const QString target = sub + QStringLiteral("/-y $(touch pwned) \"z\".mp3");
    TTranscoder t;
    t.SetTagAccess(&tags);
    t.SetCommandLine(kLame);
    ASSERT_TRUE(t.Transcode(source, target, QString(), false)) << t.Message().toStdString();
    EXPECT_GT(QFileInfo(target).size(), 100);
    // The tags arrive although the third argument of Transcode is empty; the source's own tags are
    // used then.
    EXPECT_EQ(Tags(target).value("TIT2"), QStringLiteral("Flac Title"));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(sub + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));

    // A relative name that begins with "-" reaches the encoder as a path.
    const QString cwd = QDir::currentPath();
    // The working directory belongs to the whole process. The result is therefore kept in a
    // variable and the old directory restored before anything is checked.
    QDir::setCurrent(sub);
    TTranscoder r;
    r.SetCommandLine(kLame);
    const bool ok = r.Transcode(QStringLiteral("-a \"b\" $(touch pwned) 'c'.flac"), QStringLiteral("-rel.mp3"), QString(), false);
    QDir::setCurrent(cwd);
    EXPECT_TRUE(ok) << r.Message().toStdString();
    EXPECT_GT(QFileInfo(sub + QStringLiteral("/-rel.mp3")).size(), 100);
}

TEST_F(Transcode, BadInputGivesAClearMessageAndKeepsTheSource)
{
    // Not audio at all.
    const QString text = dir + QStringLiteral("/notes.flac");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no audio file\n");
    }
    TTranscoder t;
    t.SetCommandLine(kLame);
    // The message has to name the file, so that a user converting many can find the bad one. The
    // source is kept despite the request to delete it.
    EXPECT_FALSE(t.Transcode(text, dir + QStringLiteral("/notes.mp3"), QString(), true));
    EXPECT_TRUE(t.Message().contains(QLatin1String("notes.flac"))) << t.Message().toStdString();
    EXPECT_TRUE(QFileInfo::exists(text));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/notes.mp3")));
    // Nor is a ".wav" file that holds no WAV data (the encoder would take
    // it for raw samples).
    QFile::copy(text, dir + QStringLiteral("/notes.wav"));
    // The same transcoder is used again after a failure, and its message now names the new file.
    EXPECT_FALSE(t.Transcode(dir + QStringLiteral("/notes.wav"), dir + QStringLiteral("/notes2.mp3"), QString(), true));
    EXPECT_TRUE(t.Message().contains(QLatin1String("notes.wav"))) << t.Message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/notes2.mp3")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/notes.wav")));

    // A missing encoder is named with the package that brings it.
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 0.5, false);
    TTranscoder missing;
    // The package is worked out from the program's name, here opusenc, not from its folder. The
    // path does not exist, so the result does not depend on what is installed.
    missing.SetCommandLine(QStringLiteral("/nonexistent/bin/opusenc \"%%sourcefilename%%\" \"%%targetfilename%%\""));
    EXPECT_FALSE(missing.Transcode(flac, dir + QStringLiteral("/x.opus"), QString(), true));
    EXPECT_TRUE(missing.Message().contains(QLatin1String("opus-tools"))) << missing.Message().toStdString();
    EXPECT_TRUE(QFileInfo::exists(flac));
    EXPECT_TRUE(Leftovers(dir).isEmpty());

    // A missing source raises after naming it.
    TTranscoder gone;
    // Both the exception and Message() are checked, because the text must be set before the
    // exception leaves Transcode.
    EXPECT_THROW(gone.Transcode(dir + QStringLiteral("/gone.flac"), dir + QStringLiteral("/gone.mp3"), QString(), false),
                 EMelomark);
    EXPECT_TRUE(gone.Message().contains(QLatin1String("gone.flac")));

    // A target folder that cannot be made.
    {
        // A plain file where a parent folder is needed stops the creation for every user. Missing
        // write permission would not stop root.
        QFile blocker(dir + QStringLiteral("/file-not-folder"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TTranscoder noFolder;
    EXPECT_THROW(noFolder.Transcode(flac, dir + QStringLiteral("/file-not-folder/sub/x.mp3"), QString(), false), EMelomark);
    EXPECT_TRUE(noFolder.Message().contains(QLatin1String("file-not-folder/sub"))) << noFolder.Message().toStdString();
}

TEST_F(Transcode, AFullTargetFileSystemFailsCleanly)
{
    // Mounting needs root rights, so other users skip this test.
    if (!mmktest::HaveProgram(QStringLiteral("unshare")) || ::geteuid() != 0)
        GTEST_SKIP() << "needs root and unshare to mount a small tmpfs";
    // Twenty seconds of audio, meant to need more room as MP3 than the 64 KB of the file system
    // below.
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 20, false);
    // The folder must exist before something can be mounted on it. In the script below it is $1,
    // the driver $2 and the source $3, while the extra "sh" fills $0. Passing them as parameters
    // avoids quoting paths inside the script. The exec makes the driver's exit code that of the
    // whole call.
    const QString mount = dir + QStringLiteral("/small");
    QDir().mkpath(mount);
    // A private mount namespace: the tmpfs goes with the process.
    const auto r = mmktest::Run(QStringLiteral("unshare"),
                                {"-m", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$1\" && exec \"$2\" transcode \"$3\" \"$1/out.mp3\"",
                                 "sh", mount, mmktest::MmkcliPath(), flac});
    // Must come before the exit code is checked, since a refused mount also ends the script with
    // an error.
    if (r.err.contains(QLatin1String("mount")) && r.err.contains(QLatin1String("permission"), Qt::CaseInsensitive))
        GTEST_SKIP() << "mounting is not allowed here";
    // Asks for exactly 1, the driver's own failure code, so a crash or a shell error does not pass
    // as a proper refusal.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Call to encoder"))) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(flac));
}

TEST_F(Transcode, WriteWavDeliversTheDecodedFileWithoutAnEncoder)
{
    const QString flac = TaggedFlac(dir + QStringLiteral("/src.flac"), 0.5, false);
    TTranscoder t;
    // The command is well formed but its program does not exist, so the conversion can succeed
    // only if no encoder is started.
    t.SetCommandLine(QStringLiteral("/nonexistent/enc \"%%sourcefilename%%\" \"%%targetfilename%%\""));
    t.SetWriteWav(true);
    // Writing WAV overrides the extension that goes with the command.
    EXPECT_EQ(t.TargetExtension(), QStringLiteral(".wav"));
    ASSERT_TRUE(t.Transcode(flac, dir + QStringLiteral("/out.wav"), QString(), true)) << t.Message().toStdString();
    const QByteArray wav = Bytes(dir + QStringLiteral("/out.wav"));
    // A WAV file starts with "RIFF", a four-byte size and then "WAVE", hence the offset of 8.
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    EXPECT_FALSE(QFileInfo::exists(flac)) << "delete source removes it once the WAV exists";
}

TEST(EncoderCommand, TokensAreFilledIntoTheirOwnArguments)
{
    // The template is split into arguments before the names are filled in, so blanks and quotes in
    // a name cannot split it. A token may also be part of an argument, as in --output-name=. The
    // target here contains the source token as plain text, and it must not be replaced a second
    // time.
    const TEncoderCommand c(QStringLiteral("flac -8 \"%%sourcefilename%%\" --output-name=\"%%targetfilename%%\" --force"));
    EXPECT_FALSE(c.UsesStandardInput());
    EXPECT_EQ(c.Arguments(QStringLiteral("/a b/$(x).wav"), QStringLiteral("/t/%%sourcefilename%% \"q\".flac")),
              QStringList({"flac", "-8", "/a b/$(x).wav", "--output-name=/t/%%sourcefilename%% \"q\".flac", "--force"}));

    // An argument "-" takes the place of the source token. It stays in the argument list, and the
    // WAV's name does not appear there because the data arrives through the pipe.
    const TEncoderCommand in(QStringLiteral("lame -V 1 - \"%%targetfilename%%\""));
    EXPECT_TRUE(in.UsesStandardInput());
    EXPECT_EQ(in.Arguments(QStringLiteral("/w.wav"), QStringLiteral("/t.mp3")), QStringList({"lame", "-V", "1", "-", "/t.mp3"}));

    // Written in capitals the tokens are accepted but not filled in.
    const TEncoderCommand caps(QStringLiteral("enc %%SOURCEFILENAME%% %%TARGETFILENAME%%"));
    EXPECT_EQ(caps.Arguments(QStringLiteral("s"), QStringLiteral("t")), QStringList({"enc", "%%SOURCEFILENAME%%", "%%TARGETFILENAME%%"}));

    // With both tokens missing, as in "lame", the target is reported first. In the last line the
    // target token is the first word, so nothing is left to serve as the program.
    struct Bad {
        const char* line;
        const char* error;
    } bad[] = {
        {"lame \"%%sourcefilename%%\" out.mp3", "Missing token for targetfilename"},
        {"lame in.wav \"%%targetfilename%%\"", "Missing token for sourcefilename"},
        {"lame", "Missing token for targetfilename"},
        {"\"%%targetfilename%%\" -", "Missing encoder program"},
    };
    for (const Bad& b : bad) {
        try {
            // The constructor does the checking, so the next line is reached only when a bad
            // template was accepted.
            TEncoderCommand x{QString::fromUtf8(b.line)};
            ADD_FAILURE() << "accepted: " << b.line;
        } catch (const EMelomark& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(b.error)) << b.line;
        }
    }
    // A refused template leaves the transcoder's command as it was.
    TTranscoder t;
    // Assigning must happen after the check, so that a rejected template does not replace a
    // working one.
    const QString before = t.CommandLine();
    EXPECT_THROW(t.SetCommandLine(QStringLiteral("lame in out")), EMelomark);
    EXPECT_EQ(t.CommandLine(), before);
}

TEST(EncoderCommand, ExtensionsAndPackages)
{
    // Blanks at both ends and all leading dots are removed: "..ogg " becomes "ogg", and a single
    // dot leaves an empty string.
    const std::pair<const char*, const char*> ext[] = {{" .mp3", "mp3"}, {".", ""}, {"..ogg ", "ogg"}, {"flac", "flac"}};
    for (const auto& e : ext)
        EXPECT_EQ(TTranscoder::NormalizeExtension(QString::fromUtf8(e.first)), QString::fromUtf8(e.second)) << e.first;
    // The folder is ignored, so a full path and a bare program name give the same answer. An
    // unknown program gives an empty name instead of a guess.
    EXPECT_EQ(EncoderPackageName(QStringLiteral("/usr/bin/oggenc")), QStringLiteral("vorbis-tools"));
    EXPECT_EQ(EncoderPackageName(QStringLiteral("opusenc")), QStringLiteral("opus-tools"));
    EXPECT_EQ(EncoderPackageName(QStringLiteral("lame")), QStringLiteral("lame"));
    EXPECT_TRUE(EncoderPackageName(QStringLiteral("myenc")).isEmpty());
}

TEST_F(Transcode, ManyFilesRunOnSeveralThreadsAtOnce)
{
    QList<TTranscodeJob> jobs;
    for (int i = 0; i < 5; ++i) {
        const QString src = Tone(dir + QStringLiteral("/in%1.wav").arg(i), 1.0 + i * 0.1);
        // The test does not create the folder "out"; the conversion has to, even with several
        // threads needing it at once.
        jobs.append({src, dir + QStringLiteral("/out/%1.mp3").arg(i), false, QString()});
    }
    // One of them is no audio: it fails alone.
    jobs[2].Source = dir + QStringLiteral("/broken.flac");
    QFile bad(jobs[2].Source);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(QByteArray(5000, 'x'));
    // Closed explicitly because the object lives until the end of the test, and the bytes must be
    // on disk before the threads read them.
    bad.close();
    // Returns the number of jobs that succeeded: four of five, shared by three threads.
    EXPECT_EQ(TranscodeInParallel(jobs, kLame, 3), 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(jobs[i].Done, i != 2) << i;
        EXPECT_EQ(QFileInfo::exists(jobs[i].Target), i != 2) << i;
    }
    EXPECT_FALSE(jobs[2].Message.isEmpty());
    // A cancel stops the hand-out.
    for (TTranscodeJob& j : jobs)
        j.Done = false;
    // The callback answers false on the first call and true from the second on. With one thread
    // the order is fixed, so exactly the first job is handed out and the result is 1. More threads
    // would make the count depend on timing.
    int asked = 0;
    EXPECT_EQ(TranscodeInParallel(jobs, kLame, 1, [&asked] { return ++asked > 1; }), 1);
}
