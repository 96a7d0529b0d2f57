// The rules of a run that are plain tables: which albums go into one
// statement, the gain tool's switches and calls, the options each stored
// choice gives, the scanner's list and result forms, the albums under a node.
#include "NormalizeTestSupport.h"

#include "analysis/NormalizeRGThread.h"
#include "analysis/NormalizeSelection.h"
#include "analysis/NormalizeSettings.h"
#include "analysis/NormalizeThread.h"

namespace {

// Counts up from first: Ids(3) gives 1, 2, 3, and n = 0 gives an empty list. With first left at 1
// an id equals its one-based position in the list, so the ids next to a group break also tell
// where the break lies.
QList<int> Ids(int n, int first = 1)
{
    QList<int> ids;
    for (int i = 0; i < n; ++i)
        ids << first + i;
    return ids;
}

// The index is padded to three digits, so Names(2) gives 000-X.mp3 and 001-X.mp3. A file's number
// is its index in the list, which makes the last of 320 names 319-X.mp3.
QStringList Names(int n, const QString& ext = QStringLiteral(".mp3"))
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("%1-X%2").arg(i, 3, 10, QLatin1Char('0')).arg(ext);
    return names;
}

} // namespace

TEST(NormalizeTables, AlbumFilterGroupsOfManyIds)
{
    // An empty selection has to give a condition that matches no row; an empty string here would
    // drop the restriction from the statement.
    EXPECT_EQ(BuildAlbumFilter({}), QStringLiteral(" (1=0) "));
    EXPECT_EQ(BuildAlbumFilter({7}), QStringLiteral(" (albumid in (7))"));
    // The ids stay in the order given and are not sorted. The outer parentheses hold the or-ed
    // groups together when the filter is combined with other conditions.
    EXPECT_EQ(BuildAlbumFilter({3, 1, 2}), QStringLiteral(" (albumid in (3,1,2))"));
    // A group ends before each position divisible by 950, provided more than 10 ids are left from
    // there on. 1909 ids therefore make groups of 949 and 960, the second holding its own 950 plus
    // the short rest of 10; 2000 ids make 949, 950 and 101.
    struct Case {
        int ids;
        int groups;
    } cases[] = {
        {949, 1},  {950, 1}, // 1 id from position 950 on: no new group for it
        {959, 1},            // 10 remain from 950
        {960, 2},            // 11 remain: a new group before the 950th
        {1909, 2},           // 10 remain from 1900
        {2000, 3},           // breaks before 950 and 1900
    };
    for (const Case& c : cases) {
        const QString f = BuildAlbumFilter(Ids(c.ids));
        EXPECT_EQ(f.count(QStringLiteral("albumid in (")), c.groups) << c.ids;
        EXPECT_TRUE(f.startsWith(QStringLiteral(" (albumid in (1,2,"))) << c.ids;
        EXPECT_TRUE(f.endsWith(QStringLiteral("))"))) << c.ids;
        // Every id once, in order.
        QString digits = f;
        // Takes the SQL text off so that just the comma-separated ids remain. The joint between
        // two groups becomes a comma, because removing it outright would run 949 and 950 together
        // into one number.
        digits.remove(QStringLiteral(" (albumid in (")).replace(QStringLiteral(") or albumid in ("), QStringLiteral(",")).remove(QStringLiteral("))"));
        QStringList expected;
        for (int id : Ids(c.ids))
            expected << QString::number(id);
        // Compared inside EXPECT_TRUE, so a failure prints the number of ids and not two strings
        // with up to 2000 of them.
        EXPECT_TRUE(digits == expected.join(QLatin1Char(','))) << c.ids;
    }
    // The counts above do not say where the breaks fall; these two checks pin them between 949 and
    // 950 and between 1899 and 1900.
    const QString f = BuildAlbumFilter(Ids(2000));
    EXPECT_TRUE(f.contains(QStringLiteral(",949) or albumid in (950,"))) << f.left(80).toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral(",1899) or albumid in (1900,")));
}

TEST(NormalizeTables, GainToolSwitchesForTheOptions)
{
    struct Case {
        TNormalizeOptions o;
        const char* switches;
    };
    auto opt = [](bool album, bool noClip, int target, bool force, bool undo) {
        TNormalizeOptions o;
        o.AlbumGain = album;
        o.NoClipping = noClip;
        o.TargetDB = target;
        o.ForceRecalc = force;
        o.Undo = undo;
        return o;
    };
    // The value after -d is the target minus 89: 95 gives 6, 80 gives -9, 150 gives 61. With
    // NoClipping set, -k takes the place of -d, so the target of 50 in the album maximum row
    // leaves no trace. A forced recalculation adds -s r, except under undo, where -u replaces the
    // gain, target and recalculation switches alike.
    const Case cases[] = {
        {opt(true, false, 89, false, false), "-p -c -q -o -f -a -d 0"},
        {opt(false, false, 95, false, false), "-p -c -q -o -f -r -d 6"},
        {opt(true, false, 80, false, false), "-p -c -q -o -f -a -d -9"},
        {opt(false, false, 150, true, false), "-p -c -q -o -f -r -d 61 -s r"},
        {opt(false, true, 95, false, false), "-p -c -q -o -f -r -k"},        // track maximum: no target
        {opt(true, true, 50, true, false), "-p -c -q -o -f -a -k -s r"},     // album maximum
        {opt(true, true, 95, true, true), "-p -c -q -o -f -u"},              // undo takes nothing else
    };
    for (const Case& c : cases)
        EXPECT_EQ(GainToolSwitches(c.o).join(QLatin1Char(' ')), QString::fromLatin1(c.switches));
}

TEST(NormalizeTables, GainToolCallsOfAtMost150Files)
{
    TNormalizeOptions o;
    o.AlbumGain = true;
    // 320 files split into 150, 150 and a rest of 20. The calls share one log name, and the split
    // keeps the order of the files.
    const QList<TGainToolInvocation> calls = GainToolInvocations(QStringLiteral("mp3gain"), Names(320), o);
    ASSERT_EQ(calls.size(), 3);
    const int sizes[] = {150, 150, 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].Files.size(), sizes[i]);
        EXPECT_EQ(calls[i].LogName, QStringLiteral("log.txt"));
        EXPECT_EQ(calls[i].Args.first(), QStringLiteral("mp3gain"));
        // Each path one argument, after the switches.
        EXPECT_EQ(calls[i].Args.mid(1 + GainToolSwitches(o).size()), calls[i].Files);
    }
    EXPECT_EQ(calls[2].Files.last(), Names(320).last());

    // 150 exactly: one call; none without files.
    EXPECT_EQ(GainToolInvocations(QStringLiteral("mp3gain"), Names(150), o).size(), 1);
    // Without files the list of calls is empty, so no caller gets an invocation made of switches
    // alone.
    EXPECT_TRUE(GainToolInvocations(QStringLiteral("mp3gain"), {}, o).isEmpty());

    // Files the tool does not take stay out.
    const QStringList mixed{"000-A.mp3", "001-B.ogg", "002-C.M4A", "003-D.mp4", "004-E.aac", "005-F.mp2"};
    // The choice goes by the extension: .mp3 and .mp2 stay, while .ogg, .M4A, .mp4 and .aac drop
    // out.
    EXPECT_EQ(GainToolInvocations(QStringLiteral("mp3gain"), mixed, o).first().Files, (QStringList{"000-A.mp3", "005-F.mp2"}));
}

TEST(NormalizeTables, UndoRunsAFirstSeriesIntoItsOwnLog)
{
    TNormalizeOptions o;
    o.Undo = true;
    // 200 files need two calls, 150 and 50, and undo makes the whole series twice, hence four.
    // Calls 0 and 1 log to log.txt~, calls 2 and 3 to log.txt; both series carry the same
    // switches.
    const QList<TGainToolInvocation> calls = GainToolInvocations(QStringLiteral("/usr/bin/mp3gain"), Names(200), o);
    ASSERT_EQ(calls.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].LogName, i < 2 ? QStringLiteral("log.txt~") : QStringLiteral("log.txt"));
        // The first seven arguments are the program path and six switches; the file names start
        // after them.
        EXPECT_EQ(calls[i].Args.mid(0, 7).join(QLatin1Char(' ')), QStringLiteral("/usr/bin/mp3gain -p -c -q -o -f -u"));
    }
    EXPECT_EQ(calls[1].Files.size(), 50);
}

TEST(NormalizeTables, StoredChoicesGiveTheRunsOptions)
{
    // The two targets differ, so an option set that took its target from the wrong mode would
    // show.
    TNormalizeSettings s;
    s.Mp3G = 95;
    s.RG = 80;
    // Each row sets exactly one of the five stored choices; the last two columns are the expected
    // result. Both album choices give AlbumGain, both maximum choices give NoClipping, and undo
    // gives neither.
    struct Case {
        bool single, album, trackMax, albumMax, undo;
        bool albumGain, noClipping;
    } cases[] = {
        {true, false, false, false, false, false, false},
        {false, true, false, false, false, true, false},
        {false, false, true, false, false, false, true},
        {false, false, false, true, false, true, true},
        {false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Every pass writes the five flags anew, because s is reused and a choice left over from
        // the row before would count as a second one.
        s.MP3GSingle = c.single;
        s.MP3GAlbum = c.album;
        s.MP3GTrackMax = c.trackMax;
        s.MP3GAlbumMax = c.albumMax;
        s.MP3GUndo = c.undo;
        const TNormalizeOptions o = s.OptionsFor(NORMALIZE_MODE_GAINTOOL);
        EXPECT_EQ(o.AlbumGain, c.albumGain);
        EXPECT_EQ(o.NoClipping, c.noClipping);
        EXPECT_EQ(o.Undo, c.undo);
        EXPECT_EQ(o.TargetDB, 95);
    }
    // ReplayGain has fields of its own: RGRemove becomes Undo, RGMissing becomes OnlyMissing and
    // RG the target, so 80 is expected and not the gain tool's 95.
    s.RGRemove = true;
    s.RGMissing = true;
    const TNormalizeOptions rg = s.OptionsFor(NORMALIZE_MODE_REPLAYGAIN);
    EXPECT_TRUE(rg.Undo);
    EXPECT_TRUE(rg.OnlyMissing);
    EXPECT_FALSE(rg.AlbumGain);
    EXPECT_FALSE(rg.NoClipping);
    EXPECT_EQ(rg.TargetDB, 80);
    // Values outside 50 to 150 move to the nearer bound.
    EXPECT_EQ(ClampTargetDB(200), 150);
    EXPECT_EQ(ClampTargetDB(-3), 50);
}

TEST(NormalizeTables, ScannerListAndResultForms)
{
    const QByteArray list = ScannerListBytes({QStringLiteral("/m/ä.flac"), QStringLiteral("/m/b.flac")});
    EXPECT_TRUE(list.startsWith("\xFF\xFE"));
    // Skips the two bytes of the byte order mark and halves the rest, since fromUtf16 counts
    // 16-bit units. Without the mark it reads in the host's byte order, so this check expects a
    // little-endian machine. The last entry ends with CR LF as well.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(list.constData() + 2), (list.size() - 2) / 2),
              QStringLiteral("/m/ä.flac\r\n/m/b.flac\r\n"));

    // The scanner's own number form: "." and no grouping, whatever the user's.
    struct Gain {
        const char* text;
        bool ok;
        double value;
    } gains[] = {{"-7.250000", true, -7.25}, {"12.500000", true, 12.5}, {"?", false, 0}, {"1,500000", false, 0},
                 {"1,234.5", false, 0},     {"", false, 0},            {"nan", false, 0}};
    for (const Gain& g : gains) {
        double v = 0;
        EXPECT_EQ(ParseScannerGain(QString::fromLatin1(g.text), v), g.ok) << g.text;
        // The value is compared just for accepted text; a refused row's 0 is a filler.
        if (g.ok) {
            EXPECT_DOUBLE_EQ(v, g.value);
        }
    }

    // A result in the list's encoding (UTF-16 LE), tabs, the album gain last.
    const QString text = QStringLiteral("/m/ä.flac\t-3.120000\r\n/m/b.flac\t?\r\n-2.500000\r\n");
    // The length is given and the low byte of each character is written first by hand, so the
    // input is UTF-16 LE on any host.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    // The same text as UTF-16 with its mark, UTF-8 with its mark and plain UTF-8 has to parse
    // alike.
    for (const QByteArray& data : {utf16, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toUtf8()}) {
        TScannerResult r;
        ASSERT_TRUE(ParseScannerResult(data, r));
        // Three lines give two entries: the one without a tab is the album gain. The gains remain
        // text here, "?" included, and ParseScannerGain decides later whether one is a number.
        ASSERT_EQ(r.Lines.size(), 2);
        EXPECT_EQ(r.Lines[0].first, QStringLiteral("/m/ä.flac"));
        EXPECT_EQ(r.Lines[0].second, QStringLiteral("-3.120000"));
        EXPECT_EQ(r.Lines[1].second, QStringLiteral("?"));
        EXPECT_EQ(r.AlbumGain, QStringLiteral("-2.500000"));
    }
    // A mark with nothing behind it counts as a failed result, just like no bytes.
    TScannerResult empty;
    EXPECT_FALSE(ParseScannerResult(QByteArray("\xFF\xFE", 2), empty));
    EXPECT_FALSE(ParseScannerResult(QByteArray(), empty));

    // The file the scanner could not decode is the one its message quotes.
    const QString console = QStringLiteral("Calculating replayGain for 3 file(s)...\na.flac... -3.1\n"
                                           "b c.flac...Exception: Could not create channel for \"/m/b c.flac\", code=41\n");
    EXPECT_EQ(FailedScannerEntry(console, {"/m/a.flac", "/m/b c.flac", "/m/c.flac"}), QStringLiteral("/m/b c.flac"));
    // This message quotes no path from the list, so the answer is empty and no file gets the blame
    // for a full disk.
    EXPECT_EQ(FailedScannerEntry(QStringLiteral("FileError: /tmp/r.txt: No space left on device\n"), {"/m/a.flac"}), QString());
}

namespace {

// A node with a fixed id and fixed children. The id -1 serves as a node that is no album, such as
// a folder or an artist.
struct TFakeNode : INormalizeTreeNode {
    int id;
    QList<std::shared_ptr<INormalizeTreeNode>> kids;
    explicit TFakeNode(int albumId, QList<std::shared_ptr<INormalizeTreeNode>> children = {}) : id(albumId), kids(std::move(children)) {}
    int AlbumID() const override { return id; }
    QList<std::shared_ptr<INormalizeTreeNode>> Children() const override { return kids; }
};

// Returns the interface pointer so that calls can be nested as each other's children.
std::shared_ptr<INormalizeTreeNode> N(int id, QList<std::shared_ptr<INormalizeTreeNode>> kids = {})
{
    return std::make_shared<TFakeNode>(id, std::move(kids));
}

} // namespace

TEST(NormalizeTables, AlbumsUnderANode)
{
    // The node's own album first, then its children; album children are
    // taken without their own children.
    EXPECT_EQ(AlbumIDsOfNode(*N(5, {N(6, {N(7)})})), (QList<int>{5, 6}));
    // Folder > artists > albums, in walking order, each album once.
    const auto tree = N(-1, {N(-1, {N(3), N(1)}), N(2, {N(9)}), N(-1, {N(-1, {N(4), N(3)})})});
    // Traced: the first branch gives 3 and 1, album 2 is taken without its child 9, and the last
    // branch adds 4. The second 3 is dropped, so a repeated album keeps its first place.
    EXPECT_EQ(AlbumIDsOfNode(*tree), (QList<int>{3, 1, 2, 4}));
    EXPECT_TRUE(AlbumIDsOfNode(*N(-1, {N(-1)})).isEmpty());
}

TEST(NormalizeTables, MmkcliReachesTheTables)
{
    // Uses EXPECT_EQ because the ASSERT macros return without a value and cannot stand in a lambda
    // that returns the output.
    auto call = [](const QStringList& args) {
        const mmktest::RunResult r = mmktest::Mmkcli(QStringList{QStringLiteral("call")} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out;
    };
    EXPECT_EQ(call({"BuildAlbumFilter", "2000"}).count(QStringLiteral("albumid in (")), 3);
    // One line per call: log name, number of files, first file, last file.
    EXPECT_EQ(call({"GainToolInvocations", "320", "AlbumGain=1"}),
              QStringLiteral("log.txt|150|000.mp3|149.mp3\nlog.txt|150|150.mp3|299.mp3\nlog.txt|20|300.mp3|319.mp3\n"));
    EXPECT_EQ(call({"GainToolSwitches", "AlbumGain=1", "TargetDB=89"}), QStringLiteral("-p -c -q -o -f -a -d 0\n"));
    // A refused number is reported as False with the gain at zero; the exit code is still 0.
    EXPECT_EQ(call({"ParseScannerGain", "1,5"}), QStringLiteral("False\ngain=0.000000\n"));
}
