// Bad input through the second back end: truncated, mislabelled, zero-byte
// files and broken frames give a clear error, never a crash, and the file
// stays as it was.
#include <gtest/gtest.h>

#include "test_ag3_util.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

using namespace tagtest;
using namespace ag3test;

namespace {

// Returns the path so that a call can stand where a file name is needed. The QFile is destroyed on
// return, which flushes and closes it before a back end opens the file.
QString Write(const QString& file, const QByteArray& data)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    return file;
}

// Reads everything the back end offers and closes without writing.
void Exercise(const QString& file, bool& valid, QString& error)
{
    TID3AccessAG3 a(0, 1);
    a.SetFileName(file);
    // Valid and the error text are taken right after opening, before the calls below can change
    // them. Those calls run even when opening failed, since a getter on an unreadable file must
    // not crash either.
    valid = a.Valid;
    error = a.GetLastErrorText();
    (void)a.GetPictureCount();
    // Asks for pictures 1 to 3 whatever the count was, so files with fewer pictures are also asked
    // for ones they do not have.
    for (int i = 1; i <= 3; ++i)
        (void)a.GetPictureMD5(i);
    (void)a.GetTrackGain();
    (void)a.GetAlbumGain();
    (void)a.GetMP3GainUndo();
    (void)a.GetAudioMD5();
    QList<TPictureFile> files;
    (void)a.ExtractPictures(QFileInfo(file).path() + QStringLiteral("/pics"), files);
    a.SetActive(false);
}

} // namespace

TEST(Ag3BadInput, EmptyGarbageAndMislabelledFiles)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3garbage"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    const QString mp3 = MakeFixture(Kind::Mp3Id3v23, dir);
    if (flac.isEmpty() || mp3.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Data with zero bytes inside needs its explicit length, as QByteArray would otherwise stop at
    // the first zero. In id3only.mp3 the tag header announces 10 bytes and exactly 10 zero bytes
    // follow: a well-formed tag with neither frames nor audio.
    struct Case { const char* name; QByteArray data; bool valid; } cases[] = {
        {"empty.mp3", QByteArray(), false}, {"empty.wma", QByteArray(), false}, {"empty.flac", QByteArray(), false},
        {"text.mp3", QByteArray("this is not music at all\n").repeated(40), false},
        {"noise.wma", QByteArray(4096, '\x5A'), false},
        {"fake.ogg", QByteArray("OggS") + QByteArray(200, '\0'), false},
        {"fake.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), false},
        {"id3only.mp3", QByteArray("ID3\x03\0\0\0\0\0\x0A", 10) + QByteArray(10, '\0'), false},
        // Mislabelled: the content decides.
        {"flac-named.mp3", FileBytes(flac), true},
        {"mp3-named.wma", FileBytes(mp3), true},
    };
    for (const auto& c : cases) {
        const QString file = Write(dir + QLatin1Char('/') + QLatin1String(c.name), c.data);
        bool valid = false;
        QString error;
        Exercise(file, valid, error);
        EXPECT_EQ(valid, c.valid) << c.name;
        // A reason, with the engine's error number.
        if (!c.valid) {
            // The number is appended after a space, so a text that begins with a space would be
            // the number alone with no reason before it.
            EXPECT_TRUE(error.contains(QLatin1String(" (Error-Code: ")) && !error.startsWith(QLatin1Char(' ')))
                << c.name << ": " << error.toStdString();
        }
        EXPECT_EQ(FileBytes(file), c.data) << c.name << ": the file must stay as it was";
    }
    // Uses the file the loop above has written, and checks that format and tag kind follow the
    // FLAC content rather than the .mp3 name.
    auto a = Open(dir + QStringLiteral("/flac-named.mp3"));
    EXPECT_EQ(a->FileFormat, TAG_FORMAT_FLAC);
    EXPECT_EQ(a->TagKind, AG3_KIND_FLAC);
    // A missing file.
    a = Open(dir + QStringLiteral("/missing.mp3"));
    EXPECT_FALSE(a->Valid);
    EXPECT_FALSE(a->GetLastErrorText().isEmpty());
    EXPECT_FALSE(a->Commit(true)) << "nothing read, nothing written: no success to report";
    EXPECT_FALSE(a->GetLastErrorText().isEmpty());
}

TEST(Ag3BadInput, TruncatedFilesAndBrokenFrames)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3truncated"));
    for (Kind k : {Kind::Mp3, Kind::Flac, Kind::Ogg, Kind::M4a, Kind::Wma, Kind::Wav}) {
        const QString full = MakeFixture(k, dir, QStringLiteral("full"));
        if (full.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        {
            // The inner scope destroys the back end before the bytes are read below, so the file
            // is no longer held open by it.
            auto a = Open(full);
            ASSERT_TRUE(a->Valid) << KindName(k).toStdString();
            a->SetTitle(QStringLiteral("cut here"));
            // Long lyrics and a picture of 3000 bytes or more make the tag large. Where it stands
            // at the head of the file, as ID3v2 does in an MP3, the cuts at 10, 100 and 700 bytes
            // then fall inside it; 10 leaves just the tag header.
            a->SetLyrics(QString(300, QLatin1Char('l')));
            a->AddPicture(MakePicture(dir, QStringLiteral("p"), true, 3000), 3, QStringLiteral("d"));
            ASSERT_TRUE(a->Commit(true)) << KindName(k).toStdString();
        }
        const QByteArray bytes = FileBytes(full);
        for (int cut : {1, 10, 100, 700, int(bytes.size() / 2), int(bytes.size() - 7)}) {
            const QString file = Write(dir + QStringLiteral("/cut") + KindExtension(k), bytes.left(cut));
            bool valid = false;
            QString error;
            Exercise(file, valid, error);
            // A shortened file may still open, for example when only the last 7 bytes are gone, so
            // validity itself is not checked. What must hold is that a refusal has a text and that
            // reading changes nothing.
            if (!valid) {
                EXPECT_FALSE(error.isEmpty()) << KindName(k).toStdString() << " cut at " << cut;
            }
            EXPECT_EQ(FileBytes(file), bytes.left(cut)) << KindName(k).toStdString() << " cut at " << cut;
        }
    }

    // ID3v2 tags whose sizes lie, and a version no writer knows.
    const QString mp3 = MakeFixture(Kind::Mp3, dir, QStringLiteral("frames"));
    // Removes the fixture's own ID3v2 tag so that the made-up heads below stand directly before
    // the audio. The tag size holds 7 bits per byte: 00 00 02 01 means 2 x 128 + 1 = 257, and with
    // the 10-byte header 267 bytes are dropped.
    QByteArray audio = FileBytes(mp3);
    if (audio.startsWith("ID3")) {
        const auto* b = reinterpret_cast<const unsigned char*>(audio.constData());
        audio = audio.mid(10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]));
    }
    // Tag and frame both claim 2^28 - 1 bytes, about 268 million, while 64 letters follow.
    QByteArray huge("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10);
    huge += QByteArray("TIT2\x7F\x7F\x7F\x7F\x00\x00\x03", 11) + QByteArray(64, 'A');
    // Here the tag size is right, 0x20 = 11 + 21 bytes, but the frame inside claims 0x00100000,
    // which is 1,048,576 bytes.
    QByteArray broken("ID3\x03\x00\x00\x00\x00\x00\x20", 10);
    broken += QByteArray("TPE1\x00\x10\x00\x00\x00\x00\x01", 11) + QByteArray(21, 'B');
    // The sizes agree in this one: 11 bytes of frame content and a 10-byte frame header make 0x15
    // = 21. Only the major version 7 is out of the ordinary.
    QByteArray future("ID3\x07\x00\x00\x00\x00\x00\x15", 10);
    future += QByteArray("TIT2\x00\x00\x00\x0B\x00\x00\x00", 11) + QByteArray("future tag", 10);
    for (const auto& [name, head] : {std::pair<const char*, QByteArray>{"huge", huge}, {"broken", broken}, {"future", future}}) {
        const QString file = Write(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mp3"), head + audio);
        bool valid = false;
        QString error;
        Exercise(file, valid, error);
        EXPECT_EQ(FileBytes(file), head + audio) << name;
        if (valid) {
            // Writing such a file either works or fails cleanly.
            auto a = Open(file, 2, 1);
            a->SetTitle(QStringLiteral("rewritten"));
            // Commit may refuse such a file. If it reports success, a fresh open must find the new
            // title, and the audio digest must equal that of the fixture the audio was taken from.
            if (a->Commit(true)) {
                EXPECT_EQ(Open(file)->Title, QStringLiteral("rewritten")) << name;
                EXPECT_EQ(Open(file)->GetAudioMD5(), AudioDataMD5Hex(mp3)) << name << ": the audio stays";
            }
        }
    }
}

TEST(Ag3BadInput, RandomlyDamagedFilesNeverCrash)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3damaged"));
    // The fixed seed repeats the same sequence of positions and values on each run, so a failing
    // round can be found again by its number.
    QRandomGenerator rng(20261214);
    for (Kind k : {Kind::Mp3, Kind::Flac, Kind::Wma, Kind::M4a}) {
        const QString base = MakeFixture(k, dir, QStringLiteral("base"));
        if (base.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        {
            auto a = Open(base);
            a->SetTitle(QStringLiteral("Damaged"));
            a->SetComment(QStringLiteral("comment"));
            a->AddPicture(MakePicture(dir, QStringLiteral("q"), false, 500), 3, QString());
            ASSERT_TRUE(a->Commit(true));
        }
        const QByteArray bytes = FileBytes(base);
        for (int round = 0; round < 12; ++round) {
            // Every round starts from the good bytes, so damage does not add up between rounds.
            QByteArray damaged = bytes;
            // Damage the first kilobytes, where the tags live.
            const int span = int(qMin<qsizetype>(damaged.size(), 4096));
            // bounded() excludes its upper limit, so the index stays within the span. Positions
            // may repeat and a new value may equal the old one, so at most eight bytes change.
            for (int i = 0; i < 8; ++i)
                damaged[int(rng.bounded(span))] = char(rng.bounded(256));
            const QString file = Write(dir + QStringLiteral("/damaged") + KindExtension(k), damaged);
            bool valid = false;
            QString error;
            Exercise(file, valid, error);
            // Valid and error are not checked, since random damage may or may not hit something
            // that matters; the round requires that reading ends normally and leaves the file
            // alone.
            EXPECT_EQ(FileBytes(file), damaged) << KindName(k).toStdString() << " round " << round;
        }
    }
}

TEST(Ag3BadInput, UnwritableFileKeepsValuesAndReports)
{
    // Root can write a file whatever its permission bits say, so the read-only case below needs an
    // ordinary user. On true there is nothing left to do in this process.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3readonly"));
    const QString f = MakeFixture(Kind::Flac, dir);
    if (f.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner));
    const QByteArray before = FileBytes(f);
    auto a = Open(f);
    ASSERT_TRUE(a->Valid);
    a->SetTitle(QStringLiteral("not saved"));
    EXPECT_FALSE(a->Commit(true));
    // After a failed Commit the edit must still count as unsaved, so that a caller can try again
    // or tell the user.
    EXPECT_TRUE(a->Modified);
    EXPECT_FALSE(a->GetLastErrorText().isEmpty());
    EXPECT_EQ(FileBytes(f), before);
    // The checks after Commit are EXPECT and not ASSERT, so this line restores write access even
    // when one of them fails.
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
