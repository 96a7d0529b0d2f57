/*
 * Gives duplicate tests an emptied library, fills it through plain SQL inserts and reads results
 * back as strings. SetUp opens the connection, clears the library and commits; a test then inserts
 * artists, albums and titles under ids it picks itself, and calls Commit to end the open
 * transaction. These steps share GlobalConnection and its savepoint depth, so the commit loops run
 * down to depth zero before the outer commit.
 */
#pragma once
// A small library for the duplicate tests, written straight into the data
// folder's database: artists, albums (folder, compilation, complete) and
// titles with checksum, fingerprint id, bitrate, VBR flag and duration.
#include "common/LibraryStatement.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace duptest {

using librarysql::Exec;

// Keeps the first selected field of each row, in the statement's order, so a test that wants
// several values per row has to join them in SQL.
inline QStringList Column(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

// No row gives a null QString, and rows after the first are dropped.
inline QString Scalar(const QString& sql, const QVariantList& params = {})
{
    const QStringList c = Column(sql, params);
    return c.isEmpty() ? QString() : c.first();
}

// A null md5 or puid means SQL NULL, not an empty string.
struct TTitleRow {
    int id, artist, album;
    const char* name;
    const char* md5;
    const char* puid;
    int bitrate;
    bool vbr;
    double seconds;
};

struct DupLibraryTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        TMerge m;
        m.ClearLibrary();
        while (GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
        GlobalConnection->CommitTrans();
    }
    void TearDown() override
    {
        // gtest calls TearDown even when the assertion in SetUp failed, and then there may be no
        // connection.
        if (GlobalConnection) {
            while (GlobalConnection->SavepointDepth > 0)
                GlobalConnection->RollbackTrans();
        }
    }
    static void Artist(int id, const QString& name)
    {
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview) "
                            "values (?, ?, ?, ?, ?, 1, 0, 0)"),
             {id, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1)});
    }
    static void Album(int id, int artist, int folder, const QString& name, bool sampler = false, bool complete = false)
    {
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, sampler, complete, "
                            "main, deleted, preview) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0)"),
             {id, artist, folder, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), sampler ? 1 : 0, complete ? 1 : 0});
    }
    // Without a file name, id 7 gets /music/7.mp3. The duration is stored in days: 216 seconds
    // become 216 / 86400 = 0.0025. A title without puid also gets a NULL puidstate, otherwise 1.
    static void Title(const TTitleRow& t, const QString& file = QString())
    {
        const QString name = QString::fromUtf8(t.name);
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, filename, sourcefilename, "
                            "md5sum, puid, puidstate, bitrate, isvbr, duration, main, deleted, preview) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1, 0, 0)"),
             {t.id, t.artist, t.album, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1),
              file.isEmpty() ? QStringLiteral("/music/%1.mp3").arg(t.id) : file,
              t.md5 ? QVariant(QString::fromUtf8(t.md5)) : QVariant(), t.puid ? QVariant(QString::fromUtf8(t.puid)) : QVariant(),
              t.puid ? QVariant(1) : QVariant(), t.bitrate, t.vbr ? 1 : 0, t.seconds / 86400.0});
    }
    static void Commit()
    {
        while (GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
        GlobalConnection->CommitTrans();
    }
};

} // namespace duptest
