// Faults of the tag layer found when files written here were read back by
// other tools, each shown on the smallest file that has it.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "test_ag3_util.h"
#include "common/TestEnv.h"
#include "tags/AudioGenie3.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"

#include <QFile>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace tagtest;

namespace {

// Runs python on file with mutagen imported and the file as "path"; answers
// what the code prints.
QString MutagenWithPath(const QString& code, const QString& file, const QStringList& more = {})
{
    QStringList args{file};
    args << more;
    return Python(QStringLiteral("import sys, mutagen\npath = sys.argv[1]\n") + code, args).trimmed();
}

using ag3test::Copy;

struct TagMends : ::testing::Test {
    QString dir;
    void SetUp() override
    {
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        SetTagSettings(TTagSettings());
        dir = mmktest::FreshDir(QStringLiteral("mends"));
    }
};

} // namespace

// The second engine is the default way for MP3s without ID3v2.4, for WMA and
// for WAV. Every text it wrote went through a UCS-4 string that TagLib took
// for UTF-16 units: characters above U+FFFF lost their upper bits, also in
// fields nobody touched.
TEST_F(TagMends, CharactersAboveTheBasicPlaneSurviveTheSecondEngine)
{
    const QString title = QStringLiteral("Party 🎉 Mix 𠮷");
    struct Case {
        Kind kind;
        const char* preset; // mutagen code that gives the file the title (argv[2])
        const char* read;   // mutagen code that prints the title
    } cases[] = {
        {Kind::Mp3Id3v23, "from mutagen.id3 import ID3, TIT2\nt = ID3(path)\nt.add(TIT2(encoding=1, text=[sys.argv[2]]))\nt.save(path, v2_version=3)\n",
         "from mutagen.id3 import ID3\nprint(ID3(path)['TIT2'].text[0])\n"},
        {Kind::Wma, "f = mutagen.File(path)\nf['Title'] = [sys.argv[2]]\nf.save()\n", "print(mutagen.File(path)['Title'][0])\n"},
        {Kind::Wav, "from mutagen.id3 import TIT2\nf = mutagen.File(path)\nf.add_tags()\nf.tags.add(TIT2(encoding=1, text=[sys.argv[2]]))\nf.save()\n",
         "print(mutagen.File(path).tags['TIT2'].text[0])\n"},
    };
    for (const Case& c : cases) {
        const QString file = MakeFixture(c.kind, dir, QStringLiteral("untouched"));
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        MutagenWithPath(QLatin1String(c.preset), file, {title});
        {
            // Another tool tagged the file; this one writes the year only.
            auto a = OpenWith(Backend::Second, file);
            ASSERT_TRUE(a->Valid) << KindName(c.kind).toStdString();
            EXPECT_EQ(a->Title, title) << KindName(c.kind).toStdString();
            a->SetYear(2020);
            ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
        }
        EXPECT_EQ(MutagenWithPath(QLatin1String(c.read), file), title) << KindName(c.kind).toStdString() << ": a field not written";
        {
            auto a = OpenWith(Backend::Second, file);
            a->SetTitle(QStringLiteral("A🎵B 𠮷"));
            ASSERT_TRUE(a->Commit(true));
        }
        EXPECT_EQ(MutagenWithPath(QLatin1String(c.read), file), QStringLiteral("A🎵B 𠮷")) << KindName(c.kind).toStdString() << ": a field written";
    }
}

// Two values of one field (two ARTIST fields, a null-separated TPE1, two
// WM/Genre attributes) read as one text and were written back as that one
// text by any write, or lost all but the last.
TEST_F(TagMends, SeveralValuesOfOneFieldStaySeparateThroughAWrite)
{
    struct Case {
        Kind kind;
        const char* preset;
        const char* dump;     // prints the artist values, then the genre values, each joined by "|"
        bool artists;         // the artist field holds "Erster" and "Zweiter"
        const char* separator; // between several values as the back ends read them
    } cases[] = {
        {Kind::Flac, "f = mutagen.File(path)\nf['ARTIST'] = ['Erster', 'Zweiter']\nf['GENRE'] = ['Rock', 'Pop']\nf.save()\n",
         "f = mutagen.File(path)\nprint('|'.join(f['ARTIST']))\nprint('|'.join(f['GENRE']))\n", true, ";"},
        {Kind::Mp3, "from mutagen.id3 import ID3, TPE1, TCON\nt = ID3(path)\nt.add(TPE1(encoding=3, text=['Erster', 'Zweiter']))\n"
                    "t.add(TCON(encoding=3, text=['Rock', 'Pop']))\nt.save(path, v2_version=4)\n",
         "from mutagen.id3 import ID3\nt = ID3(path)\nprint('|'.join(t['TPE1'].text))\nprint('|'.join(t['TCON'].text))\n", true, "/"},
        {Kind::Wma, "from mutagen.asf import ASFUnicodeAttribute as U\nf = mutagen.File(path)\nf['WM/Genre'] = [U('Rock'), U('Pop')]\nf.save()\n",
         "f = mutagen.File(path)\nprint('')\nprint('|'.join(sorted(str(v) for v in f['WM/Genre'])))\n", false, "\\\\"},
    };
    for (const Case& c : cases) {
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            const std::string what = KindName(c.kind).toStdString() + " " + BackendName(b);
            const QString file = MakeFixture(c.kind, dir, QStringLiteral("multi"));
            if (file.isEmpty())
                GTEST_SKIP() << "fixture tools missing";
            MutagenWithPath(QLatin1String(c.preset), file);
            const QString before = MutagenWithPath(QLatin1String(c.dump), file);
            {
                auto a = OpenWith(b, file);
                ASSERT_TRUE(a->Valid) << what;
                if (c.artists) {
                    EXPECT_EQ(a->Artist, QStringLiteral("Erster")) << what;
                    EXPECT_EQ(a->MoreArtists, QStringLiteral("Zweiter")) << what;
                }
                QStringList genres = a->Genre.split(QLatin1String(c.separator));
                genres.sort();
                EXPECT_EQ(genres, (QStringList{QStringLiteral("Pop"), QStringLiteral("Rock")})) << what << ": " << a->Genre.toStdString();
                a->SetTitle(QStringLiteral("x"));
                ASSERT_TRUE(a->Commit(true)) << what << ": " << a->GetLastErrorText().toStdString();
            }
            EXPECT_EQ(MutagenWithPath(QLatin1String(c.dump), file), before) << what << ": the values of the fields not written";
        }
    }
}

// ffmpeg writes the texts of a WAV file into its RIFF INFO chunk only; the
// second engine read the year and the track from there, but not the rest.
TEST_F(TagMends, WavTaggedOnlyInRiffInfoReadsEveryText)
{
    const QString wav = MakeFixture(Kind::Wav, dir, QStringLiteral("plain"));
    if (wav.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString info = dir + QStringLiteral("/info.wav");
    const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav,
                                 QStringLiteral("-metadata"), QStringLiteral("title=Wellen 🌊"), QStringLiteral("-metadata"),
                                 QStringLiteral("artist=Künstler"), QStringLiteral("-metadata"), QStringLiteral("album=Album"),
                                 QStringLiteral("-metadata"), QStringLiteral("genre=Ambient"), QStringLiteral("-metadata"),
                                 QStringLiteral("date=1999"), QStringLiteral("-metadata"), QStringLiteral("track=3"), QStringLiteral("-c"),
                                 QStringLiteral("copy"), info});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_FALSE(FileBytes(info).contains("ID3")) << "the texts are in RIFF INFO only";
    TID3Access facade(0, 1);
    facade.SetFileName(info);
    std::vector<std::pair<std::string, TID3AccessBase*>> readers{{"facade", facade.GetAccess()}};
    auto taglib = OpenWith(Backend::Taglib, info);
    auto second = OpenWith(Backend::Second, info);
    readers.push_back({"TagLib", taglib.get()});
    readers.push_back({"second", second.get()});
    for (const auto& [who, a] : readers) {
        ASSERT_TRUE(a->Valid) << who;
        EXPECT_EQ(a->Title, QStringLiteral("Wellen 🌊")) << who;
        EXPECT_EQ(a->Artist, QStringLiteral("Künstler")) << who;
        EXPECT_EQ(a->Album, QStringLiteral("Album")) << who;
        EXPECT_EQ(a->Genre, QStringLiteral("Ambient")) << who;
        EXPECT_EQ(a->Year, 1999) << who;
        EXPECT_EQ(a->TrackNumber, 3) << who;
    }
}

// The content description of a WMA file gives each text a 16-bit length in
// bytes: a longer one came out cut to its length modulo 32,768 and the write
// said it succeeded; a long comment that another tagger had stored as a
// "Description" attribute read as empty.
TEST_F(TagMends, LongWmaTextsAreKeptWhole)
{
    const QString base = MakeFixture(Kind::Wma, dir, QStringLiteral("long"));
    if (base.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString read = QStringLiteral(
        "f = mutagen.File(path)\n"
        "for k in ('Title', 'Description'):\n"
        "    print(k, ','.join(str(len(str(v))) for v in f.get(k, []) if str(v)))\n");
    for (int length : {32766, 32767, 40000}) {
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            const std::string what = std::to_string(length) + " " + BackendName(b);
            const QString file = Copy(base, dir + QStringLiteral("/long-copy.wma"));
            const QString title = QString(length, QChar(u'T'));
            const QString comment = QStringLiteral("Ä🎶").repeated(length / 3) + QString(length % 3, QLatin1Char('x'));
            {
                auto a = OpenWith(b, file);
                ASSERT_TRUE(a->Valid) << what;
                a->SetTitle(title);
                a->SetComment(comment);
                ASSERT_TRUE(a->Commit(true)) << what << ": " << a->GetLastErrorText().toStdString();
            }
            EXPECT_EQ(MutagenWithPath(read, file), QStringLiteral("Title %1\nDescription %2").arg(length).arg(comment.toUcs4().size())) << what;
            for (Backend reader : {Backend::Taglib, Backend::Second}) {
                auto r = OpenWith(reader, file);
                ASSERT_TRUE(r->Valid);
                EXPECT_EQ(r->Title, title) << what << " read by " << BackendName(reader);
                EXPECT_EQ(r->Comment, comment) << what << " read by " << BackendName(reader);
            }
        }
    }
    // Stored by mutagen, which puts a long description into the metadata library.
    const QString file = Copy(base, dir + QStringLiteral("/long-mutagen.wma"));
    MutagenWithPath(QStringLiteral("f = mutagen.File(path)\nf['Description'] = ['d' * 40000]\nf.save()\n"), file);
    for (Backend reader : {Backend::Taglib, Backend::Second})
        EXPECT_EQ(OpenWith(reader, file)->Comment, QString(40000, QLatin1Char('d'))) << BackendName(reader);
}

// A picture block whose data or description length runs past its end read
// without a word, and the next write of anything dropped it or replaced it
// by garbage. Now it is read (the rest of the tag with it) and every write
// is refused with the reason; the file stays as it is.
TEST_F(TagMends, DamagedFlacPictureBlocksAreNeverRewritten)
{
    const QString good = MakeFixture(Kind::Flac, dir, QStringLiteral("pic"));
    if (good.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    MutagenWithPath(QStringLiteral("f = mutagen.File(path)\nf['TITLE'] = ['Kept']\nf.save()\n"), good);
    struct Case {
        const char* name;
        qint64 dataLength, descriptionLength;
        const char* fault;
    } cases[] = {{"data.flac", 0x7FFFFFFF, -1, "data length 2147483647"}, {"description.flac", -1, 0xFFFFFFFF, "description length 4294967295"}};
    for (const Case& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(StoreBytes(file, FlacWithBadPicture(FileBytes(good), c.dataLength, c.descriptionLength)));
        const QByteArray before = FileBytes(file);
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            auto a = OpenWith(b, file);
            ASSERT_TRUE(a->Valid) << c.name << " " << BackendName(b);
            EXPECT_EQ(a->Title, QStringLiteral("Kept")) << c.name << " " << BackendName(b);
            a->SetYear(2001);
            EXPECT_FALSE(a->Commit(true)) << c.name << " " << BackendName(b);
            const QString error = a->GetLastErrorText();
            EXPECT_TRUE(error.contains(QLatin1String("picture")) && error.contains(QLatin1String(c.fault))) << error.toStdString();
            a.reset();
            EXPECT_EQ(FileBytes(file), before) << c.name << " " << BackendName(b) << ": the file stays as it is";
        }
    }
}

// Files that hold headers and no audio read as valid and could be written,
// while the import called them truncated.
TEST_F(TagMends, FilesWithoutAudioAreRefused)
{
    const QString ogg = MakeFixture(Kind::Ogg, dir, QStringLiteral("full"));
    const QString wma = MakeFixture(Kind::Wma, dir, QStringLiteral("full"));
    const QString flac = MakeFixture(Kind::Flac, dir, QStringLiteral("full"));
    if (ogg.isEmpty() || wma.isEmpty() || flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QByteArray flacBytes = FileBytes(flac);
    const int streamInfo = (quint8(flacBytes[5]) << 16) | (quint8(flacBytes[6]) << 8) | quint8(flacBytes[7]);
    QByteArray flacHeader = flacBytes.left(8 + streamInfo);
    flacHeader[4] = char(quint8(flacHeader[4]) | 0x80);
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"headers.ogg", OggHeadersOnly(FileBytes(ogg))},
        {"headers.wma", AsfHeaderOnly(FileBytes(wma))},
        {"headers.flac", flacHeader},
    };
    for (const Case& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_FALSE(c.data.isEmpty());
        ASSERT_TRUE(StoreBytes(file, c.data));
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            auto a = OpenWith(b, file);
            EXPECT_FALSE(a->Valid) << c.name << " " << BackendName(b);
            EXPECT_TRUE(a->GetLastErrorText().contains(QLatin1String("no audio"))) << c.name << " " << BackendName(b) << ": "
                                                                                  << a->GetLastErrorText().toStdString();
            a->SetTitle(QStringLiteral("x"));
            EXPECT_FALSE(a->Commit(true)) << c.name << " " << BackendName(b);
        }
        TID3Access facade(0, 1);
        facade.SetFileName(file);
        EXPECT_FALSE(facade.GetAccess()->Valid) << c.name;
        EXPECT_EQ(FileBytes(file), c.data) << c.name;
    }
}

// A refusal said "(Error-Code: 0)" and nothing else.
TEST_F(TagMends, EveryRefusalNamesItsReason)
{
    const QString fifo = dir + QStringLiteral("/fifo.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const auto r = mmktest::Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), fifo}, 10000);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("Not a regular file: a FIFO"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("Error-Code: 0"))) << r.err.toStdString();

    // The second engine has no Opus reader and says so; the facade leaves
    // Opus to TagLib.
    const QString opus = MakeFixture(Kind::Opus, dir, QStringLiteral("o"));
    if (opus.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto second = OpenWith(Backend::Second, opus);
    EXPECT_FALSE(second->Valid);
    EXPECT_TRUE(second->GetLastErrorText().contains(QLatin1String("Opus"))) << second->GetLastErrorText().toStdString();
    EXPECT_FALSE(second->Commit(true)) << "nothing read, nothing written";
    const QString cut = dir + QStringLiteral("/cut.opus");
    ASSERT_TRUE(StoreBytes(cut, FileBytes(opus).left(100)));
    TID3Access facade(0, 1);
    facade.SetFileName(cut);
    EXPECT_EQ(facade.GetAccess(), facade.TaglibAccess.get()) << "a broken Opus file keeps TagLib's answer";
    EXPECT_FALSE(facade.GetAccess()->Valid);
    EXPECT_FALSE(facade.GetAccess()->GetLastErrorText().isEmpty());

    // After a good file, a missing one leaves none of its values behind.
    facade.SetFileName(opus);
    ASSERT_TRUE(facade.GetAccess()->Valid);
    facade.SetFileName(dir + QStringLiteral("/gone.opus"));
    EXPECT_FALSE(facade.GetAccess()->Valid);
    EXPECT_EQ(facade.GetAccess()->GetLastErrorText(), QStringLiteral("File does not exist"));
}
