// The synchronisation window offscreen through "mmkcli gui": pre-listening
// of a track row through a stand-in for the main player (play and stop, the
// main window's next-title command, the position and volume sliders, the
// position panel), the cache switch that ends with the window, and the
// column widths and pane height kept in the window's storage section.
#include "SyncTestSupport.h"

#include "core/Registry.h"

using namespace onlinetest;
using namespace synctest;
using mmktest::Mmkcli;

namespace {

// Passed to Serve() as the catalogue artist's id, while kRelease is the id of its one release. No
// expectation in these tests depends on either value.
const QString kPrelistenedArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000cc");
const QString kRelease = QStringLiteral("1e000000-0000-4000-8000-000000000011");
// The storage section that SetUp() empties and the layout test fills before a run and reads back
// after it.
const QString kLayout = QStringLiteral("Storage/MBSyncForm");

// The output lines of the stand-in and the window's dumps, in order.
QStringList Trace(const QString& out)
{
    // Keeps a line whole when it starts with one of the listed prefixes and drops the rest. Since
    // the order of the output is kept, one list comparison checks both which events happened and
    // when. "stop" carries no bar because that line has no fields.
    QStringList rows;
    for (const QString& line : out.split(QLatin1Char('\n')))
        for (const char* kind : {"play|", "stop", "redirect|", "seek|", "volume|", "next|", "prelisten|", "cache|", "usecache|"})
            if (line.startsWith(QLatin1String(kind))) {
                rows << line;
                break;
            }
    return rows;
}

// Each test describes a sequence of window steps, runs them in one go through Gui() and then
// judges the printed output or the stored values. Everything the window should find in the store
// must therefore be written before Gui() is called.
class SyncPlayGui : public ServedCatalogue {
protected:
    void SetUp() override
    {
        // Title 100 "Fold", the catalogue's "Bonus" as a placeholder row
        // between, title 101 "Sink Slowly".
        Serve({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Sink Slowly"), 180, 2}}}}, kPrelistenedArtist,
              {{kRelease, QStringLiteral("Paper Boats"), QStringLiteral("1991-04-22"),
                {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Bonus"), 300, 2}, {QStringLiteral("Sink Slowly"), 180, 3}}}},
              QStringLiteral("syncplaycache"));
        // Starts each test with the elapsed time in the position panel. The slider test switches
        // to the remaining time after SetUp() has run.
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowRemainigTime"), false);
        RegistryWriteBoolean(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("UseCache"), true);
        // Column widths and a pane height left by an earlier window would otherwise decide the
        // layout of the next one.
        for (const QString& name : RegistryValueNames(kLayout))
            RegistryDeleteValue(kLayout, name);
    }
    mmktest::RunResult Gui(const QStringList& steps)
    {
        return Mmkcli(QStringList{QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-fake-player 10"),
                                  QStringLiteral("mbsync-focus 0")}
                          + steps,
                      120000);
    }
};

} // namespace

// Goes through one full cycle: a row without a file, a row with one, playing, stopped. The first
// flag after the caption tells the first two rows apart (0 against 1), and the next two are 1 only
// while the title plays. The volume field is 0 until the first play and stays at 70 after the
// stop, whereas slider and panel are cleared.
TEST_F(SyncPlayGui, PlayAndStopThroughTheAction)
{
    auto r = Gui({QStringLiteral("mbsync-track 1"), QStringLiteral("dump mbsync-play"), QStringLiteral("mbsync-track 0"),
                  QStringLiteral("dump mbsync-play"), QStringLiteral("action acPlay"), QStringLiteral("mbsync-fake-position 4"),
                  QStringLiteral("wait 100"), QStringLiteral("dump mbsync-play"), QStringLiteral("action acPlay"),
                  QStringLiteral("dump mbsync-play")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList expected{
        // The catalogue's bonus track has no local file: nothing to play.
        QStringLiteral("prelisten|Abs&pielen|0|0|0|0|0|"), QStringLiteral("cache|1|1"),
        QStringLiteral("prelisten|Abs&pielen|1|0|0|0|0|"), QStringLiteral("cache|1|1"),
        QStringLiteral("play|/music/100.mp3"), QStringLiteral("redirect|on"),
        // 4 of 10 seconds: the slider at 40 %, the position in the panel,
        // the volume slider at the player's volume.
        QStringLiteral("prelisten|Stopp|1|1|1|40|70|00:00:04"), QStringLiteral("cache|1|1"),
        QStringLiteral("stop"), QStringLiteral("redirect|off"),
        QStringLiteral("prelisten|Abs&pielen|1|0|0|0|70|"), QStringLiteral("cache|1|1")};
    // The whole trace is compared, so a surplus event fails the test just as a missing or
    // misplaced one does.
    EXPECT_EQ(Trace(r.out), expected) << r.out.toStdString();
}

// The first next-title command only ends the pre-listening: stop and redirect off follow, but no
// "next" line. With the redirection gone, the second command reaches the main window's own
// handling and prints "next|own". Row 2 plays title 101 because the placeholder takes up row 1.
TEST_F(SyncPlayGui, NextTitleEndsThePreListeningAndIsGivenBack)
{
    auto r = Gui({QStringLiteral("mbsync-track 2"), QStringLiteral("action acPlay"), QStringLiteral("mbsync-next"),
                  QStringLiteral("dump mbsync-play"), QStringLiteral("mbsync-next")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList expected{QStringLiteral("play|/music/101.mp3"), QStringLiteral("redirect|on"),   QStringLiteral("stop"),
                               QStringLiteral("redirect|off"),        QStringLiteral("prelisten|Abs&pielen|1|0|0|0|70|"),
                               QStringLiteral("cache|1|1"),           QStringLiteral("next|own")};
    EXPECT_EQ(Trace(r.out), expected) << r.out.toStdString();
}

// The first dump alone can't tell the two displays apart, as 10 − 4 − 2 gives 4 and the elapsed
// time is 4 as well. The second one can: at 7.5 seconds the elapsed display would be past 7, while
// the remaining half second is shown as 00:00:00.
TEST_F(SyncPlayGui, SlidersSeekAndSetTheVolumeAndThePanelCanShowTheRemainingTime)
{
    // Remaining time: 10 − 4 seconds, less the 2 seconds cut off by fading.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowRemainigTime"), true);
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseFading"), true);
    // In milliseconds: 2000 is the 2 seconds that are missing from the remaining time.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("UseFadingCropEnd"), 2000);
    // Both sliders are moved while the title plays. The dump after the waits shows that the new
    // position and volume came back from the player's side into the window, before the last acPlay
    // stops it.
    auto r = Gui({QStringLiteral("mbsync-track 0"), QStringLiteral("action acPlay"), QStringLiteral("mbsync-fake-position 4"),
                  QStringLiteral("wait 100"), QStringLiteral("dump mbsync-play"), QStringLiteral("set PositionSlider=75"),
                  QStringLiteral("set VolumeSlider=30"), QStringLiteral("wait 10"), QStringLiteral("wait 100"),
                  QStringLiteral("dump mbsync-play"), QStringLiteral("action acPlay")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList rows = Trace(r.out);
    const QStringList expected{QStringLiteral("play|/music/100.mp3"), QStringLiteral("redirect|on"),
                               QStringLiteral("prelisten|Stopp|1|1|1|40|70|00:00:04"), QStringLiteral("cache|1|1"),
                               // 75 % of 10 s at 176,400 bytes a second.
                               QStringLiteral("seek|1323000"), QStringLiteral("volume|30"),
                               // 7.5 s: 2.5 s remain less 2 s.
                               QStringLiteral("prelisten|Stopp|1|1|1|75|30|00:00:00"), QStringLiteral("cache|1|1"),
                               QStringLiteral("stop"), QStringLiteral("redirect|off")};
    EXPECT_EQ(rows, expected) << r.out.toStdString();
}

// The action turns the cache off for the window and closing the window turns it on again, both
// without a write to the store, where SetUp() put true.
TEST_F(SyncPlayGui, TheCacheSwitchEndsWithTheWindow)
{
    auto r = Gui({QStringLiteral("dump mbsync-play"), QStringLiteral("action acUseCache"), QStringLiteral("dump mbsync-play"),
                  QStringLiteral("mbsync-close"), QStringLiteral("dump mbsync-cache")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Collected by kind, so the "usecache" row printed after the closing stands last in the list.
    // The registry check further down passes false as the default, which makes a lost value fail
    // as well as a changed one.
    const QStringList cache = Rows(r.out, QStringLiteral("cache")) + Rows(r.out, QStringLiteral("usecache"));
    EXPECT_EQ(cache, (QStringList{QStringLiteral("cache|1|1"), QStringLiteral("cache|0|0"), QStringLiteral("usecache|1")})) << r.out.toStdString();
    // Nothing of it reached the store.
    EXPECT_TRUE(RegistryReadBoolDefault(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("UseCache"), false));
}

// Stores one width too small, one too large, one acceptable and a pane height far beyond the
// window, then checks the layout shown, the values written back and what a second window makes of
// them.
TEST_F(SyncPlayGui, TheLayoutIsKeptWithinItsLimits)
{
    RegistryWriteInteger(kLayout, QStringLiteral("ColWidthL0"), 3);
    RegistryWriteInteger(kLayout, QStringLiteral("ColWidthL1"), 100000);
    RegistryWriteInteger(kLayout, QStringLiteral("ColWidthU1"), 55);
    RegistryWriteInteger(kLayout, QStringLiteral("Splitter1"), 100000);
    // The "close" step makes the window write its layout within this run. The registry checks
    // further down rely on it.
    auto r = Gui({QStringLiteral("dump mbsync-layout"), QStringLiteral("close")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Widths are stored for 96 dots per inch and shown in pixels: a reported 144 gives the factor
    // 1.5, so a stored 80 is shown as 120. A missing row yields 0, which the next line stops
    // before it is used as a divisor.
    const double scale = Rows(r.out, QStringLiteral("scale")).value(0).section(QLatin1Char('|'), 1).toDouble() / 96.0;
    ASSERT_GT(scale, 0) << r.out.toStdString();
    // Finds the row of a kind by its key and, if n is not negative, by its column number too, and
    // returns the last field. Without a match it records a failure and returns −1, so the test
    // goes on and reports the other values too.
    auto value = [&](const QString& kind, const QString& key, int n = -1) {
        for (const QString& row : Rows(r.out, kind)) {
            const QStringList f = row.split(QLatin1Char('|'));
            if (f.value(1) == key && (n < 0 || f.value(2).toInt() == n))
                return f.last().toInt();
        }
        ADD_FAILURE() << "no " << kind.toStdString() << " " << key.toStdString() << " in " << r.out.toStdString();
        return -1;
    };
    const int viewportL = value(QStringLiteral("viewport"), QStringLiteral("L"));
    // Leaves room between the two limits: the largest width, the viewport less 10, must lie above
    // the smallest, which is 10.
    ASSERT_GT(viewportL, 30);
    struct Case {
        QString tree;
        int column;
        int width;
    } cases[] = {
        {QStringLiteral("L"), 0, 10},                                  // below 5 is 5, at least 10
        {QStringLiteral("L"), 1, viewportL - 10},                      // at most the client width less 10
        {QStringLiteral("L"), 2, int(std::lround(80 * scale))},        // none stored: 80
        {QStringLiteral("U"), 1, int(std::lround(55 * scale))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QStringLiteral("column"), c.tree, c.column), c.width) << c.tree.toStdString() << c.column;
    // The three fields are the row's kind, the height of the pane and the height it is measured
    // against.
    const QStringList splitter = Rows(r.out, QStringLiteral("splitter")).value(0).split(QLatin1Char('|'));
    ASSERT_EQ(splitter.size(), 3) << r.out.toStdString();
    EXPECT_LE(splitter[1].toInt(), splitter[2].toInt() / 2) << "the album pane takes at most half the window";

    // Written back at 96 dots per inch when the window went.
    auto stored = [](const char* name) { return RegistryReadIntegerDefault(kLayout, QLatin1String(name), -1); };
    // The corrected width is written back, not the 3 found in the store: at 96 dots per inch this
    // is 10.
    EXPECT_EQ(stored("ColWidthL0"), int(std::lround(10 / scale)));
    EXPECT_EQ(stored("ColWidthL1"), int(std::lround((viewportL - 10) / scale)));
    // An acceptable width survives the way to pixels and back: at a factor of 1.5, 55 becomes 83
    // and then 55 again.
    EXPECT_EQ(stored("ColWidthU1"), 55);
    EXPECT_EQ(stored("Splitter1"), int(std::lround(splitter[1].toInt() / scale)));

    // The next window reads what the last one wrote; a pane height within
    // the limits is taken as it is.
    RegistryWriteInteger(kLayout, QStringLiteral("Splitter1"), 120);
    auto again = Gui({QStringLiteral("dump mbsync-layout")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Compares the first two column rows of both runs: reading back a corrected width must not
    // shift it again.
    EXPECT_EQ(Rows(again.out, QStringLiteral("column")).mid(0, 2), Rows(r.out, QStringLiteral("column")).mid(0, 2));
    EXPECT_EQ(Rows(again.out, QStringLiteral("splitter")).value(0).section(QLatin1Char('|'), 1, 1).toInt(), int(std::lround(120 * scale)))
        << again.out.toStdString();
}
