// The main window's tempo and cut-off frequency runs: what the options
// dialog says it will process, the action that starts a run and cancels it,
// and the end of a run (the hint, the list of files that failed).
#include "MainWindowSessionFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

class AlbumJobsGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        mainwindowtest::MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 2);
        path = AlbumPath(QStringLiteral("First Album"));
    }
    QString FakeOpener() { return mainwindowtest::FakeOpener(QStringLiteral("albumjobsbin"), opened); }
    QString path, opened;
};

using mainwindowtest::Line;

} // namespace

TEST_F(AlbumJobsGui, TheOptionsDialogSaysWhatARunWillProcess)
{
    struct Case {
        const char* action;
        const char* dialog;
        QStringList place; // steps that set the focus
        const char* info;
        const char* global; // cut-off frequency only
    };
    const Case cases[] = {
        {"acSearchBPM", "TSearchBPMOptionsForm", {"select tree " + path, "focus tree"}, "Es wird 1 Album verarbeitet.", ""},
        {"acSearchBPM", "TSearchBPMOptionsForm", {"select tree " + path, "focus list", "select list 0"}, "Es wird 1 Titel verarbeitet.", ""},
        {"acSearchBPM", "TSearchBPMOptionsForm", {"select tree " + path, "focus list", "select list 0,1"}, "Es werden 2 Titel verarbeitet.", ""},
        {"acSearchFQ", "TSearchMaxFrequencyForm", {"select tree " + path, "focus tree"}, "Es wird 1 Album verarbeitet.", "global|0|1"},
        {"acSearchFQ", "TSearchMaxFrequencyForm", {"select tree " + path, "focus list", "select list 1"}, "Es wird 1 Titel verarbeitet.", "global|0|1"},
        // The tree's first node stands for the whole collection.
        {"acSearchFQ", "TSearchMaxFrequencyForm", {"select tree (root)", "focus tree"},
         "Die gesamte Sammlung wird verarbeitet", "global|1|0"},
    };
    for (const Case& c : cases) {
        const auto r = Gui({}, c.place + QStringList{"enable", QStringLiteral("action ") + c.action, QStringLiteral("await ") + c.dialog,
                                                     "dump search-options", "press btnCancel", "dump actions"});
        ASSERT_EQ(r.exitCode, 0) << c.action << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(Line(r.out, "texts|").section(QLatin1Char('|'), 3), QLatin1String(c.info)) << c.action << " " << c.info;
        EXPECT_EQ(Line(r.out, "global|"), QLatin1String(c.global)) << c.action << " " << c.info;
        // Cancelled: nothing runs, the action keeps its idle caption.
        const QString idle = QLatin1String(c.action) == QLatin1String("acSearchBPM") ? QStringLiteral("BPM suchen...")
                                                                                    : QStringLiteral("Korrigierte Bitrate berechnen...");
        EXPECT_TRUE(r.out.contains(QStringLiteral("|%1|%2|").arg(QLatin1String(c.action), idle))) << r.out.toStdString();
    }
}

TEST_F(AlbumJobsGui, TheActionOfARunningJobCancelsItAndNothingIsAnnounced)
{
    // New worker threads wait, so the run is still going when the action
    // is executed again.
    const auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "hold-threads", "action acSearchBPM", "await TSearchBPMOptionsForm",
                            "press btnOK", "dump actions", "action acSearchBPM", "dump actions", "dump status", "dump balloon",
                            // Released, the cancelled run ends; a new run goes through to its hint.
                            "release-threads", "action acSearchBPM", "await TSearchBPMOptionsForm", "press btnOK",
                            "caption-wait acSearchBPM BPM suchen...", "dump balloon"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const int cancelled = r.out.indexOf(QStringLiteral("Suche nach BPM wurde abgebrochen."));
    const int running = r.out.indexOf(QStringLiteral("|acSearchBPM|Suche nach BPM abbrechen|"));
    const int idleAgain = r.out.indexOf(QStringLiteral("|acSearchBPM|BPM suchen...|"), running);
    EXPECT_GE(running, 0) << r.out.toStdString();
    EXPECT_GT(idleAgain, running) << r.out.toStdString();
    EXPECT_GT(cancelled, idleAgain) << r.out.toStdString();
    // The balloon of the cancelled run stays away; the second run shows its own once.
    EXPECT_EQ(r.out.count(QStringLiteral("Suche nach BPM beendet")), 1) << r.out.toStdString();
    EXPECT_GT(r.out.indexOf(QStringLiteral("Suche nach BPM beendet")), cancelled) << r.out.toStdString();
}

TEST_F(AlbumJobsGui, AFinishedRunAnnouncesItselfAndListsTheFilesThatFailed)
{
    const QString bin = FakeOpener();
    const QString report = DataFolder() + QStringLiteral("bitrateanalyzer.txt");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restorePath{oldPath};

    // The tempo run over the album ends with its hint.
    auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "action acSearchBPM", "await TSearchBPMOptionsForm", "press btnOK",
                      "caption-wait acSearchBPM BPM suchen...", "dump balloon"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Hinweis|Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.|7000")))
        << r.out.toStdString();

    // A cut-off run over a title whose file is gone: the hint counts the
    // error, and the list of failed files is written and opened.
    const QStringList files = Sql("select coalesce(nullif(filename, ''), sourcefilename) from title where main = 1 and deleted = 0 order by tracknumber");
    ASSERT_EQ(files.size(), 2);
    ASSERT_TRUE(QFile::remove(files[0]));
    QFile::remove(report);
    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acSearchFQ", "await TSearchMaxFrequencyForm",
                 "press btnOK", "caption-wait acSearchFQ Korrigierte Bitrate berechnen...", "dump balloon"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Hinweis|Berechnung der korrigierten Bitrate beendet. Es sind 1 Fehler aufgetreten. "
                                              "Drücken Sie F5, um die Ergebnisse anzuzeigen.|7000")))
        << r.out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(report));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(files[0]));
    QFile o(opened);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly)) << "the list was not opened";
    EXPECT_EQ(QString::fromUtf8(o.readAll()).trimmed(), report);
}

TEST_F(AlbumJobsGui, TheSpectrumShowsTheFocusedTitleOrTheTwoSelected)
{
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "enable", "action acShowSpectrum", "await TShowSpectrumForm",
                      "dump spectrum"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "spectrum|").contains(QStringLiteral("|twofiles=0|"))) << r.out.toStdString();
    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acShowSpectrum", "await TShowSpectrumForm",
                 "dump spectrum"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "spectrum|").contains(QStringLiteral("|twofiles=1|"))) << r.out.toStdString();
    // Nothing in the list to show: the entry is off.
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "dump handlers", "dump actions"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|acShowSpectrum|1"))) << r.out.toStdString();
}

TEST_F(AlbumJobsGui, ThePicturesOfTheFocusedTitlesAlbumOpenInTheEditor)
{
    // A second album: only the focused title's album comes in.
    ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Lind"), QStringLiteral("Second Album"), 3);
    // The entry belongs to the picture's pop-up menu, which enables it.
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "enable", "popup meta",
                            "popup pick PopupMenu1 Eingebettete Bilder aller*",
                            "await TFileImageEditForm", "dump pictures", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The two files of the first album, not the three of the second.
    EXPECT_TRUE(Line(r.out, "lInfo|").contains(QStringLiteral(" 2 Dateien"))) << r.out.toStdString();
}

TEST_F(AlbumJobsGui, APictureOnTheClipboardIsPastedOntoTheFocusedTitlesAlbum)
{
    const QString picture = music + QStringLiteral("/cover.jpg");
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(picture, "JPG"));
    const QString count = QStringLiteral("query select count(*) from metadata m join album b on b.albumid = m.albumid "
                                         "where b.albumname = 'First Album' and m.deleted = 0");
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "clipfiles " + picture, "enable", count,
                            "click mnPastePic", count});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList counts = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^query\\|")));
    ASSERT_EQ(counts.size(), 2) << r.out.toStdString();
    EXPECT_EQ(counts[1].section(QLatin1Char('|'), 1).toInt(), counts[0].section(QLatin1Char('|'), 1).toInt() + 1) << r.out.toStdString();
}

TEST_F(AlbumJobsGui, TheShownPictureOpensWithTheDesktopsApplicationButNeverAsAProgram)
{
    // An image viewer stand-in, the desktop's default for JPEG pictures.
    const QString bin = mmktest::FreshDir(QStringLiteral("openwithbin"));
    const QString record = bin + QStringLiteral("/opened.txt");
    auto write = [](const QString& file, const QByteArray& text, bool executable) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    write(bin + QStringLiteral("/mmkviewer"), "#!/bin/sh\necho \"$1\" >> '" + record.toUtf8() + "'\n", true);
    write(home + QStringLiteral("/data/applications/mmkviewer.desktop"),
          "[Desktop Entry]\nType=Application\nName=Viewer\nMimeType=image/jpeg;\nExec=" + bin.toUtf8() + "/mmkviewer %f\n", false);
    write(home + QStringLiteral("/config/mimeapps.list"), "[Default Applications]\nimage/jpeg=mmkviewer.desktop;\n", false);
    const QString picture = music + QStringLiteral("/cover.jpg");
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(picture, "JPG"));
    const QStringList steps{"select tree " + path, "focus list", "select list 0", "clipfiles " + picture, "enable", "click mnPastePic",
                            "select list 1", "select list 0", "popup meta"};
    auto r = Gui({}, steps + QStringList{"popup pick PopupMenu1 Öffnen mit Viewer"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("PopupMenu1|Öffnen mit Viewer|1"))) << r.out.toStdString();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the viewer was not started";
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).trimmed().endsWith(QStringLiteral(".jpg")));
    f.close();
    // A picture that could run as a program is not handed on.
    QFile::remove(record);
    QFile p(picture);
    ASSERT_TRUE(p.setPermissions(p.permissions() | QFileDevice::ExeOwner));
    r = Gui({}, steps);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("PopupMenu1|Öffnen mit...|0"))) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(record));
}

// A command that stops the background jobs before it runs (a batch dialog
// of the clean-up menu) cancels a running search; one that leaves them
// running does not, and the window's end stops the search then. The debug
// log shows the stop of the background jobs before that of the search.
TEST_F(AlbumJobsGui, StoppingTheBackgroundJobsCancelsARunningSearch)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "", "LogLevel", "0"}).exitCode, 0);
    struct Case {
        const char* action;
        const char* dialog;
        bool stops;
    };
    const QString running = QStringLiteral("|acSearchBPM|Suche nach BPM abbrechen|");
    const QString idle = QStringLiteral("|acSearchBPM|BPM suchen...|");
    for (const Case& c : {Case{"acUnifyWording", "TUnifyWordingForm", true}, Case{"acRenumTracks", "TRenumTracksForm", false}}) {
        const QString logFile = DataFolder() + QStringLiteral("Logfile.txt");
        QFile::remove(logFile);
        // New worker threads wait: the search is still going when the dialog opens.
        const auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "hold-threads", "action acSearchBPM", "await TSearchBPMOptionsForm",
                                "press btnOK", "dump actions", QStringLiteral("action ") + c.action, QStringLiteral("await ") + c.dialog,
                                "press btnCancel", "dump actions", "dump status"});
        ASSERT_EQ(r.exitCode, 0) << c.action << r.out.toStdString() << r.err.toStdString();
        const int started = r.out.indexOf(running);
        ASSERT_GE(started, 0) << c.action << r.out.toStdString();
        const int afterDialog = r.out.indexOf(c.stops ? idle : running, started + 1);
        EXPECT_GT(afterDialog, started) << c.action << r.out.toStdString();
        EXPECT_EQ(r.out.contains(QStringLiteral("Suche nach BPM wurde abgebrochen.")), c.stops) << c.action << r.out.toStdString();

        QFile log(logFile);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.action;
        QStringDecoder utf16(QStringConverter::Utf16LE);
        const QString text = utf16.decode(log.readAll());
        // The window's own lines: the search is cancelled once, right after
        // a stop of the background jobs, after the dialog's command and before
        // the window's end has gone further.
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("\tTMainForm\t")))
                lines << line;
        const auto at = [&lines](const QString& what, qsizetype from = 0) {
            for (qsizetype i = from; i < lines.size(); ++i)
                if (lines[i].contains(what))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype command = at(QStringLiteral("ExecuteAction: ") + QLatin1String(c.action));
        const qsizetype cancelled = at(QStringLiteral("Cancelling SearchBPMThread..."));
        ASSERT_GE(command, 0) << c.action << text.toStdString();
        ASSERT_GT(cancelled, command) << c.action << text.toStdString();
        EXPECT_EQ(at(QStringLiteral("Cancelling SearchBPMThread..."), cancelled + 1), -1) << c.action << text.toStdString();
        EXPECT_TRUE(lines[cancelled - 1].contains(QStringLiteral("Cancelling background tasks..."))) << c.action << text.toStdString();
        EXPECT_GT(at(QStringLiteral("-->FormDestroy")), cancelled) << c.action << text.toStdString();
    }
}
