// Fuzzy look-ups decide a miss from the candidates' names alone: the outcome
// must not depend on the order the candidates come in, and must be the one
// the whole rows give (a condition with an ORDER BY still judges whole rows).
#include "DbTestUtil.h"

#include "database/NameForms.h"
#include "database/RowLookup.h"

using namespace dbtest;

namespace {

struct LookupCandidateOrder : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
    }
    void TearDown() override { SetActiveSimilarityFactor(1.0); }
};

} // namespace

TEST_F(LookupCandidateOrder, FuzzyOutcomeIsTheSameInAnyCandidateOrder)
{
    const int artist = GetArtistID(QStringLiteral("Order Test Artist"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Order Test Album"), artist, 1, QString(), 1, false, true, false, 1, 1);
    const QStringList stored = {
        QStringLiteral("Song 1"),         QStringLiteral("Song 2"),          QStringLiteral("Song 10"),
        QStringLiteral("Night Ovls"),     QStringLiteral("Nigth Owls"),      QStringLiteral("Symphony No. 5"),
        QStringLiteral("Symphony No. 6 (Live)"), QStringLiteral("Intro"),    QStringLiteral("Intro (Reprise)"),
        QStringLiteral("Blue Moon"),      QStringLiteral("Blue Mood"),       QStringLiteral("Blu Moon 2"),
        QStringLiteral("Track 01 of 12"), QStringLiteral("Track 02 of 12"),  QString::fromUtf8("Straße"),
    };
    for (const QString& s : stored)
        ASSERT_NE(GetTitleID(s, artist, album, 1, true), -1);
    const QStringList wanted = {
        QStringLiteral("Song 3"),        QStringLiteral("Song 1"),        QStringLiteral("song 2!"),
        QStringLiteral("Night Owls"),    QStringLiteral("Nite Owls"),     QStringLiteral("Symphony No. 7"),
        QStringLiteral("Symphony No. 6"), QStringLiteral("Intro!"),       QStringLiteral("Blue Moon 2"),
        QStringLiteral("Outro"),         QStringLiteral("Blue Moo"),      QStringLiteral("Track 03 of 12"),
        QStringLiteral("Track 1 of 12"), QString::fromUtf8("STRASSE"),    QStringLiteral("Strase"),
        QStringLiteral("Completely Different"),
    };
    const QString cond = QStringLiteral(" and (+artistid = ? and AlbumID = ?) ");
    const QVariantList params{artist, album};
    int misses = 0, similar = 0, exact = 0;
    for (const double factor : {0.0, 0.5, 0.9}) {
        SetActiveSimilarityFactor(factor);
        for (const int keyMode : {0, 1}) {
            for (const QString& name : wanted) {
                int results[3];
                int i = 0;
                for (const char* order : {"", " order by _rowid_ ", " order by _rowid_ desc "}) {
                    auto q = CreateQuery(TQueryMode::Editable);
                    results[i++] = LocateByName(QStringLiteral("title"), name, *q, QStringLiteral("TrackNameCI"),
                                                QStringLiteral("TrackNameKey"), keyMode, cond + QLatin1String(order), params);
                    if (results[i - 1] != LocateNotFound) {
                        // A hit stands on a row of the candidates.
                        ASSERT_FALSE(q->Eof());
                        EXPECT_EQ(q->FieldByName(QStringLiteral("albumid"))->AsInteger(), album);
                    }
                }
                const std::string where = name.toStdString() + " factor " + std::to_string(factor) + " key mode "
                    + std::to_string(keyMode);
                EXPECT_EQ(results[0], results[1]) << where;
                EXPECT_EQ(results[0], results[2]) << where;
                misses += results[0] == LocateNotFound;
                similar += results[0] == LocateSimilar;
                exact += results[0] == LocateExact;
            }
        }
    }
    // The table covers all three outcomes.
    EXPECT_GT(misses, 0);
    EXPECT_GT(similar, 0);
    EXPECT_GT(exact, 0);
}

// After a miss the callers append the new row through the same query and
// read nothing else of it: the row goes in once, with the values set, and a
// second look-up finds it exactly.
TEST_F(LookupCandidateOrder, RowAppendedAfterAFuzzyMissIsFoundAgain)
{
    SetActiveSimilarityFactor(0.0);
    const int artist = GetArtistID(QStringLiteral("Append Artist"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Append Album"), artist, 1, QString(), 1, false, true, false, 1, 1);
    const int first = GetTitleID(QStringLiteral("Piece 01 of 001"), artist, album, 1, true);
    const int second = GetTitleID(QStringLiteral("Piece 02 of 001"), artist, album, 1, true);
    const int third = GetTitleID(QStringLiteral("Piece 03 of 001"), artist, album, 1, true);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(GetTitleID(QStringLiteral("Piece 03 of 001"), artist, album, 1, true), third);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = %1 and deleted = 0").arg(album)),
              QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = %1 and main = 1").arg(album)),
              QStringLiteral("3"));
}
