// The main window's CD page over the simulated recorder: the compilation
// filled from the track list and from files, moved, thinned and cleared,
// the gauge of the medium's room, a burn with its options, and a window
// without a recorder that does not offer the page at all.
#include "MainWindowSessionFixture.h"

#include "mainwindow/CDGauge.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using mainwindowtest::Line;
using mainwindowtest::Lines;

// One row of the table: the inputs of CDGaugeLayout and the layout it must return. The three
// amounts share one unit, minutes in the audio rows and bytes in the data rows, since the layout
// works with their ratios.
struct GaugeCase {
    const char* what;
    int width;
    double capacity, used, toWrite;
    bool audio;
    int x1, x2, x3;
    bool overflow, burnable;
};

// A segment ends at amount * width / capacity, rounded and held to the last column, width - 1.
// With 20 used and 20 to write on 80, in 100 columns, the used part ends at 25 and the write part
// at 40 / 80, column 50. The capacity itself would land on 100 and becomes 99.
TEST(CDGauge, SegmentsEndWhereTheAmountsSayAndAnAudioOverflowCannotBeBurned)
{
    // Two audio rows share the same three columns and differ only in the flags: 79.6 of 80 rounds
    // from 99.5 to the last column but still fits, 81 does not. Overflow must therefore come from
    // the amounts and not from the columns. In the last row 2.5 becomes 2 and 7.5 becomes 8.
    const GaugeCase cases[] = {
        {"a blank medium: nothing used, the to-write part starts at 0", 100, 80, 0, 40, true, 0, 50, 99, false, true},
        {"a used medium", 100, 80, 20, 20, true, 25, 50, 99, false, true},
        {"an audio compilation on the last column that fits by minutes", 100, 80, 0, 79.6, true, 0, 99, 99, false, true},
        {"an audio compilation one minute too long", 100, 80, 0, 81, true, 0, 99, 99, true, false},
        {"a data compilation too large stays burnable", 100, 700e6, 0, 800e6, false, 0, 99, 99, true, true},
        {"no capacity: every amount on the last column", 100, 0, 0, 1, false, 0, 99, 0, true, true},
        {"halves round to even", 10, 4, 1, 2, true, 2, 8, 9, false, true},
    };
    // The rows use EXPECT with the description attached, so one failing row is named and the rest
    // still run.
    for (const GaugeCase& c : cases) {
        const TCDGaugeLayout g = CDGaugeLayout(c.width, c.capacity, c.used, c.toWrite, c.audio);
        EXPECT_EQ(g.UsedEnd, c.x1) << c.what;
        EXPECT_EQ(g.WriteEnd, c.x2) << c.what;
        EXPECT_EQ(g.CapacityEnd, c.x3) << c.what;
        EXPECT_EQ(g.Overflow, c.overflow) << c.what;
        EXPECT_EQ(g.Burnable, c.burnable) << c.what;
    }
}

// Each test starts with a recorder simulated in a fresh folder. What is burned ends up there as
// plain files, so a test can check a disc by listing and reading that folder.
class CDPage : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        // A skip in the base class returns only from the base's SetUp. Without this check the
        // lines below would still run for a session that was not set up.
        if (IsSkipped())
            return;
        sim = mmktest::FreshDir(QStringLiteral("cdrecorder"));
        // The recorder goes into the settings before a window starts, because each Gui call reads
        // its devices from there. A test may store another value over it.
        Store("Recorders", QStringLiteral("sim:") + sim);
    }
    // Writes one value of the CD settings through the command line tool, in a process of its own.
    // It returns nothing because the ASSERT macros need a void function.
    void Store(const char* key, const QString& value)
    {
        ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\CD"), QLatin1String(key), value})
                      .exitCode,
                  0);
    }
    // The file column of the compilation's entries, in order.
    static QStringList Files(const QString& out)
    {
        // Fields count from 0 with "entry" itself as field 0, so field 6 holds the path. Only the
        // file name is kept, which makes the lists independent of the test folder.
        QStringList r;
        for (const QString& l : Lines(out, "entry|"))
            r << QFileInfo(l.section(QLatin1Char('|'), 6, 6)).fileName();
        return r;
    }
    // Sorted by name, so the result can be compared with a fixed list.
    static QStringList Entries(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
    QString sim;
};

TEST_F(CDPage, TheCompilationIsFilledMovedThinnedAndCleared)
{
    // The album comes into the library by import, so it has a tree node and list rows to select.
    // The extra file is handed over only through the file dialog.
    const QString dir = ImportedAlbum(QStringLiteral("Rock"), QStringLiteral("Anna"), QStringLiteral("Hits"), 3);
    const QString extra = Album(QStringLiteral("Extra"), QStringLiteral("Bert"), QStringLiteral("More"), 1) + QStringLiteral("/1.mp3");
    const QString album = AlbumPath(QStringLiteral("Hits"));
    // The first list holds the prepared replies, the second the script. The two answers are used
    // in order: No for the first acNewCD, Yes for the second. The burn list is dumped after each
    // change, six times in all, and the checks below rely on that order.
    const auto r = Gui({QStringLiteral("--file"), extra, QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("--answer"),
                        QStringLiteral("Yes")},
                       {QStringLiteral("page tsCDBurn"), QStringLiteral("select tree ") + album, QStringLiteral("focus list"),
                        QStringLiteral("select list 0,1"), QStringLiteral("action acAddCDEnd"), QStringLiteral("dump burnlist"),
                        // A file from a dialog goes after the last entry.
                        QStringLiteral("action acAddTracksToCD"), QStringLiteral("dump burnlist"),
                        // The last entry one up, then the first one removed.
                        QStringLiteral("select CDBurnTree 2"), QStringLiteral("action acCDMoveUp"), QStringLiteral("dump burnlist"),
                        QStringLiteral("select CDBurnTree 0"), QStringLiteral("action acRemoveTracksFromCD"), QStringLiteral("dump burnlist"),
                        QStringLiteral("action acCopyCDContent"), QStringLiteral("dump cliptext"),
                        // "No" keeps the compilation, "Yes" clears it.
                        QStringLiteral("action acNewCD"), QStringLiteral("dump burnlist"), QStringLiteral("action acNewCD"),
                        QStringLiteral("dump burnlist"), QStringLiteral("dump actions")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    QStringList dumps;
    QString current;
    // Cuts the output into one text per burn list dump. The gauge or "nomedium" line closes a
    // dump, so an empty compilation still yields an entry, an empty string, and the later indexes
    // do not shift.
    for (const QString& l : r.out.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("entry|")))
            current += l + QLatin1Char('\n');
        else if (l.startsWith(QLatin1String("gauge|")) || l.startsWith(QLatin1String("nomedium"))) {
            dumps << current;
            current.clear();
        }
    }
    // This must be an ASSERT: the lines below index dumps up to 5.
    ASSERT_EQ(dumps.size(), 6) << r.out.toStdString();
    EXPECT_EQ(Files(dumps[0]), (QStringList{"1.mp3", "2.mp3"}));
    EXPECT_TRUE(dumps[0].contains(dir + QStringLiteral("/1.mp3"))) << dumps[0].toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("file|open-many|Bitte wählen Sie eine Datei aus|") + extra)) << r.out.toStdString();
    EXPECT_TRUE(dumps[1].contains(extra)) << dumps[1].toStdString();
    EXPECT_EQ(Files(dumps[1]).size(), 3);
    // The extra file was row 2 of 1, 2, extra. One step up gives 1, extra, 2, so it is now the
    // second line.
    EXPECT_TRUE(dumps[2].section(QLatin1Char('\n'), 1, 1).contains(extra)) << "moved up: " << dumps[2].toStdString();
    EXPECT_EQ(Files(dumps[3]).size(), 2);
    // Removing row 0 from 1, extra, 2 leaves extra, 2, with the extra file on top.
    EXPECT_TRUE(dumps[3].section(QLatin1Char('\n'), 0, 0).contains(extra)) << dumps[3].toStdString();
    EXPECT_TRUE(Line(r.out, "cliptext|").startsWith(QStringLiteral("cliptext|Nr."))) << r.out.toStdString();
    // The last field of a question line is the answer that was given, so this also shows that No
    // went to the first question.
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|confirmation|Melomark|Möchten Sie wirklich alle Änderungen verwerfen?|No")));
    EXPECT_EQ(Files(dumps[4]).size(), 2) << "No keeps the compilation";
    // An empty string here means that the dump was written but held no entry line.
    EXPECT_TRUE(dumps[5].isEmpty()) << dumps[5].toStdString();
    // An empty compilation has nothing to burn or copy.
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|CDBurn|acBurnDisc|CD brennen...||0|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|CDBurn|acCopyCDContent|In Zwischenablage kopieren||0|"))) << r.out.toStdString();
    // The data disc's gauge: a blank medium of 703 MB.
    EXPECT_TRUE(Line(r.out, "gauge|").startsWith(QStringLiteral("gauge|0|"))) << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "gauge|").contains(QStringLiteral("Datenträgergröße: 703 MB. Bereits belegt: 0,0 KB."))) << r.out.toStdString();
}

TEST_F(CDPage, AnAudioCDIsBurnedWithItsOptionsAndTheChoicesAreKept)
{
    // Type 0 selects the audio disc. It is stored before the window starts, and the same value is
    // read back at the end.
    Store("CDRecorderType", QStringLiteral("0"));
    const QString dir = Album(QStringLiteral("Burn"), QStringLiteral("Anna"), QStringLiteral("Hits"), 2);
    // One --file value carries both paths, joined by a bar, as the reply to a single dialog. The
    // set and press steps follow acBurnDisc because they act on the options dialog which that
    // command opens.
    const auto r = Gui({QStringLiteral("--file"), dir + QStringLiteral("/1.mp3|") + dir + QStringLiteral("/2.mp3")},
                       {QStringLiteral("page tsCDBurn"), QStringLiteral("action acNewCD"), QStringLiteral("action acAddTracksToCD"),
                        QStringLiteral("dump burnlist"), QStringLiteral("action acBurnDisc"), QStringLiteral("set cFinalize=1"),
                        QStringLiteral("set cEject=0"), QStringLiteral("press btnOK"), QStringLiteral("dump status")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Minutes on an audio CD (the medium's bytes at 10,584,000 a minute); two short titles to write.
    EXPECT_TRUE(Line(r.out, "gauge|").contains(QStringLiteral("|yellow|0min|70min|"))) << r.out.toStdString();
    // Two titles give two PCM tracks beside the description of the disc. The exact list also shows
    // that nothing else was written.
    EXPECT_EQ(Entries(sim), (QStringList{"disc.txt", "track01.pcm", "track02.pcm"})) << r.out.toStdString();
    QFile disc(sim + QStringLiteral("/disc.txt"));
    ASSERT_TRUE(disc.open(QIODevice::ReadOnly));
    // The box ticked in the dialog has to arrive at the recorder, which notes it in its own file.
    EXPECT_TRUE(QString::fromUtf8(disc.readAll()).contains(QStringLiteral("finalized=1")));
    // Read by a new process after the window has ended, so the value comes from the stored
    // settings and not from the window's memory.
    const auto type = mmktest::Mmkcli({QStringLiteral("settings-store"), QStringLiteral("get"), QStringLiteral("Settings\\CD"),
                                       QStringLiteral("CDRecorderType")});
    EXPECT_EQ(type.out.trimmed(), QStringLiteral("0"));
}

TEST_F(CDPage, WithoutARecorderThePageIsNotOfferedAndItsCommandsStayOff)
{
    // Replaces the simulated recorder that SetUp stored with a device that does not exist.
    Store("Recorders", QStringLiteral("/dev/no-such-recorder"));
    const auto r = Gui({}, {QStringLiteral("dump pages"), QStringLiteral("dump actions"), QStringLiteral("dump handlers")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Without this flag the loop would pass silently if the page were missing from the dump
    // altogether.
    bool listed = false;
    for (const QString& l : Lines(r.out, "page|")) {
        if (!l.contains(QStringLiteral("|tsCDBurn|")))
            continue;
        listed = true;
        // The page is still dumped under its caption, and the final 0 is what marks it as not
        // offered.
        EXPECT_TRUE(l.contains(QStringLiteral("|CD brennen|0"))) << l.toStdString();
    }
    EXPECT_TRUE(listed) << r.out.toStdString();
    for (const char* a : {"acBurnDisc", "acEraseDisc", "acNewCD", "acAddTracksToCD", "acCDMoveUp", "acEjectDisc", "acCopyCDContent"}) {
        // The closing bar makes the whole action name match, so a longer name with the same
        // beginning cannot be taken for it.
        const QString row = Line(r.out, (QStringLiteral("action|CDBurn|") + QLatin1String(a) + QLatin1Char('|')).toUtf8().constData());
        // Field 5 is the enabled state: in "action|CDBurn|acBurnDisc|CD brennen...||0|" the fields
        // before it are the kind, category, name, caption and an empty one.
        EXPECT_EQ(row.section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << row.toStdString();
        // The command does have a handler, so it is off because of the missing recorder and not
        // because nothing is connected to it.
        EXPECT_TRUE(r.out.contains(QStringLiteral("handler|%1|1").arg(QLatin1String(a)))) << a;
    }
}

} // namespace
