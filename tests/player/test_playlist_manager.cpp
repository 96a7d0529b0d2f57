// The playlist chooser and the playlist manager through the driver: the
// library's playlists as tree and list, the filter, the preview, and what the
// manager does to rows and files (mark deleted, remove, delete the files,
// rename, move), with bad input: a row whose file is gone, an empty library,
// names with quotes, a name that is taken.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;
using ptest::RowsWithoutKind;

QString Field(const QString& row, int i) { return row.section(QLatin1Char('|'), i, i); }

using ptest::Read;

struct PlaylistManagerTest : ::testing::Test {
    void SetUp() override
    {
        root = mmktest::FreshDir(QStringLiteral("plmanager"));
        QDir().mkpath(root + QStringLiteral("/data"));
        QDir().mkpath(root + QStringLiteral("/config"));
        QDir().mkpath(root + QStringLiteral("/music"));
        // The texts the tests look for are the German ones.
        Ok({"settings-store", "set", "Settings", "Language", "DEU"});
    }
    mmktest::RunResult Cli(const QStringList& args)
    {
        const QStringList env{QStringLiteral("XDG_DATA_HOME=") + root + QStringLiteral("/data"),
                              QStringLiteral("XDG_CONFIG_HOME=") + root + QStringLiteral("/config")};
        return mmktest::Run(QStringLiteral("env"), env + QStringList{mmktest::MmkcliPath()} + args, 120000);
    }
    QString Ok(const QStringList& args)
    {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out;
    }
    QString Gui(const QStringList& stepsAndOptions) { return Ok(QStringList{QStringLiteral("gui")} + stepsAndOptions); }
    QStringList Sql(const QString& statement) { return Lines(Ok({"sql", statement})); }
    // A playlist file listing the entries (relative ones as given), registered
    // in the library; its data id.
    QString List(const QString& path, const QStringList& entries)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        f.close();
        return RowsWithoutKind(Ok({"playlist", "register", path}), QStringLiteral("dataid")).value(0);
    }
    QString Music(const QString& name)
    {
        const QString p = root + QStringLiteral("/music/") + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not really music");
        return p;
    }
    QString root;
};

} // namespace

TEST_F(PlaylistManagerTest, TheChooserListsOnlyUndeletedPlaylistsAsTreeAndList)
{
    const QString a = root + QStringLiteral("/lists/Rock/alpha.m3u");
    const QString b = root + QStringLiteral("/lists/beta.m3u");
    const QString gone = root + QStringLiteral("/lists/Rock/gamma.m3u");
    const QString idA = List(a, {QStringLiteral("../../music/x.mp3")});
    List(b, {QStringLiteral("/elsewhere/y.mp3")});
    const QString idGone = List(gone, {QStringLiteral("z.mp3")});
    Sql(QStringLiteral("update metadata set deleted = 1 where dataid = ") + idGone);

    const QString tree = Gui({"open TFilterPlaylistEditForm tree", "dump playlists"});
    const QStringList rows = RowsWithoutKind(tree, QStringLiteral("row"));
    QStringList playlists, folders;
    for (const QString& r : rows)
        (Field(r, 4).contains(QLatin1Char('P')) ? playlists : folders) << Field(r, 2);
    // In the order of their full names: ".../beta.m3u" before ".../Rock/alpha.m3u".
    EXPECT_EQ(playlists, (QStringList{b, a})) << tree.toStdString();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(Field(rows[0], 0), QStringLiteral("0"));
    EXPECT_EQ(Field(rows[0], 1), QStringLiteral("Meine Musik")) << "one root row in tree mode";
    EXPECT_TRUE(folders.contains(root + QStringLiteral("/lists/Rock"))) << tree.toStdString();
    // The playlists sit below their folder rows, the file name as text.
    for (const QString& r : rows)
        if (Field(r, 2) == a) {
            EXPECT_EQ(Field(r, 1), QStringLiteral("alpha.m3u"));
            EXPECT_EQ(Field(r, 3), idA);
        }

    // A list on a network share (a row from a Windows library) sits below a
    // folder row whose text begins with "\\".
    Sql(QStringLiteral("insert into metadata (DataID, DataType, filename, isPlaylist, deleted, preview) "
                       "values (900, 3, '\\\\nas\\share\\x.m3u', 1, 0, 0)"));
    const QString share = Gui({"open TFilterPlaylistEditForm tree", "dump playlists"});
    bool shareRow = false, shareList = false;
    for (const QString& r : RowsWithoutKind(share, QStringLiteral("row"))) {
        shareRow = shareRow || (Field(r, 0) == QStringLiteral("1") && Field(r, 1) == QStringLiteral("\\\\nas"));
        shareList = shareList || (Field(r, 0) == QStringLiteral("3") && Field(r, 1) == QStringLiteral("x.m3u"));
    }
    EXPECT_TRUE(shareRow && shareList) << share.toStdString();
    Sql(QStringLiteral("delete from metadata where dataid = 900"));

    const QString flat = Gui({"open TFilterPlaylistEditForm list", "dump playlists"});
    const QStringList flatRows = RowsWithoutKind(flat, QStringLiteral("row"));
    ASSERT_EQ(flatRows.size(), 2) << flat.toStdString();
    for (const QString& r : flatRows)
        EXPECT_EQ(Field(r, 0), QStringLiteral("0")) << "list mode: every row top-level";
    // The first row is focused and previewed.
    const QString chosen = RowsWithoutKind(flat, QStringLiteral("chosen")).value(0);
    EXPECT_EQ(Field(chosen, 0), a) << flat.toStdString();
    EXPECT_EQ(Field(chosen, 2), idA);
    EXPECT_EQ(Field(chosen, 3), QStringLiteral("1")) << "OK enabled";
    EXPECT_EQ(RowsWithoutKind(flat, QStringLiteral("memo")).value(0), QStringLiteral("../../music/x.mp3"));
}

TEST_F(PlaylistManagerTest, TheFilterMatchesPartsAndWildcardsTheWholeName)
{
    const QString rock = root + QStringLiteral("/lists/rock.m3u");
    const QString rocky = root + QStringLiteral("/lists/Rocky/mix.m3u");
    const QString jazz = root + QStringLiteral("/lists/jazz.m3u");
    for (const QString& p : {rock, rocky, jazz})
        List(p, {QStringLiteral("a.mp3")});
    auto visible = [&](const QString& out) {
        QStringList v;
        for (const QString& r : RowsWithoutKind(out, QStringLiteral("row")))
            if (Field(r, 4).contains(QLatin1Char('P')) && !Field(r, 4).contains(QLatin1Char('H')))
                v << Field(r, 2);
        return v;
    };
    struct Case {
        const char* filter;
        QStringList want;
    };
    const QList<Case> cases = {
        {"ROCK", {rock, rocky}},                             // a part of the full name, any case
        {"*/r?ck.m3u", {rock}},                              // a wildcard must match the whole name
        {"j?zz", {}},                                        // ... so "?" alone matches no full path
        {"", {jazz, rock, rocky}},                           // empty: everything
        {"nothing-like-it", {}},
    };
    for (const Case& c : cases) {
        const QString out = Gui({"open TFilterPlaylistEditForm list", QStringLiteral("playlists filter ") + QLatin1String(c.filter), "dump playlists"});
        QStringList got = visible(out);
        got.sort();
        QStringList want = c.want;
        want.sort();
        EXPECT_EQ(got, want) << "filter " << c.filter << "\n" << out.toStdString();
        if (c.want.isEmpty()) {
            EXPECT_EQ(Field(RowsWithoutKind(out, QStringLiteral("chosen")).value(0), 0), QString()) << "nothing matched: no file chosen";
        }
    }
    // In tree mode a matching folder shows with all its playlists.
    const QString tree = Gui({"open TFilterPlaylistEditForm tree", "playlists filter Rocky", "dump playlists"});
    EXPECT_EQ(visible(tree), QStringList{rocky}) << tree.toStdString();
}

TEST_F(PlaylistManagerTest, OkAnswersTheChosenFileAndNewAnswersFour)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    const QString b = root + QStringLiteral("/lists/b \"quoted\" it's.m3u");
    List(a, {QStringLiteral("x.mp3")});
    List(b, {QStringLiteral("y.mp3")});
    // A name with quotes cannot be spelled in a step: the second row is chosen by the key.
    QString out = Gui({"open TFilterPlaylistEditForm list", "playlists key down", "press btnOK"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("closed")).value(0), QStringLiteral("result=1|") + b) << out.toStdString();
    out = Gui({"open TFilterPlaylistEditForm list", "press Button1"});
    EXPECT_EQ(Field(RowsWithoutKind(out, QStringLiteral("closed")).value(0), 0), QStringLiteral("result=4")) << out.toStdString();
    // A double-click on a playlist closes with OK.
    out = Gui({"open TFilterPlaylistEditForm list", "playlists dblclick " + a});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("closed")).value(0), QStringLiteral("result=1|") + a) << out.toStdString();
}

TEST_F(PlaylistManagerTest, BadInputMissingFileEmptyLibraryAndBinaryList)
{
    // Without any playlist the chooser says so and does not open.
    const auto none = Cli({"gui", "open TFilterPlaylistEditForm"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.out.contains(QStringLiteral("Es sind keine Playlisten verfügbar."))) << none.out.toStdString();

    const QString gone = root + QStringLiteral("/lists/gone.m3u");
    List(gone, {QStringLiteral("a.mp3")});
    ASSERT_TRUE(QFile::remove(gone));
    const QString out = Gui({"open TFilterPlaylistDeleteForm list", "dump playlists", "dump playlist-actions"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("memo")).value(0), QStringLiteral("Datei zur Zeit nicht im Zugriff")) << out.toStdString();
    EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("action")).contains(QStringLiteral("acRename|1|1"))) << "the actions stay usable";
    // Renaming or moving a list that is gone says why and changes nothing.
    const QString moved = Gui({"--input", "other", "open TFilterPlaylistDeleteForm list", "action acRename"});
    EXPECT_TRUE(moved.contains(QStringLiteral("konnte nicht umbenannt werden"))) << moved.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select ifnull(nullif(filename, ''), sourcefilename) from metadata where deleted = 0")), QStringList{gone});

    // A binary file in place of the list: an error, no crash, the row stays.
    QFile bin(gone);
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    bin.write(QByteArray("\x00\x01\x02\x03garbage\x00", 12));
    bin.close();
    const QString broken = Gui({"open TFilterPlaylistEditForm list", "dump playlists"});
    EXPECT_EQ(RowsWithoutKind(broken, QStringLiteral("row")).size(), 1) << broken.toStdString();
}

TEST_F(PlaylistManagerTest, DeleteMarksRemovesOrDeletesTheFilesAsChosen)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    const QString b = root + QStringLiteral("/lists/b.m3u");
    const QString c = root + QStringLiteral("/lists/c.m3u");
    const QString idA = List(a, {QStringLiteral("x.mp3")});
    const QString idB = List(b, {QStringLiteral("x.mp3")});
    const QString idC = List(c, {QStringLiteral("x.mp3")});

    // 102: marked deleted, the file waits for the commit.
    QString out = Gui({"--answer", "102", "open TFilterPlaylistDeleteForm list", "playlists select " + a, "action acDelete",
                       "dump playlists"});
    EXPECT_TRUE(out.contains(QStringLiteral("question|confirmation|Löschen bestätigen|Möchten Sie die Playliste \"") + a)) << out.toStdString();
    QStringList shown;
    for (const QString& r : RowsWithoutKind(out, QStringLiteral("row")))
        shown << Field(r, 2);
    EXPECT_EQ(shown, (QStringList{b, c})) << out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select deleted from metadata where dataid = ") + idA), QStringList{"1"});
    EXPECT_TRUE(QFileInfo::exists(a));

    // 101: the row goes, the file stays.
    out = Gui({"--answer", "101", "open TFilterPlaylistDeleteForm list", "playlists select " + b, "action acDelete"});
    EXPECT_TRUE(Sql(QStringLiteral("select dataid from metadata where dataid = ") + idB).isEmpty()) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(b));

    // 100: the file goes at once, and its row; the last playlist gone closes the dialog.
    out = Gui({"--answer", "100", "open TFilterPlaylistDeleteForm list", "playlists select " + c, "action acDelete"});
    EXPECT_FALSE(QFileInfo::exists(c));
    EXPECT_TRUE(Sql(QStringLiteral("select dataid from metadata where dataid = ") + idC).isEmpty());
    EXPECT_TRUE(out.contains(QStringLiteral("Es sind keine Playlisten verfügbar."))) << out.toStdString();
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("closed")).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("result=0"));

    // Cancel changes nothing.
    const QString d = root + QStringLiteral("/lists/d.m3u");
    List(d, {QStringLiteral("x.mp3")});
    out = Gui({"--answer", "Cancel", "open TFilterPlaylistDeleteForm list", "action acDelete"});
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from metadata where deleted = 0")), QStringList{"1"});
}

TEST_F(PlaylistManagerTest, AFileThatCannotBeDeletedKeepsItsRow)
{
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString locked = root + QStringLiteral("/locked");
    const QString a = locked + QStringLiteral("/a.m3u");
    const QString idA = List(a, {QStringLiteral("x.mp3")});
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString out = Gui({"--answer", "100", "open TFilterPlaylistDeleteForm list", "action acDelete"});
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(out.contains(QStringLiteral("Eine Datei konnte nicht gelöscht werden."))) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(Sql(QStringLiteral("select deleted from metadata where dataid = ") + idA), QStringList{"0"});
}

TEST_F(PlaylistManagerTest, RenameKeepsTheExtensionAndRefusesATakenName)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    const QString b = root + QStringLiteral("/lists/b.m3u");
    const QString idA = List(a, {QStringLiteral("x.mp3")});
    List(b, {QStringLiteral("y.mp3")});
    const QString quoted = QStringLiteral("Best \"of\" it's");
    QString out = Gui({"--input", quoted, "open TFilterPlaylistDeleteForm list", "playlists select " + a, "action acRename", "dump playlists"});
    const QString renamed = root + QStringLiteral("/lists/") + quoted + QStringLiteral(".m3u");
    EXPECT_TRUE(out.contains(QStringLiteral("input|Metdaten umbenennen...|Dateiname|") + quoted)) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(Sql(QStringLiteral("select ifnull(nullif(filename, ''), sourcefilename) from metadata where dataid = ") + idA), QStringList{renamed});
    EXPECT_EQ(Field(RowsWithoutKind(out, QStringLiteral("chosen")).value(0), 0), renamed) << "the renamed row stays focused";

    // Onto a taken name: the system's reason, nothing changed.
    // The renamed list sorts after "b.m3u": the second row.
    out = Gui({"--input", "b", "open TFilterPlaylistDeleteForm list", "playlists key down", "action acRename"});
    EXPECT_TRUE(out.contains(QStringLiteral("konnte nicht umbenannt werden"))) << out.toStdString();
    EXPECT_EQ(Read(b), QByteArray("y.mp3\n"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    // The same text, a cancelled box or a name with a folder in it: nothing.
    for (const QStringList& input : {QStringList{"--input", quoted}, QStringList{}, QStringList{"--input", "../up"}}) {
        Gui(input + QStringList{"open TFilterPlaylistDeleteForm list", "playlists key down", "action acRename"});
        EXPECT_TRUE(QFileInfo::exists(renamed)) << input.join(' ').toStdString();
        EXPECT_EQ(Sql(QStringLiteral("select ifnull(nullif(filename, ''), sourcefilename) from metadata where dataid = ") + idA), QStringList{renamed});
    }
}

TEST_F(PlaylistManagerTest, MoveKeepsTheEntriesAndGivesATakenNameANewOne)
{
    const QString song = Music(QStringLiteral("song.mp3"));
    const QString one = root + QStringLiteral("/lists/one/mix.m3u");
    const QString two = root + QStringLiteral("/lists/two/mix.m3u");
    const QString target = root + QStringLiteral("/target");
    QDir().mkpath(target);
    const QString idOne = List(one, {QStringLiteral("#EXTM3U"), QStringLiteral("../../music/song.mp3"), QStringLiteral("/abs/other.mp3"),
                                     QStringLiteral("http://radio.example/stream")});
    const QString idTwo = List(two, {QStringLiteral("../../music/song.mp3")});
    Sql(QStringLiteral("update metadata set datatype = 2, artistid = 7, albumid = 9 where dataid = ") + idOne);
    const QString out = Gui({"--file", target, "open TFilterPlaylistDeleteForm tree", "playlists select " + one + " " + two,
                             "action acMove", "dump playlists"});
    EXPECT_TRUE(out.contains(QStringLiteral("file|folder|Zielverzeichnis auswählen|"))) << out.toStdString();
    const QString first = target + QStringLiteral("/mix.m3u");
    const QString second = target + QStringLiteral("/mix1.m3u");
    ASSERT_TRUE(QFileInfo::exists(first)) << out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(second)) << "the second list of that name gets a name of its own";
    EXPECT_FALSE(QFileInfo::exists(one));
    EXPECT_FALSE(QFileInfo::exists(two));
    // Relative entries name the same file from the new folder; the rest stays.
    const QList<QByteArray> lines = Read(first).split('\n');
    ASSERT_GE(lines.size(), 4) << Read(first).toStdString();
    EXPECT_EQ(lines[0], "#EXTM3U");
    EXPECT_EQ(QFileInfo(QDir(target).absoluteFilePath(QString::fromUtf8(lines[1]))).canonicalFilePath(), QFileInfo(song).canonicalFilePath())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "/abs/other.mp3");
    EXPECT_EQ(lines[3], "http://radio.example/stream");
    EXPECT_EQ(Sql(QStringLiteral("select dataid, ifnull(nullif(filename, ''), sourcefilename), datatype, artistid, albumid from metadata where deleted = 0 order by dataid")),
              (QStringList{idOne + "|" + first + "|3|-1|-1", idTwo + "|" + second + "|3|-1|-1"}));
    // The same folder again: nothing moves.
    const QString again = Gui({"--file", target, "open TFilterPlaylistDeleteForm list", "playlists select " + first, "action acMove"});
    EXPECT_TRUE(QFileInfo::exists(first)) << again.toStdString();
}

TEST_F(PlaylistManagerTest, HeadlessCallsBindTheirValues)
{
    const QString a = root + QStringLiteral("/lists/a'b.m3u");
    const QString idA = List(a, {QStringLiteral("x.mp3")});
    EXPECT_EQ(Lines(Ok({"call", "TPlaylistManager.LoadPlaylists"})), QStringList{a + "|" + idA});
    EXPECT_EQ(Lines(Ok({"call", "TPlaylistManager.RenameTarget", "/x/old.name.m3u", "new"})), QStringList{"/x/new.m3u"});
    // Only undeleted rows are marked, once.
    EXPECT_EQ(Lines(Ok({"call", "TPlaylistManager.MarkDeleted", idA})), QStringList{"1"});
    EXPECT_EQ(Lines(Ok({"call", "TPlaylistManager.MarkDeleted", idA})), QStringList{"0"});
    EXPECT_TRUE(Lines(Ok({"call", "TPlaylistManager.LoadPlaylists"})).isEmpty());
    EXPECT_NE(Cli({"call", "TPlaylistManager.Remove", "1) or (1=1"}).exitCode, 0) << "ids are numbers";
    const QString missing = root + QStringLiteral("/none.m3u");
    const QString del = Ok({"call", "TPlaylistManager.DeleteFiles", missing});
    EXPECT_TRUE(del.contains(QStringLiteral("Eine Datei konnte nicht gelöscht werden."))) << del.toStdString();
}

TEST_F(PlaylistManagerTest, ThePathDialogRebasesTheChosenPlaylistsWithAPreview)
{
    const QString old = root + QStringLiteral("/old/music"), moved = root + QStringLiteral("/new/music");
    QDir().mkpath(moved);
    QFile here(moved + QStringLiteral("/x.mp3"));
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    here.close();
    const QString a = root + QStringLiteral("/lists/a.m3u");
    const QString b = root + QStringLiteral("/lists/b.pls");
    const QString c = root + QStringLiteral("/lists/c.m3u");
    // A comment naming the folder, a folder that only begins like it, a
    // relative entry; a PLS file's File value; a list that is not chosen.
    List(a, {QStringLiteral("#EXTM3U"), QStringLiteral("#EXTINF:1,") + old + QStringLiteral("/x.mp3"), old + QStringLiteral("/x.mp3"),
             old + QStringLiteral("box/y.mp3"), QStringLiteral("sub/z.mp3")});
    List(b, {QStringLiteral("[playlist]"), QStringLiteral("File1=") + old + QStringLiteral("/p.mp3"), QStringLiteral("NumberOfEntries=1")});
    List(c, {old + QStringLiteral("/q.mp3")});
    const QByteArray before = Read(c);

    // Wildcards are refused outside regular expressions; then the change runs.
    const QString out = Gui({"--answer", "OK", "--answer", "Yes", "--answer", "OK", "open TFilterPlaylistDeleteForm list",
                             "playlists select " + a + " " + b, "dump playlist-actions", "action acChangePath",
                             "set sSource=" + old + "* sTarget=" + moved, "press OK", "set sSource=" + old, "wait 200",
                             "dump path-preview", "dump window", "press OK", "dump playlists"});
    EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("action")).contains(QStringLiteral("acChangePath|1|1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("window|TChangePlaylistPathForm|ChangePlaylistPathForm|Melomark - Pfadangabe in Playlisten anpassen|")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig."))) << out.toStdString();
    // The preview: the entries of the chosen lists as the run writes them,
    // marked where the new file exists.
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("preview")),
              (QStringList{old + QStringLiteral("/x.mp3|") + moved + QStringLiteral("/x.mp3|1"),
                           old + QStringLiteral("box/y.mp3|") + old + QStringLiteral("box/y.mp3|0"), QStringLiteral("sub/z.mp3|sub/z.mp3|0"),
                           old + QStringLiteral("/p.mp3|") + moved + QStringLiteral("/p.mp3|0")}))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Verarbeitung durchgeführt. Es wurden 2 Einträge geändert"))) << out.toStdString();
    EXPECT_EQ(QString::fromUtf8(Read(a)).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("#EXTM3U"), QStringLiteral("#EXTINF:1,") + old + QStringLiteral("/x.mp3"), moved + QStringLiteral("/x.mp3"),
                           old + QStringLiteral("box/y.mp3"), QStringLiteral("sub/z.mp3")}));
    EXPECT_TRUE(QString::fromUtf8(Read(b)).contains(QStringLiteral("File1=") + moved + QStringLiteral("/p.mp3")));
    EXPECT_EQ(Read(c), before) << "a list that was not chosen stays as it was";
    // The memo shows the changed list again.
    EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("memo")).value(0).contains(moved + QStringLiteral("/x.mp3"))) << out.toStdString();
}

TEST_F(PlaylistManagerTest, ThePathDialogChangesByARegularExpressionAndKeepsThatChoice)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    List(a, {QStringLiteral("/old/music/x.mp3"), QStringLiteral("/old/musicbox/y.mp3"), QStringLiteral("/other/z.mp3")});
    // "*" belongs to a regular expression; the groups name parts of the match.
    const QString out = Gui({"--answer", "Yes", "--answer", "OK", "open TChangePlaylistPathForm " + a, "set cRegex=1",
                             "set sSource=^/old/(music[a-z]*)/(.*)$ sTarget=/new/$1/$2", "wait 200", "dump path-preview", "press OK"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("preview")).mid(0, 3),
              (QStringList{QStringLiteral("/old/music/x.mp3|/new/music/x.mp3|0"), QStringLiteral("/old/musicbox/y.mp3|/new/musicbox/y.mp3|0"),
                           QStringLiteral("/other/z.mp3|/other/z.mp3|0")}))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Verarbeitung durchgeführt. Es wurden 2 Einträge geändert"))) << out.toStdString();
    EXPECT_EQ(QString::fromUtf8(Read(a)).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("/new/music/x.mp3"), QStringLiteral("/new/musicbox/y.mp3"), QStringLiteral("/other/z.mp3")}));
    EXPECT_EQ(Ok({"settings-store", "get", "Settings", "ChangePlaylistRegex"}).trimmed(), QStringLiteral("1"));
    // The dialog opens with the choice of last time; an expression that does
    // not compile changes nothing.
    const QString again = Gui({"--answer", "Yes", "--answer", "OK", "open TChangePlaylistPathForm " + a, "dump widgets",
                               "set sSource=(unclosed sTarget=x", "press OK"});
    EXPECT_TRUE(again.contains(QStringLiteral("Es wurden keine Einträge geändert!"))) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("widget|QCheckBox|cRegex|1|1|"))) << again.toStdString();
}

// The preview marks what the change replaces: light red behind the old
// part, light green behind the new one, as painted, in prefix mode and with
// a regular expression (which marks the whole path), also in a form that was
// scaled for a font size of its own (its trees get their row height then).
TEST_F(PlaylistManagerTest, ThePathDialogsPreviewMarksTheReplacedPartOfEveryChangedPath)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    List(a, {QStringLiteral("/old/music/x.mp3"), QStringLiteral("/old/music/sub/y.mp3"), QStringLiteral("/other/z.mp3")});
    struct Case {
        const char* name;
        const char* fontSize;
        QStringList steps;
    };
    const QStringList prefix{"set sSource=/old/music sTarget=/new/place/music"};
    const QStringList regex{"set cRegex=1", "set sSource=^/old/(music)/ sTarget=/new/place/$1/"};
    for (const Case& c : {Case{"prefix", "8", prefix}, Case{"prefix, scaled form", "10", prefix}, Case{"regular expression", "8", regex},
                          Case{"regular expression, scaled form", "10", regex}}) {
        SCOPED_TRACE(c.name);
        Ok({"settings-store", "set", "Settings", "FontSizeMenu", c.fontSize});
        const QString out = Gui(QStringList{"open TChangePlaylistPathForm " + a} + c.steps + QStringList{"wait 200", "dump path-marks"});
        const QStringList marks = RowsWithoutKind(out, QStringLiteral("marks"));
        ASSERT_EQ(marks.size(), 3) << out.toStdString();
        // Both changed rows are marked in both columns; the new part is the
        // longer one, and so is its mark.
        for (int row = 0; row < 2; ++row) {
            const QStringList f = marks[row].split(QLatin1Char('|'));
            ASSERT_EQ(f.size(), 3) << marks[row].toStdString();
            EXPECT_GT(f[1].toInt(), 0) << marks[row].toStdString();
            EXPECT_GT(f[2].toInt(), f[1].toInt()) << marks[row].toStdString();
        }
        // The path that stays as it was has no mark.
        EXPECT_EQ(marks[2], QStringLiteral("2|0|0"));
    }
    Ok({"settings-store", "set", "Settings", "FontSizeMenu", "8"});
}

// The dialog starts from the lists' own top folder, not from the library's
// folder: both texts hold it, so nothing changes until the user edits them.
TEST_F(PlaylistManagerTest, ThePathDialogProposesTheTopFolderOfTheFirstList)
{
    Ok({"settings", "set", "TargetDir", root + QStringLiteral("/music/")});
    const QString a = root + QStringLiteral("/lists/a.m3u");
    const QString b = root + QStringLiteral("/other/b.m3u");
    List(a, {root + QStringLiteral("/music/x.mp3")});
    List(b, {QStringLiteral("y.mp3")});
    const QString top = QLatin1Char('/') + root.section(QLatin1Char('/'), 1, 1) + QLatin1Char('/');
    const QString out = Gui({"open TChangePlaylistPathForm " + a + " " + b, "wait 200", "dump widgets", "dump path-preview"});
    const QStringList widgets = RowsWithoutKind(out, QStringLiteral("widget"));
    EXPECT_TRUE(widgets.contains(QStringLiteral("QLineEdit|sSource|1|1|") + top)) << out.toStdString();
    EXPECT_TRUE(widgets.contains(QStringLiteral("QLineEdit|sTarget|1|1|") + top)) << out.toStdString();
    const QStringList preview = RowsWithoutKind(out, QStringLiteral("preview"));
    ASSERT_EQ(preview.size(), 2) << out.toStdString();
    for (const QString& row : preview)
        EXPECT_EQ(Field(row, 0), Field(row, 1)) << row.toStdString();
}

// A regular expression changes comment lines too: the preview shows those it
// changes (no file icon: they name no file) and the run writes them.
TEST_F(PlaylistManagerTest, ThePathDialogShowsTheCommentLinesARegularExpressionChanges)
{
    const QString a = root + QStringLiteral("/lists/a.m3u");
    List(a, {QStringLiteral("#EXTM3U"), QStringLiteral("#EXTINF:1,Old Song"), QStringLiteral("/old/x.mp3"), QStringLiteral("#EXTINF:2,Other")});
    const QString out = Gui({"--answer", "Yes", "--answer", "OK", "open TChangePlaylistPathForm " + a, "set cRegex=1",
                             "set sSource=Old sTarget=New", "wait 200", "dump path-preview", "press OK"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("preview")),
              (QStringList{QStringLiteral("#EXTINF:1,Old Song|#EXTINF:1,New Song|0"), QStringLiteral("/old/x.mp3|/old/x.mp3|0")}))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Verarbeitung durchgeführt. Es wurde ein Eintrag geändert"))) << out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Read(a)).contains(QStringLiteral("#EXTINF:1,New Song\n/old/x.mp3\n#EXTINF:2,Other"))) << Read(a).toStdString();
}
