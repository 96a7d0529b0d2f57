/*
 * Writes library rows directly through editable queries and wraps an explorer around them for the
 * tests. Each row helper opens an empty result on its table, appends one row and posts it, filling
 * the derived name columns from the plain name. SmallLibrary calls these helpers, then updates the
 * track counts and commits. ExplorerTest opens the connection but writes no rows, so a test calls
 * SmallLibrary first and Make after it, because Make reads the tree at once. The remaining helpers
 * move the focus or turn nodes into plain texts to compare.
 */
#pragma once
// A small library written row by row for the explorer tests: folders with
// letter groups and a sub-folder, artists, albums, a compilation, preview
// and deleted rows, and a title with its retired committed copy. Each test
// gets a fresh database and a fresh explorer over two models.
#include "common/TestEnv.h"
#include "import/ImportTestUtil.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace explorertest {

using importtest::Column;
using importtest::Exec;
using importtest::Scalar;

// Writes a file (its folders first) with that content; answers its path.
inline QString Write(const QString& path, const QByteArray& body = QByteArrayLiteral("data"))
{
    // Opening a file for writing creates the file but not its folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. The
    // file is closed when f goes out of scope, so the content is written before the caller uses
    // the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    return path;
}

// id and parent are written as given, without a check that the parent exists. SmallLibrary passes
// parent 0 for a folder at the top.
inline void Folder(int id, int parent, const QString& name, int sortOrder, bool sampler = false, bool subCategories = false,
                   bool includeArtist = true)
{
    auto q = CreateQuery(TQueryMode::Editable);
    // The condition is never true, so the query brings the table's columns but no rows, and Append
    // starts from an empty set.
    q->SQL = QStringLiteral("select * from folders where 1=0");
    q->Open();
    q->Append();
    q->FieldByName("folderid")->SetAsInteger(id);
    q->FieldByName("parentfolderid")->SetAsInteger(parent);
    q->FieldByName("foldername")->SetAsString(name);
    q->FieldByName("sortorder")->SetAsInteger(sortOrder);
    q->FieldByName("SamplerFolder")->SetAsBoolean(sampler);
    q->FieldByName("Subcategories")->SetAsBoolean(subCategories);
    q->FieldByName("IncludeArtist")->SetAsBoolean(includeArtist);
    q->FieldByName("IncludeAlbum")->SetAsBoolean(true);
    q->Post();
}

inline void Artist(int id, const QString& name, bool preview = false, bool deleted = false)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from artist where 1=0");
    q->Open();
    q->Append();
    q->FieldByName("artistid")->SetAsInteger(id);
    q->FieldByName("ArtistName")->SetAsString(name);
    // The three name forms are derived from the same name as the column above. Nothing else fills
    // them for a row written this way, so a change to the name must go through all four.
    q->FieldByName("ArtistNameCI")->SetAsString(GetNameCI(name));
    q->FieldByName("ArtistNameKey")->SetAsString(GetNameKey(name, 1));
    q->FieldByName("ArtistNameKeyEx")->SetAsString(GetNameKeyList(name, 1));
    q->FieldByName("preview")->SetAsBoolean(preview);
    q->FieldByName("deleted")->SetAsBoolean(deleted);
    q->Post();
}

// A compilation is written with artist -1 and sampler set; its titles carry their own artists.
inline void Album(int id, int artist, int folder, const QString& name, bool sampler = false, bool preview = false,
                  bool deleted = false)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from album where 1=0");
    q->Open();
    q->Append();
    q->FieldByName("albumid")->SetAsInteger(id);
    q->FieldByName("artistid")->SetAsInteger(artist);
    q->FieldByName("folderid")->SetAsInteger(folder);
    q->FieldByName("AlbumName")->SetAsString(name);
    q->FieldByName("AlbumNameCI")->SetAsString(GetNameCI(name));
    q->FieldByName("AlbumNameKey")->SetAsString(GetNameKey(name, 1));
    q->FieldByName("AlbumNameKeyEx")->SetAsString(GetNameKeyList(name, 1));
    q->FieldByName("sampler")->SetAsBoolean(sampler);
    q->FieldByName("preview")->SetAsBoolean(preview);
    q->FieldByName("deleted")->SetAsBoolean(deleted);
    q->Post();
}

inline void Title(int id, int artist, int album, const QString& name, int track = 1, const QString& file = QString(),
                  bool preview = false, bool deleted = false, const QString& genre = QString(), int year = 0, int rating = 0)
{
    // The members are filled by position, so their order must match the list in the braces.
    // Swapping two integers such as year and rating would compile and store wrong values.
    struct {
        int id, artist, album;
        QString name;
        int track;
        QString file;
        bool preview, deleted;
        QString genre;
        int year, rating;
    } t{id, artist, album, name, track, file, preview, deleted, genre, year, rating};
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where 1=0");
    q->Open();
    q->Append();
    q->FieldByName("trackid")->SetAsInteger(t.id);
    q->FieldByName("artistid")->SetAsInteger(t.artist);
    q->FieldByName("albumid")->SetAsInteger(t.album);
    q->FieldByName("TrackName")->SetAsString(t.name);
    q->FieldByName("TrackNameCI")->SetAsString(GetNameCI(t.name));
    q->FieldByName("TrackNameKey")->SetAsString(GetNameKey(t.name, 1));
    q->FieldByName("TrackNameKeyEx")->SetAsString(GetNameKeyList(t.name, 1));
    q->FieldByName("tracknumber")->SetAsInteger(t.track);
    // Without a file the path comes from the id, so title 3 gets /music/3.mp3. Two rows with the
    // same id then share one path, as both rows of title 7 do.
    q->FieldByName("filename")->SetAsString(t.file.isEmpty() ? QStringLiteral("/music/%1.mp3").arg(t.id) : t.file);
    q->FieldByName("genre")->SetAsString(t.genre);
    q->FieldByName("ID3Year")->SetAsInteger(t.year);
    q->FieldByName("rating")->SetAsInteger(t.rating);
    // The duration is a fraction of a day: 180 seconds of 86400, about 0.00208. The 180.0 matters,
    // since a division of integers would give 0.
    q->FieldByName("duration")->SetAsFloat(180.0 / 86400);
    q->FieldByName("preview")->SetAsBoolean(t.preview);
    q->FieldByName("deleted")->SetAsBoolean(t.deleted);
    q->Post();
}

// Rock (letter groups) with the sub-folder Jazz, the system folders, ABBA and
// the Beatles below A and B, Björk in "Alben", one compilation.
inline void SmallLibrary()
{
    // Folders 1 and 2, which Debut and Bravo Hits use below, are not written here and have to be
    // in the new database already.
    Folder(5, 0, QStringLiteral("Rock"), 5000000, false, true);
    Folder(6, 5, QStringLiteral("Jazz"), 5001000);
    Artist(1, QStringLiteral("ABBA"));
    Artist(2, QStringLiteral("Beatles"));
    Artist(3, QStringLiteral("Björk"));
    Artist(4, QStringLiteral("Chet Baker"));
    Album(1, 1, 5, QStringLiteral("Arrival"));
    Album(2, 2, 5, QStringLiteral("Abbey Road"));
    Album(3, 3, 1, QStringLiteral("Debut"));
    Album(4, -1, 2, QStringLiteral("Bravo Hits"), true);
    Album(5, 4, 6, QStringLiteral("Chet"));
    Title(1, 1, 1, QStringLiteral("Dancing Queen"), 1, QString(), false, false, QStringLiteral("Pop"), 1976, 100);
    Title(2, 1, 1, QStringLiteral("Money, Money, Money"), 2, QString(), false, false, QStringLiteral("Pop"), 1976, 60);
    Title(3, 2, 2, QStringLiteral("Come Together"), 1, QString(), false, false, QStringLiteral("Rock"), 1969);
    // Title 4 is a preview row that is not deleted, so a count with deleted = 0 includes it.
    Title(4, 2, 2, QStringLiteral("Something New"), 2, QString(), true, false, QStringLiteral("Rock"), 1969);
    Title(5, 3, 3, QStringLiteral("Human Behaviour"), 1, QString(), false, false, QStringLiteral("Pop"), 1993);
    Title(6, 3, 3, QStringLiteral("Gone Song"), 2, QString(), false, true, QStringLiteral("Pop"), 1993);
    // A changed title: the retired committed copy and the preview row.
    Title(7, 3, 3, QStringLiteral("Old Name"), 3, QString(), false, true, QStringLiteral("Pop"), 1993);
    // The same id as the row above, told apart by the two flags alone. Of the eleven title rows
    // two are deleted, title 6 and the old copy of 7, so nine remain.
    Title(7, 3, 3, QStringLiteral("New Name"), 3, QString(), true, false, QStringLiteral("Pop"), 1993);
    Title(8, 1, 4, QStringLiteral("Hit One"), 1, QString(), false, false, QStringLiteral("Dance"));
    Title(9, 2, 4, QStringLiteral("Hit Two"), 2, QString(), false, false, QStringLiteral("Schlager"));
    Title(10, 4, 5, QStringLiteral("My Funny Valentine"), 1, QString(), false, false, QStringLiteral("Jazz"), 1954);
    // Comes after the last title row, so that the counts can include them all.
    UpdateAlbumTrackCount(-1, -1, -1);
    // Once the library is committed, a test that rolls back loses its own changes and not these
    // rows.
    GlobalConnection->CommitTrans();
}

struct ExplorerTest : ::testing::Test {
    void SetUp() override
    {
        // The file has to go before the connection opens, or the test would start with the rows of
        // the one before it.
        QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
        ASSERT_TRUE(OpenConnection());
        settings = std::make_unique<TSettings>();
        // These two settings are global and outlast a test, so each test sets them back to a known
        // state.
        ListLoadingSuspended = false;
        SetActiveSimilarityFactor(1.0);
    }
    void TearDown() override
    {
        // The explorer goes first, while the settings and the connection still exist. Its
        // callbacks write into lists declared after it, which would be destroyed before it if it
        // were left to the fixture's destructor.
        explorer.reset();
        settings.reset();
        FreeGlobalConnection();
    }
    TMP3Explorer& Make()
    {
        // On a second call the new explorer is built before the old one is destroyed, so both
        // share the two trees for a moment.
        explorer = std::make_unique<TMP3Explorer>(&tree, &list, nullptr, nullptr);
        explorer->OnTransactionState = [this](bool in) { transactionStates << in; };
        explorer->OnStatus = [this](const QString& t) { statusTexts << t; };
        // Comes after the callbacks are set, so that what the first refresh reports is recorded as
        // well.
        explorer->RefreshTree();
        return *explorer;
    }
    // A node line: indent, caption and key.
    QStringList TreeLines() const
    {
        // Two blanks per level stand before the text, so a node of level 2 is indented by four.
        // Hidden nodes are left out.
        QStringList r;
        for (TExplorerNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->Visible)
                r << QString(tree.Level(n) * 2, QLatin1Char(' ')) + n->Text;
        return r;
    }
    // Answers the first match in tree order, hidden nodes included, and nullptr if there is none.
    // With equal captions the later ones cannot be reached this way.
    TExplorerNode* NodeByText(const QString& text) const
    {
        for (TExplorerNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->Text == text)
                return n;
        return nullptr;
    }
    // Focuses a tree node; its titles fill the list.
    void Focus(TExplorerNode* n)
    {
        // The delay is set while focus and selection move, and the change is flushed at the end,
        // so the caller need not wait for a timer.
        tree.ChangeDelay = 1;
        tree.SetFocused(n);
        tree.ClearSelection();
        tree.SetSelected(n, true);
        tree.ChangeDelay = 0;
        tree.FlushChange();
    }
    QStringList ListTitles() const
    {
        QStringList r;
        // Takes the top level of the list only, in its present order.
        for (TExplorerNode* n : list.Root()->Children)
            r << n->Text;
        return r;
    }

    std::unique_ptr<TSettings> settings;
    // Declared before the explorer, which holds their addresses, so they are destroyed after it.
    TVirtualTree tree, list;
    std::unique_ptr<TMP3Explorer> explorer;
    QList<bool> transactionStates;
    QStringList statusTexts;
};

} // namespace explorertest
