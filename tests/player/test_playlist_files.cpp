// Reading and writing playlist files: the three formats with their byte-order
// marks, line breaks, comments and #EXTINF variants; round trips of every
// entry, title and duration; backups; bad input.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "player/PlaylistTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Creates the folders on the way, then the file, and returns the path so that calls can be nested.
// It uses EXPECT because ASSERT cannot be used in a function that returns a value.
QString WrittenFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

using ptest::Read;

QByteArray Utf16(const QString& s, bool bigEndian)
{
    // The mark and the units must agree in byte order: 日 (U+65E5) is written as 65 E5 after FE FF,
    // and as E5 65 after FF FE.
    QByteArray b = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b += bigEndian ? hi : lo;
        b += bigEndian ? lo : hi;
    }
    return b;
}

// "name|title|seconds" per entry, names relative to the list's folder.
QStringList Summary(const TPlaylistTool& t, const QString& folder)
{
    QStringList s;
    for (int i = 0; i < t.Entries.size(); ++i) {
        QString e = t.Entries.at(i);
        // An entry outside the folder, such as a stream address, stays whole. The folder is passed
        // with its closing slash, so that none remains at the front.
        if (e.startsWith(folder))
            e = e.mid(folder.size());
        // Name and title are filled in by one call, so a "%2" within a name is not taken for the
        // title's place.
        s << QStringLiteral("%1|%2|%3").arg(e, t.EntryTitles.at(i)).arg(t.EntryDurations.at(i));
    }
    return s;
}

// One file to read and what must come out of it. In the cases below, kind 0 is an unknown
// extension, 1 an M3U or M3U8 without the header, 2 an M3U with it and 3 a PLS.
struct ReadCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores only.
    const char* name;
    const char* file;
    QByteArray bytes;
    int kind;
    QStringList entries;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Stops at the first zero byte, so it does not suit UTF-16 text; those cases use Utf16 instead.
QByteArray B(const char* s) { return QByteArray(s); }

class ReadPlaylist : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPlaylist, GivesKindEntriesTitlesAndDurations)
{
    const ReadCase c = GetParam();
    const QString dir = mmktest::FreshDir(QStringLiteral("read"));
    const QString file = WrittenFile(dir + QLatin1Char('/') + QLatin1String(c.file), c.bytes);
    // The constructor reads the file, so all results are there at once. A failure would show in
    // ReadError, which must stay empty even for an empty file or an unknown extension.
    TPlaylistTool tool(-1, QString(), file);
    EXPECT_TRUE(tool.ReadError.isEmpty()) << tool.ReadError.toStdString();
    EXPECT_EQ(tool.Kind, c.kind);
    EXPECT_EQ(Summary(tool, dir + QLatin1Char('/')), c.entries);
}

// The header counts only as the first line that is not blank, and only without a trailing blank;
// #EXTINF works without it. Of two #EXTINF lines before one name the first wins, so b.mp3 gets
// Radio and -1. A length that is no number becomes 0. The range kept runs from -1 to 86400: 86401
// and -2 become 0. In a PLS the count limits the entries, "File 2" is read like "File2", and an
// empty File4 is dropped. In an M3U8 each line is decoded by itself, so UTF-8 and ANSI lines may
// be mixed.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReadPlaylist,
    ::testing::Values(
        ReadCase{"ExtendedCrLf", "a.m3u", B("#EXTM3U\r\n#EXTINF:215,Song\r\na.mp3\r\n"), 2, {"a.mp3|Song|215"}},
        ReadCase{"PlainLf", "a.m3u", B("a.mp3\nsub/b.mp3\n"), 1, {"a.mp3||0", "sub/b.mp3||0"}},
        ReadCase{"LoneCr", "a.m3u", B("a.mp3\rb.mp3"), 1, {"a.mp3||0", "b.mp3||0"}},
        ReadCase{"Utf8Bom", "a.m3u", B("\xEF\xBB\xBF#EXTM3U\n#EXTINF:1,\xC3\x84rger\n\xC3\x84.mp3\n"), 2, {"Ä.mp3|Ärger|1"}},
        ReadCase{"Utf16LeBom", "a.m3u", Utf16(QStringLiteral("#EXTM3U\r\n#EXTINF:2,日本\r\n日本.mp3\r\n"), false), 2, {"日本.mp3|日本|2"}},
        ReadCase{"Utf16BeBom", "a.m3u8", Utf16(QStringLiteral("#EXTINF:3,Кир\nКир.mp3\n"), true), 1, {"Кир.mp3|Кир|3"}},
        ReadCase{"HeaderWithBlankIsPlain", "a.m3u", B("#EXTM3U \na.mp3\n"), 1, {"a.mp3||0"}},
        ReadCase{"Empty", "a.m3u", B(""), 1, {}},
        ReadCase{"BlankOnly", "a.m3u", B("\n  \r\n\t\n"), 1, {}},
        ReadCase{"LeadingBlankLinesBeforeHeader", "a.m3u", B("\n\n#EXTM3U\na.mp3"), 2, {"a.mp3||0"}},
        ReadCase{"CurTrackFirstIsPlainButTitlesCount", "a.m3u", B("#CURTRACK 12\n#EXTM3U\n#EXTINF:9,T\na.mp3\n"), 1, {"a.mp3|T|9"}},
        ReadCase{"ExtInfVariants", "a.m3u",
                 B("#EXTM3U\n#EXTINF:abc,Song\na.mp3\n#EXTINF:-1,Radio\n#EXTINF:5,Second\nb.mp3\n#EXTINF:215\nc.mp3\n"
                   "#extinf:7,lower\nd.mp3\n#EXTINF:8,x,y\ne.mp3\n"),
                 2, {"a.mp3|Song|0", "b.mp3|Radio|-1", "c.mp3||0", "d.mp3|lower|7", "e.mp3|x,y|8"}},
        ReadCase{"CommentsBlanksAndDuplicates", "a.m3u", B("# made by hand\n\na.mp3\n   \n#EXTURL:file:///x\na.mp3\n  b.mp3  \n"),
                 1, {"a.mp3||0", "a.mp3||0", "b.mp3||0"}},
        ReadCase{"AnsiFallback", "a.m3u", B("#EXTINF:1,\xC4rger\n\xC4rger.mp3\n"), 1, {"Ärger.mp3|Ärger|1"}},
        ReadCase{"M3u8LineByLine", "a.m3u8", B("\xC3\xA9t\xC3\xA9.mp3\n\xE9t\xE9.mp3\n"), 1, {"été.mp3||0", "été.mp3||0"}},
        ReadCase{"Stream", "a.m3u", B("#EXTINF:-1,Radio\nhttp://radio.example/live\n"), 1,
                 {"http://radio.example/live|Radio|-1"}},
        // Lengths beyond a day, below the unknown mark or beyond any number
        // are no lengths.
        ReadCase{"ExtInfLengthsOutOfRange", "a.m3u",
                 B("#EXTM3U\n#EXTINF:86400,Day\na.mp3\n#EXTINF:86401,Longer\nb.mp3\n#EXTINF:2147483647,Max\nc.mp3\n"
                   "#EXTINF:99999999999,Wrap\nd.mp3\n#EXTINF:-2,Negative\ne.mp3\n"),
                 2, {"a.mp3|Day|86400", "b.mp3|Longer|0", "c.mp3|Max|0", "d.mp3|Wrap|0", "e.mp3|Negative|0"}},
        ReadCase{"PlsLengthsOutOfRange", "a.pls",
                 B("[playlist]\nFile1=a.mp3\nLength1=99999999:99\nFile2=b.mp3\nLength2=4294967296\nFile3=c.mp3\nLength3=-1\n"
                   "NumberOfEntries=3\n"),
                 3, {"a.mp3||0", "b.mp3||0", "c.mp3||-1"}},
        ReadCase{"PlsFileNAndFileSpaceN", "a.pls",
                 B("[playlist]\r\nFile1=a.mp3\r\nTitle1=One\r\nLength1=61\r\nFile 2=b.mp3\r\nFile 3=c.mp3\r\nFile4=\r\n"
                   "NumberOfEntries=4\r\nVersion=2\r\n"),
                 3, {"a.mp3|One|61", "b.mp3||0", "c.mp3||0"}},
        ReadCase{"PlsNamesIgnoreCase", "a.PLS", B("[PlayList]\nfile1=x.mp3\nNUMBEROFENTRIES=1\n"), 3, {"x.mp3||0"}},
        ReadCase{"PlsCountLimitsEntries", "a.pls", B("[playlist]\nFile1=a.mp3\nFile2=b.mp3\nNumberOfEntries=1\n"), 3, {"a.mp3||0"}},
        ReadCase{"UnknownExtension", "a.txt", B("a.mp3\n"), 0, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

TEST(PlaylistFiles, RoundTripsKeepEveryEntryTitleAndDuration)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("roundtrip"));
    // Four names lie below the list's folder and one outside, with characters from several scripts
    // and beyond 16 bits. A save can shorten only the first four, but reading must give back all
    // five in full.
    const QStringList names = {dir + QStringLiteral("/Latin/Ärger über Öl.mp3"), dir + QStringLiteral("/Кириллица/Песня.flac"),
                               dir + QStringLiteral("/日本語/曲.ogg"), dir + QStringLiteral("/emoji/😀 🎵.mp3"),
                               QStringLiteral("/elsewhere/plain.mp3")};
    const QStringList titles = {QStringLiteral("Ärger über Öl"), QStringLiteral("Песня"), QStringLiteral("曲"),
                                QStringLiteral("😀 🎵"), QStringLiteral("Plain, with comma")};
    QStringList lines{QStringLiteral("#EXTM3U")};
    // Lengths go in as fractions of a day and come back as whole seconds: 61, 122, 183, 244, 305.
    // Such fractions are not exact in binary, so a conversion that merely cut off the decimals
    // could lose a second.
    for (int i = 0; i < names.size(); ++i)
        lines << TPlaylistTool::ExtInfLine((i + 1) * 61 / 86400.0, titles.at(i)) << names.at(i);
    // The same M3U lines are saved each time; the extension alone decides the format.
    for (const char* ext : {"m3u", "m3u8", "pls"}) {
        const QString file = dir + QStringLiteral("/list.") + QLatin1String(ext);
        QString written;
        TPlaylistTool::SavePlaylistFile(lines, file, written, true);
        EXPECT_EQ(written, file);
        TPlaylistTool tool(-1, QString(), file);
        ASSERT_TRUE(tool.ReadError.isEmpty()) << ext;
        EXPECT_EQ(tool.Entries, names) << ext;
        EXPECT_EQ(tool.EntryTitles, titles) << ext;
        EXPECT_EQ(tool.EntryDurations, (QList<int>{61, 122, 183, 244, 305})) << ext;
        const QByteArray raw = Read(file);
        if (QLatin1String(ext) == QLatin1String("pls")) {
            // Characters beyond Windows-1252: UTF-16 with its mark.
            EXPECT_TRUE(raw.startsWith("\xFF\xFE")) << ext;
        } else {
            // UTF-8 without mark, relative names inside the list's folder.
            EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF")) << ext;
            // The line break before "Latin/" shows that the name is relative. The literal is split
            // after \xBC because a hex escape takes in every hex digit that follows and would
            // swallow the "be" of "ber".
            EXPECT_TRUE(raw.contains("\r\nLatin/\xC3\x84rger \xC3\xBC" "ber \xC3\x96l.mp3\r\n")) << ext;
            EXPECT_TRUE(raw.endsWith("\r\n")) << ext;
        }
    }
}

// A title (or a name) holding a line break never starts a line of its own:
// every format reads back the entries written, one per entry, with the
// break as a blank.
TEST(PlaylistFiles, LineBreaksInValuesStayInsideTheirLine)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("linebreaks"));
    // Covers LF, CR LF, a lone CR, and the Unicode line separator and next-line characters. CR LF
    // must become one blank, not two.
    const QStringList titles = {QStringLiteral("Two\nLines"), QStringLiteral("Windows\r\nBreak"), QStringLiteral("Old\rMac"),
                                QString::fromUtf16(u"Unicode\u2028Line\u0085Next")};
    const QStringList expected = {QStringLiteral("Two Lines"), QStringLiteral("Windows Break"), QStringLiteral("Old Mac"),
                                  QStringLiteral("Unicode Line Next")};
    QStringList lines{QStringLiteral("#EXTM3U")};
    QStringList names;
    for (int i = 0; i < titles.size(); ++i) {
        names << dir + QStringLiteral("/song%1.mp3").arg(i);
        lines << TPlaylistTool::ExtInfLine(60 / 86400.0, titles.at(i)) << names.last();
    }
    // A writer that passes a name with a break: one line all the same.
    lines << QStringLiteral("#EXTINF:1,Injected") << dir + QStringLiteral("/evil\n/etc/passwd");
    for (const char* ext : {"m3u", "m3u8", "pls"}) {
        SCOPED_TRACE(ext);
        const QString file = dir + QStringLiteral("/list.") + QLatin1String(ext);
        QString written;
        TPlaylistTool::SavePlaylistFile(lines, file, written, false);
        TPlaylistTool tool(-1, QString(), file);
        ASSERT_TRUE(tool.ReadError.isEmpty());
        // Only the first four entries are compared here, because the fifth, with a break in its
        // name, fares differently in each format.
        EXPECT_EQ(tool.Entries.mid(0, names.size()), names);
        EXPECT_EQ(tool.EntryTitles.mid(0, expected.size()), expected);
        // The second half of the broken name must not turn up as an entry of its own.
        EXPECT_FALSE(tool.Entries.contains(QStringLiteral("/etc/passwd")));
        // M3U keeps the odd name as one entry; PLS, made from the M3U lines,
        // leaves an entry with control characters out.
        if (QLatin1String(ext) == QLatin1String("pls")) {
            EXPECT_EQ(tool.Entries.size(), names.size());
        } else {
            ASSERT_EQ(tool.Entries.size(), names.size() + 1);
            EXPECT_EQ(tool.Entries.last(), dir + QStringLiteral("/evil /etc/passwd"));
        }
    }
    // A whole run of breaks becomes one blank, and vertical tab and form feed count as breaks. An
    // ordinary tab is no break and stays.
    EXPECT_EQ(TPlaylistTool::OneLine(QStringLiteral("a\r\n\r\nb\vc\fd")), QStringLiteral("a b c d"));
    EXPECT_EQ(TPlaylistTool::OneLine(QStringLiteral("plain\ttab")), QStringLiteral("plain\ttab"));
}

TEST(PlaylistFiles, PlsOfAnsiTextIsWindows1252)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ansipls"));
    QString written;
    // Every character here exists in Windows-1252, so the file has no byte-order mark and Ö is the
    // single byte D6. The full path passed in is written relative to the list's folder.
    TPlaylistTool::SavePlaylistFile({QStringLiteral("#EXTINF:1,Öl"), dir + QStringLiteral("/Öl.mp3")}, dir + QStringLiteral("/a.pls"),
                                    written, false);
    EXPECT_EQ(Read(dir + QStringLiteral("/a.pls")),
              QByteArray("[playlist]\r\nFile1=\xD6l.mp3\r\nTitle1=\xD6l\r\nLength1=1\r\nNumberOfEntries=1\r\nVersion=2\r\n"));
}

TEST(PlaylistFiles, BackupIsTheListsOwnAndReplacedEachTime)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("backup"));
    const QString m3u = WrittenFile(dir + QStringLiteral("/list.m3u"), "old m3u\r\n");
    const QString pls = WrittenFile(dir + QStringLiteral("/list.pls"), "[playlist]\r\nNumberOfEntries=0\r\n");
    // An older backup already stands there; the save has to replace it with the list as it was
    // just before.
    WrittenFile(dir + QStringLiteral("/list.m3u.bak"), "older\r\n");
    QString written;
    TPlaylistTool::SavePlaylistFile({QStringLiteral("a.mp3")}, m3u, written, false);
    TPlaylistTool::SavePlaylistFile({QStringLiteral("b.mp3")}, pls, written, false);
    // The backup's name adds .bak to the full file name. Were the extension replaced instead,
    // list.m3u and list.pls would share list.bak and the second save would overwrite the first
    // backup.
    EXPECT_EQ(Read(m3u + QStringLiteral(".bak")), QByteArray("old m3u\r\n"));
    EXPECT_EQ(Read(pls + QStringLiteral(".bak")), QByteArray("[playlist]\r\nNumberOfEntries=0\r\n"));
    EXPECT_EQ(Read(m3u), QByteArray("a.mp3\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/list.bak")));
    // Nothing but the lists and their backups is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST(PlaylistFiles, ABackupThatCannotBeMadeStopsTheSave)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("nobackup"));
    const QString list = WrittenFile(dir + QStringLiteral("/list.m3u"), "old.mp3\r\n");
    // WrittenFile creates the folder list.m3u.bak on the way to keep.txt. With a file in it, the
    // folder cannot simply be removed as an empty one to make room for the backup.
    WrittenFile(dir + QStringLiteral("/list.m3u.bak/keep.txt"), "a folder in the backup's place");
    QString written;
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well: it has
    // to name the backup that could not be made.
    try {
        TPlaylistTool::SavePlaylistFile({QStringLiteral("new.mp3")}, list, written, false);
        ADD_FAILURE() << "saved without a backup";
    } catch (const EMelomark& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("list.m3u.bak"))) << e.message().toStdString();
    }
    // The backup comes before the list is touched, so a failure there leaves the old content in
    // place and no extra file in the folder.
    EXPECT_EQ(Read(list), QByteArray("old.mp3\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{"list.m3u", "list.m3u.bak"}));
}

TEST(PlaylistFiles, BadInputGivesAClearErrorAndChangesNothing)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("bad"));
    QByteArray noise(64 * 1024, '\0');
    // The fixed seed gives the same noise in every run. fillRange counts in 32-bit numbers, so
    // 65536 bytes are 16384 of them.
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString random = WrittenFile(dir + QStringLiteral("/random.m3u"), noise);
    TPlaylistTool tool(-1, QString(), random);
    // Noise is refused as a whole: an error and no entries, not a few chance lines taken for
    // names.
    EXPECT_FALSE(tool.ReadError.isEmpty());
    EXPECT_TRUE(tool.Entries.isEmpty());
    EXPECT_EQ(Read(random), noise);

    // A folder, a device and a pipe are no playlists (a pipe would wait).
    for (const QString& name : {dir, QStringLiteral("/dev/zero")}) {
        QStringList lines;
        EXPECT_THROW(TPlaylistTool::LoadPlaylistLines(name, lines), EMelomark) << name.toStdString();
    }
    const QString fifo = dir + QStringLiteral("/pipe.m3u");
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here.
    // The kind of file has to be recognised before such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TPlaylistTool piped(-1, QString(), fifo);
    EXPECT_FALSE(piped.ReadError.isEmpty());

    // Entries with control characters are skipped, the rest stays.
    const QString controls = WrittenFile(dir + QStringLiteral("/controls.m3u"), "a.mp3\nb\x01.mp3\nc.mp3\n");
    TPlaylistTool skipped(-1, QString(), controls);
    EXPECT_EQ(Summary(skipped, dir + QLatin1Char('/')), (QStringList{"a.mp3||0", "c.mp3||0"}));

    // Writing where the list cannot be replaced stops before anything changed.
    QString written;
    // The folder "missing" does not exist, so the save has to fail instead of reporting success.
    // The second call names an existing folder as the file to write.
    EXPECT_THROW(TPlaylistTool::SavePlaylistFile({QStringLiteral("a.mp3")}, dir + QStringLiteral("/missing/x.m3u"), written, false),
                 EMelomark);
    EXPECT_THROW(TPlaylistTool::SavePlaylistFile({QStringLiteral("a.mp3")}, dir, written, false), EMelomark);
}

TEST(PlaylistFiles, AHugeEntryCountInPlsCostsNothing)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("huge"));
    // Only two entries exist, but their numbers and the count reach up to a billion. The work must
    // follow the keys that are present, not the numbers, and the gap between 1 and 999999999 must
    // not produce empty entries.
    const QString file = WrittenFile(dir + QStringLiteral("/a.pls"), "[playlist]\nFile1=a.mp3\nFile999999999=z.mp3\nNumberOfEntries=1000000000\n");
    QElapsedTimer t;
    t.start();
    TPlaylistTool tool(-1, QString(), file);
    // A hang, not a speed figure: a billion numbered slots would take minutes.
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(Summary(tool, dir + QLatin1Char('/')), (QStringList{"a.mp3||0", "z.mp3||0"}));
}

TEST(PlaylistFiles, AFiftyMegabyteListIsReadWithoutHanging)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("big"));
    QByteArray bytes;
    // Room is reserved up front so that the array is not moved again and again while it grows to
    // fifty megabytes.
    bytes.reserve(50 * 1024 * 1024 + 64);
    bytes += "#EXTM3U\n";
    // Long names: the size, not the count of entries, is what is tried here.
    const QByteArray folder = "/music/" + QByteArray("a folder with a long name/").repeated(80);
    int n = 0;
    while (bytes.size() < 50 * 1024 * 1024) {
        bytes += "#EXTINF:1,Title " + QByteArray::number(n) + "\n" + folder + "entry" + QByteArray::number(n) + ".mp3\n";
        ++n;
    }
    const QString file = WrittenFile(dir + QStringLiteral("/big.m3u"), bytes);
    QElapsedTimer t;
    t.start();
    TPlaylistTool tool(-1, QString(), file);
    // A hang, not a speed figure: a busy machine may take its time.
    EXPECT_LT(t.elapsed(), 120000);
    EXPECT_TRUE(tool.ReadError.isEmpty());
    // An ASSERT, since last() below must not be called on an empty list. Entries are numbered from
    // 0, so the last one carries n - 1.
    ASSERT_EQ(tool.Entries.size(), n);
    EXPECT_EQ(tool.Entries.last(), QString::fromLatin1(folder) + QStringLiteral("entry%1.mp3").arg(n - 1));
}

} // namespace
