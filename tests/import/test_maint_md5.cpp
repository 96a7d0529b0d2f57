// Checksum recalculation over the library's titles and libraries filled
// with titles drawn at random.
#include "test_maint_rows.h"

#include "common/TestEnv.h"
#include "database/TagSupport.h"

#include <QFile>

#include <sys/resource.h>

namespace {

using mainttest::Column;
using mainttest::MaintRows;
using mainttest::Q;
using mainttest::Scalar;

// Fixture for checksum tests: album 100 starts without titles, so each test adds its own with a
// chosen path and sum. The files hold plain bytes, which is enough for a checksum.
struct ChecksumTest : MaintRows {
    QString dir;
    void SetUp() override
    {
        // Runs first because it opens the connection, creates m and clears the library; rows added
        // earlier would be lost.
        MaintRows::SetUp();
        dir = mmktest::FreshDir(QStringLiteral("md5"));
        Artist(1, QStringLiteral("Anna Berg"));
        Album(100, 1, 1, QStringLiteral("Files"), 0);
    }
    // The QFile closes when it goes out of scope, so the bytes are on disk before a test reads
    // them through the returned path.
    QString Junk(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A title of album 100; the path goes to filename, or only to
    // sourcefilename when asked.
    void Title(int id, const QString& path, const QString& md5, bool sourceOnly = false)
    {
        // A null QString becomes SQL null, while an empty but non-null one becomes ''. Tests use
        // this difference to cover both forms of a missing sum.
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, md5sum, main, deleted, preview) "
                            "values (%1, 1, 100, 'T%1', %2, %3, %4, 1, 0, 0)")
                 .arg(id).arg(sourceOnly ? QStringLiteral("''") : Q(path), Q(path), md5.isNull() ? QStringLiteral("null") : Q(md5)));
    }
    // Shows a null sum as the text NULL, so it cannot be confused with an empty string.
    static QString Md5Of(int id) { return Scalar(QStringLiteral("select ifnull(md5sum, 'NULL') from title where trackid = %1").arg(id)); }
};

TEST_F(ChecksumTest, OnlyEmptySumsAreComputedAndMissingFilesEndAsNull)
{
    const QString a = Junk(QStringLiteral("a.mp3"), QByteArray(5000, 'a'));
    // A space and a non-ASCII letter in the name check that the path survives the trip through the
    // database.
    const QString b = Junk(QStringLiteral("b é.ogg"), QByteArray("no audio at all"));
    const QString gone = dir + QStringLiteral("/gone.flac");
    Title(1, a, QString());
    // An empty sum instead of null, with a path that is only in sourcefilename: the calculation
    // has to fall back to that column.
    Title(2, b, QStringLiteral(""), true);
    Title(3, gone, QString());
    Title(4, a, QStringLiteral("KEEPME"));
    // Starting at -1 shows that the call really sets both counters.
    int computed = -1, failed = -1, calls = 0, last = 0, total = 0;
    QStringList list;
    // The process priority is read before the run, because it has to be the same again afterwards.
    const int nice = getpriority(PRIO_PROCESS, 0);
    // With false only titles 1, 2 and 3 qualify: two are computed and one fails. Progress counts
    // the failure too and ends at 3 of 3, while title 4 is not part of the total.
    m->RecalcMD5(false, computed, [&](int p, int n) { ++calls; last = p; total = n; }, failed, &list);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), nice);
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(list, QStringList{QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(gone)});
    EXPECT_EQ(Md5Of(1), m->GetMD5Sum(a, true));
    EXPECT_EQ(Md5Of(2), m->GetMD5Sum(b, true));
    EXPECT_EQ(Md5Of(1).size(), 32);
    EXPECT_EQ(Md5Of(3), QStringLiteral("NULL"));
    EXPECT_EQ(Md5Of(4), QStringLiteral("KEEPME"));
    // Both settings still have to be on after the run.
    EXPECT_TRUE(m->CalcMD5);
    EXPECT_TRUE(m->MD5Check);

    // All: every current title, the kept sum too; deleted rows stay as they are.
    Exec(QStringLiteral("insert into title (trackid, albumid, filename, md5sum, main, deleted, preview) values (9, 100, %1, 'OLD', 1, 1, 0)").arg(Q(a)));
    // An empty callback and a null list are accepted. Titles 1, 2 and 4 are computed, 3 fails
    // again and the deleted row 9 is left out.
    m->RecalcMD5(true, computed, {}, failed, nullptr);
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(failed, 1);
    // Titles 1 and 4 point to the same file, so KEEPME must have given way to the same sum.
    EXPECT_EQ(Md5Of(4), Md5Of(1));
    EXPECT_EQ(Md5Of(9), QStringLiteral("OLD"));
}

TEST_F(ChecksumTest, ManyWritesCommitInBetweenAndAnnounceIt)
{
    const QString a = Junk(QStringLiteral("a.bin"), QByteArray(100, 'z'));
    // One more than two full batches of 500, so the last write is left for the closing commit.
    for (int i = 1; i <= 1001; ++i)
        Title(i, a, QString());
    int commits = 0;
    m->OnIntermediateCommit = [&] { ++commits; };
    int computed = 0, failed = 0;
    m->RecalcMD5(false, computed, {}, failed, nullptr);
    EXPECT_EQ(computed, 1001);
    EXPECT_EQ(commits, 3); // after 500 and 1000 writes, and once at the end
    // All titles share one file, so a single distinct sum is expected.
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct md5sum) from title where md5sum is not null")), QStringLiteral("1"));
}

// Fixture for random libraries, which are stored as tags with their titles in tagrel. The tests
// rely on the track ids 1 to 5 that Album hands out on a fresh fixture.
struct RandomLibraryTest : MaintRows {
    void SetUp() override
    {
        MaintRows::SetUp();
        Artist(1, QStringLiteral("Anna Berg"));
        Album(100, 1, 1, QStringLiteral("Five"), 5); // tracks 1..5: 1 MB, 3 minutes each
    }
    // Sorted by track id, so comparisons do not depend on the order of drawing.
    static QStringList Members(int tag)
    {
        return Column(QStringLiteral("select trackid from tagrel where tagid = %1 and deleted = 0 order by trackid").arg(tag));
    }
};

TEST_F(RandomLibraryTest, DrawsWithinCountAndLimits)
{
    const QList<int> ids{1, 2, 3, 4, 5};
    m->RandomSeed = 7;
    // The id list also holds an unknown id, a repeated 3 and a negative id, and the count of 10
    // exceeds the five titles. Each real title still ends up in the library once. A limit of 0
    // means no limit.
    const int all = m->CreateRandomLibrary(ids + QList<int>{999999, 3, -5}, 10, 0, 0, QStringLiteral(" Party "), false);
    ASSERT_GT(all, 0);
    EXPECT_EQ(Members(all), (QStringList{"1", "2", "3", "4", "5"}));
    // The name is stored with one leading space and without trailing blanks; "Mine" in the next
    // test becomes " Mine" in the same way.
    EXPECT_EQ(Scalar(QStringLiteral("select TagName from tags where tagid = %1").arg(all)), QStringLiteral(" Party"));
    EXPECT_EQ(Scalar(QStringLiteral("select groupid from grouprel where tagid = %1").arg(all)), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select min(preview) from tagrel where tagid = %1").arg(all)), QStringLiteral("1"));

    // Every title is larger than the limit: 51 refusals end the run, the library stays empty.
    const int none = m->CreateRandomLibrary(ids, 0, 0, 0 + 1, QStringLiteral("Tiny"), false);
    EXPECT_EQ(Members(none).size(), 1); // exactly one title of 1 MB fits 1 MB
    Exec(QStringLiteral("update title set filesize = 5000000"));
    const int empty = m->CreateRandomLibrary(ids, 0, 0, 1, QStringLiteral("Empty"), false);
    // A library into which nothing fits is still created and returns a valid id, unlike the -1 for
    // refused input.
    ASSERT_GT(empty, 0);
    EXPECT_TRUE(Members(empty).isEmpty());

    // Titles refused by the duration limit add nothing to the size total:
    // the two short titles both fit 2 MB.
    Exec(QStringLiteral("update title set filesize = 1048576, duration = %1").arg(600.0 / 86400.0));
    // Durations are fractions of a day. Titles 2 and 4 last one minute each and together stay
    // within the limit of 3 minutes; the other three last ten minutes and can never fit.
    Exec(QStringLiteral("update title set duration = %1 where trackid in (2, 4)").arg(60.0 / 86400.0));
    // Different seeds change the order of drawing, but the result has to be the same for each.
    for (quint64 seed : {1u, 2u, 3u}) {
        m->RandomSeed = seed;
        const int mix = m->CreateRandomLibrary(ids, 0, 3, 2, QStringLiteral("Mix%1").arg(seed), false);
        EXPECT_EQ(Members(mix), (QStringList{"2", "4"})) << seed;
    }
}

TEST_F(RandomLibraryTest, ExistingNameNeedsTheClearFlagAndSeedsRepeat)
{
    const QList<int> ids{1, 2, 3, 4, 5};
    m->RandomSeed = 42;
    const int first = m->CreateRandomLibrary(ids, 2, 0, 0, QStringLiteral("Mine"), false);
    const QStringList drawn = Members(first);
    EXPECT_EQ(drawn.size(), 2);
    const QStringList before = Snapshot();
    EXPECT_EQ(m->CreateRandomLibrary(ids, 2, 0, 0, QStringLiteral("Mine"), false), -1);
    // A blank name is refused even with the clear flag set.
    EXPECT_EQ(m->CreateRandomLibrary(ids, 2, 0, 0, QStringLiteral("  "), true), -1);
    // Ids without a current title are bad input: nothing is created for them.
    EXPECT_EQ(m->CreateRandomLibrary({0, -5, 999999}, 0, 0, 0, QStringLiteral("Ghosts"), false), -1);
    EXPECT_EQ(m->CreateRandomLibrary({}, 0, 0, 0, QStringLiteral("Nothing"), false), -1);
    EXPECT_EQ(Snapshot(), before);
    // RandomSeed was set only once, so the equal draw shows that each call starts from the seed
    // again instead of continuing the sequence.
    const int again = m->CreateRandomLibrary(ids, 2, 0, 0, QStringLiteral("Mine"), true);
    ASSERT_GT(again, 0);
    EXPECT_EQ(Members(again), drawn); // the same seed draws the same titles
    // Clearing replaces the old library, so only one current tag of that name remains.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tags where TagName = ' Mine' and deleted = 0")), QStringLiteral("1"));
}

} // namespace
