// The playlist editor model without a view: the playing order (queue,
// shuffle with a seed, StopAtEnd, the playback filter), editing with its
// one-step undo, sorting and duplicates, the dump file, and the background
// reader that completes bare entries.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Registry.h"
#include "core/MkThread.h"
#include "player/BackgroundScanner.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Runs one slice of the main loop: pending Qt events first, then the calls that worker threads
// have left for the main thread. The readers report through these, so a test that waits for one
// has to call this repeatedly. It is no sleep: with no events pending, processEvents returns
// before the time is up.
void Pump(int ms = 10)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    TMkThread::CheckSynchronize();
}

// Lets stopped readers hand themselves over, so no test leaves one behind.
void Settle()
{
    // The wait is bounded at ten seconds, so a reader that never ends delays the run but does not
    // hang it.
    QElapsedTimer t;
    t.start();
    while (TBackGroundScanner::ActiveCount() > 0 && t.elapsed() < 10000)
        Pump();
}

// Builds an entry that counts as already read, so the editor has no reason to start a reader for
// it. Without an artist the album stays empty too, which gives the tests a fully tagless entry.
RPENodeData Entry(const QString& name, const QString& artist = QString(), const QString& title = QString(),
                  const QString& genre = QString())
{
    RPENodeData d;
    d.FileName = QStringLiteral("/music/") + name;
    d.DisplayText = name;
    d.Artist = artist;
    d.Title = title;
    d.Genre = genre;
    d.Album = artist.isEmpty() ? QString() : QStringLiteral("Album");
    // Durations are fractions of a day: 60 / 86400 is one minute, shown as "01:00" by the model
    // and written as 600 (tenths of a second) in the dump.
    d.Duration = 60 / 86400.0;
    d.Scanned = true;
    return d;
}

// Names of the entries in list order.
using ptest::Names;

QString NameOf(const TMP3Item* item) { return item ? QFileInfo(item->FileName).fileName() : QStringLiteral("-"); }

// Gives each test a fresh editor created with false, so it neither starts from a dump nor depends
// on an earlier test. Entries go in through Fill and playback is stepped with Next.
struct EditorTest : ::testing::Test {
    void SetUp() override
    {
        ed = std::make_unique<TPlaylistEditor>(QStringLiteral("test"), false);
        ed->ShowPlayingEntry = [] { return false; };
    }
    void TearDown() override
    {
        // The editor goes first and Settle waits afterwards, so that a reader it started is told
        // to stop before the wait begins.
        ed.reset();
        Settle();
    }
    // Entries a, b, c … as copies from another editor (no background read).
    void Fill(const QStringList& names)
    {
        QList<RPENodeData> list;
        for (const QString& n : names)
            list << Entry(n);
        ed->DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
        // With no current entry the search for the next one starts at the focus, so the focus is
        // put in a known place.
        ed->FocusNode(ed->First());
    }
    // Plays the player's part: GetNextItem chooses the entry and MarkPlaying confirms that it has
    // started. Both steps are needed for the next call to go on from there. With nothing left to
    // play there is nothing to confirm, and "-" is returned.
    QString Next(bool stopAtEnd)
    {
        TMP3Item* item = ed->GetNextItem(stopAtEnd);
        if (item)
            ed->MarkPlaying();
        return NameOf(item);
    }
    std::unique_ptr<TPlaylistEditor> ed;
};

TEST_F(EditorTest, AnEmptyEditorHasNothingToPlayOrCopy)
{
    struct Pos {
        TMP3Item* item;
        int position, count;
        double total;
    };
    QList<Pos> calls;
    // The handler is set before the getters are called, so the single call counted below also
    // shows that asking an empty editor for items reports no position.
    ed->OnPosition = [&](TMP3Item* item, int position, double total, double, int count) {
        calls << Pos{item, position, count, total};
    };
    EXPECT_EQ(ed->GetNextItem(false), nullptr);
    EXPECT_EQ(ed->GetFocusedItem(), nullptr);
    EXPECT_EQ(ed->GetPreviousItem(), nullptr);
    EXPECT_TRUE(ed->ClipboardText().isEmpty());
    ed->NotifyPosition();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().item, nullptr);
    EXPECT_EQ(calls.first().position, 0);
    EXPECT_EQ(calls.first().count, 0);
}

TEST_F(EditorTest, NextStopsAtTheEndOrWrapsAround)
{
    Fill({"a", "b", "c"});
    // Index 2 is the last of three entries, so the next step has to either stop or wrap.
    ed->PlayNode(ed->NodeAt(2));
    ed->MarkPlaying();
    EXPECT_EQ(Next(true), QStringLiteral("-"));
    EXPECT_EQ(ed->CurrentNode, nullptr);
    // The stop has cleared CurrentNode, so the last entry is played again before wrapping is
    // tried: from c the search goes on at a, and one step back from a leads to c.
    ed->PlayNode(ed->NodeAt(2));
    EXPECT_EQ(Next(false), QStringLiteral("a"));
    EXPECT_EQ(NameOf(ed->GetPreviousItem()), QStringLiteral("c"));
}

TEST_F(EditorTest, AQueuedEntryPlaysNextThenPlaybackGoesOnAfterIt)
{
    Fill({"a", "b", "c", "d", "e"});
    ed->PlayNode(ed->NodeAt(0));
    ed->MarkPlaying();
    // Queuing during playback only marks the entry: a stays current until the next item is asked
    // for. Then d (index 3) is taken, and the order goes on from there with e, not back at b.
    ed->SetNextNode(ed->NodeAt(3));
    EXPECT_EQ(ed->CurrentNode, ed->NodeAt(0));
    EXPECT_TRUE(ed->data(ed->index(3, 1), TPlaylistEditor::IsQueuedRole).toBool());
    EXPECT_EQ(Next(false), QStringLiteral("d"));
    EXPECT_EQ(Next(false), QStringLiteral("e"));
    // While nothing plays, queuing makes the entry current at once.
    ed->ClearPlaying();
    ed->SetNextNode(ed->NodeAt(1));
    EXPECT_EQ(ed->CurrentNode, ed->NodeAt(1));
    EXPECT_EQ(ed->QueuedNext, nullptr);
}

TEST_F(EditorTest, ShuffleWithASeedPlaysEachEntryOnceThenStopsAtTheEnd)
{
    Fill({"a", "b", "c", "d", "e", "f"});
    ed->SetShuffle(true);
    // The seed is set before the first pick, and the second editor below repeats the same sequence
    // of calls. The equal order depends on both: a pick made before seeding would already differ.
    ed->SetRandomSeed(42);
    ed->PlayNode(ed->NodeAt(0));
    ed->MarkPlaying();
    // The first entry was started by hand, so five picks complete the pass over six entries. A set
    // of size 6 then means that no name came twice.
    QStringList order{QStringLiteral("a")};
    for (int i = 0; i < 5; ++i)
        order << Next(true);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 6) << order.join(',').toStdString();
    // The seventh request finds every entry played and stops. The history is emptied with it, so
    // that a later pass can choose from all entries again.
    EXPECT_EQ(Next(true), QStringLiteral("-"));
    EXPECT_TRUE(ed->ShuffleHistory.isEmpty());
    // The same seed gives the same order.
    TPlaylistEditor again(QStringLiteral("test2"), false);
    QList<RPENodeData> list;
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        list << Entry(QString::fromLatin1(n));
    again.DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
    again.SetShuffle(true);
    again.SetRandomSeed(42);
    again.PlayNode(again.NodeAt(0));
    again.MarkPlaying();
    QStringList second{QStringLiteral("a")};
    for (int i = 0; i < 5; ++i) {
        // Next works on the fixture's editor only, so choosing and confirming are written out for
        // this one.
        second << NameOf(again.GetNextItem(true));
        again.MarkPlaying();
    }
    EXPECT_EQ(second, order);
}

TEST_F(EditorTest, ShuffleWithoutStopKeepsTheMostRecentThirdExcluded)
{
    Fill({"a", "b", "c", "d", "e", "f"});
    ed->SetShuffle(true);
    ed->SetRandomSeed(7);
    ed->PlayNode(ed->NodeAt(0));
    ed->MarkPlaying();
    // Five picks after the first bring the order to six names before the checking rounds begin.
    QStringList order{QStringLiteral("a")};
    for (int i = 0; i < 5; ++i)
        order << Next(false);
    for (int round = 0; round < 20; ++round) {
        const QString next = Next(false);
        // A third of six entries is two, so the last two names played must not be chosen. If the
        // order ends in e, b, the next pick may be a, c, d or f. The check comes before the new
        // name is appended, otherwise it would always find itself.
        EXPECT_FALSE(order.mid(order.size() - 2).contains(next)) << order.join(',').toStdString() << " then " << next.toStdString();
        order << next;
    }
}

TEST_F(EditorTest, ThePlaybackFilterEndsAfterOnePassWhenNothingPasses)
{
    QList<RPENodeData> list{Entry("a", "X", "A", "Rock"), Entry("b", "X", "B", "Pop"), Entry("c", "X", "C", "Rock")};
    ed->DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
    ed->FocusNode(ed->First());
    // No entry is Jazz. Because stopAtEnd is false the search may wrap, so it needs its own end
    // after one pass; without that it would circle for ever. The shuffled search below has to meet
    // the same condition.
    ed->PlaybackFilter = [](const QString& genre, int) { return genre == QLatin1String("Jazz"); };
    EXPECT_EQ(Next(false), QStringLiteral("-"));
    ed->SetShuffle(true);
    ed->SetRandomSeed(3);
    ed->PlayNode(ed->NodeAt(0));
    EXPECT_EQ(Next(false), QStringLiteral("-"));
    ed->SetShuffle(false);
    ed->PlaybackFilter = [](const QString& genre, int) { return genre == QLatin1String("Pop"); };
    // Starting from c, the search wraps to a (Rock, passed over) and accepts b (Pop), so the
    // filter and the wrap work together.
    ed->PlayNode(ed->NodeAt(2));
    EXPECT_EQ(Next(false), QStringLiteral("b"));
}

TEST_F(EditorTest, RemovingThePlayingEntryForgetsItAndNextFollowsTheFocus)
{
    Fill({"a", "b", "c", "d"});
    ed->PlayNode(ed->NodeAt(1));
    ed->MarkPlaying();
    // Fill has focused the first entry. It is deselected explicitly so that RemoveSelected takes b
    // alone.
    ed->SetSelected(ed->First(), false);
    ed->SetSelected(ed->NodeAt(1), true);
    ed->RemoveSelected();
    EXPECT_EQ(Names(*ed), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(ed->CurrentNode, nullptr);
    // After b at index 1 is removed, the focus is on c, which has moved up to that index. With
    // CurrentNode empty, Next counts from this focus and gives d, not the first entry.
    EXPECT_EQ(ed->FocusedNode(), ed->NodeAt(1));
    EXPECT_EQ(Next(false), QStringLiteral("d"));
}

TEST_F(EditorTest, UndoRestoresTheStateBeforeTheLastEditOnly)
{
    Fill({"a", "b", "c", "d"});
    ed->ClearSelection();
    ed->SetSelected(ed->NodeAt(1), true);
    ed->RemoveSelected();
    EXPECT_EQ(Names(*ed), (QStringList{"a", "c", "d"}));
    ed->Undo();
    EXPECT_EQ(Names(*ed), (QStringList{"a", "b", "c", "d"}));

    ed->ClearSelection();
    ed->SetSelected(ed->NodeAt(3), true);
    // The first of two edits in a row: d goes above a. The second moves d and a to the end, giving
    // b, c, d, a. One undo must return to d, a, b, c, not to the list from before both edits.
    ed->MoveSelected(ed->NodeAt(0), TDropMode::Above);
    EXPECT_EQ(Names(*ed), (QStringList{"d", "a", "b", "c"}));
    ed->ClearSelection();
    ed->SetSelected(ed->NodeAt(0), true);
    ed->SetSelected(ed->NodeAt(1), true);
    ed->MoveSelectedToEnd();
    EXPECT_EQ(Names(*ed), (QStringList{"b", "c", "d", "a"}));
    // Starts as true, so that false afterwards proves the callback was called: after one undo
    // there is no further step.
    bool available = true;
    ed->OnUndoAvailable = [&](bool on) { available = on; };
    ed->Undo();
    EXPECT_FALSE(available);
    EXPECT_EQ(Names(*ed), (QStringList{"d", "a", "b", "c"}));
}

TEST_F(EditorTest, MovingKeepsTheOrderOfTheMovedEntries)
{
    Fill({"a", "b", "c", "d", "e"});
    ed->ClearSelection();
    for (int r : {1, 3})
        ed->SetSelected(ed->NodeAt(r), true);
    // The target e is not part of the block b, d, which is placed after it in its old relative
    // order. The selection survives the move, so MoveSelectedToTop acts on the same two entries.
    ed->MoveSelected(ed->NodeAt(4), TDropMode::Below);
    EXPECT_EQ(Names(*ed), (QStringList{"a", "c", "e", "b", "d"}));
    ed->MoveSelectedToTop();
    EXPECT_EQ(Names(*ed), (QStringList{"b", "d", "a", "c", "e"}));
    // A selected target: the block lands where the target was.
    ed->MoveSelected(ed->NodeAt(0), TDropMode::Above);
    EXPECT_EQ(Names(*ed), (QStringList{"b", "d", "a", "c", "e"}));
    EXPECT_TRUE(ed->Changed);
}

TEST_F(EditorTest, SortAndDuplicatesByKey)
{
    QList<RPENodeData> list{Entry("z.mp3", "beta", "Two"), Entry("y.mp3", "Alpha", "One"), Entry("x.mp3", "alpha", "one"),
                            Entry("w.mp3"), Entry("v.mp3")};
    ed->DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
    ed->ClearSelection();
    // The second argument limits the sort to the selected entries; with false all five take part
    // even though nothing is selected.
    ed->Sort(TPlaylistEditor::KeyTags, false);
    // Empty tags first; equal keys (ignoring case) in no given order.
    EXPECT_EQ(Names(*ed).mid(0, 2), (QStringList{"w.mp3", "v.mp3"}));
    EXPECT_EQ(Names(*ed).last(), QStringLiteral("z.mp3"));
    ed->Sort(TPlaylistEditor::KeyFileName, false);
    EXPECT_EQ(Names(*ed), (QStringList{"v.mp3", "w.mp3", "x.mp3", "y.mp3", "z.mp3"}));
    // Only the selected places take part.
    ed->ClearSelection();
    ed->SetSelected(ed->NodeAt(0), true);
    ed->SetSelected(ed->NodeAt(4), true);
    // Only places 0 and 4 are sorted between themselves. They hold v.mp3 (no tags) and z.mp3
    // (beta), which are already in order, so the list stays as it was and the three entries
    // between them do not move.
    ed->Sort(TPlaylistEditor::KeyTags, true);
    EXPECT_EQ(Names(*ed), (QStringList{"v.mp3", "w.mp3", "x.mp3", "y.mp3", "z.mp3"}));
    ed->ClearSelection();
    // The first of each group in list order stays: v.mp3 is kept over w.mp3, and x.mp3 over y.mp3,
    // since their tags differ only in case.
    ed->RemoveDuplicates(TPlaylistEditor::KeyTags, false);
    // alpha/one twice (one removed), the two tagless scanned entries are one.
    EXPECT_EQ(Names(*ed), (QStringList{"v.mp3", "x.mp3", "z.mp3"}));
}

TEST_F(EditorTest, DuplicatesByTagsTellUnreadEntriesApartByTheirFiles)
{
    QList<RPENodeData> list{Entry("a.mp3"), Entry("b.mp3"), Entry("a.mp3"), Entry("c.mp3", "X", "T"), Entry("d.mp3", "x", "t")};
    // The first three entries have empty tags because they are unread, not because the files have
    // none. Comparing them by tags would merge a.mp3 with b.mp3, so their files decide and only
    // the second a.mp3 goes. The read entries X/T and x/t still count as equal.
    for (int i : {0, 1, 2})
        list[i].Scanned = false;
    ed->DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
    ed->ClearSelection();
    ed->RemoveDuplicates(TPlaylistEditor::KeyTags, false);
    EXPECT_EQ(Names(*ed), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    // A second pass by full path finds nothing more to remove, as the repeated a.mp3 has already
    // gone.
    ed->RemoveDuplicates(TPlaylistEditor::KeyFullPath, false);
    EXPECT_EQ(Names(*ed), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(EditorTest, RandomizeWithASeedIsAPermutation)
{
    Fill({"a", "b", "c", "d", "e", "f", "g", "h"});
    ed->ClearSelection();
    ed->SetRandomSeed(11);
    ed->Randomize(false);
    const QStringList shuffled = Names(*ed);
    // Sorting the result and comparing it with the input shows that no entry was lost or doubled.
    // The seed keeps the last check steady: without it, one run in 40320 (8!) could leave the
    // order unchanged.
    QStringList sorted = shuffled;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_NE(shuffled, sorted);
}

TEST_F(EditorTest, QuickFilterHidesWhatDoesNotMatch)
{
    QList<RPENodeData> list{Entry("a.mp3", "Anna", "Sun"), Entry("b.mp3", "Bert", "Moon"), Entry("c.mp3", "Carl", "Sunset")};
    ed->DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
    // Plain text matches any part of a word without regard to case, so "sun" finds both Sun and
    // Sunset. In quotes it has to be a whole word, which hides Sunset. Entries are only flagged as
    // Hidden and keep their index; an empty filter shows them again.
    ed->QuickFilter(QStringLiteral("sun"));
    EXPECT_FALSE(ed->NodeAt(0)->Hidden);
    EXPECT_TRUE(ed->NodeAt(1)->Hidden);
    EXPECT_FALSE(ed->NodeAt(2)->Hidden);
    ed->QuickFilter(QStringLiteral("\"sun\""));
    EXPECT_TRUE(ed->NodeAt(2)->Hidden);
    ed->QuickFilter(QString());
    EXPECT_FALSE(ed->NodeAt(1)->Hidden);
}

TEST_F(EditorTest, TheModelShowsNumberTitleAndDuration)
{
    Fill({"a", "b"});
    ed->PlayNode(ed->NodeAt(1));
    EXPECT_EQ(ed->rowCount(), 2);
    EXPECT_EQ(ed->columnCount(), 3);
    // Rows count from 0 but are shown from 1. The cell has a dot after the number, while the
    // clipboard text below has the bare number.
    EXPECT_EQ(ed->data(ed->index(1, 0)).toString(), QStringLiteral("2."));
    EXPECT_EQ(ed->data(ed->index(1, 1)).toString(), QStringLiteral("b"));
    EXPECT_EQ(ed->data(ed->index(1, 2)).toString(), QStringLiteral("01:00"));
    EXPECT_TRUE(ed->data(ed->index(1, 1), TPlaylistEditor::IsCurrentRole).toBool());
    // The header and the clipboard texts are German, so this test needs the language to be DEU.
    // The language test at the end of the file sets it back for that reason.
    EXPECT_EQ(ed->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dauer"));
    const QString clip = ed->ClipboardText();
    EXPECT_TRUE(clip.startsWith(QStringLiteral("Nr.\tZusammenfassung\tDauer\r\n1\ta\t01:00\r\n")));
}

// ---- The dump ------------------------------------------------------------------------------

QByteArray LittleEndianUtf16(const QString& s)
{
    // Puts the byte-order mark first, then each code unit with its low byte in front: "a" (U+0061)
    // becomes 61 00. Characters beyond 16 bits pass through as their two surrogates.
    QByteArray b("\xFF\xFE");
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

TEST(EditorDump, WrittenInItsFormatAndRestoredWithTheMarks)
{
    const QString dump = GetApplicationDataFolder() + QStringLiteral("-dumptestLastPlaylist.dmp");
    // An editor created with true loads the dump of its name, so one left by an earlier run would
    // add entries and break the counts below.
    QFile::remove(dump);
    {
        // The inner block ends this editor's life, and the dump is expected on disk once it has
        // gone. Each of the three marks is set on a different entry, so they can be told apart in
        // the file.
        TPlaylistEditor ed(QStringLiteral("dumptest"), true);
        QList<RPENodeData> list{Entry("a.mp3", "Anna", "Sun"), Entry("b.mp3", "Bert", "Моон"), Entry("c.mp3")};
        list[0].TrackNumber = 1;
        list[1].TrackNumber = 2;
        ed.DropFromPlaylist(list, nullptr, TDropMode::Nowhere);
        ed.PlayNode(ed.NodeAt(1));
        ed.ClearSelection();
        ed.SetFocusedNode(ed.NodeAt(2));
        ed.SetTopNode(ed.NodeAt(0));
    }
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    ASSERT_TRUE(raw.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and counts the rest in 16-bit units. The bytes are taken as
    // they lie in memory, which fits a little-endian machine.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + 2), (raw.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // One line for the list's name, 15 lines for each of three entries, and the empty piece that
    // split leaves after the last line break: 47. The first line is empty because no list file was
    // opened.
    ASSERT_EQ(lines.size(), 1 + 3 * 15 + 1);
    EXPECT_EQ(lines.first(), QString());
    // Playing it found the file missing.
    EXPECT_EQ(lines.mid(16, 15),
              (QStringList{"b.mp3", "/music/b.mp3", "Bert", "Album", "Моон", "600", "0", "-1", "-1", "", "", "2", "1", "", ""}));
    // The line at offset 12 of an entry holds its mark. Here the current entry b has 1, the
    // focused entry c has 2 and the top entry a has 4.
    EXPECT_EQ(lines.at(1 + 2 * 15 + 12), QStringLiteral("2"));
    EXPECT_EQ(lines.at(1 + 12), QStringLiteral("4"));

    TPlaylistEditor back(QStringLiteral("dumptest"), true);
    EXPECT_EQ(Names(back), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(back.FocusedNode(), back.NodeAt(2));
    EXPECT_EQ(back.TopNode(), back.NodeAt(0));
    // The current entry is loaded for the player, and nothing plays.
    EXPECT_EQ(back.CurrentNode, nullptr);
    EXPECT_EQ(back.CurrentItem->FileName, QStringLiteral("/music/b.mp3"));
    EXPECT_TRUE(back.NodeAt(0)->Data.Scanned);
    // An entry with a tag missing is read again.
    EXPECT_FALSE(back.NodeAt(2)->Data.Scanned);
    // The third entry is unread again, so a reader may be at work. This test has no fixture to
    // clean up after it and has to stop the reader and wait itself.
    back.StopScanner();
    Settle();
}

TEST(EditorDump, ADamagedOrForeignDumpStartsAnEmptyEditor)
{
    const QString dump = GetApplicationDataFolder() + QStringLiteral("-brokenLastPlaylist.dmp");
    // One entry of 15 lines. The sixth is the duration, the twelfth and thirteenth are the track
    // number and the mark, here x and y.
    const QString block = QStringLiteral("a\r\n/music/a.mp3\r\nA\r\nB\r\nC\r\n600\r\n-1\r\n-1\r\n0\r\n\r\n\r\nx\r\ny\r\n\r\n\r\n");
    // Each case pairs the bytes of a dump with the number of entries expected from it. A dump is
    // taken whole or not at all: with a complete block followed by one cut after 20 characters the
    // count is 0, not 1. The same goes for a duration that is no number, a missing byte-order mark
    // and an odd number of bytes.
    struct Case {
        QByteArray bytes;
        int entries;
    } cases[] = {
        {LittleEndianUtf16(QStringLiteral("list.m3u\r\n") + block + block), 2},
        // Track number and marks that are no numbers are still read.
        {LittleEndianUtf16(QStringLiteral("list.m3u\r\n") + block), 1},
        {LittleEndianUtf16(QStringLiteral("list.m3u\r\n") + block + block.left(20)), 0},
        {LittleEndianUtf16(QStringLiteral("list.m3u\r\n") + QString(block).replace(QStringLiteral("600"), QStringLiteral("ten"))), 0},
        {QByteArray("list.m3u\r\n") + block.toUtf8(), 0},
        {QByteArray("\xFF\xFE\x41"), 0},
    };
    for (const Case& c : cases) {
        QFile f(dump);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        TPlaylistEditor ed(QStringLiteral("broken"), false);
        // The editor was created with false, so the dump is loaded by hand.
        ed.LoadDump(dump);
        EXPECT_EQ(ed.Count(), c.entries);
        ed.StopScanner();
    }
    Settle();
}

// ---- The background reader -------------------------------------------------------------------

struct ReaderTest : ::testing::Test {
    // Makes one tagged MP3 of a one-second tone and copies it 500 times. The copies are quick to
    // make, yet give a reader enough work to be caught in the middle. The names are padded to
    // three digits, as in f007.mp3.
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("reader"));
        const QString wav = dir + QStringLiteral("/tone.wav");
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        const QString seed = dir + QStringLiteral("/seed.mp3");
        ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "32", "--ta", "Anna", "--tl", "Hits", "--tt", "Song", "--tn", "4", wav, seed})
                      .exitCode,
                  0);
        for (int i = 0; i < 500; ++i) {
            const QString f = dir + QStringLiteral("/f%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
            ASSERT_TRUE(QFile::copy(seed, f));
            files << f;
        }
    }
    void TearDown() override { Settle(); }
    QString dir;
    QStringList files;
};

TEST_F(ReaderTest, FillsBareEntriesWhileEntriesAreAdded)
{
    TPlaylistEditor ed(QStringLiteral("reader"), false);
    // Adds half of the files and lets the loop run a few times, so that the second half can arrive
    // while the reader is already at work on the first.
    ed.AddFiles(files.mid(0, 250));
    for (int i = 0; i < 5; ++i)
        Pump();
    ed.AddFiles(files.mid(250));
    ed.AddFiles({dir + QStringLiteral("/missing.mp3")});
    QElapsedTimer t;
    t.start();
    // Waits until the reader has gone and every entry is read; neither alone shows that the work
    // is finished. The time limit turns a stuck reader into a failure at the next check.
    while ((ed.Scanner || !ed.AllScanned()) && t.elapsed() < 60000)
        Pump();
    ASSERT_TRUE(ed.AllScanned());
    for (int i = 0; i < 500; ++i) {
        const RPENodeData& d = ed.NodeAt(i)->Data;
        // The tone lasts one second, so anything above half a second proves that a real duration
        // was read, whatever padding the encoder adds.
        EXPECT_GT(d.Duration, 0.5 / 86400) << i;
        EXPECT_EQ(d.Title, QStringLiteral("Song"));
        EXPECT_EQ(d.TrackNumber, 4);
        EXPECT_TRUE(d.Exists);
    }
    EXPECT_EQ(ed.NodeAt(0)->Data.DisplayText, QStringLiteral("Song (von Anna)"));
    // The missing file was added last, at index 500. It still becomes Scanned, with Exists false
    // and no duration; otherwise AllScanned would never turn true and the entry would keep being
    // read.
    const RPENodeData& missing = ed.NodeAt(500)->Data;
    EXPECT_TRUE(missing.Scanned);
    EXPECT_FALSE(missing.Exists);
    EXPECT_EQ(missing.Duration, 0);
}

TEST_F(ReaderTest, StopsAtOnceWhenTheEditorGoes)
{
    // Returns whether all readers ended within a minute, pumping meanwhile because they need the
    // main thread to hand themselves over.
    const auto allEnded = [] {
        QElapsedTimer t;
        t.start();
        while (TBackGroundScanner::ActiveCount() > 0 && t.elapsed() < 60000)
            Pump();
        return TBackGroundScanner::ActiveCount() == 0;
    };
    // A reader that has not begun: the editor's end does not wait for it
    // (it could not move on its own), and the reader ends without being let go.
    {
        // Lifts the hold in a destructor, because a failing ASSERT returns from the test at once
        // and would leave new threads held for the tests that follow.
        struct Release {
            ~Release() { TMkThread::HoldNewThreads(false); }
        } release;
        // Has to be set before the files are added, so that the reader is created but cannot
        // begin.
        TMkThread::HoldNewThreads(true);
        auto ed = std::make_unique<TPlaylistEditor>(QStringLiteral("reader2"), false);
        ed->AddFiles(files);
        Pump();
        // Without a live reader at this point the rest would pass without testing anything.
        ASSERT_GT(TBackGroundScanner::ActiveCount(), 0);
        ed.reset();
        EXPECT_TRUE(allEnded()) << "a held reader ends once its editor has gone";
    }
    // A reader in the middle of the list: it stops after its current file,
    // and nothing it read reaches the editor that has gone.
    auto ed = std::make_unique<TPlaylistEditor>(QStringLiteral("reader3"), false);
    ed->AddFiles(files);
    for (int i = 0; i < 3; ++i)
        Pump();
    // Three short turns are not enough for 500 files; this check makes sure that the reader is in
    // fact still working when the editor goes.
    ASSERT_GT(TBackGroundScanner::ActiveCount(), 0);
    ed.reset();
    EXPECT_TRUE(allEnded());
}

} // namespace

TEST(EditorLanguage, RowsNameTheArtistTheTitleIsByInEnglish)
{
    // The mask is taken when an editor is created, so the order is: store the language, load it
    // with InitLanguage, then create a new editor.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("EN"));
    InitLanguage();
    {
        TPlaylistEditor e(QString(), false);
        EXPECT_EQ(e.DisplayMask, QStringLiteral("%title% (by %artist%)"));
    }
    // Puts German back for the other tests. The check above is an EXPECT, which does not leave the
    // function, so this is reached even when it fails.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("DEU"));
    InitLanguage();
    TPlaylistEditor e(QString(), false);
    EXPECT_EQ(e.DisplayMask, QStringLiteral("%title% (von %artist%)"));
}
