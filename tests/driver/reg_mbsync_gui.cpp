// The synchronisation window under "mmkcli gui".
//
//   open TMBSyncForm artist|album ID [discogs]
//        the window over the data folder's library with an explorer (not
//        shown); the selection loads at once
//   mbsync-focus N                focuses album row N (0: the first album)
//   mbsync-idle                   waits until no catalogue request runs
//   dump mbsync-wait              "wait|BUSY|CANCEL" (a request runs; its
//                                 Cancel is shown and enabled)
//   dump mbsync                   "album|ROW|NAME|COUNT|ONLINE|TYPE|ONLINECOUNT|RATING|CHECK|COLOUR",
//                                 "track|ROW|NAME|NR|DURATION|ONLINENAME|ONLINENR|ONLINEDURATION|RATING|CHECK|COLOURS"
//                                 (COLOURS: per column the text colour or "-"),
//                                 "status|TEXT", "action|NAME|ENABLED"
//   (the review dialog of the automatic assignment, while it is open)
//   autoassign-choose ROW N       chooses candidate N of a row's result
//   autoassign-mark ROW 0|1       sets a row's check box
//   dump autoassign               "row|ROW|c0..c10|CHECK"
//   pre-listening prints "play|FILE" and "stop"
#include "GuiDriver.h"

#include "core/WebRequest.h"
#include "database/Settings.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "online/ui/AutoAssignResultForm.h"
#include "online/ui/MBSyncForm.h"

#include <QAction>
#include <QApplication>
#include <QTreeWidget>

#include <memory>

namespace {

std::unique_ptr<TSettings> g_syncSettings;

void NeedSyncSettings(TGuiRun& run)
{
    // Scripted runs may fence the clients in to the loopback address.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    run.NeedLibrary();
    if (!GlobalSettings()) {
        g_syncSettings = std::make_unique<TSettings>();
        if (g_syncSettings->InitFailed)
            throw CliError(g_syncSettings->InitMessage);
    }
}

TMBSyncForm* Sync(TGuiRun& run) { return OpenWindowOf<TMBSyncForm>(run, "the synchronisation window"); }

// The window's player under the driver: prints what it plays ("play|FILE")
// and "stop" when the window hands it back; it has no position and no device.
class TPrintingPlayer : public QObject, public TToolPlayer {
public:
    TPrintingPlayer(CliOut& out, QObject* parent) : QObject(parent), m_out(out) {}
    void Play(const QString& fileName) override { m_out.row({QStringLiteral("play"), fileName}); }
    void TogglePause() override {}
    bool Position(TPosition&) const override { return false; }
    void Seek(qint64) override {}
    int Volume() const override { return -1; }
    void SetVolume(int) override {}
    void HandBack() override { m_out.row({QStringLiteral("stop")}); }

private:
    CliOut& m_out;
};

QString Colour(const QTreeWidgetItem* item, int column)
{
    const QBrush b = item->foreground(column);
    return b.style() == Qt::NoBrush ? QStringLiteral("-") : b.color().name();
}

} // namespace

MMK_GUI_WINDOW("TMBSyncForm", "artist|album ID [discogs]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    NeedSyncSettings(run);
    const QString mode = CliArg(a, 0, "artist|album");
    const int id = int(CliIntArg(a, 1, "id"));
    if (mode != QLatin1String("artist") && mode != QLatin1String("album"))
        throw CliError(QStringLiteral("mode must be artist or album: %1").arg(mode));
    auto* host = new TExplorerHostForm;
    host->setAttribute(Qt::WA_DeleteOnClose);
    auto* f = CreateMmkForm<TMBSyncForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QObject::destroyed, host, [host] { host->close(); });
    f->SetuseDiscogs(a.value(2) == QLatin1String("discogs"));
    f->SetExplorer(host->Explorer());
    CliOut* out = &run.Out;
    const bool albumMode = mode == QLatin1String("album");
    f->InitSelection(albumMode ? -1 : id, albumMode ? id : -1, [out](TMBSyncForm*) { out->row({QStringLiteral("closed")}); }, albumMode, -1);
    // The window's child: it stays while the window lives, also when a
    // stand-in (mbsync-fake-player) wraps it.
    f->SetPlayer(new TPrintingPlayer(*out, f));
    f->StartDelayed();
    return f;
});

MMK_GUI_STEP("mbsync-focus", "N", [](const QStringList& a, TGuiRun& run) { Sync(run)->FocusAlbum(int(CliIntArg(a, 0, "row"))); });

// "wait|BUSY|CANCEL": whether a catalogue request is running, and whether
// its Cancel button is shown and enabled. Printed from inside the request
// when the window keeps its events running while it waits.
MMK_GUI_DUMP("mbsync-wait", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = Sync(run);
    const auto* cancel = f->findChild<QWidget*>(QStringLiteral("btcancel"));
    run.Out.row({QStringLiteral("wait"), f->Busy() ? QStringLiteral("1") : QStringLiteral("0"),
                 cancel && !cancel->isHidden() && cancel->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")});
});

// Runs again until no catalogue request of the window is running any more.
MMK_GUI_STEP("mbsync-idle", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = Sync(run);
    if (f->Busy() || f->Session().Busy())
        throw TGuiStepLater();
});

MMK_GUI_DUMP("mbsync", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = Sync(run);
    QTreeWidget* tree = f->TreeViewL();
    for (int r = 1; r < tree->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* i = tree->topLevelItem(r);
        QStringList row{QStringLiteral("album"), QString::number(r - 1)};
        for (int c = 0; c < 7; ++c)
            row << i->text(c);
        row << ((i->flags() & Qt::ItemIsUserCheckable) ? QString::number(i->checkState(0) == Qt::Checked ? 1 : 0) : QStringLiteral("-"));
        row << Colour(i, 0);
        run.Out.row(row);
    }
    QTreeWidget* list = f->ListView();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* i = list->topLevelItem(r);
        QStringList row{QStringLiteral("track"), QString::number(r)};
        for (int c = 0; c < 7; ++c)
            row << i->text(c);
        row << ((i->flags() & Qt::ItemIsUserCheckable) ? QString::number(i->checkState(0) == Qt::Checked ? 1 : 0) : QStringLiteral("-"));
        QStringList colours;
        for (int c = 0; c < 7; ++c)
            colours << Colour(i, c);
        row << colours.join(QLatin1Char(','));
        run.Out.row(row);
    }
    run.Out.row({QStringLiteral("status"), f->StatusText()});
    for (const char* name : {"acSave", "acUndo", "acUndoAll", "acApplyAll", "acDeleteNonMarkedTracks", "acAutoSearchTracks", "acMBsearch"})
        if (QAction* act = f->Action(QString::fromLatin1(name)))
            run.Out.row({QStringLiteral("action"), QString::fromLatin1(name), act->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")});
});

namespace {

TAutoAssignResultForm* Review(TGuiRun& run)
{
    auto* f = qobject_cast<TAutoAssignResultForm*>(run.Window());
    if (!f)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((f = qobject_cast<TAutoAssignResultForm*>(w)) && f->isVisible())
                break;
    if (!f)
        throw TGuiNotHere(QStringLiteral("the review dialog is not open"));
    return f;
}

} // namespace

MMK_GUI_STEP("autoassign-choose", "ROW N", [](const QStringList& a, TGuiRun& run) {
    Review(run)->ChooseCandidate(int(CliIntArg(a, 0, "row")), int(CliIntArg(a, 1, "candidate")));
});

MMK_GUI_STEP("autoassign-mark", "ROW 0|1", [](const QStringList& a, TGuiRun& run) {
    Review(run)->SetMark(int(CliIntArg(a, 0, "row")), CliBoolArg(a, 1, "0|1"));
});

MMK_GUI_DUMP("autoassign", "", [](const QStringList&, TGuiRun& run) {
    QTreeWidget* tree = Review(run)->Tree();
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* i = tree->topLevelItem(r);
        QStringList row{QStringLiteral("row"), QString::number(r)};
        for (int c = 0; c < 11; ++c)
            row << i->text(c);
        row << ((i->flags() & Qt::ItemIsUserCheckable) ? QString::number(i->checkState(0) == Qt::Checked ? 1 : 0) : QStringLiteral("-"));
        run.Out.row(row);
    }
});
