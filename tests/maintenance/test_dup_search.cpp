// The duplicate search over a small library: which titles form groups in
// which order under the search options, the duration filter of the
// fingerprint mode, and the marking rule that keeps one title per group.
#include "DupTestSupport.h"
#include "maintenance/DuplicateSearch.h"

#include <QStringList>

using namespace duptest;

namespace {

// Groups as "KEY:id,id;KEY:id".
QString Shape(const QList<TDupGroup>& groups)
{
    // Groups and titles are written in the order the search returned them, so a comparison with an
    // expected string checks the sorting as well as the membership. An empty result gives an empty
    // string.
    QStringList parts;
    for (const TDupGroup& g : groups) {
        QStringList ids;
        for (const TDupTitle& t : g.Titles)
            ids << QString::number(t.TrackId);
        parts << QString::fromUtf8(g.Key) + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(';'));
}

// A library in which each checksum group tests one rule: BBB has a member on a sampler album, AAA
// has equal names with lengths far apart, CCC has a title in folder 3, the trash, and DDD has two
// titles in folder 2, where only album 12 carries the sampler flag. The tests name these ids
// directly, so a changed row shifts several expected results at once.
struct DupSearch : DupLibraryTest {
    void SetUp() override
    {
        DupLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a library that was not set up.
        if (HasFatalFailure())
            return;
        Artist(1, QStringLiteral("Anna"));
        Artist(2, QStringLiteral("Bert"));
        Album(10, 1, 1, QStringLiteral("Erstes"));
        Album(11, 1, 1, QStringLiteral("Zweites"), false, true);
        Album(12, 2, 2, QStringLiteral("Sampler"), true);
        Album(13, 1, 3, QStringLiteral("Müll"));
        Album(14, 2, 2, QStringLiteral("Folder sampler, album not"), false);
        // Columns: track id, artist, album, name, checksum, fingerprint id, bitrate, VBR, seconds.
        const TTitleRow rows[] = {
            {1, 1, 10, "Intro", "BBB", "p'1", 128, false, 200},
            {2, 1, 11, "Intro", "BBB", "p'1", 192, false, 205},
            {3, 2, 12, "Intro", "BBB", "p'1", 160, true, 420},
            {4, 1, 10, "Song", "AAA", "p2", 128, false, 200},
            {5, 1, 11, "song", "AAA", "p2", 128, false, 420},
            {6, 1, 10, "Lied", "CCC", "", 128, false, 100},
            {7, 1, 13, "Lied", "CCC", "", 128, false, 100},   // trash
            {8, 1, 10, "Leer", "", "", 128, false, 100},
            {9, 1, 11, "Leer2", "", "", 128, false, 100},     // empty keys never group
            {20, 2, 14, "Solo", "DDD", nullptr, 128, false, 100},
            {21, 2, 12, "Solo", "DDD", nullptr, 128, false, 100},
        };
        for (const auto& r : rows)
            Title(r);
        Commit();
    }
};

TEST_F(DupSearch, GroupsFollowTheOptions)
{
    if (HasFatalFailure())
        return;
    // Accepting one title of the DDD pair is enough to hide the whole group, since title 21 alone
    // is no duplicate. The cases that expect DDD must therefore switch HideAccepted off.
    Exec(QStringLiteral("update title set md5sumaccepted = 1 where trackid = 20"));
    struct Case {
        const char* what;
        TDupSearchOptions options;
        const char* shape;
    } cases[] = {
        {"default: trash left out, accepted hidden", {}, "AAA:4,5;BBB:1,2,3"},
        {"accepted shown", [] { TDupSearchOptions o; o.HideAccepted = false; return o; }(), "AAA:4,5;BBB:1,2,3;DDD:20,21"},
        {"trash counted", [] { TDupSearchOptions o; o.ExcludedFolders.clear(); return o; }(), "AAA:4,5;BBB:1,2,3;CCC:6,7"},
        {"compilations by the album's flag",
         [] { TDupSearchOptions o; o.SuppressSampler = true; o.HideAccepted = false; return o; }(), "AAA:4,5;BBB:1,2"},
        {"compilation folder unchecked",
         [] { TDupSearchOptions o; o.ExcludedFolders = {2, 3}; return o; }(), "AAA:4,5;BBB:1,2"},
        {"restricted to an album", [] { TDupSearchOptions o; o.Restriction.AlbumId = 12; return o; }(), "BBB:1,2,3"},
        {"restricted to an artist", [] { TDupSearchOptions o; o.Restriction.ArtistId = 1; return o; }(), "AAA:4,5;BBB:1,2,3"},
        {"fingerprint ids with quotes", [] { TDupSearchOptions o; o.Mode = TDupMode::Fingerprint; return o; }(), "p'1:1,2,3;p2:4,5"},
    };
    // A restriction picks groups, not titles: album 12 holds only title 3 of BBB, yet titles 1 and
    // 2 are listed with it. The sampler case loses DDD even with accepted titles shown, because 21
    // is on the flagged album 12 and 20 is left alone. Unchecking folder 2 instead removes title 3
    // by its folder, with the same result.
    for (const Case& c : cases)
        EXPECT_EQ(Shape(TDupSearch::Read(c.options)).toStdString(), c.shape) << c.what;
}

TEST_F(DupSearch, TitlesKnowTheirFolderAndAlbumState)
{
    if (HasFatalFailure())
        return;
    TDupSearchOptions o;
    o.HideAccepted = false;
    const QList<TDupGroup> groups = TDupSearch::Read(o);
    // Keys sort as AAA, BBB, DDD, so index 1 below is BBB and index 2 is DDD. The check has to be
    // fatal because at() must not be called past the end of the list.
    ASSERT_EQ(groups.size(), 3);
    const TDupTitle& sampler = groups.at(1).Titles.at(2);
    EXPECT_EQ(sampler.TrackId, 3);
    EXPECT_TRUE(sampler.Compilation);
    EXPECT_EQ(sampler.FolderId, 2);
    EXPECT_EQ(sampler.ArtistName, QStringLiteral("Bert"));
    // Title 2 is on album 11, the only album created with the complete flag.
    EXPECT_TRUE(groups.at(1).Titles.at(1).AlbumComplete);
    // Folder 2 is a compilation folder although album 14 is none.
    EXPECT_TRUE(groups.at(2).Titles.at(0).Compilation);
}

TEST_F(DupSearch, NamesModeGroupsOneArtistsSameNamesOfSimilarLength)
{
    if (HasFatalFailure())
        return;
    TDupSearchOptions o;
    o.Mode = TDupMode::Names;
    // "Intro" of Anna (200 s, 205 s) groups, Bert's does not; "Song"/"song"
    // share the name but 200 s against 420 s: the group falls apart. Bert's
    // two "Solo" group.
    const QList<TDupGroup> groups = TDupSearch::Read(o);
    // The two "Lied" titles share artist, name and length too, but title 7 is in the trash folder,
    // which the default options exclude, so no third group appears.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(1).Titles.size(), 2);
    EXPECT_EQ(groups.at(1).Titles.at(0).TrackId, 20);
    EXPECT_EQ(groups.at(0).Titles.size(), 2);
    EXPECT_EQ(groups.at(0).Titles.at(0).TrackId, 1);
    EXPECT_EQ(groups.at(0).Titles.at(1).TrackId, 2);
}

TEST_F(DupSearch, TheDurationFilterOfTheFingerprintMode)
{
    if (HasFatalFailure())
        return;
    TDupSearchOptions o;
    o.Mode = TDupMode::Fingerprint;
    o.HideDurationDiff = true;
    // p'1: 200, 205, 420 -> the 420 s title goes; p2: 200 and 420 -> the
    // greater bucket wins, one title remains, the group goes.
    EXPECT_EQ(Shape(TDupSearch::Read(o)).toStdString(), "p'1:1,2");
    o.HideDurationDiff = false;
    o.Mode = TDupMode::Checksum;
    EXPECT_EQ(Shape(TDupSearch::Read(o)).toStdString(), "AAA:4,5;BBB:1,2,3;DDD:20,21") << "only the fingerprint mode filters";
}

TEST_F(DupSearch, FingerprintModeNeedsTheFingerprintStore)
{
    if (HasFatalFailure())
        return;
    QString why;
    EXPECT_TRUE(TDupSearch::FingerprintModeAvailable(&why));
    // SQLite rolls back schema changes as well, so the dropped table returns with the rollback
    // below. The checks in between are non-fatal, so a failing one cannot skip that rollback.
    GlobalConnection->BeginTrans();
    Exec(QStringLiteral("drop table puidcache"));
    EXPECT_FALSE(TDupSearch::FingerprintModeAvailable(&why));
    EXPECT_FALSE(why.isEmpty());
    TDupSearchOptions o;
    o.Mode = TDupMode::Fingerprint;
    // Without the table the search throws instead of returning an empty list that would look like
    // "no duplicates".
    EXPECT_THROW(TDupSearch::Read(o), std::exception);
    GlobalConnection->RollbackTrans();
    // The answer is worked out anew on each call, and the pointer for the reason may be left out.
    EXPECT_TRUE(TDupSearch::FingerprintModeAvailable());
}

TEST(DupMarking, KeepsTheFirstTitleOfTheBestEffectiveBitrate)
{
    struct Case {
        const char* what;
        QList<QPair<int, bool>> titles; // bitrate, VBR
        double prefer;
        // One character per title in group order: 1 is marked as a duplicate, 0 is the title that
        // is kept.
        const char* marks;
    } cases[] = {
        {"VBR counts 1.33 times", {{192, false}, {160, true}, {192, false}}, 33, "101"},
        {"equal CBR keeps the first", {{256, false}, {256, false}}, 33, "01"},
        {"no VBR preference", {{192, false}, {160, true}}, 0, "01"},
        {"higher CBR wins over VBR", {{320, false}, {192, true}}, 33, "01"},
        {"single title", {{128, false}}, 33, "0"},
    };
    // With a preference of 33 a VBR title of 160 counts as 160 * 1.33 = 212.8 and beats 192, while
    // 192 VBR reaches only 255.4 and loses to 320. With a preference of 0 the plain bitrates
    // decide.
    for (const Case& c : cases) {
        TDupGroup g;
        for (const auto& t : c.titles) {
            TDupTitle x;
            x.Bitrate = t.first;
            x.IsVBR = t.second;
            g.Titles << x;
        }
        TDupSearch::MarkDuplicates(g, c.prefer);
        QString marks;
        for (const TDupTitle& t : g.Titles)
            marks += t.Marked ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(marks.toStdString(), c.marks) << c.what;
    }
    TDupTitle vbr;
    vbr.Bitrate = 250;
    vbr.IsVBR = true;
    // 250 * 1.33 is 332.5, so this expects rounding up; cutting off would give 332.
    EXPECT_EQ(TDupSearch::EffectiveBitrate(vbr, 33), 333);
}

TEST_F(DupSearch, StatusCountsMissingChecksums)
{
    if (HasFatalFailure())
        return;
    const TDupStatusCounts c = TDupSearch::CountStatus(TDupMode::Checksum);
    // Titles 1 to 7, 20 and 21 have a checksum. Title 7 is counted although it is in the trash, so
    // these numbers cover more than the default search does.
    EXPECT_EQ(c.WithKey, 9);
    // Titles 8 and 9, whose checksum is empty.
    EXPECT_EQ(c.Missing, 2);
}

TEST(DupSearchMasks, FileNameArtistAlbumAndTitleMasks)
{
    TDupTitle t;
    t.FileName = QStringLiteral("/music/Anna/Erstes Album/01 Intro.mp3");
    t.ArtistName = QStringLiteral("Anna Blume");
    t.AlbumName = QStringLiteral("Erstes Album");
    t.Title = QStringLiteral("Intro");
    struct Case {
        const char *file, *artist, *album, *title;
        bool match;
    } cases[] = {
        {"", "", "", "", true},
        {"erstes", "", "", "", true},              // a plain text matches anywhere in the path
        {"*.mp3", "", "", "", true},               // a pattern is used as it stands
        {"*.flac", "", "", "", false},
        {"/music/*/01*", "", "", "", true},
        {"intro.mp3", "", "", "", true},
        {"", "blume", "", "", true},               // contained, case aside
        {"", "a*a b?ume", "", "", true},           // or a wildcard pattern
        {"", "bert", "", "", false},
        {"", "anna", "zweites", "", false},        // every mask must pass
        {"", "anna", "album", "intro", true},
        {"", "", "", "outro", false},
    };
    for (const Case& c : cases) {
        // An empty mask lets everything through. "intro.mp3" has a dot but no wildcard, so it
        // still counts as plain text and is found at the end of the path.
        const TDupSearchMasks m = TDupSearchMasks::FromInput(QString::fromUtf8(c.file), QString::fromUtf8(c.artist),
                                                             QString::fromUtf8(c.album), QString::fromUtf8(c.title));
        EXPECT_EQ(m.Matches(t), c.match) << c.file << "|" << c.artist << "|" << c.album << "|" << c.title;
    }
    // Plain text is stored in upper case between two asterisks, which makes it a "contains"
    // search; text with a colon is put in upper case but not wrapped.
    EXPECT_EQ(TDupSearchMasks::FromInput(QStringLiteral("abc"), {}, {}, {}).FileName, QStringLiteral("*ABC*"));
    EXPECT_EQ(TDupSearchMasks::FromInput(QStringLiteral("a:b"), {}, {}, {}).FileName, QStringLiteral("A:B"));
}

TEST_F(DupSearch, RecognitionResultsAreReadBoundAndListedOnce)
{
    if (HasFatalFailure())
        return;
    // An id from a file's tags, quotes and all.
    const QString id = QStringLiteral("x' or '1'='1");
    const QString longTitle = QString(50, QLatin1Char('T'));
    // The first two rows are identical and must come out as one candidate. The third has zeros and
    // an empty genre, to show that the caption drops such parts. The fourth belongs to another id
    // and would appear if the quotes in the id were read as SQL.
    Exec(QStringLiteral("insert into puidcache (puid, artistname, albumname, trackname, TrackNumber, ID3Year, Genre, duration) values "
                        "(?, 'Anna & Bert', 'Erstes', ?, 3, 1999, 'Pop', 200), (?, 'Anna & Bert', 'Erstes', ?, 3, 1999, 'Pop', 200), "
                        "(?, 'Cleo', 'Live', 'Intro', 0, 0, '', 0), ('other', 'Nobody', 'None', 'Nothing', 1, 1, '', 0)"),
         {id, longTitle, id, longTitle, id});
    const QList<TDupCandidate> c = TDupSearch::RecognitionCandidates(id.toUtf8());
    ASSERT_EQ(c.size(), 2);
    // The 50-letter title is cut to 37 letters plus three dots, 40 characters in all. The
    // ampersand is doubled because Qt menus take a single one as the shortcut mark. arg() applies
    // to the literal before the title is joined on, and tr() keeps the expectation valid under a
    // loaded translation.
    EXPECT_EQ(c[0].Caption, QString(37, QLatin1Char('T')) + QStringLiteral("... (#3), %1: Anna && Bert, %2: Erstes (1999), %3: Pop")
                                                            .arg(QObject::tr("Interpret"), QObject::tr("Album"), QObject::tr("Genre")));
    EXPECT_EQ(c[1].Caption, QStringLiteral("Intro, %1: Cleo, %2: Live").arg(QObject::tr("Interpret"), QObject::tr("Album")));
    EXPECT_EQ(c[0].Year, 1999);
    // The beginning of a stored id finds nothing, and its unpaired quote raises no SQL error.
    EXPECT_TRUE(TDupSearch::RecognitionCandidates(QByteArray("x'")).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from puidcache")), QStringLiteral("4"));
}

} // namespace

