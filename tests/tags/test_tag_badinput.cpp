// Broken, truncated, empty and mislabelled files, and a save that fails: a
// clear error, the file unchanged, nothing lost, no crash.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

using namespace tagtest;

namespace {

QString WriteBytes(const QString& file, const QByteArray& data)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return file;
}

// Opens, reads every field and closes; returns the back end's verdict.
struct Outcome {
    bool valid = false;
    bool taglib = false; // which back end the facade left serving the file
    QString error;
};

Outcome OpenAndClose(const QString& file)
{
    Outcome o;
    TID3Access facade;
    QString ticket;
    facade.lock(&facade, "badinput", ticket);
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    o.valid = a->Valid;
    o.taglib = a == facade.TaglibAccess.get();
    o.error = a->GetLastErrorText();
    (void)a->GetPictureCount();
    QList<TPictureFile> files;
    (void)a->ExtractPictures(QFileInfo(file).path() + QStringLiteral("/pics"), files);
    facade.Setactive(false);
    facade.unlock(ticket, &facade);
    return o;
}

// Makes a file unwritable even for root; undone on destruction.
// Takes the owner's write right from a file while it lives.
struct Unwritable {
    QString file;
    bool active = false;
    explicit Unwritable(const QString& f) : file(f)
    {
        active = QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    ~Unwritable()
    {
        if (active)
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

} // namespace

TEST(TagBadInput, EmptyAndGarbageFilesGiveClearErrors)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("garbage"));
    struct Case { const char* name; QByteArray data; } cases[] = {
        {"empty.mp3", QByteArray()}, {"empty.flac", QByteArray()}, {"empty.m4a", QByteArray()},
        {"empty.ogg", QByteArray()}, {"empty.wma", QByteArray()}, {"empty.wav", QByteArray()},
        {"text.mp3", QByteArray("this is not music at all\n").repeated(40)},
        {"noise.flac", QByteArray(4096, '\x5A')},
        {"fake.ogg", QByteArray("OggS") + QByteArray(200, '\0')},
        {"fake.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)},
        {"unknown.xyz", QByteArray("ID3")},
    };
    for (const auto& c : cases) {
        const QString file = WriteBytes(dir + QLatin1Char('/') + QLatin1String(c.name), c.data);
        const Outcome o = OpenAndClose(file);
        EXPECT_FALSE(o.valid) << c.name;
        EXPECT_FALSE(o.error.isEmpty()) << c.name;
        if (QByteArray(c.name).endsWith(".mp3")) {
            // Each back end words the failure its own way: TagLib's text
            // alone, the second engine's text, with what it found, and its
            // error number.
            if (o.taglib)
                EXPECT_EQ(o.error, QStringLiteral("File has no valid format")) << c.name;
            else
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^File has no valid format(: .+)? \\(Error-Code: -?\\d+\\)$")).match(o.error).hasMatch())
                    << c.name << ": " << o.error.toStdString();
            TID3AccessTaglib taglib(0, 1);
            taglib.SetFileName(file);
            EXPECT_FALSE(taglib.Valid) << c.name;
            EXPECT_EQ(taglib.GetLastErrorText(), QStringLiteral("File has no valid format")) << c.name;
            taglib.SetActive(false);
        }
        EXPECT_EQ(FileBytes(file), c.data) << c.name << ": the file must stay as it was";
    }
}

TEST(TagBadInput, TruncatedFilesNeverCrashOrChange)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("truncated"));
    for (Kind k : {Kind::Mp3, Kind::Flac, Kind::Ogg, Kind::Opus, Kind::M4a, Kind::Wma, Kind::Wav}) {
        const QString full = MakeFixture(k, dir, QStringLiteral("full"));
        if (full.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        {
            // A picture and texts first, so truncation cuts through tag data.
            TID3Access facade;
            facade.SetFileName(full);
            TID3AccessBase* a = facade.GetAccess();
            a->SetTitle(QStringLiteral("cut here"));
            a->SetLyrics(QString(300, QLatin1Char('l')));
            a->AddPicture(MakePicture(dir, QStringLiteral("p"), true, 3000), 3, QStringLiteral("d"));
            ASSERT_TRUE(a->Commit(true)) << KindName(k).toStdString();
        }
        const QByteArray bytes = FileBytes(full);
        for (int cut : {10, 100, 700, int(bytes.size() / 2), int(bytes.size() - 7)}) {
            const QString file = WriteBytes(dir + QStringLiteral("/cut") + KindExtension(k), bytes.left(cut));
            const Outcome o = OpenAndClose(file);
            if (!o.valid) {
                EXPECT_FALSE(o.error.isEmpty()) << KindName(k).toStdString() << " cut at " << cut;
            }
            EXPECT_EQ(FileBytes(file), bytes.left(cut)) << KindName(k).toStdString() << " cut at " << cut;
        }
    }
}

TEST(TagBadInput, BrokenAndHugeFrames)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("frames"));
    const QString mp3 = MakeFixture(Kind::Mp3, dir);
    if (mp3.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QByteArray audio = FileBytes(mp3);
    // An ID3v2 header that claims the largest size there is.
    QByteArray huge("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10);
    huge += QByteArray("TIT2\x7F\x7F\x7F\x7F\x00\x00\x03", 11) + QByteArray(64, 'A');
    // A frame whose size runs past the tag.
    QByteArray broken("ID3\x03\x00\x00\x00\x00\x00\x20", 10);
    broken += QByteArray("TPE1\x00\x10\x00\x00\x00\x00\x01", 11) + QByteArray(21, 'B');
    // A picture frame without data.
    QByteArray emptyPic("ID3\x03\x00\x00\x00\x00\x00\x16", 10);
    emptyPic += QByteArray("APIC\x00\x00\x00\x0C\x00\x00\x00image/png\x00\x03", 21);
    struct Case { const char* name; QByteArray data; } cases[] = {
        {"huge.mp3", huge + audio}, {"broken.mp3", broken + audio}, {"emptypic.mp3", emptyPic + audio},
        {"onlytag.mp3", huge},
    };
    for (const auto& c : cases) {
        const QString file = WriteBytes(dir + QLatin1Char('/') + QLatin1String(c.name), c.data);
        const Outcome o = OpenAndClose(file);
        if (!o.valid) {
            EXPECT_FALSE(o.error.isEmpty()) << c.name;
        }
        EXPECT_EQ(FileBytes(file), c.data) << c.name;
    }
}

TEST(TagBadInput, WrongExtensionIsReadByContent)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("wrongext"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    if (flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString named = dir + QStringLiteral("/really-flac.mp3");
    ASSERT_TRUE(QFile::copy(flac, named));
    {
        TID3Access facade;
        facade.SetFileName(named);
        TID3AccessBase* a = facade.GetAccess();
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        EXPECT_EQ(a->FileFormat, 4);
        a->SetTitle(QStringLiteral("still flac"));
        ASSERT_TRUE(a->Commit(true));
    }
    if (mmktest::HaveProgram(QStringLiteral("metaflac"))) {
        EXPECT_EQ(mmktest::Run(QStringLiteral("metaflac"), {QStringLiteral("--show-tag=TITLE"), named}).out.trimmed(),
                  QStringLiteral("TITLE=still flac"));
    }
    EXPECT_TRUE(FileBytes(named).startsWith("fLaC")) << "no ID3 tag put in front of a FLAC stream";
}

TEST(TagBadInput, FailedSaveKeepsValuesAndReportsIt)
{
    // File rights bind only an ordinary user.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString dir = mmktest::FreshDir(QStringLiteral("readonly"));
    const QString file = MakeFixture(Kind::Flac, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QByteArray before = FileBytes(file);
    Unwritable guard(file);
    ASSERT_TRUE(guard.active);
    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    a->SetTitle(QStringLiteral("not saved"));
    a->SetRating(60);
    EXPECT_FALSE(a->Commit(true));
    EXPECT_EQ(a->GetLastErrorText(), QStringLiteral("Datei ist möglicherweise schreibgeschützt."));
    EXPECT_TRUE(a->Modified) << "the change is still pending";
    EXPECT_EQ(a->Title, QStringLiteral("not saved"));
    EXPECT_EQ(a->Rating, 60);
    facade.Setactive(false);
    EXPECT_EQ(FileBytes(file), before);
}

TEST(TagBadInput, MissingFileAndNoFile)
{
    TID3Access facade;
    const QString dir = mmktest::FreshDir(QStringLiteral("missing"));
    const QString file = MakeFixture(Kind::Ogg, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    facade.SetFileName(file);
    ASSERT_TRUE(facade.GetAccess()->Valid);
    // A missing file leaves no values of the earlier one behind, and says why.
    const QString missing = dir + QStringLiteral("/not-there.ogg");
    facade.SetFileName(missing);
    EXPECT_EQ(facade.FileName, missing);
    EXPECT_FALSE(facade.GetAccess()->Valid);
    EXPECT_TRUE(facade.GetAccess()->Title.isEmpty());
    EXPECT_EQ(facade.GetAccess()->GetLastErrorText(), QStringLiteral("File does not exist"));
    facade.SetFileName(QString());
    EXPECT_FALSE(facade.GetAccess()->Valid);
    EXPECT_EQ(facade.GetAccess()->GetLastErrorText(), QStringLiteral("File does not exist"));

    TID3AccessTaglib lone(0, 1);
    EXPECT_FALSE(lone.Commit(true)) << "no open file";
    lone.SetFileName(dir + QStringLiteral("/not-there.ogg"));
    EXPECT_FALSE(lone.Valid);
    EXPECT_EQ(lone.GetLastErrorText(), QStringLiteral("File does not exist"));
}

namespace {

// Musepack SV8 content whose block length wraps below zero in TagLib's
// reader (the regression seed of the tag fuzz targets, without its first
// byte, which only picks the extension there).
QByteArray WrappedLengthMusepack()
{
    return QByteArray::fromBase64("/01QQ0v///////////////9JJQ==").mid(1);
}

void ReadEverything(TID3AccessBase& access, const QString& file)
{
    access.SetFileName(file);
    if (!access.Valid)
        return;
    qint64 sink = access.Title.size() + access.Artist.size() + access.Lyrics.size() + access.TrackNumber + access.Rating;
    for (int i = 1; i <= access.GetPictureCount(); ++i)
        sink += access.GetPictureMD5(i).size();
    sink += access.GetAudioMD5().size();
    EXPECT_GE(sink, 0);
}

// Runs read() in a child process whose address space is limited to 1 GiB and
// which ends at the first allocation that fails: a buffer sized by the wrapped
// length (about 4 GiB) cannot be had there, and the engines would otherwise
// catch the failure and carry on.
template <typename Read>
void ReadsWithinOneGiB(Read read)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
#endif
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = rlim_t(1) << 30;
            setrlimit(RLIMIT_AS, &limit);
            std::set_new_handler([] { std::_Exit(3); });
            read();
            mmktest::CleanupTestHome();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

TEST(TagBadInput, AWrappedBlockLengthStopsAtTheEndOfTheFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString dir = mmktest::FreshDir(QStringLiteral("wrapped"));
    for (const char* name : {"mpck.flac", "mpck.mp3"}) {
        SCOPED_TRACE(name);
        const QString file = WriteBytes(dir + QLatin1Char('/') + QLatin1String(name), WrappedLengthMusepack());
        // Every field, the pictures and the audio checksum, through each engine.
        ReadsWithinOneGiB([&] {
            TID3AccessTaglib taglib(0, 1);
            ReadEverything(taglib, file);
            TID3AccessAG3 second(0, 1);
            ReadEverything(second, file);
            second.SetActive(false);
        });
        // The test driver, as a user's command reaches it, with the tag
        // format that routes MP3 files to TagLib and with the default one.
        for (const char* format : {"3", "0"}) {
            ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("ID3V2_Format"),
                                       QLatin1String(format)}).exitCode, 0);
            const mmktest::RunResult r = mmktest::Run(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -v 1048576 && exec \"$0\" tags read \"$1\""), mmktest::MmkcliPath(), file},
                30000);
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "format " << format << ": " << r.err.toStdString();
            if (r.exitCode == 1)
                EXPECT_TRUE(r.err.contains(QLatin1String(name))) << r.err.toStdString();
        }
    }
}
