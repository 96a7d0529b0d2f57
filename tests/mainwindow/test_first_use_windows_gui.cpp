// What a new user meets in the main window, through "mmkcli gui": the
// playing title's embedded cover, the counts and states of the commands on
// the selection they are enabled on, and a layout that gives names the room
// the screen has and keeps the user's panel widths.
#include "MainWindowSessionFixture.h"

#include <QColor>
#include <QFile>
#include <QImage>

namespace {

using namespace mainwindowtest;

// QT_QPA_PLATFORM for the runs of one test, put back afterwards.
class FirstUsePlatform {
public:
    explicit FirstUsePlatform(const QByteArray& value) : m_old(qgetenv("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", value); }
    ~FirstUsePlatform() { qputenv("QT_QPA_PLATFORM", m_old); }

private:
    QByteArray m_old;
};

class FirstUseWindows : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        // Three committed titles of one artist, one more title waiting as a preview.
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Die Ärzte"), QStringLiteral("Größenwahn"), 3);
        ASSERT_EQ(mmktest::Mmkcli({"commit"}, 300000).exitCode, 0);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Zoe Klein"), QStringLiteral("Neu"), 1);
        path = AlbumPath(QStringLiteral("Größenwahn"));
        ASSERT_FALSE(path.isEmpty());
    }
    QString Store(const char* group, const char* key)
    {
        return mmktest::Mmkcli({"settings-store", "get", group, key}).out.trimmed();
    }
    void SetStore(const char* group, const char* key, const QString& value)
    {
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", group, key, value}).exitCode, 0);
    }
    // A screen of 1600 x 1000 pixels for the offscreen platform.
    QString WideScreen()
    {
        const QString file = home + QStringLiteral("/screen.json");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        return file;
    }
    QString path;
};

} // namespace

// After an import without side pictures the album has none: the playing
// title shows the front cover its file carries, as the details page does.
TEST_F(FirstUseWindows, ThePlayingTitleShowsTheCoverEmbeddedInItsFile)
{
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    const QString dir = Album(QStringLiteral("c"), QStringLiteral("Herbert Grönemeyer"), QStringLiteral("Mensch"), 1);
    QImage cover(48, 48, QImage::Format_RGB32);
    cover.fill(QColor(20, 160, 90));
    const QString picture = home + QStringLiteral("/front.png");
    ASSERT_TRUE(cover.save(picture));
    const QString plain = dir + QStringLiteral("/1.mp3"), tagged = dir + QStringLiteral("/1.tagged.mp3");
    const auto made = mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", plain, "-i", picture, "-map", "0:a", "-map", "1", "-c:a",
                                                              "copy", "-c:v", "png", "-id3v2_version", "3", "-metadata:s:v", "comment=Cover (front)",
                                                              tagged});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_TRUE(QFile::remove(plain) && QFile::rename(tagged, plain));
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    ASSERT_EQ(Sql(QStringLiteral("select count(*) from metadata where deleted = 0 and isplaylist = 0")), QStringList{QStringLiteral("0")})
        << "the import keeps no side picture";
    const auto r = Gui({}, {"select tree " + AlbumPath(QStringLiteral("Mensch")), "focus list", "select list 0", "enable", "action acPlayFile",
                            "await-dump picturebox CurrImage 60000", "action acStopPlaying"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString box = Line(r.out, "box|");
    EXPECT_GE(Field(box, 2).toInt(), 40) << "the picture is seen\n" << r.out.toStdString();
    EXPECT_TRUE(Field(box, 3).startsWith(QStringLiteral("CurrImage."))) << r.out.toStdString();
}

TEST_F(FirstUseWindows, TitlePropertiesOfTwoTitlesCountTheOtherOne)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "action acTitleProperties", "dump props", "press btnCancel",
                            "select list 0,1,2", "action acTitleProperties", "dump props", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList captions = Lines(r.out, "caption|");
    ASSERT_EQ(captions.size(), 2) << r.out.toStdString();
    EXPECT_EQ(captions[0], QStringLiteral("caption|Eigenschaften von Song 1 (und 1 weiterer)"));
    EXPECT_EQ(captions[1], QStringLiteral("caption|Eigenschaften von Song 1 (und 2 weitere)"));
}

TEST_F(FirstUseWindows, CommitOfTheSelectionIsOfferedOnlyForTitlesWithChanges)
{
    const QString preview = AlbumPath(QStringLiteral("Neu"));
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "dump menu Datei1", "select tree " + preview, "focus list",
                            "select list 0", "dump menu Datei1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList entries = Lines(r.out, "0|Nurmarkiertebernehmen1|");
    ASSERT_EQ(entries.size(), 2) << r.out.toStdString();
    // The committed title has nothing to commit, though the other album waits.
    EXPECT_EQ(Field(entries[0], 4), QStringLiteral("0")) << entries[0].toStdString();
    EXPECT_EQ(Field(entries[1], 4), QStringLiteral("1")) << entries[1].toStdString();
    EXPECT_EQ(Field(Line(r.out, "0|AlleTitellschen1|"), 4), QStringLiteral("1")) << r.out.toStdString();
}

TEST_F(FirstUseWindows, JoiningTheDiscsOfAnArtistWithoutMultiDiscAlbumsSaysSo)
{
    const QString artist = path.section(QLatin1Char('/'), 0, -2);
    const auto r = Gui({}, {"select tree " + artist, "focus tree", "action acJoinMultiDiscAlbum"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|information|Melomark|Es wurden keine Multi-CD-Alben gefunden"))) << r.out.toStdString();
}

// One album without discs of its name beside it has nothing to join either.
TEST_F(FirstUseWindows, JoiningTheDiscsOfASingleAlbumWithoutDiscsSaysSo)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "action acJoinMultiDiscAlbum", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|information|Melomark|Es wurden keine Multi-CD-Alben gefunden"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Größenwahn|"))) << r.out.toStdString();
}

// The entries that act on what the user chose say so when the choice does
// not fit, and Stop is offered only while something plays.
TEST_F(FirstUseWindows, EntriesWithNothingToActOnAreOffOrSayWhy)
{
    const QString artist = path.section(QLatin1Char('/'), 0, -2);
    const auto r = Gui({}, {"select tree " + artist, "focus tree", "action acSearchAmazon", "select tree " + path, "focus list", "select list 0",
                            "dump actions", "enable", "action acPlayFile", "dump actions", "action acStopPlaying", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|information|Melomark|Bitte wählen Sie in der Baumansicht das Album aus"))) << r.out.toStdString();
    const QStringList stop = Lines(r.out, "action|Player|acStopPlaying|");
    ASSERT_EQ(stop.size(), 3) << r.out.toStdString();
    EXPECT_EQ(Field(stop[0], 5), QStringLiteral("0")) << "nothing plays";
    EXPECT_EQ(Field(stop[1], 5), QStringLiteral("1")) << "a title plays";
    EXPECT_EQ(Field(stop[2], 5), QStringLiteral("0")) << "stopped";
    // Skipping within a title needs one that plays, as Stop does.
    const QStringList skip = Lines(r.out, "action|Player|acSkip15R|");
    ASSERT_EQ(skip.size(), 3) << r.out.toStdString();
    EXPECT_EQ(Field(skip[0], 5) + Field(skip[1], 5) + Field(skip[2], 5), QStringLiteral("010"));
}

TEST_F(FirstUseWindows, ThePlaylistEditorEntrySaysWhetherItShowsOrClosesThePanel)
{
    const auto r = Gui({}, {"action acPlaylistClose", "dump actions", "action acPlaylistEdit", "dump actions", "action acPlaylistEdit", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList rows = Lines(r.out, "action|Playlist|acPlaylistEdit|");
    ASSERT_EQ(rows.size(), 3) << r.out.toStdString();
    EXPECT_EQ(Field(rows[0], 3), QStringLiteral("Playlisteneditor anzeigen"));
    EXPECT_EQ(Field(rows[1], 3), QStringLiteral("Playlisteneditor schließen"));
    EXPECT_EQ(Field(rows[2], 3), QStringLiteral("Playlisteneditor anzeigen"));
}

TEST_F(FirstUseWindows, APlaylistSavedFromThePanelIsOneOfTheLibrarysPlaylists)
{
    const QString file = music + QStringLiteral("/Auswahl.m3u");
    const auto r = Gui({"--file", file}, {"action acPlaylistClose", "action acPlaylistEdit", "select tree " + path, "focus list", "select list 0,1",
                                          "action acPlaylistAddCurrent",
                                          "action acPlaylistSaveAs", "click mnDeletePlaylist", "dump playlists", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Es sind keine Playlisten verfügbar."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Auswahl.m3u"))) << r.out.toStdString();
    // The written file waits for the commit like any other change.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from metadata where isplaylist <> 0 and preview = 1 and deleted = 0 and sourcefilename like "
                                 "'%Auswahl.m3u'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(FirstUseWindows, TreeNamesTakeTheWidthTheCountsLeave)
{
    SetStore("Settings", "pnlTreeView", QStringLiteral("420"));
    const FirstUsePlatform wide(QByteArray("offscreen:configfile=") + QFile::encodeName(WideScreen()));
    const auto r = Gui({}, {"dump treecut"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "cut|").isEmpty()) << r.out.toStdString();
    const QStringList widths = Field(Line(r.out, "columns|"), 1).split(QLatin1Char(','));
    ASSERT_GE(widths.size(), 2) << r.out.toStdString();
    // A count of two digits needs no hundred pixels.
    EXPECT_LE(widths[1].toInt(), 40) << r.out.toStdString();
}

TEST_F(FirstUseWindows, TheFirstStartFillsMostOfALargeScreen)
{
    // The set-up's runs stored a placement: this start is the first again.
    for (const char* key : {"Left", "Top", "Width", "Height", "WindowState"})
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "delete", "Storage\\MainForm", key}).exitCode, 0);
    const FirstUsePlatform wide(QByteArray("offscreen:configfile=") + QFile::encodeName(WideScreen()));
    const auto r = Gui({}, {"dump layout"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList size = Field(Line(r.out, "layout|"), 1).split(QLatin1Char('x'));
    ASSERT_EQ(size.size(), 2) << r.out.toStdString();
    EXPECT_GE(size[0].toInt(), 1400) << r.out.toStdString();
    EXPECT_LE(size[0].toInt(), 1600) << r.out.toStdString();
    EXPECT_GE(size[1].toInt(), 850) << r.out.toStdString();
    EXPECT_LE(size[1].toInt(), 1000 - 30) << "room for the title bar\n" << r.out.toStdString();
    // The next start comes back as the user left it.
    EXPECT_EQ(Store("Storage\\MainForm", "Width"), size[0]);
}

// A placement stored where windows have no frame (the offscreen runs of the
// driver put windows at 0,0) would put the title bar above the screen: such a
// window opens centred on the screen instead, at its stored size; one whose
// title bar shows comes back where it was. The main window and a wizard alike.
TEST_F(FirstUseWindows, AStoredPlacementWithoutItsTitleBarOnTheScreenIsCentred)
{
    const FirstUsePlatform wide(QByteArray("offscreen:configfile=") + QFile::encodeName(WideScreen()));
    const struct {
        const char* section;
        const char* open;
        int left, top;
        bool centred;
    } cases[] = {{"Storage\\MainForm", "", 0, 0, true},
                 {"Storage\\MainForm", "", 2, 2, true},
                 {"Storage\\MainForm", "", 200, 120, false},
                 {"Storage\\WizardCommitForm", "open TWizardCommitForm", 0, 0, true},
                 {"Storage\\WizardCommitForm", "open TWizardCommitForm", 300, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.left) + "," + std::to_string(c.top));
        SetStore(c.section, "Left", QString::number(c.left));
        SetStore(c.section, "Top", QString::number(c.top));
        SetStore(c.section, "Width", QStringLiteral("1000"));
        SetStore(c.section, "Height", QStringLiteral("700"));
        SetStore(c.section, "WindowState", QStringLiteral("0"));
        QStringList steps;
        if (*c.open)
            steps << QLatin1String(c.open);
        steps << QStringLiteral("dump geometry");
        const auto r = Gui({}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        const QStringList g = Field(Line(r.out, "geometry|"), 3).split(QLatin1Char(','));
        ASSERT_EQ(g.size(), 4) << r.out.toStdString();
        const int x = g[0].toInt(), y = g[1].toInt(), w = g[2].toInt(), h = g[3].toInt();
        EXPECT_EQ(w, 1000) << r.out.toStdString();
        EXPECT_EQ(h, 700) << r.out.toStdString();
        if (c.centred) {
            EXPECT_EQ(x, (1600 - w) / 2) << r.out.toStdString();
            EXPECT_EQ(y, (1000 - h) / 2) << r.out.toStdString();
        } else {
            EXPECT_EQ(x, c.left) << r.out.toStdString();
            EXPECT_EQ(y, c.top) << r.out.toStdString();
        }
    }
}

TEST_F(FirstUseWindows, TheCurrentTitlePanelKeepsItsWidthAcrossARestart)
{
    SetStore("Settings", "pnlReplayInfo", QStringLiteral("260"));
    const auto r = Gui({}, {"dump layout"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Field(Line(r.out, "layout|"), 5), QStringLiteral("260")) << r.out.toStdString();
    EXPECT_EQ(Store("Settings", "pnlReplayInfo"), QStringLiteral("260"));
}
