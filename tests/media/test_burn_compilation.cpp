// The burn compilation: play lists expanded in place, moves, deletion and the
// entry focused afterwards, the stored list and the burn object following it.
#include "MediaFixtures.h"
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "media/BurnCompilation.h"
#include "media/CDBurn.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace mediatest;

namespace {

QStringList Names(const TBurnCompilation& c)
{
    QStringList names;
    for (const TBurnEntry& e : c.Entries())
        names << QFileInfo(e.FileName).fileName();
    return names;
}

struct Compilation : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("compilation"));
        RegistryDeleteKey(TBurnCompilation::RegistryKey);
    }
    QString File(const QString& name, const QByteArray& content = "x")
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Entries a..n without reading any audio.
    void Fill(TBurnCompilation& c, const QString& letters)
    {
        QList<TBurnEntry> entries;
        for (QChar l : letters) {
            TBurnEntry e;
            e.FileName = dir + QLatin1Char('/') + l;
            e.Title = QString(l);
            entries << e;
        }
        c.AddEntries(entries, -1, BurnInsertBelow);
    }
    QString dir;
};

} // namespace

TEST_F(Compilation, APlayListIsReplacedByItsFilesWhereItWouldGo)
{
    TBurnCompilation c;
    Fill(c, QStringLiteral("ab"));
    File(QStringLiteral("one.txt"));
    File(QStringLiteral("two.txt"));
    File(QStringLiteral("three.txt"));
    const QString m3u = File(QStringLiteral("list.m3u"), "#EXTM3U\n#EXTINF:1,One\none.txt\n" + dir.toUtf8() + "/two.txt\r\nthree.txt\n");
    const QList<int> added = c.AddFiles({m3u}, 1, BurnInsertAbove);
    EXPECT_EQ(Names(c), QStringList({"a", "one.txt", "two.txt", "three.txt", "b"}));
    EXPECT_EQ(added, QList<int>({1, 2, 3}));
    // PLS lists and a list among plain files.
    const QString pls = File(QStringLiteral("list.pls"), "[playlist]\nFile1=three.txt\nTitle1=x\nFile2=one.txt\nNumberOfEntries=2\n");
    c.AddFiles({File(QStringLiteral("z.txt")), pls}, -1, BurnInsertBelow);
    EXPECT_EQ(Names(c).mid(5), QStringList({"z.txt", "three.txt", "one.txt"}));
    // Files that cannot be read stay as entries that are not audio.
    EXPECT_FALSE(c.Entries().at(1).IsAudio);
    EXPECT_EQ(c.Entries().at(1).Duration, -1.0);
}

TEST_F(Compilation, MovesKeepTheOrderAndRefuseTheirOwnPlace)
{
    TBurnCompilation c;
    Fill(c, QStringLiteral("abcdef"));
    // Dropped on one of themselves: nothing moves.
    EXPECT_EQ(c.MoveEntries({1, 3}, 3, BurnInsertBelow), QList<int>({1, 3}));
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("abcdef"));
    // Below another entry, in their order.
    EXPECT_EQ(c.MoveEntries({3, 1}, 4, BurnInsertBelow), QList<int>({3, 4}));
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("acebdf"));
    // Above one; and to the end without a reference.
    c.MoveEntries({3, 4}, 0, BurnInsertAbove);
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("bdacef"));
    c.MoveEntries({0}, -1, BurnInsertBelow);
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("dacefb"));
    // One place up and down; nothing beyond the ends.
    EXPECT_EQ(c.MoveSelected({2, 3}, true), QList<int>({1, 2}));
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("dceafb"));
    EXPECT_EQ(c.MoveSelected({0}, true), QList<int>({0}));
    EXPECT_EQ(c.MoveSelected({4, 5}, false), QList<int>({4, 5}));
    EXPECT_EQ(c.MoveSelected({0}, false), QList<int>({1}));
    EXPECT_EQ(Names(c).join(QString()), QStringLiteral("cdeafb"));
}

TEST_F(Compilation, DeletingFocusesTheNearestRemainingEntry)
{
    struct Case {
        QList<int> selected;
        int focused;
        const char* left;
        int focus;
    } cases[] = {
        {{4, 5}, 5, "abcd", 3},     // the last ones: the nearest before them
        {{1, 2}, 1, "adef", 1},     // the first unselected one after the focus
        {{0, 1, 2, 3, 4, 5}, 2, "", -1},
    };
    for (const Case& k : cases) {
        TBurnCompilation c;
        Fill(c, QStringLiteral("abcdef"));
        EXPECT_EQ(c.DeleteEntries(k.selected, k.focused), k.focus) << k.left;
        EXPECT_EQ(Names(c).join(QString()), QString::fromLatin1(k.left));
    }
}

TEST_F(Compilation, TheStoredListFollowsEveryChangeAndShrinks)
{
    TCDBurn burn(QList<TDiscRecorderPtr>{});
    {
        TBurnCompilation c(&burn);
        Fill(c, QStringLiteral("abcdefghij"));
        EXPECT_EQ(burn.BurnList().size(), 10);
        c.DeleteEntries({4, 5, 6, 7, 8, 9}, 9);
        EXPECT_EQ(burn.BurnList().size(), 4);
        EXPECT_EQ(RegistryReadIntegerDefault(TBurnCompilation::RegistryKey, QStringLiteral("Count"), -1), 4);
        // Values of the longer list are still there until the next start.
        EXPECT_TRUE(RegistryValueExists(TBurnCompilation::RegistryKey, QStringLiteral("Item9Name")));
    }
    TCDBurn next(QList<TDiscRecorderPtr>{});
    TBurnCompilation loaded(&next);
    loaded.Load();
    EXPECT_EQ(Names(loaded).join(QString()), QStringLiteral("abcd"));
    EXPECT_EQ(next.BurnList().size(), 4);
    for (int n = 4; n < 10; ++n)
        EXPECT_FALSE(RegistryValueExists(TBurnCompilation::RegistryKey, QStringLiteral("Item%1Name").arg(n))) << n;

    // Sizes beyond 4 GiB and durations come back as they were.
    TBurnEntry big;
    big.FileName = dir + QStringLiteral("/big.flac");
    big.Size = 5000000000LL;
    big.Duration = 0.00208333;
    big.IsAudio = true;
    big.Artist = QStringLiteral("Art");
    loaded.AddEntries({big}, -1, BurnInsertBelow);
    TBurnCompilation again;
    again.Load();
    ASSERT_EQ(again.Count(), 5);
    EXPECT_EQ(again.Entries().last().Size, 5000000000LL);
    EXPECT_DOUBLE_EQ(again.Entries().last().Duration, 0.00208333);
    EXPECT_TRUE(again.Entries().last().IsAudio);
    EXPECT_EQ(again.Entries().last().Artist, QStringLiteral("Art"));
    EXPECT_TRUE(again.Entries().last().Album.isEmpty()) << "the album is not stored";
}

TEST_F(Compilation, ClipboardText)
{
    TBurnCompilation c;
    EXPECT_TRUE(c.ClipboardText().isEmpty());
    TBurnEntry e;
    e.FileName = QStringLiteral("/m/a.mp3");
    e.Title = QStringLiteral("So What");
    e.Artist = QStringLiteral("Miles Davis");
    e.Duration = 562.0 / 86400;
    e.IsAudio = true;
    c.AddEntries({e}, -1, BurnInsertBelow);
    EXPECT_EQ(c.ClipboardText(), QStringLiteral("Nr.\tTitel\tInterpret\tDauer\t\n1\tSo What\tMiles Davis\t09:22\n"));
}
