// Fuzzy look-ups that keep the candidate names they read (TFuzzyLookupCache)
// must answer as look-ups that read them anew, also after rows were added,
// renamed, deleted (one by one or all at once) and after a rollback to a
// savepoint. The reference is a look-up whose condition orders the rows: it
// always judges the whole rows and never uses kept names.
#include "DbTestUtil.h"

#include "database/FuzzyLookupCache.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "database/SimilarityLetters.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dbtest;

namespace {

struct LookupKeptNames : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        artist = GetArtistID(QStringLiteral("Kept Names Artist"), 1, true, false);
        album = GetAlbumID(QStringLiteral("Kept Names Album"), artist, 1, QString(), 1, false, true, false, 1, 1);
        for (const QString& s : {QStringLiteral("Song 1"), QStringLiteral("Song 10"), QStringLiteral("Nigth Owls"),
                                 QStringLiteral("Symphony No. 5"), QStringLiteral("Intro (Reprise)"),
                                 QStringLiteral("Blue Mood"), QStringLiteral("Track 01 of 12"), QString::fromUtf8("Straße")})
            ASSERT_NE(GetTitleID(s, artist, album, 1, true), -1);
    }
    void TearDown() override { SetActiveSimilarityFactor(1.0); }

    int Locate(const QString& name, int keyMode, bool reference, int* trackId = nullptr)
    {
        auto q = CreateQuery(TQueryMode::Editable);
        const QString cond = QStringLiteral(" and (+artistid = ? and AlbumID = ?) ")
            + (reference ? QStringLiteral(" order by _rowid_ ") : QString());
        const int r = LocateByName(QStringLiteral("title"), name, *q, QStringLiteral("TrackNameCI"), QStringLiteral("TrackNameKey"),
                                   keyMode, cond, {artist, album});
        if (trackId)
            *trackId = r == LocateNotFound ? -1 : q->FieldByName(QStringLiteral("trackid"))->AsInteger();
        return r;
    }

    // Every wanted name at two factors and both key modes: the kept answer
    // against the reference. Returns how many answers were found (exact or
    // similar).
    int ExpectSameAnswers(const char* step, QStringList wanted = {})
    {
        if (wanted.isEmpty())
            wanted = {
                QStringLiteral("Song 3"),         QStringLiteral("Song 1"),       QStringLiteral("song 10!"),
                QStringLiteral("Night Owls"),     QStringLiteral("Symphony No. 7"), QStringLiteral("Intro (Reprise!)"),
                QStringLiteral("Blue Moon"),      QStringLiteral("Track 02 of 12"), QString::fromUtf8("STRASSE"),
                QStringLiteral("Brand New Song"), QStringLiteral("Completely Different"),
            };
        int found = 0;
        for (const double factor : {0.0, 0.9}) {
            SetActiveSimilarityFactor(factor);
            for (const int keyMode : {0, 1}) {
                for (const QString& name : wanted) {
                    const std::string where = std::string(step) + ": " + name.toStdString() + " factor "
                        + std::to_string(factor) + " key mode " + std::to_string(keyMode);
                    int keptId = 0, plainId = 0;
                    // Twice: the second look-up answers from the kept names alone.
                    const int kept = Locate(name, keyMode, false, &keptId);
                    EXPECT_EQ(Locate(name, keyMode, false), kept) << where;
                    const int reference = Locate(name, keyMode, true, &plainId);
                    EXPECT_EQ(kept, reference) << where;
                    if (kept != LocateNotFound) {
                        ++found;
                        EXPECT_NE(keptId, -1) << where;
                    }
                }
            }
        }
        return found;
    }

    int artist = -1;
    int album = -1;
};

} // namespace

TEST_F(LookupKeptNames, AnswerAsPlainLookUpsThroughChangesAndRollbacks)
{
    const int answeredBefore = TFuzzyLookupCache::Answered();
    int foundAtStart = 0;
    {
        TFuzzyLookupCache cache;
        ASSERT_TRUE(cache.Active());
        TFuzzyLookupCache nested;
        EXPECT_FALSE(nested.Active()) << "one at a time";

        foundAtStart = ExpectSameAnswers("start");
        EXPECT_GT(foundAtStart, 0);

        // A title that matches a wanted name exactly, one renamed to another,
        // one deleted.
        ASSERT_NE(GetTitleID(QStringLiteral("Brand New Song"), artist, album, 1, true), -1);
        GlobalConnection->Execute(QStringLiteral("update title set TrackName = 'Blue Moon', TrackNameCI = '%1', TrackNameKey = '%2' "
                                                 "where albumid = %3 and TrackName = 'Blue Mood'")
                                      .arg(GetNameCI(QStringLiteral("Blue Moon")), GetNameKey(QStringLiteral("Blue Moon"), 1))
                                      .arg(album));
        GlobalConnection->Execute(QStringLiteral("update title set deleted = 1 where albumid = %1 and TrackName = 'Song 1'").arg(album));
        const int afterChanges = ExpectSameAnswers("changed");
        EXPECT_NE(afterChanges, foundAtStart);

        // Committed (a rollback of the level below goes back to here).
        GlobalConnection->MmkCommitTrans();
        GlobalConnection->EnsureTransaction();
        EXPECT_EQ(ExpectSameAnswers("committed"), afterChanges);

        // Rows added inside a savepoint, then every row deleted at once
        // (SQLite may drop them without a report per row), all rolled back.
        GlobalConnection->BeginTrans();
        ASSERT_NE(GetTitleID(QStringLiteral("Completely Different"), artist, album, 1, true), -1);
        ASSERT_NE(GetTitleID(QStringLiteral("Song 3"), artist, album, 1, true), -1);
        EXPECT_GT(ExpectSameAnswers("inside the savepoint"), afterChanges);
        GlobalConnection->Execute(QStringLiteral("delete from title"));
        EXPECT_EQ(ExpectSameAnswers("all deleted"), 0);
        GlobalConnection->Rollback();
        EXPECT_EQ(ExpectSameAnswers("rolled back"), afterChanges);
    }
    EXPECT_GT(TFuzzyLookupCache::Answered(), answeredBefore) << "the kept names answered look-ups";
    // Without a cache the look-ups read anew.
    EXPECT_GT(ExpectSameAnswers("after the cache"), 0);
}

// The kept names are judged by the length of their compared form and by their
// letters before any score is worked out: candidates on both sides of those
// bounds (a letter more or less, letters swapped or replaced, numbered
// siblings that the numbering penalty keeps apart) answer as the plain
// look-up, also after rows left and entered the groups in between.
TEST_F(LookupKeptNames, NamesNearTheBoundsAnswerAsPlainLookUps)
{
    TFuzzyLookupCache cache;
    ASSERT_TRUE(cache.Active());
    for (const QString& s : {QStringLiteral("Blue Moon Rising"), QStringLiteral("Blue Moon Risin"), QStringLiteral("Blue Moon Risingg"),
                             QStringLiteral("Blue Moon Risign"), QStringLiteral("Blue Mon Risen"), QStringLiteral("Bleu Moon Rising Again"),
                             QStringLiteral("Moon Rising Blue"), QStringLiteral("Song 12 Remix"), QStringLiteral("Song 21 Remix"),
                             QStringLiteral("Song 120 Remix"), QStringLiteral("01 - Song Title 1234"), QStringLiteral("02 - Song Title 1243"),
                             QStringLiteral("03 - Song Title 5678")})
        ASSERT_NE(GetTitleID(s, artist, album, 1, true), -1);
    const QStringList wanted = {
        QStringLiteral("Blue Moon Rising"),   QStringLiteral("Blue Moon Risng"),     QStringLiteral("Blue Moon Rising!!"),
        QStringLiteral("Blue Moon Risingxy"), QStringLiteral("Blue Moon Ris"),       QStringLiteral("Blue Mono Rising"),
        QStringLiteral("Rising Blue Moon"),   QStringLiteral("Song 12 Remix"),       QStringLiteral("Song 13 Remix"),
        QStringLiteral("Song 1200 Remix"),    QStringLiteral("04 - Song Title 1234"), QStringLiteral("05 - Song Title 2134"),
        QStringLiteral("06 - Song Title 9999"), QStringLiteral("Song Title"),         QStringLiteral("x"),
    };
    const int atStart = ExpectSameAnswers("near the bounds", wanted);
    EXPECT_GT(atStart, 0);
    // Rows leave their groups (one from the middle of its length, the last
    // of another) and come back under other names.
    GlobalConnection->Execute(QStringLiteral("update title set deleted = 1 where albumid = %1 and TrackName in ('Blue Moon Risin', "
                                             "'Blue Moon Rising', 'Song 120 Remix')")
                                  .arg(album));
    ExpectSameAnswers("left", wanted);
    ASSERT_NE(GetTitleID(QStringLiteral("Blue Moon Risng"), artist, album, 1, true), -1);
    ASSERT_NE(GetTitleID(QStringLiteral("06 - Song Title 9998"), artist, album, 1, true), -1);
    ExpectSameAnswers("entered again", wanted);
}

// The bound from two names' letters is the bound from the names, the score
// from their forms and the numbering similarity from their parts those from
// the names.
TEST(SimilarityLetters, BoundAsFromTheNames)
{
    const QStringList names = {QString(), QStringLiteral("A"), QStringLiteral("Song 1"), QStringLiteral("Song 10"),
                               QStringLiteral("gnoS 01"), QStringLiteral("07 - Song Title Ärger 1234"),
                               QStringLiteral("07 - Song Title Ärger 4321"), QStringLiteral("Night Owls"),
                               QStringLiteral("Nigth Owls"), QString::fromUtf8("Straße"), QStringLiteral("STRASSE"),
                               QStringLiteral("!!!"), QStringLiteral("Symphony No. 5"), QStringLiteral("Symphony No. 6 (Live)"),
                               QStringLiteral("Track 01 of 12"), QStringLiteral("Track 02 of 12"), QStringLiteral("Vol. IV"),
                               QStringLiteral("Vol. V"), QStringLiteral("Intro - Part 2")};
    for (const QString& a : names) {
        const TSimilarityLetters la = SimilarityLettersOf(SimilarityFormFor(a));
        for (const QString& b : names) {
            const TSimilarityForm fb = SimilarityFormFor(b);
            const TSimilarityLetters lb = SimilarityLettersOf(fb);
            EXPECT_EQ(NameSimilarityOfForms(SimilarityFormFor(a), fb), GetNameSimilarity(a, b))
                << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(NumberingSimilarityOfParts(NumberingPartsOf(a), NumberingPartsOf(b)), GetNumberingSimilarity(a, b))
                << a.toStdString() << " / " << b.toStdString();
            for (const int limit : {0, 50, 79, 85, 94, 99, 100})
                EXPECT_EQ(NameSimilarityAtMost(la, lb, limit), NameSimilarityAtMost(a, fb, limit))
                    << a.toStdString() << " / " << b.toStdString() << " limit " << limit;
        }
    }
}

// The score skips a common start and end of the two forms: the same score as
// the edit distance over the whole forms, for every pair of short texts of
// three letters (where transpositions and repeats meet the start and end).
TEST(SimilarityLetters, ScoreWithoutCommonStartAndEndAsOverTheWholeForms)
{
    auto whole = [](const TSimilarityForm& x, const TSimilarityForm& y) {
        const int n = int(x.size()), m = int(y.size());
        if (n == 0 && m == 0)
            return 100;
        if (n == 0 || m == 0)
            return 0;
        std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
        for (int i = 0; i <= n; ++i)
            d[size_t(i)][0] = i;
        for (int j = 0; j <= m; ++j)
            d[0][size_t(j)] = j;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= m; ++j) {
                const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
                int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                  d[size_t(i - 1)][size_t(j - 1)] + cost});
                if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                    v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + cost);
                d[size_t(i)][size_t(j)] = v;
            }
        const int longest = std::max(n, m);
        return int(std::nearbyint(double(longest - d[size_t(n)][size_t(m)]) / double(longest) * 100.0));
    };
    std::vector<TSimilarityForm> texts{TSimilarityForm()};
    for (size_t from = 0; texts.back().size() < 5;) {
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char16_t c : {u'A', u'B', u'C'}) {
                TSimilarityForm t = texts[i];
                t.append(c);
                texts.push_back(t);
            }
        from = to;
    }
    int compared = 0;
    for (const TSimilarityForm& x : texts)
        for (const TSimilarityForm& y : texts) {
            ASSERT_EQ(NameSimilarityOfForms(x, y), whole(x, y))
                << QString(reinterpret_cast<const QChar*>(x.constData()), x.size()).toStdString() << " / "
                << QString(reinterpret_cast<const QChar*>(y.constData()), y.size()).toStdString();
            ++compared;
        }
    EXPECT_GT(compared, 100000);
}
