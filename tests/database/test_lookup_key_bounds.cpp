// Fuzzy key look-ups bound a key that starts with two digits to that prefix,
// and album look-ups compare the folder as "+folderid": both must keep exactly
// the rows the plain conditions give, whatever form the stored values take.
#include "DbTestUtil.h"

#include "database/NameForms.h"
#include "database/RowLookup.h"

using namespace dbtest;

namespace {

struct LookupKeyBounds : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(0.5);
    }
    void TearDown() override { SetActiveSimilarityFactor(1.0); }
};

int Exec(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    return q->ExecSQL();
}

} // namespace

// Whatever a key holds, the look-up sees a row as a candidate exactly when the
// key fits the LIKE pattern alone.
TEST_F(LookupKeyBounds, DigitPrefixBoundKeepsTheRowsOfThePattern)
{
    // The lowest threshold: the one swap between the names keeps them similar.
    SetActiveSimilarityFactor(0.0);
    const int artist = GetArtistID(QStringLiteral("Key Range Artist"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Key Range Album"), artist, 1, QString(), 1, false, true, false, 1, 1);
    const QString wanted = QStringLiteral("Night Owls");
    const QString stored = QStringLiteral("Nigth Owls");
    const QString key = GetNameKey(GetNameCI(wanted), 1);
    ASSERT_GE(key.size(), 5);
    ASSERT_TRUE(key[0].isDigit() && key[1].isDigit()) << key.toStdString();
    const int title = GetTitleID(stored, artist, album, 1, true);
    ASSERT_NE(title, -1);
    const QString pattern = key.left(2) + QLatin1Char('%') + key.right(2);
    const QString cond = QStringLiteral(" and AlbumID = ? ");

    // SQL forms of stored keys: as text, as numbers (the column's text
    // affinity turns them into text), as a blob, with letters beyond ASCII,
    // with a digit of another script, too short, and none.
    const QStringList forms = {
        QStringLiteral("'%1'").arg(key),
        key,
        key + QStringLiteral(".0"),
        QStringLiteral("%1e0").arg(key),
        QStringLiteral("X'%1'").arg(QString::fromLatin1(key.toLatin1().toHex())),
        QStringLiteral("'%1' || char(233) || '%2'").arg(key.left(2), key.mid(2)),
        QStringLiteral("lower('%1')").arg(key),
        QStringLiteral("char(%1) || '%2'").arg(0xFF10 + key[0].digitValue()).arg(key.mid(1)),
        QStringLiteral("'%1'").arg(key.left(1)),
        QStringLiteral("'%1%2'").arg(key.left(2), key.right(2)),
        QStringLiteral("'%1' || char(0) || '%2'").arg(key.left(3), key.mid(3)),
        QStringLiteral("NULL"),
    };
    int found = 0, missed = 0;
    for (const QString& form : forms) {
        Exec(QStringLiteral("update title set TrackNameKey = %1 where TrackID = ?").arg(form), {title});
        const bool fits = Scalar(QStringLiteral("select count(*) from title where TrackID = %1 and TrackNameKey like '%2'")
                                     .arg(title)
                                     .arg(pattern))
            == QLatin1String("1");
        auto q = CreateQuery(TQueryMode::Editable);
        const int r = LocateByName(QStringLiteral("title"), wanted, *q, QStringLiteral("TrackNameCI"),
                                   QStringLiteral("TrackNameKey"), 1, cond, {album});
        EXPECT_EQ(r != LocateNotFound, fits) << form.toStdString() << " stored as "
                                             << Scalar(QStringLiteral("select typeof(TrackNameKey) from title where TrackID = %1")
                                                           .arg(title))
                                                    .toStdString();
        fits ? ++found : ++missed;
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
}

// An album's folder is found alike whatever form the folder id was stored in
// (the column's integer affinity turns numeric texts and whole reals into
// integers; what stays text matched no integer before either).
TEST_F(LookupKeyBounds, FolderIdInAnyStoredFormFindsTheAlbum)
{
    SetActiveSimilarityFactor(1.0);
    const int artist = GetArtistID(QStringLiteral("Folder Form Artist"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Folder Form Album"), artist, 7, QString(), 1, false, true, false, 1, 1);
    ASSERT_NE(album, -1);
    struct Case {
        const char* sql;
        bool found;
    };
    const Case cases[] = {{"7", true}, {"'7'", true}, {"7.0", true}, {"' 7 '", true}, {"'07'", true},
                          {"'7x'", false}, {"7.5", false}, {"X'37'", false}, {"NULL", false}};
    for (const Case& c : cases) {
        Exec(QStringLiteral("update album set folderid = %1 where AlbumID = ?").arg(QLatin1String(c.sql)), {album});
        for (const double factor : {1.0, 0.5}) {
            SetActiveSimilarityFactor(factor);
            const int id = GetAlbumID(QStringLiteral("Folder Form Album"), artist, 7, QString(), 1, false, false,
                                      false, 1, 1);
            EXPECT_EQ(id == album, c.found) << c.sql << " factor " << factor;
        }
    }
}
