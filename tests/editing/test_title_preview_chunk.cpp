// The letter-case changes of a batch run written together: the rows, their
// retired copies (row ids included) and the notices are those of one
// SetTitleColumnsInPreview per row, also when a row fails on the way.
#include "BatchRows.h"
#include "core/LibraryEvents.h"
#include "database/BoundStatements.h"
#include "editing/BatchEdit.h"
#include "import/TitlePreviewRows.h"

#include <functional>

using namespace batchtest;

namespace {

struct TitlePreviewChunkTest : BatchRows {
    QList<qint64> rowIds;
    QList<qint64> trackIds;

    // Titles with values of every kind; the fourth is a preview already, the
    // fifth no main row, the sixth deleted.
    void Fill()
    {
        m->ClearLibrary();
        nextTrack = 0;
        Artist(1, QStringLiteral("anna"));
        Album(10, 1, QStringLiteral("album"));
        for (int i = 1; i <= 7; ++i)
            Title(1, 10, QStringLiteral("song o'neil %1").arg(i), i);
        Exec(QStringLiteral("update title set lyrics = x'00ff10', trackgain = -6.25, comment = null, bpm = 9007199254740993, "
                            "genre = null where trackid = 2"));
        Exec(QStringLiteral("update title set sourcefilename = null, comment = 'c ? %1' where trackid = 3"));
        Exec(QStringLiteral("update title set preview = 1 where trackid = 4"));
        Exec(QStringLiteral("update title set main = 0 where trackid = 5"));
        Exec(QStringLiteral("update title set deleted = 1 where trackid = 6"));
        Exec(QStringLiteral("update title set filename = '' where trackid = 7"));
        GlobalConnection->CommitTrans();
        rowIds.clear();
        trackIds.clear();
        for (const QString& row : Column(QStringLiteral("select row_id, trackid from title order by row_id"))) {
            rowIds << row.section(QLatin1Char('|'), 0, 0).toLongLong();
            trackIds << row.section(QLatin1Char('|'), 1, 1).toLongLong();
        }
    }

    // Every column of every row with its type; "changed" only as set or not.
    static QStringList Rows()
    {
        QStringList cells;
        for (const QString& c : TableColumnsOf(QStringLiteral("title")))
            cells << (c.compare(QLatin1String("changed"), Qt::CaseInsensitive) == 0 ? QStringLiteral("typeof(changed)")
                                                                                       : QStringLiteral("quote(\"%1\")").arg(c));
        return Column(QStringLiteral("select ") + cells.join(QLatin1Char(',')) + QStringLiteral(" from title order by row_id"));
    }

    // The rows and notices that `write` leaves, and whether it raised.
    struct Outcome {
        QStringList rows;
        QList<TLibraryIds> notices;
        bool raised = false;
        // The inserts into the title table that were sent.
        int inserts = 0;
    };
    Outcome Run(const std::function<void(int i, qint64 rowId, qint64 trackId, const QStringList&, const QVariantList&)>& add,
                const std::function<void()>& end, const QString& failOn = QString())
    {
        Fill();
        if (!failOn.isEmpty())
            Exec(QStringLiteral("create temp trigger refuse before update of TrackName on title when new.TrackName = %1 "
                                "begin select raise(abort, 'refused'); end")
                     .arg(Q(failOn)));
        Outcome out;
        QObject context;
        QObject::connect(&LibraryEvents(), &TLibraryEvents::TitlesChanged, &context, [&out](const TLibraryIds& ids) { out.notices << ids; });
        // The order of a run: each row, one twice, and a row with only a copy.
        const QList<int> order{1, 0, 2, 3, 4, 5, 6, 0};
        GlobalConnection->StatementTrace = [&out](const QString& sql) {
            if (sql.startsWith(QLatin1String("insert into title")))
                ++out.inserts;
        };
        const bool silent = SilentExecute;
        SilentExecute = true;
        try {
            for (int i = 0; i < order.size(); ++i) {
                const int k = order.at(i);
                const QStringList columns = k == 6 ? QStringList() : QStringList{QStringLiteral("trackname"), QStringLiteral("genre")};
                const QVariantList values = k == 6 ? QVariantList() : QVariantList{QStringLiteral("Title %1.%2").arg(k).arg(i), QString()};
                add(i, rowIds.at(k), trackIds.at(k), columns, values);
            }
            end();
        } catch (const std::exception&) {
            out.raised = true;
        }
        SilentExecute = silent;
        GlobalConnection->StatementTrace = nullptr;
        if (!failOn.isEmpty())
            Exec(QStringLiteral("drop trigger temp.refuse"));
        out.rows = Rows();
        return out;
    }

    Outcome Singly(const QString& failOn = QString())
    {
        return Run(
            [](int, qint64 rowId, qint64 trackId, const QStringList& columns, const QVariantList& values) {
                SetTitleColumnsInPreview(rowId, columns, values);
                LibraryEvents().PreviewTitles({trackId});
            },
            [] {}, failOn);
    }

    Outcome Together(TTitlePreviewChunk& chunk, const QString& failOn = QString())
    {
        return Run([&chunk](int, qint64 rowId, qint64 trackId, const QStringList& columns,
                            const QVariantList& values) { chunk.Add(rowId, trackId, columns, values); },
                   [&chunk] { chunk.Flush(); }, failOn);
    }
};

} // namespace

TEST_F(TitlePreviewChunkTest, RowsCopiesAndNoticesAreThoseOfTheSingleCalls)
{
    const Outcome single = Singly();
    ASSERT_FALSE(single.raised);
    // Retired copies of the four committed rows, and the second change of
    // the first row on its preview.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 1 and resolved = 1")), QStringLiteral("4"));
    EXPECT_EQ(single.notices.size(), 8);
    TTitlePreviewChunk chunk;
    const Outcome together = Together(chunk);
    EXPECT_FALSE(together.raised);
    EXPECT_EQ(together.rows, single.rows);
    EXPECT_EQ(together.notices, single.notices);
    EXPECT_EQ(chunk.Waiting(), 0);
    // A copy sent for every call singly; together one for the rows up to the
    // row added again, and one for that row.
    EXPECT_EQ(single.inserts, 8);
    EXPECT_EQ(together.inserts, 2);
    // Written in pieces of three, the same again.
    TTitlePreviewChunk small;
    small.Limit = 3;
    const Outcome pieces = Together(small);
    EXPECT_EQ(pieces.rows, single.rows);
    EXPECT_EQ(pieces.notices, single.notices);
}

TEST_F(TitlePreviewChunkTest, AFailingRowLeavesWhatTheSingleCallsLeave)
{
    // The third row's update is refused: the rows before it are written,
    // its copy stays (as after the single call), the rest is not written.
    const QString refused = QStringLiteral("Title 2.2");
    const Outcome single = Singly(refused);
    ASSERT_TRUE(single.raised);
    EXPECT_EQ(single.notices.size(), 2);
    TTitlePreviewChunk chunk;
    const Outcome together = Together(chunk, refused);
    EXPECT_TRUE(together.raised);
    EXPECT_EQ(together.rows, single.rows);
    EXPECT_EQ(together.notices, single.notices);
    EXPECT_EQ(chunk.Waiting(), 0);
    // The connection commits as usual afterwards, and a later chunk writes.
    GlobalConnection->CommitTrans();
    EXPECT_EQ(Rows(), single.rows);
    chunk.Add(rowIds.at(3), trackIds.at(3), {QStringLiteral("trackname")}, {QStringLiteral("Later")});
    chunk.Flush();
    EXPECT_EQ(Scalar(QStringLiteral("select TrackName from title where row_id = %1").arg(rowIds.at(3))), QStringLiteral("Later"));
    EXPECT_THROW(chunk.Add(rowIds.at(3), trackIds.at(3), {QStringLiteral("genre = 1, trackname")}, {QStringLiteral("x")}), EMelomark);
    EXPECT_EQ(chunk.Waiting(), 0);
}

TEST_F(TitlePreviewChunkTest, WordingRunWritesTheRowsOfTheSingleCalls)
{
    // The run's chunk is written before each periodic commit and at the end
    // of the pass; the rows are those of the single calls.
    auto run = [this](bool chunked) {
        m->ClearLibrary();
        nextTrack = 0;
        Artist(1, QStringLiteral("anna"));
        Album(10, 1, QStringLiteral("Album"));
        for (int i = 1; i <= 12; ++i)
            Title(1, 10, QStringLiteral("t%1 song").arg(i), i);
        GlobalConnection->CommitTrans();
        if (chunked) {
            TUnifyWordingStep s;
            s.Fields.Artist = s.Fields.Album = false;
            s.TitleCommitEvery = 5;
            s.Execute();
            EXPECT_EQ(s.CommitCount(), 3);
        } else {
            for (const QString& row : Column(QStringLiteral("select row_id, TrackName from title order by trackid"))) {
                const qint64 rowId = row.section(QLatin1Char('|'), 0, 0).toLongLong();
                const QString name = row.section(QLatin1Char('|'), 1);
                SetTitleColumnsInPreview(rowId, {QStringLiteral("trackname"), QStringLiteral("genre")},
                                         {TUnifyWordingStep::ConvertCaseText(name, 4, 0, nullptr), QString()});
            }
            GlobalConnection->CommitTrans();
        }
        return Rows();
    };
    const QStringList single = run(false);
    EXPECT_EQ(run(true), single);
}
