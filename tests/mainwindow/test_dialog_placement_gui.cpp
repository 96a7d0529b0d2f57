// Every dialog the main window opens is transient for it, lies fully on the
// screen and is never smaller than its layout needs, also when a stored
// placement lies off the screen and when it opens a second time.
#include "MainWindowSessionFixture.h"

#include <QRect>

using namespace mainwindowtest;

namespace {

// Parses "X,Y,W,H", so "10,20,300,200" becomes a rectangle at 10,20 that is 300 wide and 200 high.
// Text without exactly four parts gives a null QRect, which QRect::contains rejects on either
// side, so a malformed frame or screen field fails the check in ExpectPlaced.
QRect RectOf(const QString& text)
{
    const QStringList n = text.split(QLatin1Char(','));
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

// geometry|CLASS|NAME|X,Y,W,H|FRAME|SCREEN|MINWxMINH|TRANSIENT|STATE
void ExpectPlaced(const QString& row, const char* what)
{
    const QStringList f = row.split(QLatin1Char('|'));
    // Guards the fixed indexes below. A failed ASSERT leaves only this helper, so the calling test
    // goes on with its next row.
    ASSERT_EQ(f.size(), 9) << what << ": " << row.toStdString();
    const QRect client = RectOf(f[3]), frame = RectOf(f[4]), screen = RectOf(f[5]);
    // "320x240" gives 320 and 240, which are compared with the client size, while the screen check
    // uses the frame.
    const QStringList minimum = f[6].split(QLatin1Char('x'));
    // Touching the edge is allowed: on a screen 800 wide starting at 0, a frame 100 wide passes at
    // x 700 and fails at 701.
    EXPECT_TRUE(screen.contains(frame)) << what << ": " << row.toStdString();
    EXPECT_GE(client.width(), minimum.value(0).toInt()) << what << ": " << row.toStdString();
    EXPECT_GE(client.height(), minimum.value(1).toInt()) << what << ": " << row.toStdString();
    EXPECT_FALSE(f[7].isEmpty()) << what << " is transient for no window: " << row.toStdString();
}

} // namespace

// The album is imported once and shared by all cases, and its two titles are what "select list
// 0,1" needs. Each case then has its own Gui call, so reopening a dialog within one run takes a
// case that lists its steps twice.
TEST_F(MainWindowSession, TheDialogsOfTheMainWindowOpenOverItAndOnTheScreen)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    struct Case {
        const char* what;
        QStringList steps;
    } cases[] = {
        {"import wizard", {"action acExecuteImport", "dump geometry", "close"}},
        {"import wizard again", {"action acExecuteImport", "dump geometry", "close", "action acExecuteImport", "dump geometry", "close"}},
        {"commit wizard", {"action acCommit", "dump geometry", "close"}},
        {"album dialog", {"select tree " + path, "focus tree", "action acAlbumProperties", "dump geometry", "close"}},
        {"title dialog", {"select tree " + path, "focus list", "select list 0", "action acTitleProperties", "dump geometry", "close"}},
        {"picture dialog", {"select tree " + path, "focus list", "select list 0,1", "action acMultiPicEditor", "dump geometry", "close"}},
    };
    for (const Case& c : cases) {
        const auto r = Gui({}, c.steps);
        ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.out.toStdString() << r.err.toStdString();
        const QStringList rows = Lines(r.out, "geometry|");
        // Without this check, output with no geometry row would skip the loop below and pass.
        ASSERT_FALSE(rows.isEmpty()) << c.what << ": " << r.out.toStdString();
        for (const QString& row : rows) {
            EXPECT_FALSE(row.startsWith(QStringLiteral("geometry|TMainForm|"))) << c.what << " did not open";
            ExpectPlaced(row, c.what);
        }
    }
}

TEST_F(MainWindowSession, AStoredPlacementOffTheScreenOrTooSmallIsMendedWhenTheDialogOpens)
{
    // Far right and a size no layout fits in.
    for (const char* value : {"Left=5000", "Top=-4000", "Width=40", "Height=30"}) {
        // "Left=5000" is split into the key Left and the value 5000, the last two arguments of the
        // store command.
        const QStringList kv = QString::fromLatin1(value).split(QLatin1Char('='));
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Storage/WizardImportForm", kv[0], kv[1]}).exitCode, 0);
    }
    const auto r = Gui({}, {"action acExecuteImport", "dump geometry", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString row = Line(r.out, "geometry|");
    // Makes sure the row describes the import wizard, as the main window's own row could meet the
    // placement checks too.
    ASSERT_TRUE(row.startsWith(QStringLiteral("geometry|TWizardImportForm|"))) << r.out.toStdString();
    ExpectPlaced(row, "mended placement");
    // What is stored at the end opens on the screen next time.
    const int left = mmktest::Mmkcli({"settings-store", "get", "Storage/WizardImportForm", "Left"}).out.trimmed().toInt();
    // Left was set to 5000 before the run, so a value left unchanged fails here.
    EXPECT_LT(left, 5000);
}
