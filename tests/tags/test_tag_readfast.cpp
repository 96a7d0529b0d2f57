// Reading shortcuts of the TagLib back end that must not change a value:
// common values asked of a file's leading tag before its combined tag, the
// facade's single open of each file, and file dates in the current zone.
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/TextUtils.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"
#include "TagFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <sys/stat.h>

#include <ctime>

using namespace tagtest;

namespace {

struct Common {
    QString title, artist, album;
    int year = 0;
    int track = 0;
};

// What TagLib's combined tag of the file answers.
Common CombinedTag(const QString& file)
{
    Common c;
    const QByteArray name = QFile::encodeName(file);
    TagLib::FileRef ref(name.constData());
    if (ref.isNull() || !ref.tag())
        return c;
    auto q = [](const TagLib::String& s) { return QString::fromUtf8(s.toCString(true)); };
    c.title = q(ref.tag()->title());
    c.artist = q(ref.tag()->artist());
    c.album = q(ref.tag()->album());
    c.year = int(ref.tag()->year());
    c.track = int(ref.tag()->track());
    return c;
}

void ExpectValues(const TID3AccessBase& a, const Common& want, const std::string& what)
{
    ASSERT_TRUE(a.Valid) << what;
    EXPECT_EQ(a.Title, want.title) << what;
    EXPECT_EQ(a.Artist, want.artist) << what;
    EXPECT_EQ(a.Album, want.album) << what;
    EXPECT_EQ(a.Year, want.year) << what;
    EXPECT_EQ(a.TrackNumber, want.track) << what;
}

} // namespace

// An MP3 file whose ID3v2 tag lacks some values that its ID3v1 tag holds,
// and a FLAC file with an ID3v2 tag in front of a Vorbis comment that lacks
// some values: each value comes from the first tag that has it.
TEST(TagReadFast, ValuesMissingInTheLeadingTagComeFromTheOthers)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("readfast"));
    const QString mp3 = MakeFixture(Kind::Mp3, dir, QStringLiteral("both"));
    const QString flac = MakeFixture(Kind::Flac, dir, QStringLiteral("both"));
    const QString ape = MakeFixture(Kind::Mp3Ape, dir, QStringLiteral("ape"));
    if (mp3.isEmpty() || flac.isEmpty() || ape.isEmpty())
        GTEST_SKIP() << "fixture tools missing";

    // ID3v2.4 with title and album only, then an ID3v1 tag with every value.
    Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, TIT2, TALB\n"
                          "t = ID3(sys.argv[1])\nt.delall('TIT2')\nt.add(TIT2(encoding=3, text=['V2 Title']))\n"
                          "t.add(TALB(encoding=3, text=['V2 Album']))\nt.save(sys.argv[1], v2_version=4, v1=0)\n"
                          "def f(s, n): return s.encode('latin-1').ljust(n, b'\\0')\n"
                          "v1 = b'TAG' + f('V1 Title', 30) + f('V1 Artist', 30) + f('V1 Album', 30) + b'2001' + f('', 28) + b'\\0' + bytes([5, 255])\n"
                          "open(sys.argv[1], 'ab').write(v1)\n"),
           {mp3});
    // A Vorbis title only, then an ID3v2 tag in front with more values.
    Python(QStringLiteral("import sys\nfrom mutagen.flac import FLAC\nfrom mutagen.id3 import ID3, TIT2, TPE1, TDRC, TRCK\n"
                          "f = FLAC(sys.argv[1])\nf['TITLE'] = 'Vorbis Title'\nf.save()\n"
                          "t = ID3()\nt.add(TIT2(encoding=3, text=['Id3 Title']))\nt.add(TPE1(encoding=3, text=['Id3 Artist']))\n"
                          "t.add(TDRC(encoding=3, text=['1987']))\nt.add(TRCK(encoding=3, text=['9']))\n"
                          "t.save(sys.argv[1], v2_version=4)\n"),
           {flac});

    // An APE tag with a title only, then an ID3v1 tag with every value.
    Python(QStringLiteral("import sys\nfrom mutagen.apev2 import APEv2\n"
                          "t = APEv2(sys.argv[1])\nfor k in list(t.keys()):\n    del t[k]\nt['Title'] = 'Ape Title'\nt.save(sys.argv[1])\n"
                          "def f(s, n): return s.encode('latin-1').ljust(n, b'\\0')\n"
                          "v1 = b'TAG' + f('V1 Title', 30) + f('V1 Artist', 30) + f('V1 Album', 30) + b'1999' + f('', 28) + b'\\0' + bytes([3, 255])\n"
                          "open(sys.argv[1], 'ab').write(v1)\n"),
           {ape});

    const Common wantMp3{QStringLiteral("V2 Title"), QStringLiteral("V1 Artist"), QStringLiteral("V2 Album"), 2001, 5};
    const Common wantFlac{QStringLiteral("Vorbis Title"), QStringLiteral("Id3 Artist"), QString(), 1987, 9};
    const Common wantApe{QStringLiteral("Ape Title"), QStringLiteral("V1 Artist"), QStringLiteral("V1 Album"), 1999, 3};
    struct Case { QString file; Common want; bool viaFacade; } cases[] = {{mp3, wantMp3, true}, {flac, wantFlac, true}, {ape, wantApe, false}};
    for (const Case& c : cases) {
        const std::string what = QFileInfo(c.file).fileName().toStdString();
        const Common combined = CombinedTag(c.file);
        EXPECT_EQ(combined.title, c.want.title) << what << ": the fixture is what the test means";
        EXPECT_EQ(combined.artist, c.want.artist) << what;
        EXPECT_EQ(combined.year, c.want.year) << what;

        TID3AccessTaglib direct(0, 1);
        direct.SetFileName(c.file);
        ExpectValues(direct, c.want, what + " (back end)");

        // Without an ID3v2.4 tag an MP3 file goes to the second back end.
        if (!c.viaFacade)
            continue;
        TID3Access facade(0, 1);
        facade.SetFileName(c.file);
        ASSERT_EQ(facade.GetAccess(), facade.TaglibAccess.get()) << what;
        ExpectValues(*facade.GetAccess(), c.want, what + " (facade)");
    }
}

// Only regular files are opened: a FIFO named like an audio file must not
// hold the facade, a directory neither; each is refused with its reason.
TEST(TagReadFast, FacadePassesOverFifosAndFolders)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readfast-fifo"));
    const QString fifo = dir + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = dir + QStringLiteral("/folder.flac");
    ASSERT_TRUE(QDir().mkpath(folder));

    TID3Access facade(0, 1);
    for (const auto& [path, reason] : {std::pair{fifo, "Not a regular file: a FIFO (named pipe), which is not read"},
                                       std::pair{folder, "Not a regular file: a folder"}}) {
        QElapsedTimer t;
        t.start();
        facade.SetFileName(path);
        EXPECT_LT(t.elapsed(), 5000) << path.toStdString();
        EXPECT_FALSE(facade.GetAccess()->Valid) << path.toStdString();
        EXPECT_EQ(facade.GetAccess()->GetLastErrorText(), QLatin1String(reason)) << path.toStdString();
    }
}

// The file date is the last-write time in the local zone, also after the
// zone of the process changed between two reads.
TEST(TagReadFast, FileDateFollowsTheZoneInUse)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readfast-date"));
    const QString ogg = MakeFixture(Kind::Ogg, dir);
    if (ogg.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
        qputenv("TZ", zone);
        ::tzset();
        TID3Access facade(0, 1);
        facade.SetFileName(ogg);
        ASSERT_TRUE(facade.GetAccess()->Valid) << zone;
        EXPECT_DOUBLE_EQ(facade.GetAccess()->FileDate, DateTimeToDayNumber(QFileInfo(ogg).lastModified())) << zone;
        EXPECT_EQ(facade.GetAccess()->FileSize, int(QFileInfo(ogg).size())) << zone;
    }
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    ::tzset();
}

// Opening the same file again commits the pending change first; what is
// then read (size included) is the file as written, not as the facade found
// it before the write.
TEST(TagReadFast, ReopeningAChangedFileShowsItAsWritten)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("readfast-reopen"));
    const QString flac = MakeFixture(Kind::Flac, dir);
    if (flac.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const qint64 before = QFileInfo(flac).size();
    // Longer than the padding that flac leaves, so the file must grow.
    const QString title = QString(20000, QLatin1Char('t'));

    TID3Access facade(0, 1);
    facade.SetFileName(flac);
    ASSERT_TRUE(facade.GetAccess()->Valid);
    facade.GetAccess()->SetTitle(title);
    facade.SetFileName(flac);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    EXPECT_EQ(a->Title, title);
    EXPECT_FALSE(a->Modified);
    EXPECT_GT(QFileInfo(flac).size(), before);
    EXPECT_EQ(a->FileSize, int(QFileInfo(flac).size()));
    EXPECT_DOUBLE_EQ(a->FileDate, DateTimeToDayNumber(QFileInfo(flac).lastModified()));
    facade.Setactive(false);
}
