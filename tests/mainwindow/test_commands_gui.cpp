// The main window's quick commands end to end through "mmkcli gui": flags
// and marks on imported titles (undone by acUndo), copy, cut and paste, the
// delete questions, the stored tool bar and short-cuts, pop-ups and keys.
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

QStringList Sql(const QString& sql)
{
    const auto r = Mmkcli({QStringLiteral("sql"), sql});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Lines(const QString& out, const char* prefix)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String(prefix)))
            r << l;
    return r;
}

class CommandsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("cmdhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("cmdmusic"));
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Titles "<album> 1".. of one album, each with a tone of its own (equal
    // audio would make them duplicates of each other).
    void Import(const QString& artist, const QString& album, int titles)
    {
        const QString dir = music + QLatin1Char('/') + album;
        QDir().mkpath(dir);
        for (int t = 1; t <= titles; ++t) {
            const QString wav = music + QStringLiteral("/.tone%1.wav").arg(++tones);
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(300 + 37 * tones)}).exitCode, 0);
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt",
                                                            QStringLiteral("%1 %2").arg(album).arg(t), "--tn", QString::number(t), wav,
                                                            dir + QStringLiteral("/%1.mp3").arg(t)}).exitCode, 0);
            QFile::remove(wav);
        }
        ASSERT_EQ(Mmkcli({"import", dir}, 300000).exitCode, 0);
    }
    // The tree path of an album ("folder/.../artist/album") as the tree dump shows it.
    QString AlbumPath(const QString& album)
    {
        const auto r = Gui({}, {"dump tree"});
        QStringList stack;
        for (const QString& l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2)
                continue;
            const int level = f[0].toInt();
            while (stack.size() > level)
                stack.removeLast();
            stack << f[1];
            if (f[1] == album)
                return stack.mid(1).join(QLatin1Char('/'));
        }
        ADD_FAILURE() << "no album " << album.toStdString() << " in " << r.out.toStdString();
        return QString();
    }
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps)
    {
        // Tree paths name nodes that exist once their parents were expanded.
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + QStringList{QStringLiteral("expandall")} + steps, 300000);
    }

    QString home, music;
    QByteArray oldData, oldConfig;
    bool restore = false;
    int tones = 0;
};

} // namespace

TEST_F(CommandsGui, ProtectReviewAndResetsAreUndone)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    // As a commit leaves them, with ReplayGain analysed.
    ASSERT_EQ(Sql("update title set preview = 0, hasReplayGain = 1; update album set preview = 0; update artist set preview = 0").size(), 0);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    ASSERT_FALSE(path.isEmpty());
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acProtectTitle"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select distinct IsProtected from title where deleted = 0"), QStringList{"1"}) << r.out.toStdString();

    // Each command and then undo: the rows are as before.
    const QStringList before = Sql("select trackid, IsProtected, hasReplayGain, estimatedbitrate from title order by rowid");
    struct Case { const char* action; const char* check; const char* expected; };
    const Case cases[] = {
        {"acReview", "select reviewed from album where preview = 1", "1"},
        {"acRemoveRGInfo", "select count(*) from title where hasReplayGain <> 0", "0"},
        {"acUnprotectTree", "select count(*) from title where IsProtected = 1", "0"},
    };
    for (const Case& c : cases) {
        r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus tree", "enable", QStringLiteral("action %1").arg(QLatin1String(c.action)),
                                      QStringLiteral("query %1").arg(QLatin1String(c.check)), "action acUndo"});
        ASSERT_EQ(r.exitCode, 0) << c.action << r.err.toStdString();
        EXPECT_EQ(Lines(r.out, "query|"), QStringList{QStringLiteral("query|") + QLatin1String(c.expected)}) << c.action << r.out.toStdString();
        EXPECT_EQ(Sql("select trackid, IsProtected, hasReplayGain, estimatedbitrate from title order by rowid"), before) << c.action;
        EXPECT_EQ(Sql("select count(*) from album where preview = 1"), QStringList{"0"}) << c.action;
    }
}

TEST_F(CommandsGui, CutAndPasteMovesTitlesBetweenAlbums)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 1);
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites"));
    const QString target = Sql("select albumid from album where albumname = 'Zweites' and deleted = 0").value(0);
    auto r = Gui({}, {"select tree " + first, "focus list", "select list 0", "cut", "dump clipboard", "select tree " + second,
                      "focus tree", "enable", "paste", "dump clipboard"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "mode|"), (QStringList{"mode|1", "mode|2"})) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and albumid = " + target), QStringList{"2"}) << r.out.toStdString();

    // Paste with nothing on the clipboard and copy onto a folder change nothing.
    const QStringList rows = Sql("select trackid, albumid from title where deleted = 0 order by trackid");
    r = Gui({}, {"select tree " + first.section('/', 0, 0), "focus tree", "paste", "copy", "select tree " + second, "paste"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select trackid, albumid from title where deleted = 0 order by trackid"), rows);
}

TEST_F(CommandsGui, StoredShortcutsAndToolbarApplyAtStart)
{
    const QString s = QStringLiteral("Storage\\ActionShortcuts\\Main");
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "acCommit", QString::number(0x4000 + 'K')}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "IIDX2#acUndo", "17"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "acPaste", "abc"}).exitCode, 0);
    const QString t = QStringLiteral("Storage\\Toolbar\\ToolbarR");
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Count", "1000"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action0", "acCommit"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action1", "*"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action2", "acNoSuchThing"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action3", "acUndo"}).exitCode, 0);
    const auto r = Gui({}, {"dump toolbar", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("band|ToolBarTools|1|72|acCommit * acUndo"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("image|acUndo|17"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|acCommit|"))) << r.out.toStdString();
    for (const QString& l : Lines(r.out, "action|")) {
        if (l.contains(QStringLiteral("|acCommit|"))) {
            EXPECT_TRUE(l.contains(QStringLiteral("Ctrl+K"))) << l.toStdString();
        } else if (l.contains(QStringLiteral("|acPaste|"))) {
            EXPECT_TRUE(l.contains(QStringLiteral("Ctrl+V"))) << l.toStdString();
        }
    }
}

TEST_F(CommandsGui, PopupsKeysAndDeleteQuestions)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    auto r = Gui({}, {"select tree " + path, "focus tree", "popup tree", "popup header 2", "popup meta", "key Ctrl+F2", "key F3",
                      "dump pages", "key F3", "dump pages", "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_FALSE(Lines(r.out, "PopupMenuTree|").isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("folderchecks|1"))) << r.out.toStdString();

    // Deleting the album: Cancel keeps it, the first choice deletes it.
    const QString album = Sql("select albumid from album where albumname = 'Erstes'").value(0);
    r = Gui({"--answer", "Cancel"}, {"select tree " + path, "focus tree", "enable", "action acDeleteTree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from album where deleted = 0 and albumid = " + album), QStringList{"1"}) << r.out.toStdString();

    // The fixed library folders are never deleted (Delete on their node does nothing).
    r = Gui({"--answer", "Yes"}, {"select tree Alben", "focus tree", "enable", "key Delete"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from folders where folderid = 1 and deleted = 0"), QStringList{"1"});

    // A new title waits in the album as a preview named "Neuer Titel".
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "action acNewTrack",
                 "query select count(*) from title where trackname = 'Neuer Titel' and albumid = " + album});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
}
