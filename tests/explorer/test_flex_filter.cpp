// The flex filter: value lists narrowed by the columns to their left, the
// SQL terms of selected values, and the settings-store rows of saved filters.
#include "ExplorerFixture.h"
#include "database/DBRegistry.h"
#include "explorer/FlexFilterManager.h"

namespace {

using namespace explorertest;

// Looks the field number up by its German caption, so the tests do not depend on the numbers. A
// column without a field holds -1.
int Field(const char* caption) { return TFlexFilterManager::FieldOfCaption(QString::fromUtf8(caption)); }

// The display text includes the title count, as in "Rock (2)"; Select compares the bare ValueText
// instead.
QStringList Values(const TFlexControlItem* it)
{
    QStringList r;
    for (const TFlexValue& v : it->Values)
        r << v.DisplayText;
    return r;
}

// Marks the value and then calls the refilter step directly, so no test waits for a timer. A text
// that is not in the list selects nothing and reports nothing, so a misspelt value shows up only
// in later checks.
void Select(TFlexFilterManager& m, int c, const QString& text)
{
    const TFlexControlItem* it = m.Column(c);
    for (int v = 0; v < it->Values.size(); ++v)
        if (it->Values.at(v).ValueText == text)
            m.SetSelected(c, v, true);
    m.RefilterTimer();
}

// Titles the joined condition keeps (it must also be valid SQL).
QStringList Filtered(const TFlexFilterManager& m)
{
    // The condition may contain the placeholder #alias#, which must become a table of the query
    // before it can run. An empty condition is replaced by 1=1, since "and ()" would not be valid
    // SQL.
    QString sql = m.FilterSQL();
    sql.replace(QStringLiteral("#alias#"), QStringLiteral("artist"));
    return Column(QStringLiteral("select trackname from title, artist, album where artist.artistid = title.artistid and "
                                 "album.albumid = title.albumid and title.deleted = 0 and (%1) order by trackname")
                      .arg(sql.isEmpty() ? QStringLiteral("1=1") : sql));
}

struct FlexFilterTest : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
    }
    // Filters are saved under mixed-case names but stored in upper case, so the key here and the
    // expected row names are written in capitals.
    QStringList Rows() const
    {
        return Column(QStringLiteral("select regname from registry where regkey = 'FLEXFILTER' order by regname"));
    }
};

TEST_F(FlexFilterTest, ColumnsNarrowTheColumnsToTheirRight)
{
    TFlexFilterManager m;
    int refreshes = 0;
    m.OnRefreshTree = [&] { ++refreshes; };
    // Three columns are visible at the start; the fourth exists but is hidden.
    EXPECT_TRUE(m.Column(0)->Visible && m.Column(2)->Visible && !m.Column(3)->Visible);
    m.SetColumnField(0, Field("Genre"));
    EXPECT_EQ(Values(m.Column(0)), QStringList({"Dance (1)", "Jazz (1)", "Pop (4)", "Rock (2)", "Schlager (1)"}));
    m.SetColumnField(1, Field("Jahr"));
    // Rock has two titles, both from 1969, so the year column to its right shrinks to "1969 (2)".
    Select(m, 0, QStringLiteral("Rock"));
    EXPECT_EQ(Values(m.Column(1)), QStringList({"1969 (2)"}));
    EXPECT_TRUE(m.IsFilterActive());
    EXPECT_TRUE(m.Modified());
    // Choosing the two fields refreshed nothing; the single refresh comes from the refilter step
    // in Select.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Filtered(m), QStringList({"Come Together", "Something New"}));

    // A rating shown as 5.0 filters on its stored value.
    m.ResetFilter(true);
    EXPECT_FALSE(m.IsFilterActive());
    m.SetColumnField(2, Field("Rating"));
    Select(m, 2, QStringLiteral("5.0"));
    // The list shows 5.0 for the stored rating 100, and the condition must use the stored number.
    EXPECT_EQ(m.FilterSQL().toStdString(), "  ( (rating=100) )");
    EXPECT_EQ(Filtered(m), QStringList({"Dancing Queen"}));
}

TEST_F(FlexFilterTest, TermsOfSelectedValues)
{
    // raw is the stored value the term is built from, and empty marks the entry for titles without
    // a value. What counts as empty depends on the field: null or negative for a year, null or up
    // to 0 for BPM, null or '' for a genre.
    struct Case {
        const char* field;
        QVariant raw;
        bool empty;
        const char* condition;
    } cases[] = {
        {"Rating", 90, false, " ( (rating=90) )"},
        {"Rating", QVariant(), true, " ( (rating is null or rating < 0) )"},
        {"Jahr", QVariant(), true, " ( (ID3Year is null or ID3Year < 0) )"},
        {"Jahr", QStringLiteral("1999) or (1=1"), false, " ( (ID3Year='1999) or (1=1' ) )"},
        {"BPM", QVariant(), true, " ( (bpm is null or bpm <= 0) )"},
        {"TrackGain", -3.25, false, " ( (abs(trackgain-(-3.250000))<0.1) )"},
        {"Genre", QStringLiteral("Rock'n'Roll"), false, " ( (genre='Rock''n''Roll' ) )"},
        {"Genre", QString(), true, " ( (genre='' or genre is null) )"},
        {"Bitrate", QVariant(), true, " ( (bitrate is null) )"},
        {"Importiert am", QVariant(), true, ""},
        {"Albuminterpret", QStringLiteral("X"), false, " (album.albumid in (select albumid from album where  (albumartist='X' )  and main=1 and deleted = 0)) "},
    };
    for (const Case& c : cases) {
        // A new manager per row, with the value put straight into the column, so values that the
        // small library lacks can be tried. Quotes are doubled, a gain is compared within 0.1, and
        // its negative number stands in brackets because "--" would start an SQL comment.
        TFlexFilterManager m;
        TFlexControlItem* it = m.Column(0);
        it->Field = Field(c.field);
        TFlexValue v;
        v.Raw = c.raw;
        v.Empty = c.empty;
        // An empty entry carries the mark as its text, yet no expected condition contains the
        // mark: the empty flag decides the term.
        v.ValueText = c.empty ? TFlexFilterManager::EmptyMark() : c.raw.toString();
        v.Selected = true;
        it->Values << v;
        // Outer blanks are ignored, inner ones count. The field name tells which row failed.
        EXPECT_EQ(m.FilterSQL().trimmed().toStdString(), QString::fromUtf8(c.condition).trimmed().toStdString()) << c.field;
    }

    // At most 149 values enter a column's condition; an injected year stays a literal.
    TFlexFilterManager m;
    TFlexControlItem* it = m.Column(0);
    it->Field = Field("Jahr");
    // Fills in the years 1800 to 1949. The first 149 give 148 times " OR ", and 1949, the 150th,
    // is left out.
    for (int i = 0; i < 150; ++i) {
        TFlexValue v;
        v.Raw = 1800 + i;
        v.ValueText = QString::number(1800 + i);
        v.Selected = true;
        it->Values << v;
    }
    EXPECT_EQ(m.FilterSQL().count(QStringLiteral(" OR ")), 148);
    EXPECT_FALSE(m.FilterSQL().contains(QStringLiteral("1949")));
    // Taken as SQL, this text would close the bracket and keep every title. As a quoted literal it
    // matches no year, so the result is empty.
    it->Values.first().Raw = QStringLiteral("1999) or (1=1");
    EXPECT_TRUE(Filtered(m).isEmpty());
}

TEST_F(FlexFilterTest, SaveLoadAndDeleteWriteExactlyTheirRows)
{
    TFlexFilterManager m;
    m.SetColumnField(0, Field("Genre"));
    Select(m, 0, QStringLiteral("Pop"));
    // Shows the fourth column, index 3. Columns 1 and 2 stay without a field, which matters for
    // the numbering of the saved rows.
    m.AddFilterControl();
    m.SetColumnField(3, Field("Jahr"));
    Select(m, 3, QStringLiteral("1976"));
    EXPECT_FALSE(m.SaveFilterAs(QStringLiteral("   ")));
    // The two names differ only where "_" stands, which in an SQL LIKE pattern matches any one
    // character. Deleting a_b below must therefore spare axb.
    EXPECT_TRUE(m.SaveFilterAs(QStringLiteral("a_b")));
    EXPECT_TRUE(m.SaveFilterAs(QStringLiteral("axb")));
    EXPECT_FALSE(m.Modified());
    // Columns 0 and 3 are stored as 1 and 2: those without a field are left out and the numbering
    // has no gaps.
    EXPECT_EQ(Rows().filter(QStringLiteral("A_B")),
              QStringList({"A_B-00", "A_B-1", "A_B-1-ITEMS", "A_B-1-ITEMS-1", "A_B-2", "A_B-2-ITEMS", "A_B-2-ITEMS-1", "A_B-COUNT"}));

    // A second manager knows nothing of the first, so what it shows comes from the store. The year
    // that was in column 3 returns in column 1.
    TFlexFilterManager n;
    n.LoadFilter(QStringLiteral("a_b"), true);
    EXPECT_EQ(n.CurrentName(), QStringLiteral("a_b"));
    EXPECT_EQ(n.Column(0)->Field, Field("Genre"));
    EXPECT_EQ(n.Column(1)->Field, Field("Jahr"));
    EXPECT_FALSE(n.Column(2)->Visible);
    EXPECT_EQ(n.Column(1)->SelectedCount(), 1);
    EXPECT_EQ(Filtered(n), QStringList({"Dancing Queen", "Money, Money, Money"}));
    EXPECT_EQ(LoadFilterEntries(QStringLiteral("FlexFilter")).size(), 2);

    n.DeleteFilter(QStringLiteral("a_b"));
    EXPECT_TRUE(Rows().filter(QStringLiteral("A_B")).isEmpty());
    // All eight rows of the other filter must have survived.
    EXPECT_EQ(Rows().filter(QStringLiteral("AXB")).size(), 8);

    // A stored field that no longer exists: the next stored column takes its place.
    TDBRegistry::WriteDBString(QStringLiteral("FlexFilter"), QStringLiteral("axb-1"), QStringLiteral("Gibt es nicht"));
    TFlexFilterManager o;
    o.LoadFilter(QStringLiteral("axb"), true);
    EXPECT_EQ(o.Column(0)->Field, Field("Jahr"));
    EXPECT_EQ(o.Column(0)->SelectedCount(), 1);
    EXPECT_FALSE(o.Column(1)->Visible);
}

TEST_F(FlexFilterTest, RemovingAColumnMovesTheOthersLeft)
{
    TFlexFilterManager m;
    m.SetColumnField(0, Field("Genre"));
    m.SetColumnField(1, Field("Jahr"));
    m.SetColumnField(2, Field("Interpret"));
    Select(m, 1, QStringLiteral("1969"));
    // With Genre gone, Jahr moves to column 0 with its selection, and Interpret, now in column 1,
    // is listed anew under 1969 alone, which leaves the Beatles.
    m.RemoveFilterControl(0);
    EXPECT_EQ(m.Column(0)->Field, Field("Jahr"));
    EXPECT_EQ(m.Column(0)->SelectedCount(), 1);
    EXPECT_EQ(m.Column(1)->Field, Field("Interpret"));
    EXPECT_EQ(Values(m.Column(1)), QStringList({"Beatles (2)"}));
    EXPECT_FALSE(m.Column(2)->Visible);
    m.RemoveFilterControl(0);
    // The last column is emptied instead of hidden, so there is always one to choose a field in.
    // With no field left, the filter no longer counts as modified.
    m.RemoveFilterControl(0);
    EXPECT_TRUE(m.Column(0)->Visible);
    EXPECT_EQ(m.Column(0)->Field, -1);
    EXPECT_FALSE(m.Modified());
}

TEST_F(FlexFilterTest, MaskSearchSelectsOrRefuses)
{
    TFlexFilterManager m;
    m.SetColumnField(0, Field("Genre"));
    // A mask without stars matches anywhere in the value. Setting the text only prepares the
    // search; SearchTimer carries it out.
    m.SetSearchText(0, QStringLiteral("o"));
    m.SearchTimer();
    EXPECT_EQ(m.Column(0)->SelectedCount(), 2); // Pop, Rock
    // The search has marked the values but the filter has not been applied yet.
    EXPECT_TRUE(m.RefilterPending());
    m.SetSearchText(0, QStringLiteral("*a*"));
    m.SearchTimer();
    // Three and not five: a new search replaces the selection of the one before.
    EXPECT_EQ(m.Column(0)->SelectedCount(), 3); // Dance, Jazz, Schlager
    m.ResetColumnSearch(0);
    EXPECT_EQ(m.Column(0)->SelectedCount(), 0);
}

TEST_F(FlexFilterTest, RecentListOrdersAndPurgesEntries)
{
    for (const char* n : {"eins", "zwei", "drei"})
        TDBRegistry::WriteDBString(QStringLiteral("QF"), QString::fromLatin1(n) + QStringLiteral("-00"), QString::fromLatin1(n));
    // Gives "drei" a second row, so the purge has to remove all rows of an entry and not just its
    // name.
    TDBRegistry::WriteDBString(QStringLiteral("QF"), QStringLiteral("drei-V0"), QStringLiteral("x"));
    // The order follows the list passed in, zwei before eins, although eins was stored first.
    // "drei" is not in that list, so it is missing from the result and its rows are deleted.
    const QList<TFilterEntry> e = LoadFilterEntriesByMRU(QStringLiteral("QF"), {QStringLiteral("zwei"), QStringLiteral("eins")});
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e.at(0).Display, QStringLiteral("zwei"));
    EXPECT_EQ(e.at(1).Display, QStringLiteral("eins"));
    EXPECT_TRUE(Column(QStringLiteral("select regname from registry where regkey = 'QF' and regname like 'DREI%'")).isEmpty());
}

} // namespace
