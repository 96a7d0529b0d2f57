// The history window's operations: rows, exports (text and file list) and
// removing entries, stored at once.
#include "HistoryFixture.h"

#include "core/TextUtils.h"
#include "player/PlayHistoryOps.h"

#include <QDateTime>

namespace {

// Checks the operations behind the history window: which rows an export takes and in what order,
// how rows become text lines and a file, and how removed entries leave both memory and the
// database. The first three tests work on plain values, mostly the fixed rows built here, where
// index 0 is the newest and times and lengths are fractions of a day. The last test records real
// plays through the fixture's recorder, saves them, and then uses each row's play time as the key
// for removal.
QList<THistoryRow> Rows()
{
    const double d = DateTimeToDayNumber(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // Newest first, as the history keeps them.
    return {
        {QStringLiteral("/m/c.mp3"), QStringLiteral("C"), QString(), QStringLiteral("Tc"), d + 0.02, 200.0 / 86400},
        {QStringLiteral("/m/b.mp3"), QStringLiteral("B"), QStringLiteral("Lb"), QStringLiteral("Tb"), d + 0.01, 3725.0 / 86400},
        {QStringLiteral("/m/a.mp3"), QStringLiteral("A"), QStringLiteral("La"), QStringLiteral("Ta"), d, 61.0 / 86400},
    };
}

} // namespace

TEST(HistoryOps, ExportTakesSelectionOfMoreThanOneElseAllOldestFirst)
{
    // Index 2 is the oldest of three rows, so oldest first means falling indexes: a selection of
    // {0, 2} comes out as {2, 0}. A single selected row counts as no selection.
    const struct {
        const char* what;
        QList<int> selected;
        QList<int> rows;
    } cases[] = {
        {"nothing selected", {}, {2, 1, 0}},
        {"one row selected takes all", {1}, {2, 1, 0}},
        {"two rows", {0, 2}, {2, 0}},
        {"unordered selection", {1, 0}, {1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryExportRows(3, c.selected), c.rows) << c.what;
    EXPECT_EQ(HistoryFileList(Rows(), {}), (QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")}));
    EXPECT_TRUE(HistoryFileList({}, {}).isEmpty());
}

TEST(HistoryOps, TextLinesAreTabSeparatedWithCrLf)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const QString text = HistoryText(Rows(), {0, 2}, de);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Every line ends with CR LF, the last one too, so two lines split into three parts. The
    // assertion must stop the test here, because the parts are indexed below.
    ASSERT_EQ(lines.size(), 3) << "two lines and the empty rest after the last CR LF";
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(lines[0], HistoryDateText(Rows()[2].PlayedAt, de) + QStringLiteral("\tTa\tA\tLa\t00:01:01\t/m/a.mp3"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tTc\tC\t\t00:03:20\t"))) << "an empty album gives two TABs";
    EXPECT_EQ(HistoryDurationText(3725.0 / 86400), QStringLiteral("01:02:05"));
    // A play at exactly midnight shows the date alone, without a time.
    const double midnight = DateTimeToDayNumber(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(HistoryDateText(midnight, de), de.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_TRUE(HistoryDateText(Rows()[2].PlayedAt, de).endsWith(de.toString(QTime(14, 7, 9), QLocale::LongFormat)));
}

TEST(HistoryOps, TextFileIsUtf16WithByteOrderMark)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("historyops"));
    QString error;
    ASSERT_TRUE(WriteHistoryTextFile(dir + QStringLiteral("/empty.txt"), QString(), error));
    QFile e(dir + QStringLiteral("/empty.txt"));
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_EQ(e.readAll(), QByteArray("\xFF\xFE", 2));
    ASSERT_TRUE(WriteHistoryTextFile(dir + QStringLiteral("/t.txt"), QStringLiteral("Ä\t\r\n"), error));
    QFile t(dir + QStringLiteral("/t.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // The length is given because the literal holds zero bytes and would otherwise end at the
    // first. Two bytes of mark plus four characters of two bytes, low byte first, make 10.
    EXPECT_EQ(t.readAll(), QByteArray("\xFF\xFE\xC4\x00\x09\x00\x0D\x00\x0A\x00", 10));
    EXPECT_FALSE(WriteHistoryTextFile(dir + QStringLiteral("/missing/x.txt"), QStringLiteral("x"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(HistoryFixture, RemovedEntriesAreStoredAtOnce)
{
    GlobalConnection->Execute(QStringLiteral("delete from playinfo"));
    TPlayInfo& p = Recorder();
    for (const char* f : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) {
        p.TrackStarted(QString::fromLatin1(f), QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("T"), Day(100));
        // The starts must lie apart, because removal finds entries by their time.
        StepSeconds(10);
    }
    p.TrackStopped();
    p.SaveHistory();
    ASSERT_EQ(p.History.Count(), 3);
    const QList<THistoryRow> rows = HistoryRows(p.History);
    EXPECT_EQ(rows[0].FileName, QStringLiteral("/m/c.mp3"));
    // Times within a tenth of a second match; others match nothing.
    EXPECT_EQ(RemoveHistoryEntries(p, {rows[1].PlayedAt + 0.05 / 86400, rows[2].PlayedAt + 5.0 / 86400}), 1);
    EXPECT_EQ(p.History.Count(), 2);
    // No SaveHistory call comes in between: the removal itself has to write the table and clear
    // the flag.
    EXPECT_FALSE(p.Changed) << "stored";
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from playinfo")), QStringLiteral("2"));
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from playinfo where filename = '/m/b.mp3'")), QStringLiteral("0"));
    EXPECT_EQ(RemoveHistoryEntries(p, {}), 0);
}
