// Additional artists, title case, the time estimator, album statistics, the
// file-name and album caches and the comma-text list form.
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/AdditionalArtists.h"
#include "database/CommaText.h"
#include "database/FilenameCache.h"
#include "database/RowLookup.h"
#include "database/SamplerSearchLists.h"
#include "database/TimeEstimater.h"
#include "database/TitleCase.h"

using namespace dbtest;

namespace {

// Renders each item as "SortID|Attribute|Name" in Sorted() order, so the expected strings check
// sort ids and not list positions. An item without a joining text has an empty middle part, as in
// "0||A".
QStringList Items(const TAdditionalArtistList& l)
{
    QStringList r;
    // The last two values go through one arg() call, so a percent marker inside an attribute is
    // not replaced by the name.
    for (const TAdditionalArtistItem* i : l.Sorted())
        r << QStringLiteral("%1|%2|%3").arg(i->SortID).arg(i->Attribute, i->Name);
    return r;
}

QStringList Split(const QString& text, bool extended)
{
    TAdditionalArtistList l;
    TAdditionalArtistList::SplitArtistText(text, l, extended);
    return Items(l);
}

} // namespace

// Without the extended flag the cases split at "feat.", "vs.", "featuring", "ft." and the
// semicolon; the flag adds the comma, "&", "und", "and" and the slash. Matching is case-sensitive,
// so "Feat." stays inside the name. Word separators and "&" are kept as the attribute with their
// leading space, while comma, semicolon and slash leave it empty. A leading separator uses up sort
// id 0: ";B" yields only item 1.
TEST(AdditionalArtists, SplittingByJoiningTexts)
{
    struct Case {
        const char* text;
        bool extended;
        bool canSplit;
        QStringList items;
    } cases[] = {
        {"A feat. B", false, true, {"0||A", "1| feat.|B"}},
        {"A, B & C", false, false, {"0||A, B & C"}},
        {"A, B & C", true, true, {"0||A", "1||B", "2| &|C"}},
        {"A Feat. B", true, false, {"0||A Feat. B"}},
        {";B", false, true, {"1||B"}},
        {"A vs. B featuring C ft. D", false, true, {"0||A", "1| vs.|B", "2| featuring|C", "3| ft.|D"}},
        {"A und B and C / D", true, true, {"0||A", "1| und|B", "2| and|C", "3||D"}},
        {"", true, false, {}},
    };
    // A false CanSplitArtistText does not mean an empty list: unsplittable text becomes a single
    // item 0 holding the whole text, and only empty text gives no items.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TAdditionalArtistList::CanSplitArtistText(text, c.extended), c.canSplit) << c.text;
        EXPECT_EQ(Split(text, c.extended), c.items) << c.text;
    }
    EXPECT_EQ(TAdditionalArtistList::GetMainArtistName(QStringLiteral("A feat. B"), false), QStringLiteral("A"));
    EXPECT_EQ(TAdditionalArtistList::GetMainArtistName(QStringLiteral("A, B"), false), QStringLiteral("A, B"));
}

TEST(AdditionalArtists, CaptionsAndStorageText)
{
    TAdditionalArtistList l;
    TAdditionalArtistList::SplitArtistText(QStringLiteral("A feat. B, C"), l, true);
    ASSERT_EQ(l.Count(), 3);
    // GetCaption puts ", " before an item that has no attribute. With the main artist still in the
    // list the caption therefore repeats it as ", A".
    EXPECT_EQ(l.GetItem(0)->Name + l.GetCaption(), QStringLiteral("A, A feat. B, C"));
    // The caption is meant to follow the main artist's name, so the main artist has to leave the
    // list first. The others keep sort ids 1 and 2.
    l.Delete(0);
    EXPECT_EQ(QStringLiteral("A") + l.GetCaption(), QStringLiteral("A feat. B, C"));
    // Storage text alternates name and attribute. The attribute is quoted for its space, and the
    // trailing comma stands for the empty attribute of C; without it the number of fields would be
    // odd and could not be read back.
    EXPECT_EQ(l.GetStorageText(), QStringLiteral("B,\" feat.\",C,"));
    EXPECT_EQ(l.GetNamesCommaText(), QStringLiteral("B,C"));
    // The name lookup ignores case and returns the list position after the deletion, which is 1
    // for C although its sort id is 2.
    EXPECT_EQ(l.IndexOfName(QStringLiteral("c")), 1);
    EXPECT_EQ(l.IndexOfName(QStringLiteral("D")), -1);
    // Sort ids order every text, whatever the list order.
    TAdditionalArtistItem* first = l.GetItem(0);
    // Both pointers are fetched before the first SetItem, because afterwards position 0 already
    // holds the second item. The displaced first item must stay alive until it is stored again.
    TAdditionalArtistItem* second = l.GetItem(1);
    l.SetItem(0, second);
    l.SetItem(1, first);
    EXPECT_EQ(l.GetCaption(), QStringLiteral(" feat. B, C"));
    TAdditionalArtistList empty;
    EXPECT_EQ(empty.GetStorageText(), QString());
    EXPECT_EQ(empty.GetCaption(), QString());
}

TEST(AdditionalArtists, StorageTextRebuildsTheListAndCreatesArtists)
{
    ASSERT_TRUE(OpenConnection());
    TAdditionalArtistList l(12);
    // The text is read in pairs: ("B", " feat.") and ("", "x"). The pair with an empty name is
    // dropped, so one item with sort id 0 remains, and it takes its track id from the list.
    l.InternalSetCaption(QStringLiteral("B,\" feat.\",,x"));
    EXPECT_EQ(Items(l), QStringList{QStringLiteral("0| feat.|B")});
    EXPECT_EQ(l.GetItem(0)->TrackID, 12);
    EXPECT_EQ(l.GetItem(0)->ArtistID, GetArtistID(QStringLiteral("B"), 1, false, false));
    // A lookup that may not create reports an unknown artist as -1. This check keeps two such
    // results from passing as equal above, and so proves that reading the text created the artist.
    EXPECT_GT(l.GetItem(0)->ArtistID, 0);
    try {
        // Three fields leave C without its attribute. The odd count raises the error, and the item
        // from the earlier successful call is gone as well, so a failed read leaves an empty list.
        l.InternalSetCaption(QStringLiteral("B,\" feat.\",C"));
        ADD_FAILURE();
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TAdditionalArtistList.InternalSetCaption: Invalid format"));
    }
    EXPECT_EQ(l.Count(), 0);
}

TEST(AdditionalArtists, SavingReplacesRowsAndGivesACommittedTitleAPreviewCopy)
{
    ASSERT_TRUE(OpenConnection());
    // The title starts as a committed row, preview 0 and deleted 0. This is the state in which
    // saving has to make a copy instead of changing the row in place.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview) "
                                             "values (5, 1, 1, 'Song', '/m/song.mp3', 1, 0, 0)"));
    // An empty list for a track without rows changes nothing.
    TAdditionalArtistList none(5);
    SaveAdditionalArtists(5, none);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("1"));

    TAdditionalArtistList l(5);
    TAdditionalArtistList::SplitArtistText(QStringLiteral("A feat. B & b & C"), l, true);
    // Removing A leaves B, b and C with sort ids 1, 2 and 3. As b is the same artist as B it is
    // skipped, and C keeps its 3, so stored sort ids may have gaps.
    l.Delete(0);
    SaveAdditionalArtists(5, l);
    // The same artist twice is written once.
    EXPECT_EQ(Column(QStringLiteral("select artist.ArtistName||'|'||attrib||'|'||sortid||'|'||moreartists.preview from moreartists, artist "
                                    "where artist.artistid = moreartists.artistid order by sortid")),
              (QStringList{QStringLiteral("B| feat.|1|1"), QStringLiteral("C| &|3|1")}));
    // The committed row is only marked deleted, while the new preview row carries the file name in
    // sourcefilename too. Ordering by row_id puts the old row first.
    EXPECT_EQ(Column(QStringLiteral("select preview||'|'||deleted||'|'||ifnull(sourcefilename, '')||'|'||filename from title order by row_id")),
              (QStringList{QStringLiteral("0|1||/m/song.mp3"), QStringLiteral("1|0|/m/song.mp3|/m/song.mp3")}));
    EXPECT_EQ(GetAdditionalArtistsText(5, 4), QStringLiteral(" feat. B &amp; C").replace(QStringLiteral("&amp;"), QStringLiteral("&")));

    // Saving again: the pending rows are replaced, the title is a preview now.
    TAdditionalArtistList again(5);
    TAdditionalArtistList::SplitArtistText(QStringLiteral("A vs. D"), again, false);
    again.Delete(0);
    SaveAdditionalArtists(5, again);
    EXPECT_EQ(GetAdditionalArtistsText(5, 1), QStringLiteral(" vs. D"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("2"));

    // A missing title is reported after the rows were written.
    TAdditionalArtistList orphan(77);
    TAdditionalArtistList::SplitArtistText(QStringLiteral("A feat. E"), orphan, false);
    orphan.Delete(0);
    // The exception does not undo the insert, as the count below shows. A caller that catches it
    // still has the new rows in its transaction.
    EXPECT_THROW(SaveAdditionalArtists(77, orphan), EMelomark);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists where trackid = 77")), QStringLiteral("1"));
}

TEST(CommaText, QuotingAndReading)
{
    // Spaces, commas and quotes force quoting, and an inner quote is doubled. An empty last value
    // is written as nothing after the final comma.
    EXPECT_EQ(CommaTextJoin({"a", "b c", "d,e", "f\"g", ""}), QStringLiteral("a,\"b c\",\"d,e\",\"f\"\"g\","));
    // A lone empty string needs explicit quotes, because empty text reads back as a list with no
    // entries.
    EXPECT_EQ(CommaTextJoin({""}), QStringLiteral("\"\""));
    EXPECT_EQ(CommaTextSplit(QStringLiteral(" a , \"b c\",\"f\"\"g\",")), (QStringList{"a", "b c", "f\"g", ""}));
    // An unquoted space separates values just like a comma, which is why joining has to quote "b
    // c".
    EXPECT_EQ(CommaTextSplit(QStringLiteral("a b")), (QStringList{"a", "b"}));
    EXPECT_EQ(CommaTextSplit(QString()), QStringList());
    // A missing closing quote is tolerated: the value runs to the end of the text. Below, a
    // leading NUL character is skipped like a blank.
    EXPECT_EQ(CommaTextSplit(QStringLiteral("\"open")), QStringList{"open"});
    EXPECT_EQ(CommaTextSplit(QString(QChar(0)) + QStringLiteral("x")), QStringList{"x"});
}

TEST(TitleCase, ConvertsWordsAndKeepsInnerApostrophes)
{
    // A new word starts after a space, hyphen, period or opening bracket, but not after a comma, a
    // digit or an apostrophe inside a word. Hence "Ac,dc", "3rd" and "O'brien", while a leading
    // apostrophe still lets "'Til" get its capital.
    const std::pair<const char*, const char*> cases[] = {
        {"THE NIGHT OWLS", "The Night Owls"}, {"hello-world", "Hello-World"}, {"a.b.c.", "A.B.C."}, {"don't stop", "Don't Stop"},
        {"rock'n'roll", "Rock'n'roll"}, {"'til tuesday", "'Til Tuesday"}, {"o'brien", "O'brien"}, {"(live) version", "(Live) Version"},
        {"[remix]", "[Remix]"}, {"3rd time", "3rd Time"}, {"ac,dc", "Ac,dc"}, {"mcdonald", "Mcdonald"}, {"", ""},
        {"ÉCOLE ÜBER", "École Über"},
    };
    TTitleCase t;
    // Both modes must agree as long as the search and replace lists are empty.
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(t.Convert(QString::fromUtf8(in), 0), QString::fromUtf8(out)) << in;
        EXPECT_EQ(t.Convert(QString::fromUtf8(in), 1), QString::fromUtf8(out)) << in;
    }
    // The two lists belong together by index. The upper-case entry finds nothing, whereas " of "
    // below does, although title casing alone gives " Of ". Entries must therefore be in lower
    // case.
    t.SearchList << QStringLiteral(" OF ");
    t.ReplaceList << QStringLiteral(" of ");
    EXPECT_EQ(t.Convert(QStringLiteral("war of the worlds of ours"), 0), QStringLiteral("War Of The Worlds Of Ours"));
    t.SearchList[0] = QStringLiteral(" of ");
    EXPECT_EQ(t.Convert(QStringLiteral("war of the worlds of ours"), 0), QStringLiteral("War of The Worlds of Ours"));
    // In mode 1 the same entry has no effect, so the plain title-cased text comes back.
    EXPECT_EQ(t.Convert(QStringLiteral("war of the worlds of ours"), 1), QStringLiteral("War Of The Worlds Of Ours"));
}

TEST(TimeEstimater, EstimatesFromSamples)
{
    TTimeEstimater e;
    EXPECT_EQ(e.GetEstimatedTime(50), 0.0);
    e.AddValue(10, 1);
    EXPECT_EQ(e.Evaluate(100), 0.0);
    EXPECT_DOUBLE_EQ(e.GetEstimatedTime(100), 0.1); // ratio × Yl
    e.AddValue(20, 2);
    e.AddValue(30, 3);
    // The samples (10,1), (20,2) and (30,3) lie on y = x / 10, so progress 100 gives 10.
    EXPECT_DOUBLE_EQ(e.GetEstimatedTime(100), 10);
    EXPECT_DOUBLE_EQ(e.GetEstimatedTime(15), 2);
    // Zero is accepted and gives 0, whereas a negative target throws, as does a ring that could
    // hold only one sample.
    EXPECT_EQ(e.GetEstimatedTime(0), 0.0);
    EXPECT_THROW(e.GetEstimatedTime(-5), EMelomark);
    EXPECT_THROW(e.SetMaxValueCount(1), EMelomark);

    // A ring of 60 after 100 samples fits the newest 60.
    TTimeEstimater r;
    r.SetMaxValueCount(60);
    // Samples 0 to 39 hold 1000 and samples 40 to 99 follow y = 2x. Only if exactly the newest 60
    // are fitted does 200 give 400; one leftover old sample would bend the line. The value count
    // still reports all 100 added.
    for (int i = 0; i < 100; ++i)
        r.AddValue(i, i < 40 ? 1000.0 : 2.0 * i);
    EXPECT_EQ(r.GetValueCount(), 100);
    EXPECT_NEAR(r.Evaluate(200), 400, 1e-6);

    // Equal progress values cannot be fitted: a clear error, no infinity.
    TTimeEstimater same;
    same.AddValue(5, 1);
    same.AddValue(5, 2);
    // A least-squares line divides by n·Σx² − (Σx)², which is 2·50 − 10² = 0 here.
    EXPECT_THROW(same.Evaluate(10), EMelomark);
}

TEST(TimeEstimater, FormatTimeSpanRoundsCoarserEarly)
{
    // Time spans are fractions of a day, so one second is 1/86400. The arguments are the elapsed
    // and the estimated total time; what gets rounded is their difference, here 187 s, and 187 /
    // 20 rounds to 9 steps or 180 s.
    const double sec = 1.0 / 86400;
    QString pattern;
    // 2 s elapsed, 1 % done, about 3 minutes left: 20-second steps.
    double r = TTimeEstimater::FormatTimeSpan(2 * sec, 2 * sec + 187 * sec, &pattern);
    EXPECT_NEAR(r / sec, 180, 1e-6);
    EXPECT_EQ(pattern, QStringLiteral("HH:NN:SS"));
    // An hour elapsed: whole seconds.
    r = TTimeEstimater::FormatTimeSpan(3600 * sec, 3600 * sec + 187 * sec, &pattern);
    EXPECT_NEAR(r / sec, 187, 1e-6);
    // With 200 minutes left the value stays 12000 s, but the pattern drops the seconds.
    r = TTimeEstimater::FormatTimeSpan(3600 * sec, 3600 * sec + 200 * 60 * sec, &pattern);
    EXPECT_NEAR(r / sec, 12000, 1e-6);
    EXPECT_EQ(pattern, QStringLiteral("HH:NN"));
    EXPECT_NO_THROW(TTimeEstimater::FormatTimeSpan(0, 0, &pattern));
}

TEST(AlbumStatList, KeysIgnoreCase)
{
    TAlbumStatList l;
    TAlbumStatItem* a = l.FindOrAdd(QStringLiteral("Harbour Lights"));
    // The second spelling returns the same item, and the name keeps the spelling that was added
    // first.
    EXPECT_EQ(l.FindOrAdd(QStringLiteral("HARBOUR LIGHTS")), a);
    EXPECT_EQ(a->Id, -1);
    EXPECT_EQ(a->AlbumName, QStringLiteral("Harbour Lights"));
    l.FindOrAdd(QStringLiteral("Other"));
    EXPECT_EQ(l.Count(), 2);
    a->AddArtistId(12);
    a->AddArtistId(3);
    a->AddArtistId(12);
    // Ids are kept as text in the order of adding, and the second 12 is ignored.
    EXPECT_EQ(a->ArtistIds, (QStringList{"12", "3"}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_NE(l.FindOrAdd(QStringLiteral("harbour lights")), nullptr);
}

TEST(FilenameCache, EntriesLiveCountsAndNames)
{
    TFilenameCache c;
    c.AddEx(QStringLiteral("/m/a.mp3"), 7, false, 3, 3);
    c.AddEx(QStringLiteral("/M/A.MP3"), 8, true, -1, 3);
    int n = 0;
    // Names are compared without regard to case or slash direction, and the long-path prefix below
    // is dropped. Find returns the first matching entry, 7, and sets n to the number of matches,
    // here 2. A second argument of -1 matches any library value.
    EXPECT_EQ(c.Find(QStringLiteral("\\m\\a.mp3"), 3, n), 7);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(c.Find(QStringLiteral("\\\\?\\/m/a.mp3"), -1, n), 7);
    EXPECT_EQ(c.Find(QStringLiteral("/m/a.mp3"), 4, n), -1);
    EXPECT_EQ(n, 0);
    // Entry 8 was added with its third argument true and does not count as live. Its rating of -1
    // also leaves the 3 from entry 7 in place.
    EXPECT_EQ(c.GetLiveCount(QStringLiteral("/m/a.mp3")), 1);
    EXPECT_EQ(c.GetRating(QStringLiteral("/m/a.mp3")), 3);
    EXPECT_EQ(c.GetRating(QStringLiteral("/m/none.mp3")), -1);

    c.AddEx(QStringLiteral("/m/b.mp3"), 9, false, -1, 1);
    // The same id under the same name is a duplicate and is dropped whole, including its rating of
    // 5. A known file without a rating reads as 0, an unknown file as -1.
    c.AddEx(QStringLiteral("/m/b.mp3"), 9, false, 5, 1);
    EXPECT_EQ(c.GetLiveCount(QStringLiteral("/m/b.mp3")), 1);
    EXPECT_EQ(c.GetRating(QStringLiteral("/m/b.mp3")), 0); // the second add added nothing
    c.Remove(QStringLiteral("/m/b.mp3"), 9);
    EXPECT_EQ(c.GetLiveCount(QStringLiteral("/m/b.mp3")), 0);
    EXPECT_EQ(c.Find(QStringLiteral("/m/b.mp3"), -1, n), -1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(c.GetRating(QStringLiteral("/m/b.mp3")), 0); // still known
    // An empty name is not stored. Count refers to names, so b.mp3 still counts after its only
    // entry was removed.
    c.AddEx(QString(), 1, false, 1, 1);
    EXPECT_EQ(c.Count(), 2);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(AlbumCache, MostFrequentGenreAndYear)
{
    ASSERT_TRUE(OpenConnection());
    const char* rows[] = {
        "insert into title (trackid, albumid, artistid, genre, ID3Year) values (1, 1, 1, 'Jazz', 1999)",
        "insert into title (trackid, albumid, artistid, genre, ID3Year) values (2, 1, 1, ' Rock ', 1999)",
        "insert into title (trackid, albumid, artistid, genre, ID3Year) values (3, 1, 1, ' Rock ', 2001)",
        "insert into title (trackid, albumid, artistid, genre, ID3Year) values (4, 1, 1, 'Jazz', 2001)",
        "insert into title (trackid, albumid, artistid, genre, ID3Year, deleted) values (5, 1, 1, 'Pop', 2005, 1)",
        "insert into title (trackid, albumid, artistid, genre, ID3Year) values (6, 2, 1, '', 0)",
        "insert into album (albumid, artistid, main, sampler) values (1, 1, 1, 0)",
        "insert into artist (artistid, ArtistName, defaultgenre, libid) values (1, 'A', '', 4)",
        "insert into artist (artistid, ArtistName, defaultgenre, deleted, libid) values (2, 'B', 'Blues', 1, 5)",
        "insert into artist (artistid, ArtistName, defaultgenre) values (3, 'C', 'Soul')",
    };
    for (const char* r : rows)
        GlobalConnection->Execute(QString::fromUtf8(r));
    TAlbumCache c;
    // Jazz and Rock occur twice each, as do 1999 and 2001, so either is a valid winner. The stored
    // ' Rock ' has to come back trimmed.
    EXPECT_TRUE(c.GetAlbumGenre(1) == QStringLiteral("Jazz") || c.GetAlbumGenre(1) == QStringLiteral("Rock"));
    EXPECT_TRUE(c.GetAlbumYear(1) == QStringLiteral("1999") || c.GetAlbumYear(1) == QStringLiteral("2001"));
    EXPECT_EQ(c.GetAlbumGenre(2), QString());
    EXPECT_EQ(c.GetAlbumYear(2), QStringLiteral("0"));
    EXPECT_EQ(c.GetArtistGenre(3), QStringLiteral("Soul"));
    // Artist 3 has a default genre, which is used directly. That of artist 1 is empty, so the
    // genre comes from the titles.
    EXPECT_TRUE(c.GetArtistGenre(1) == QStringLiteral("Jazz") || c.GetArtistGenre(1) == QStringLiteral("Rock"));
    // Cached: later changes are not seen during the operation.
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Pop' where albumid = 2"));
    // An empty result is cached like any other, so the changed genre stays unseen.
    EXPECT_EQ(c.GetAlbumGenre(2), QString());
    EXPECT_EQ(GetArtistLibraryID(1), 4);
    // A deleted artist reports -1 despite its stored 5, as does artist 3, whose row was inserted
    // without a libid.
    EXPECT_EQ(GetArtistLibraryID(2), -1);
    EXPECT_EQ(GetArtistLibraryID(3), -1);
}

TEST(SamplerSearchLists, NamesComeFromTheCaches)
{
    ASSERT_TRUE(OpenConnection());
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName) values (4, 'Night Owls')"));
    TAutoSearchSamplerDetailList list;
    // Add takes over the unique_ptr and returns a plain pointer, which must not be used after
    // list.Clear().
    auto* group = list.Add(std::make_unique<TAutoSearchSamplerItem>(QStringLiteral("Hits")));
    auto* album = group->Albums.Add(std::make_unique<TSamplerAlbumItem>(2, 10, 4, 33));
    EXPECT_EQ(album->ArtistName, QStringLiteral("Night Owls"));
    EXPECT_EQ(album->FoundArtistName, QStringLiteral("Night Owls"));
    EXPECT_EQ(album->FolderName, QStringLiteral("Compilations"));
    EXPECT_TRUE(album->Selected);
    EXPECT_FALSE(album->Delete);
    EXPECT_TRUE(group->Selected);
    EXPECT_EQ(group->FoundAlbumName, QStringLiteral("Hits"));
    GlobalConnection->Execute(QStringLiteral("update artist set ArtistName = 'Renamed' where artistid = 4"));
    // Setting the same artist again repeats the name lookup, which would show the new name if it
    // read the table.
    album->SetArtist(4);
    EXPECT_EQ(album->ArtistName, QStringLiteral("Night Owls")); // from the cache
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
