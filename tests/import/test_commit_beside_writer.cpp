// A commit run beside another program that writes the library at every
// moment the run lets it, between two of its transactions (a hook of the
// run, so the interleaving is the same on every machine): the rows that
// program adds or changes stay exactly as it left them and its files stay
// where they are, while the run still commits and finalises its own rows.
// The other program writes through a connection of its own, or is mmkcli
// importing files, a process of its own.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/OpenDatabase.h"
#include "import/CommitRows.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using importtest::Scalar;

// Every row a statement reads on a connection, its fields joined by "|".
QStringList RowsOn(TMP3UNIDacConnection& c, const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << (q->Fields(i)->IsNull() ? QStringLiteral("<null>") : q->Fields(i)->AsString());
        r << fields.join(QLatin1Char('|'));
    }
    return r;
}

QString Quoted(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

struct CommitBesideWriter : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        lib = mmktest::FreshDir(QStringLiteral("library"));
        other = mmktest::FreshDir(QStringLiteral("other"));
    }
    std::unique_ptr<TMerge> NewEngine()
    {
        auto e = std::make_unique<TMerge>();
        e->CommitTargetFolder = lib;
        e->SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        e->SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        e->SaveTags = false;
        return e;
    }
    QString Mp3(const QString& folder, const QString& name, const QString& album, const QString& title, int track)
    {
        return importtest::ToneMp3(mmktest::TestHome() + QStringLiteral("/tone.wav"), folder + QLatin1Char('/') + name,
                                   QStringLiteral("Anna Berg"), album, title, track);
    }
    void Import(TMerge& m, const QStringList& files)
    {
        for (const QString& f : files)
            ASSERT_TRUE(m.ImportFile(f, nullptr, false)) << f.toStdString();
        GlobalConnection->CommitTrans();
    }
    // Our own titles: committed, each with its file in the library.
    void ExpectOwnTitlesCommitted(const QStringList& names)
    {
        for (const QString& n : names) {
            const QString row = Scalar(QStringLiteral("select preview || '|' || ifnull(sourcefilename, '') || '|' || filename from title "
                                                      "where main = 1 and trackname = %1")
                                           .arg(Quoted(n)));
            const QStringList f = row.split(QLatin1Char('|'));
            ASSERT_EQ(f.size(), 3) << n.toStdString() << ": " << row.toStdString();
            EXPECT_EQ(f[0], QStringLiteral("0")) << n.toStdString();
            EXPECT_EQ(f[1], QString()) << n.toStdString();
            EXPECT_TRUE(f[2].startsWith(lib) && QFileInfo(f[2]).isFile()) << n.toStdString() << ": " << f[2].toStdString();
        }
    }

    QString lib, other;
};

// The other program writes, at each moment between two transactions of the
// run, what an import and an edit of its user leave waiting for its own
// commit: new preview artist, album, folder and title rows (with a
// secondary name row and a replaced duplicate marked deleted), an
// additional artist, a playlist entry, a picture kept in place, a
// duplicate picture registered as deleted and a playlist; once, it marks a
// committed title deleted. Without the limits of the run, the finalisation
// marked them committed (titles without a file), the deletions removed its
// rows and, with these options, its files.
TEST_F(CommitBesideWriter, RowsAnotherProgramWritesMeanwhileStayAsItLeftThem)
{
    auto first = NewEngine();
    Import(*first, {Mp3(dir, "kept.mp3", "Kept", "Kept", 1)});
    first->CommitPreview();
    const QString keptFile = Scalar(QStringLiteral("select filename from title where trackname = 'Kept'"));
    ASSERT_TRUE(QFileInfo(keptFile).isFile());
    const QStringList own = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    auto importer = NewEngine();
    Import(*importer, {Mp3(dir, "a.mp3", "Engine", own[0], 1), Mp3(dir, "b.mp3", "Engine", own[1], 2),
                       Mp3(dir, "c.mp3", "Engine", own[2], 3)});
    const QString tone = Mp3(other, "tone.mp3", "Other", "Tone", 1);

    const QString keptSql = QStringLiteral("select * from title where trackname = 'Kept'");
    TMP3UNIDacConnection writer;
    writer.NestedTransactions = false;
    writer.Database = GlobalConnection->Database;
    writer.Open();
    // What the other program left, read back on its own connection.
    QList<QPair<QString, QStringList>> left;
    QStringList files;
    QString status;
    int boundaries = 0, beforeFiles = 0, inFinalSteps = 0;
    bool filesBegun = false, finalising = false;
    auto run = NewEngine();
    run->DeleteSourceFiles = true;
    run->DeleteDuplicates = true;
    run->OnStatus = [&](const QString& s) {
        if (s.startsWith(QStringLiteral("Musik-Dateien werden")))
            filesBegun = true;
        if (s.startsWith(QStringLiteral("Abschließende Schritte")))
            finalising = true;
    };
    run->OnBetweenTransactions = [&] {
        const int i = ++boundaries;
        beforeFiles += filesBegun ? 0 : 1;
        inFinalSteps += finalising ? 1 : 0;
        const int id = 900000 + i;
        const QString src = other + QStringLiteral("/other%1.mp3").arg(i);
        const QString dup = other + QStringLiteral("/dup%1.mp3").arg(i);
        const QString pic = other + QStringLiteral("/cover%1.jpg").arg(i);
        const QString dupPic = other + QStringLiteral("/copy%1.jpg").arg(i);
        const QString list = other + QStringLiteral("/list%1.m3u").arg(i);
        for (const QString& f : {src, dup})
            ASSERT_TRUE(QFile::copy(tone, f));
        for (const QString& f : {pic, dupPic, list}) {
            QFile out(f);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("not for this run");
        }
        files << src << dup << pic << dupPic << list;
        const QString statements = QStringLiteral(
            "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (%1, 'Other %1', 'other %1', 1, 0, 1);"
            "insert into folders (folderid, foldername, parentfolderid, sortorder, deleted, preview) values (%1, 'Other %1', 1, 0, 0, 1);"
            "insert into album (albumid, AlbumName, AlbumNameCI, artistid, folderid, sampler, trackcount, main, deleted, preview) "
            "values (%1, 'Other %1', 'other %1', %1, %1, 0, 1, 1, 0, 1);"
            "insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, main, deleted, preview, commitfailed) "
            "values (%1, %1, %1, 'Other %1', '', %2, 1, 0, 1, 0);"
            "insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, main, deleted, preview, commitfailed) "
            "values (%1, %1, %1, 'Other variant %1', '', %2, 0, 0, 1, 0);"
            "insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, main, deleted, preview, deletedmanually) "
            "values (%1, %1, %1, 'Other duplicate %1', '', %3, 1, 1, 1, 0);"
            "insert into MoreArtists (trackid, artistid, deleted, preview) values (%1, %1, 0, 1);"
            "insert into PlaylistInfo (DataID, TrackID, deleted, preview) values (%1, %1, 0, 1);"
            "insert into MetaData (DataID, DataType, albumid, filename, sourcefilename, main, isPlaylist, deleted, preview) "
            "values (%1, 2, %1, %4, %4, 0, 0, 0, 1);"
            "insert into MetaData (DataID, DataType, albumid, filename, sourcefilename, main, isPlaylist, deleted, preview) "
            "values (%1, 2, %1, '', %5, 0, 0, 1, 1);"
            "insert into MetaData (DataID, DataType, filename, sourcefilename, main, isPlaylist, deleted, preview) "
            "values (%1, 3, %6, %6, 1, 1, 0, 1);")
                                       .arg(id)
                                       .arg(Quoted(src), Quoted(dup), Quoted(pic), Quoted(dupPic), Quoted(list));
        writer.ExecRaw(statements);
        if (i == 1) {
            writer.ExecRaw(QStringLiteral("update title set deleted = 1, deletedmanually = 1 where trackname = 'Kept'"));
            left.append({keptSql, RowsOn(writer, keptSql)});
        }
        for (const auto& [table, column] : {std::pair<const char*, const char*>{"artist", "artistid"}, {"folders", "folderid"},
                                            {"album", "albumid"}, {"title", "trackid"}, {"MoreArtists", "trackid"},
                                            {"PlaylistInfo", "DataID"}, {"MetaData", "DataID"}}) {
            const QString sql = QStringLiteral("select * from %1 where %2 = %3 order by rowid").arg(QLatin1String(table), QLatin1String(column)).arg(id);
            left.append({sql, RowsOn(writer, sql)});
        }
    };
    run->CommitPreview();

    // The hook ran before the titles, among them and in the final steps.
    EXPECT_GT(beforeFiles, 0);
    EXPECT_GT(boundaries - beforeFiles - inFinalSteps, 0);
    EXPECT_GT(inFinalSteps, 0);
    EXPECT_EQ(run->CommittedTitleCount, 3);
    ExpectOwnTitlesCommitted(own);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumname = 'Engine' and preview <> 0")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where artistname = 'Anna Berg' and preview <> 0")), QStringLiteral("0"));
    for (const auto& [sql, rows] : left) {
        EXPECT_FALSE(rows.isEmpty()) << sql.toStdString();
        EXPECT_EQ(RowsOn(writer, sql), rows) << sql.toStdString();
    }
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(keptFile).isFile());
    writer.Close();
}

// The program beside the run is mmkcli importing one file at a moment of
// each phase of the run. Each title it imported is afterwards still a
// preview with its source file, none is marked committed without a file,
// and the next run commits them all to files in the library.
TEST_F(CommitBesideWriter, TitlesImportedMeanwhileWaitForTheNextRun)
{
    auto first = NewEngine();
    const QStringList own = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    Import(*first, {Mp3(dir, "a.mp3", "Engine", own[0], 1), Mp3(dir, "b.mp3", "Engine", own[1], 2),
                    Mp3(dir, "c.mp3", "Engine", own[2], 3)});
    QStringList imported;
    QString lastPhase = QStringLiteral("-");
    QString phase;
    auto run = NewEngine();
    run->OnStatus = [&](const QString& s) {
        if (!s.isEmpty())
            phase = s;
    };
    run->OnBetweenTransactions = [&] {
        if (phase == lastPhase)
            return;
        lastPhase = phase;
        const int n = int(imported.size()) + 1;
        // Half of them join the run's own album, half come with new rows.
        const QString file = Mp3(other, QStringLiteral("beside%1.mp3").arg(n), n % 2 ? QStringLiteral("Engine") : QStringLiteral("Beside"),
                                 QStringLiteral("Beside %1").arg(n), 10 + n);
        const auto r = mmktest::Mmkcli({"import", file}, 120000);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        imported << QStringLiteral("Beside %1").arg(n);
    };
    run->CommitPreview();
    EXPECT_EQ(run->CommittedTitleCount, 3);
    ExpectOwnTitlesCommitted(own);
    ASSERT_GE(imported.size(), 4);
    for (const QString& t : imported) {
        const QString row = Scalar(QStringLiteral("select preview || '|' || ifnull(filename, '') || '|' || ifnull(sourcefilename, '') "
                                                  "from title where main = 1 and trackname = %1")
                                       .arg(Quoted(t)));
        const QStringList f = row.split(QLatin1Char('|'));
        ASSERT_EQ(f.size(), 3) << t.toStdString() << ": " << row.toStdString();
        EXPECT_EQ(f[0], QStringLiteral("1")) << t.toStdString();
        EXPECT_EQ(f[1], QString()) << t.toStdString();
        EXPECT_TRUE(f[2].startsWith(other) && QFileInfo(f[2]).isFile()) << t.toStdString() << ": " << f[2].toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 0 and ifnull(filename, '') = ''")), QStringLiteral("0"));

    auto next = NewEngine();
    next->CommitPreview();
    EXPECT_EQ(next->CommittedTitleCount, int(imported.size()));
    ExpectOwnTitlesCommitted(imported);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview <> 0 or deleted <> 0")), QStringLiteral("0"));
}

// The run's rows by set: waiting when the run began, or made waiting by the
// run's own connection; rows another connection writes, and rows the run
// writes once it stopped noting, are not among them.
TEST(CommitRowSets, AreTheWaitingRowsAtTheStartAndThoseTheRunMakesWait)
{
    ASSERT_TRUE(OpenConnection());
    auto title = [](TMP3UNIDacConnection& c, int id, int main, int preview, int deleted, const char* source) {
        c.ExecRaw(QStringLiteral("insert into title (trackid, trackname, filename, sourcefilename, main, preview, deleted) "
                                 "values (%1, 'T%1', '', '%5', %2, %3, %4)")
                      .arg(id)
                      .arg(main)
                      .arg(preview)
                      .arg(deleted)
                      .arg(QLatin1String(source)));
    };
    TMP3UNIDacConnection& own = *GlobalConnection;
    title(own, 1, 1, 1, 0, "/s/1.mp3"); // an import's title: the file phase's
    title(own, 2, 0, 1, 0, "/s/1.mp3"); // its secondary name row
    title(own, 3, 1, 1, 1, "");         // a pending deletion
    title(own, 4, 1, 0, 0, "/s/old.mp3"); // committed, a source name left
    title(own, 5, 1, 0, 0, "");         // committed
    own.CommitTrans();
    TMP3UNIDacConnection other;
    other.NestedTransactions = false;
    other.Database = own.Database;
    other.Open();

    TCommitRows rows;
    EXPECT_EQ(rows.Only("title.files"), QString());
    rows.Begin(&own);
    own.CommitTrans();
    title(other, 11, 1, 1, 0, "/o/11.mp3");
    title(other, 12, 1, 1, 1, "");
    other.ExecRaw(QStringLiteral("update title set deleted = 1 where trackid = 5"));
    title(own, 21, 0, 1, 0, "");
    own.ExecRaw(QStringLiteral("update title set deleted = 1 where trackid = 4"));
    own.CommitTrans();
    rows.StopNoting();
    title(own, 31, 0, 1, 1, "");
    own.CommitTrans();

    struct Case {
        const char* set;
        QStringList ids;
    };
    for (const Case& c : {Case{"title.files", {"1"}}, Case{"title.preview", {"2", "3", "21"}}, Case{"title.source", {"2", "4"}},
                          Case{"title.deleted", {"3", "4"}}}) {
        EXPECT_EQ(importtest::Column(QStringLiteral("select trackid from title where 1 = 1") + rows.Only(c.set)
                                     + QStringLiteral(" order by trackid")),
                  c.ids)
            << c.set;
    }
    rows.End();
    EXPECT_EQ(rows.Only("title.files"), QString());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from temp.sqlite_master")), QStringLiteral("0"));
    other.Close();
    FreeGlobalConnection();
}

} // namespace
