// Saved and recent quick filters: descriptions, keys and the settings-store
// rows each save, load and delete writes and removes.
#include "ExplorerFixture.h"
#include "database/MRUList.h"
#include "explorer/QuickFilterManager.h"

namespace {

using namespace explorertest;

// Sorted by name, so a test can compare the result with a literal list. Section names are matched
// exactly as stored.
QStringList Rows(const QString& section)
{
    return Column(QStringLiteral("select regname from registry where regkey = '%1' order by regname").arg(section));
}

struct QuickFilterTest : ExplorerTest {
    // Registers three edits but gives text to two. The album stays empty, so descriptions skip it,
    // while a save still writes a name and value row for it.
    void Fill(TQuickFilterManager& m, const QString& artist, const QString& year)
    {
        m.AddEdit(QStringLiteral("edArtist"), QStringLiteral("Interpret"));
        m.AddEdit(QStringLiteral("edAlbum"), QStringLiteral("Album"));
        m.AddEdit(QStringLiteral("edYear"), QStringLiteral("Jahr"));
        m.SetText(QStringLiteral("edArtist"), artist);
        m.SetText(QStringLiteral("edYear"), year);
    }
};

TEST_F(QuickFilterTest, DescriptionAndKey)
{
    TQuickFilterManager m, other, empty;
    Fill(m, QStringLiteral("Supertramp"), QStringLiteral("1979"));
    // Differs from the first manager only in letter case, which must not change the key; otherwise
    // one search typed two ways would count as two filters.
    Fill(other, QStringLiteral("SUPERTRAMP"), QStringLiteral("1979"));
    Fill(empty, QString(), QString());
    EXPECT_EQ(m.GetDescription(), QStringLiteral("Interpret: Supertramp, Jahr: 1979"));
    EXPECT_EQ(m.GetFilterKey().size(), 32);
    EXPECT_EQ(m.GetFilterKey(), other.GetFilterKey());
    EXPECT_TRUE(empty.GetDescription().isEmpty());
    EXPECT_TRUE(empty.GetFilterKey().isEmpty());
}

TEST_F(QuickFilterTest, SaveLoadDeleteTouchExactlyTheirRows)
{
    TQuickFilterManager m;
    Fill(m, QStringLiteral("Queen"), QStringLiteral("1975"));
    EXPECT_FALSE(m.SaveFilterAs(QStringLiteral("  "), QString()));
    // The names "a_b", "axb" and "a%" are chosen because _ and % are wildcards in an SQL LIKE. A
    // delete that treated "a_b" as a pattern would take the rows of "axb" too.
    EXPECT_TRUE(m.SaveFilterAs(QStringLiteral("a_b"), QStringLiteral("Mein Filter")));
    EXPECT_TRUE(m.SaveFilterAs(QStringLiteral("axb"), QString()));
    EXPECT_TRUE(m.SaveFilterAs(QStringLiteral("a%"), QString()));
    const QString longName = QString(100, QLatin1Char('n'));
    EXPECT_TRUE(m.SaveFilterAs(longName, QString()));
    EXPECT_EQ(m.CurrentName().size(), 80);
    // Names are stored in upper case. Three edits give nine rows: a name and a value row for each
    // (N0 to N2, V0 to V2), plus 00, COUNT and TS.
    EXPECT_EQ(Rows(QStringLiteral("QUICKFILTER")).filter(QStringLiteral("A_B")),
              QStringList({"A_B-00", "A_B-COUNT", "A_B-N0", "A_B-N1", "A_B-N2", "A_B-TS", "A_B-V0", "A_B-V1", "A_B-V2"}));

    TQuickFilterManager n;
    Fill(n, QString(), QString());
    // An edit the saved filter knows nothing of: loading must leave its text alone.
    n.AddEdit(QStringLiteral("edNew"), QStringLiteral("Neu"));
    n.SetText(QStringLiteral("edNew"), QStringLiteral("bleibt"));
    n.LoadFilter(QStringLiteral("a_b"));
    EXPECT_EQ(n.Text(QStringLiteral("edArtist")), QStringLiteral("Queen"));
    EXPECT_EQ(n.Text(QStringLiteral("edYear")), QStringLiteral("1975"));
    EXPECT_EQ(n.Text(QStringLiteral("edNew")), QStringLiteral("bleibt"));
    // Loading cuts a name to 80 characters just as saving does, so this 82-character name still
    // finds the filter saved from 100.
    n.LoadFilter(longName.left(80) + QStringLiteral("zz"));
    EXPECT_EQ(n.CurrentName(), longName.left(80));

    const int before = int(Rows(QStringLiteral("QUICKFILTER")).size());
    m.DeleteFilter(QStringLiteral("a_b"));
    const QStringList after = Rows(QStringLiteral("QUICKFILTER"));
    EXPECT_EQ(after.size(), before - 9);
    EXPECT_TRUE(after.filter(QStringLiteral("A_B")).isEmpty());
    EXPECT_EQ(after.filter(QStringLiteral("AXB")).size(), 9);
    EXPECT_EQ(after.filter(QStringLiteral("A%")).size(), 9);
    m.DeleteFilter(QStringLiteral("missing"));
    EXPECT_EQ(Rows(QStringLiteral("QUICKFILTER")).size(), after.size());
}

TEST_F(QuickFilterTest, TheThirtyFirstRecentSearchDropsTheOldest)
{
    TQuickFilterManager m;
    m.SetSection(QStringLiteral("MRUQUICKFILTER"));
    m.SetUseMRU(true);
    Fill(m, QString(), QString());
    QStringList keys;
    // 31 saves against a limit of 30: key 0 loses its rows, key 1 is the oldest left and keeps all
    // nine, and the newest key heads the list.
    for (int i = 0; i < 31; ++i) {
        m.SetText(QStringLiteral("edArtist"), QStringLiteral("Artist %1").arg(i));
        keys << QString::fromLatin1(m.GetFilterKey());
        ASSERT_TRUE(m.SaveFilterAs(keys.last(), m.GetDescription()));
    }
    const QStringList rows = Rows(QStringLiteral("MRUQUICKFILTER"));
    EXPECT_TRUE(rows.filter(keys.first()).isEmpty());
    EXPECT_EQ(rows.filter(keys.at(1)).size(), 9);
    EXPECT_EQ(m.RecentList()->Items().size(), 30);
    EXPECT_EQ(m.RecentList()->Items().first(), keys.last());
}

TEST_F(QuickFilterTest, PendingValuesFillOneEdit)
{
    TQuickFilterManager m;
    Fill(m, QStringLiteral("x"), QStringLiteral("y"));
    // The edit is found whatever the case of its name. Applying the value also empties the other
    // edits, so "x" and "y" are gone from the description.
    const int i = m.AddValue(QStringLiteral("EDALBUM"), QStringLiteral("Arrival"));
    m.ApplyValue(i);
    EXPECT_EQ(m.GetDescription(), QStringLiteral("Album: Arrival"));
}

} // namespace
