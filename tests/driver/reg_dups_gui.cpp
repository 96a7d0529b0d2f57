// The duplicate windows under "mmkcli gui".
//
//   open TDuplicatesForm [md5|puid|names]   the explorer; it reads after 100 ms ("wait 150")
//   open TArchiveDuplicatesForm DEST ID…    the archive dialog over those titles
//   open TDuplicateTracksfinderForm         the same-name finder's options
//   open TAutoSearchSamplerForm [FOLDERID]  the compilation search's options
//   open TAutoSearchSamplerResultForm MINCOUNT MINLEN MAXTRACKS [FOLDERID]
//                                           its result window over a search
//   sampler-node PATH…                      select result nodes by index path
//                                           ("0", "0/1", "0/1/2"); the first
//                                           gets the focus
//   sampler-check PATH 0|1                  tick or untick a result node
//   sampler-expand PATH                     open a node (an album reads its titles)
//   sampler-rename PATH TEXT                what an in-place edit of the name ends with
//   dump sampler                            result: "node|PATH|CHECKED|TEXT|COUNT|
//                                           FOLDER|NUMBER|DURATION|FILE", "changed|0/1";
//                                           options: "limits|MINCOUNT|MAXTRACKS|MINLEN",
//                                           "target|NAME|ID", "info|TEXT", "status|TEXT"
//   dups-check ID…                          check titles
//   dups-focus ID                           focus a title
//   dups-sort COL                           a click on the header of that column
//   dups-column COL WIDTH VISIBLE POS       a column's width (96 dpi), 0/1 and display position
//   dump dups                               "group|KEY|COUNT|hidden", "title|ID|CHECKED|FILE",
//                                           "action|NAME|enabled|text", "status|TEXT",
//                                           "sliders|VOLUME|POSITION", "button|btLogUnanalyzable|visible";
//                                           its player is a fake of 1,000 bytes that
//                                           moves 10 bytes a look ("play", "seek", "volume", "stop")
//   dump dups-rows                          "row|ID|CHECKED|ARTIST|ALBUM|TITLE" per title shown,
//                                           "current|ID", "scroll|VALUE" (the tree's scroll bar)
//   dump dups-columns                       "column|INDEX|POS|WIDTH|VISIBLE", "sort|COL|asc|desc"
//   dump dups-menu MENU                     a folder menu's tree: "item|PATH|TEXT|ID" and
//                                           "group|PATH|TEXT" (PATH of group captions)
//   dups-recognition-wait [MS]              waits (real time, default 60 s) until the
//                                           recognition's progress window has closed
//                                           (never from inside the run's progress report)
//   dups-popup X Y                          the tree's popup menu at that point of the tree
//   dups-popup-pick NAME                    a click on an entry of it (the menu closes first)
//   dups-balloon-click                      a click on the balloon hint
//   dump dups-recognition                   "popup|VISIBLE", "entry|NAME|TEXT|VISIBLE|ENABLED"
//                                           for mnAutoTagging and mnAutoTaggingRun,
//                                           "candidate|CAPTION" per result
// The explorer's power actions after a recognition print "power|hibernate",
// "power|suspend" or "power|poweroff" and do nothing else; what the computer
// can do and which other programs block it come from MMK_POWER_SIMULATE
// ("hibernate=0,suspend=1" unless set).
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/PowerSave.h"
#include "core/WebRequest.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/RootForm.h"
#include "database/SamplerSearchLists.h"
#include "explorer/ui/EditLinks.h"
#include "import/Merge.h"
#include "maintenance/ui/ArchiveDuplicatesForm.h"
#include "maintenance/ui/AutoSearchSamplerForm.h"
#include "maintenance/ui/AutoSearchSamplerResultForm.h"
#include "maintenance/ui/DuplicateTracksfinderForm.h"
#include "maintenance/ui/DuplicatesForm.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

#include <memory>

namespace {

// Finds the explorer for the steps below, either as the run's window itself or as a child
// somewhere inside it. It throws when there is none, so callers use the result without a check.
TDuplicatesForm* Dups(TGuiRun& run)
{
    auto* f = qobject_cast<TDuplicatesForm*>(run.Window());
    if (!f)
        f = run.Window() ? run.Window()->findChild<TDuplicatesForm*>() : nullptr;
    if (!f)
        throw CliError(QStringLiteral("no duplicate explorer"));
    return f;
}

// Accepts the result window alone, not one that contains it, and throws otherwise; callers rely on
// a valid pointer.
TAutoSearchSamplerResultForm* SamplerResult(TGuiRun& run)
{
    auto* f = qobject_cast<TAutoSearchSamplerResultForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no compilation search result window"));
    return f;
}

// Walks down by position: "0/1/2" takes top-level node 0, its child 1 and that node's child 2. An
// index that does not exist throws with the whole path. Titles of an album can be reached only
// after the album has been opened, since that is when they are read.
QTreeWidgetItem* SamplerNode(TAutoSearchSamplerResultForm* f, const QString& path)
{
    QTreeWidgetItem* node = nullptr;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        const int i = CliEngine::ToInt(QStringLiteral("PATH"), part);
        QTreeWidgetItem* next = node ? node->child(i) : f->Tree->topLevelItem(i);
        if (!next || i < 0)
            throw CliError(QStringLiteral("no node %1").arg(path));
        node = next;
    }
    if (!node)
        throw CliError(QStringLiteral("no node %1").arg(path));
    return node;
}

// Prints a node before its children and extends the path by the child's position, so the printed
// paths fit the other sampler steps. Closed nodes are followed too, as far as their children
// exist.
void DumpSamplerNodes(TGuiRun& run, QTreeWidgetItem* node, const QString& path)
{
    // The check field has three forms: "1", "0", and empty for a node without a check box. A
    // partly checked node counts as "0".
    QStringList fields{QStringLiteral("node"), path,
                       (node->flags() & Qt::ItemIsUserCheckable) ? (node->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"))
                                                                 : QString()};
    // Runs over the tree's columns and not over the filled cells, so rows keep the same number of
    // fields even where a cell is empty.
    for (int c = 0; c < node->treeWidget()->columnCount(); ++c)
        fields << node->text(c);
    run.Out.row(fields);
    for (int i = 0; i < node->childCount(); ++i)
        DumpSamplerNodes(run, node->child(i), path + QLatin1Char('/') + QString::number(i));
}

// Power actions of the driver: named on the output, never carried out.
class TDriverPower : public IPowerBackend {
public:
    // Splits the work: questions about what the computer can do go to a simulated backend built
    // from the capability text, while the three actions go to note() and end there.
    TDriverPower(CliOut& out, const QString& capabilities) : m_out(out), m_caps(CreateSimulatedPowerBackend(capabilities)) {}
    bool CanHibernate() override { return m_caps->CanHibernate(); }
    bool CanSuspend() override { return m_caps->CanSuspend(); }
    bool CanPowerOff() override { return m_caps->CanPowerOff(); }
    bool ListInhibitors(QList<TPowerInhibitor>& inhibitors) override { return m_caps->ListInhibitors(inhibitors); }
    bool Hibernate() override { return note("hibernate"); }
    bool Suspend() override { return note("suspend"); }
    bool PowerOff() override { return note("poweroff"); }

private:
    // Flushes at once, so that a reader of the output sees the action while the run is still
    // going. Returning true makes the explorer believe that the action was carried out.
    bool note(const char* what)
    {
        m_out.row({QStringLiteral("power"), QString::fromLatin1(what)});
        m_out.stream().flush();
        return true;
    }
    // A reference, not a copy: the backend is installed for the whole process, so the output
    // object must exist for as long as a power action can still be asked for.
    CliOut& m_out;
    std::shared_ptr<IPowerBackend> m_caps;
};

// Line breaks become spaces before the tags are removed; in the other order "A<br>B" would turn
// into "AB" and not "A B". Entities such as "&amp;" stay as they are.
QString PlainText(QString html)
{
    html.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html;
}

} // namespace

MMK_GUI_WINDOW("TAutoSearchSamplerForm", "[FOLDERID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TAutoSearchSamplerForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Without an argument the form keeps its own default, which the text below reads back.
    if (!a.isEmpty())
        f->SetRestrictFolder(CliEngine::I(a, 0, "FOLDERID"));
    // The text is chosen by what the form reports, not by the argument. A value of -1 stands for
    // the whole collection; any other number is shown as the folder.
    f->SetInfo(f->RestrictFolder() == -1 ? QObject::tr("Es wird die gesamte Sammlung durchsucht.")
                                         : QObject::tr("Es wird nur der Ordner \"%1\" durchsucht.").arg(f->RestrictFolder()));
    return f;
});

// Runs the search here, before the window exists, and hands the form a ready list. The options
// dialog is not involved.
MMK_GUI_WINDOW("TAutoSearchSamplerResultForm", "MINCOUNT MINLEN MAXTRACKS [FOLDERID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    TMerge merge;
    // Ownership moves from the returned pointer into a shared one, because the form takes a plain
    // pointer and something else must hold the list. The empty lambda below has a copy, which
    // remains when this local one goes at the end of the opener. A missing FOLDERID becomes -1, no
    // restriction.
    std::shared_ptr<TAutoSearchSamplerDetailList> list(merge
                                                           .FindDuplicateAlbumNames(CliEngine::I(a, 0, "MINCOUNT"), CliEngine::I(a, 1, "MINLEN"),
                                                                                    CliEngine::I(a, 2, "MAXTRACKS"),
                                                                                    a.size() > 3 ? CliEngine::I(a, 3, "FOLDERID") : -1)
                                                           .release());
    auto* f = CreateMmkForm<TAutoSearchSamplerResultForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetResult(list.get());
    // The list lives as long as its window.
    QObject::connect(f, &QObject::destroyed, [list] {});
    return f;
});

// Replaces the selection: it is cleared first, then every path given is added. Without paths the
// tree ends up with nothing selected.
MMK_GUI_STEP("sampler-node", "PATH…", [](const QStringList& a, TGuiRun& run) {
    TAutoSearchSamplerResultForm* f = SamplerResult(run);
    f->Tree->clearSelection();
    for (int i = 0; i < a.size(); ++i) {
        QTreeWidgetItem* n = SamplerNode(f, a.at(i));
        // NoUpdate moves the current item without touching the selection. The default would select
        // by the tree's own rules, while here setSelected below is the one place where nodes are
        // added.
        if (i == 0)
            f->Tree->setCurrentItem(n, 0, QItemSelectionModel::NoUpdate);
        n->setSelected(true);
    }
    f->Tree->setFocus();
});

// Changing the check state makes the tree report an item change, so the form can react as it does
// to a click. Any number but 0 ticks the node.
MMK_GUI_STEP("sampler-check", "PATH 0|1", [](const QStringList& a, TGuiRun& run) {
    TAutoSearchSamplerResultForm* f = SamplerResult(run);
    SamplerNode(f, a.value(0))->setCheckState(0, CliEngine::I(a, 1, "0|1") ? Qt::Checked : Qt::Unchecked);
});

// Opening the node triggers the tree's expand signal, on which an album reads its titles. A script
// needs this step before it can address or dump them.
MMK_GUI_STEP("sampler-expand", "PATH", [](const QStringList& a, TGuiRun& run) {
    TAutoSearchSamplerResultForm* f = SamplerResult(run);
    SamplerNode(f, a.value(0))->setExpanded(true);
});

// No editor is opened: the new name goes straight to the row object that an in-place edit would
// end in.
MMK_GUI_STEP("sampler-rename", "PATH TEXT", [](const QStringList& a, TGuiRun& run) {
    TAutoSearchSamplerResultForm* f = SamplerResult(run);
    QTreeWidgetItem* n = SamplerNode(f, a.value(0));
    TSearchSamplerGridRow* row = f->EditRowOf(n);
    // Two cases have no name to edit: a node without an edit row, and a title.
    if (!row || row->Kind() == TSearchSamplerGridRow::rkTitle)
        throw CliError(QStringLiteral("node %1 has no name to edit").arg(a.value(0)));
    // The words after the path are joined again with single spaces, so "0/1 Best of 90" sets "Best
    // of 90" without quoting.
    row->SetName(a.mid(1).join(QLatin1Char(' ')));
});

// Serves two windows. With the result window open it prints the tree and whether something was
// changed; otherwise it expects the options form and prints its settings.
MMK_GUI_DUMP("sampler", "", [](const QStringList&, TGuiRun& run) {
    if (auto* r = qobject_cast<TAutoSearchSamplerResultForm*>(run.Window())) {
        for (int i = 0; i < r->Tree->topLevelItemCount(); ++i)
            DumpSamplerNodes(run, r->Tree->topLevelItem(i), QString::number(i));
        run.Out.row({QStringLiteral("changed"), r->Changed() ? QStringLiteral("1") : QStringLiteral("0")});
        return;
    }
    auto* f = qobject_cast<TAutoSearchSamplerForm*>(run.Window());
    if (!f)
        throw TGuiNotHere(QStringLiteral("no compilation search window"));
    // The order is minimum count, maximum tracks, minimum length, which differs from the argument
    // order of the result window's opener, where the length comes second.
    run.Out.row({QStringLiteral("limits"), QString::number(f->sMinAlbumCount->value()), QString::number(f->sMaxTrackCount->value()),
                 QString::number(f->sMinLen->value())});
    run.Out.row({QStringLiteral("target"), f->cbSamplerFolder->currentText(), QString::number(f->TargetFolder())});
    run.Out.row({QStringLiteral("info"), f->lInfo->text()});
    run.Out.row({QStringLiteral("status"), f->lblStatus->text()});
});

namespace {

// The duplicate explorer's player under the driver: a title of 1,000 bytes
// that moves 10 bytes each time its position is asked, with a volume of its
// own; playing, handing back, seeking and setting the volume are printed.
class TDriverDupPlayer : public TToolPlayer {
public:
    // The fake needs no sound device and no real file. A negative position means that nothing is
    // loaded; Play sets it to 0 and HandBack back to -1.
    explicit TDriverDupPlayer(CliOut& out) : m_out(out) {}
    void Play(const QString& fileName) override
    {
        m_position = 0;
        m_out.row({QStringLiteral("play"), fileName});
    }
    // Does nothing and prints nothing; the position goes on moving with each look, paused or not.
    void TogglePause() override {}
    // Asking moves the title on, so progress depends on the number of looks and not on time. After
    // Play the first look gives 10 and the hundredth 1000, where it stays. After Seek(995) the
    // next look gives 1000, not 1005.
    bool Position(TPosition& position) const override
    {
        // False tells the caller that there is no position to show, as before the first Play and
        // after HandBack.
        if (m_position < 0)
            return false;
        m_position = std::min<qint64>(m_position + 10, 1000);
        position.Bytes = m_position;
        position.LengthBytes = 1000;
        return true;
    }
    // Takes the position as given and prints it unchanged; the upper limit is applied at the next
    // look.
    void Seek(qint64 bytes) override
    {
        m_position = bytes;
        m_out.row({QStringLiteral("seek"), QString::number(bytes)});
    }
    int Volume() const override { return m_volume; }
    void SetVolume(int volume) override
    {
        m_volume = volume;
        m_out.row({QStringLiteral("volume"), QString::number(volume)});
    }
    void HandBack() override
    {
        m_position = -1;
        m_out.row({QStringLiteral("stop")});
    }

private:
    CliOut& m_out;
    // Mutable because Position is const in the interface, yet has to advance the value.
    mutable qint64 m_position = -1;
    // The value that the explorer reads until SetVolume is called for the first time. Play and
    // HandBack leave it alone.
    int m_volume = 40;
};

} // namespace

MMK_GUI_WINDOW("TDuplicatesForm", "[md5|puid|names]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    // Without an argument the checksum mode is used, and so it is for a word other than puid or
    // names; unlike in the "dups" commands, no error is raised.
    const QString m = a.value(0, QStringLiteral("md5"));
    const TDupMode mode = m == QLatin1String("puid")    ? TDupMode::Fingerprint
                          : m == QLatin1String("names") ? TDupMode::Names
                                                        : TDupMode::Checksum;
    auto* f = CreateMmkForm<TDuplicatesForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Opening a file prints its path and starts no program.
    f->OpenFile = [&run](const QString& path) { run.Out.row({QStringLiteral("open"), path}); };
    f->SetPlayer(std::make_unique<TDriverDupPlayer>(run.Out));
    // Scripted runs may fence the lookups in: with MMK_LOOPBACK_ONLY set no
    // name but the loopback address is resolved.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            // False means that the host is not resolved, so the request fails without leaving the
            // machine. "localhost" is answered with the fixed address too. The resolver is set for
            // the process and stays in force for windows opened later.
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    // The default applies when the variable is not set at all; a variable that is set but empty is
    // passed on as it is. The backend holds for the whole process, not just for this window.
    SetPowerBackend(std::make_shared<TDriverPower>(run.Out, qEnvironmentVariable("MMK_POWER_SIMULATE", QStringLiteral("hibernate=0,suspend=1"))));
    // Comes last, so the player and the other replacements are in place before the explorer begins
    // to work.
    f->StartSearch(mode);
    return f;
});

MMK_GUI_WINDOW("TArchiveDuplicatesForm", "DEST ID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    TDupSearchOptions o;
    // Titles that were already accepted as duplicates are wanted too; with them hidden, such an id
    // would be missing from the dialog without a message.
    o.HideAccepted = false;
    QList<TDupTitle> titles;
    // DEST is cut off first, so a numeric folder name is not mistaken for an id. The comparison is
    // by text, so "07" does not match track 7. The titles are copied, since the groups are gone
    // after the loop, and they come in search order, not in that of the arguments.
    for (const TDupGroup& g : TDupSearch::Read(o))
        for (const TDupTitle& t : g.Titles)
            if (a.mid(1).contains(QString::number(t.TrackId)))
                titles << t;
    auto* f = CreateMmkForm<TArchiveDuplicatesForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetTitles(titles);
    f->cTargetDir->setEditText(a.value(0));
    return f;
});

MMK_GUI_WINDOW("TDuplicateTracksfinderForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TDuplicateTracksfinderForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});

// Sets check marks and removes none, so titles that were already ticked stay ticked.
MMK_GUI_STEP("dups-check", "ID…", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    for (const QString& id : a)
        f->SetMarked(CliEngine::ToInt(QStringLiteral("ID"), id), true);
});

MMK_GUI_STEP("dups-focus", "ID", [](const QStringList& a, TGuiRun& run) {
    Dups(run)->FocusTitle(CliEngine::I(a, 0, "ID"));
});

// Prints the explorer's full state, including groups that are hidden at the moment; "dups-rows" is
// the dump for what is left after hiding.
MMK_GUI_DUMP("dups", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    for (int g = 0; g < f->Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = f->Tree->topLevelItem(g);
        // The item carries the index of its group, and the key is looked up by that and not by the
        // row in the tree, so it stays right when the rows are in another order. An index without
        // a group would give an empty key.
        run.Out.row({QStringLiteral("group"), QString::fromUtf8(f->Groups().value(gi->data(0, Qt::UserRole + 2).toInt()).Key),
                     QString::number(gi->childCount()),
                     gi->isHidden() ? QStringLiteral("hidden") : QString()});
        for (int i = 0; i < gi->childCount(); ++i)
            run.Out.row({QStringLiteral("title"), gi->child(i)->data(0, Qt::UserRole + 1).toString(),
                         gi->child(i)->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), gi->child(i)->text(17)});
    }
    // The search goes through nested children as well; the name prefix "ac" picks the actions to
    // report and passes over the rest.
    for (QAction* a : f->findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("ac")))
            run.Out.row({QStringLiteral("action"), a->objectName(), a->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), a->text()});
    run.Out.row({QStringLiteral("status"), f->labelStatus->text()});
    run.Out.row({QStringLiteral("sliders"), QString::number(f->VolumeSlider->value()), QString::number(f->PositionSlider->value())});
    // Tests visibility relative to the form, so the answer is about the button itself and does not
    // turn to "0" just because the window is not on the screen.
    run.Out.row({QStringLiteral("button"), QStringLiteral("btLogUnanalyzable"),
                 f->btLogUnanalyzable->isVisibleTo(f) ? QStringLiteral("1") : QStringLiteral("0")});
    // The hint's text is printed even while it is hidden, so a script must read the first field to
    // know whether it is shown.
    run.Out.row({QStringLiteral("balloon"), f->BalloonHint->isVisibleTo(f) ? QStringLiteral("1") : QStringLiteral("0"),
                 PlainText(f->BalloonHint->text())});
});

// Lists titles in tree order, which makes it the dump to use after "dups-sort". Titles of
// collapsed groups are included; hidden groups are skipped whole.
MMK_GUI_DUMP("dups-rows", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    for (int g = 0; g < f->Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = f->Tree->topLevelItem(g);
        if (gi->isHidden())
            continue;
        for (int i = 0; i < gi->childCount(); ++i) {
            const QTreeWidgetItem* ti = gi->child(i);
            run.Out.row({QStringLiteral("row"), ti->data(0, Qt::UserRole + 1).toString(),
                         ti->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), ti->text(1), ti->text(2), ti->text(3)});
        }
    }
    // The focused title and the scroll position let a script check that both survive a sort or a
    // refresh.
    run.Out.row({QStringLiteral("current"), QString::number(f->FocusedTrackId())});
    run.Out.row({QStringLiteral("scroll"), QString::number(f->Tree->verticalScrollBar()->value())});
});

MMK_GUI_STEP("dups-recognition-wait", "[MS]", [](const QStringList& a, TGuiRun&) {
    // The run's progress reports repaint their window: a step that starts in
    // one would hold the very lookup thread whose end it waits for.
    DeferInsideWorkerCall();
    // Sixty seconds unless given.
    const qint64 ms = a.isEmpty() ? 60000 : CliEngine::I(a, 0, "MS");
    // Looks for a visible progress window among the top-level windows, whatever work it belongs
    // to. The list is fetched anew on each call, because windows come and go while events are
    // handled.
    auto running = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TProgressForm*>(w) && w->isVisible())
                return true;
        return false;
    };
    QElapsedTimer t;
    t.start();
    // If no progress window is visible yet, the loop is not entered and the step succeeds at once,
    // so it belongs after the point where the recognition has opened its window.
    while (running() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again and not concluded from the time: a run that ended during the last round is then
    // not reported as too slow.
    if (running())
        throw CliError(QStringLiteral("the recognition did not end within %1 ms").arg(ms));
});

// Emits the tree's own signal with the point, so the explorer's handler runs without a mouse
// event. The point counts from the corner of the tree, not of the screen.
MMK_GUI_STEP("dups-popup", "X Y", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    emit f->Tree->customContextMenuRequested(QPoint(CliEngine::I(a, 0, "X"), CliEngine::I(a, 1, "Y")));
});

MMK_GUI_STEP("dups-popup-pick", "NAME", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    QAction* act = nullptr;
    // A submenu appears in the menu as an action of its own, so its entry is also found through
    // the object name of the menu behind it.
    for (QAction* x : f->PopupMenu1->actions())
        if (x->objectName() == a.value(0) || (x->menu() && x->menu()->objectName() == a.value(0)))
            act = x;
    // A user could not click an entry that is hidden or disabled, so neither is triggered; the two
    // cases have different messages.
    if (!act || !act->isVisible())
        throw CliError(QStringLiteral("no entry %1 in the popup menu").arg(a.value(0)));
    if (!act->isEnabled())
        throw CliError(QStringLiteral("entry %1 is disabled").arg(a.value(0)));
    // trigger() alone does not close the menu as a real click would, so it is closed by hand
    // first. Otherwise whatever the action opens would meet a menu that is still up.
    f->PopupMenu1->hide();
    act->trigger();
});

MMK_GUI_STEP("dups-balloon-click", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    // A hidden label would still accept the event below, so without this check the step could
    // succeed where a user has nothing to click.
    if (!f->BalloonHint->isVisibleTo(f))
        throw CliError(QStringLiteral("no balloon hint is shown"));
    // A point just inside the label's corner. A press without a release is sent, so it reaches
    // code that acts on the press. sendEvent delivers at once, which is why the event can live on
    // the stack.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, f->BalloonHint->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f->BalloonHint, &press);
});

// Meant to follow "dups-popup", whose handler may change the entries; the first row tells whether
// the menu is still open.
MMK_GUI_DUMP("dups-recognition", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    run.Out.row({QStringLiteral("popup"), bit(f->PopupMenu1->isVisible())});
    // The text and state of a submenu's entry belong to the action that stands for it in the
    // parent menu, not to the menu itself.
    QAction* menu = f->mnAutoTagging->menuAction();
    run.Out.row({QStringLiteral("entry"), QStringLiteral("mnAutoTagging"), menu->text(), bit(menu->isVisible()), bit(menu->isEnabled())});
    run.Out.row({QStringLiteral("entry"), QStringLiteral("mnAutoTaggingRun"), f->mnAutoTaggingRun->text(), bit(f->mnAutoTaggingRun->isVisible()),
                 bit(f->mnAutoTaggingRun->isEnabled())});
    for (QAction* c : f->mnAutoTagging->actions())
        run.Out.row({QStringLiteral("candidate"), c->text()});
});

// Emits the header's click signal directly, so connected code runs but the header's own mouse
// handling does not.
MMK_GUI_STEP("dups-sort", "COL", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    emit f->Tree->header()->sectionClicked(CliEngine::I(a, 0, "COL"));
});

MMK_GUI_STEP("dups-column", "COL WIDTH VISIBLE POS", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    const int c = CliEngine::I(a, 0, "COL");
    // Column 0 is refused along with numbers past the end, so with 18 columns 1 to 17 are valid.
    if (c < 1 || c >= f->Tree->columnCount())
        throw CliError(QStringLiteral("no column %1").arg(c));
    f->Tree->setColumnWidth(c, CliEngine::I(a, 1, "WIDTH"));
    f->Tree->setColumnHidden(c, CliEngine::I(a, 2, "VISIBLE") == 0);
    QHeaderView* h = f->Tree->header();
    // COL is the column's fixed index, while moveSection works with display positions. If column 3
    // is shown at position 5 and POS is 1, it moves 5 to 1 and the columns between shift by one.
    h->moveSection(h->visualIndex(c), CliEngine::I(a, 3, "POS"));
});

// Goes by the fixed index, so rows keep their order when columns are moved; the display position
// is the second number. A hidden column gives -1 for its width.
MMK_GUI_DUMP("dups-columns", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    QHeaderView* h = f->Tree->header();
    for (int c = 0; c < f->Tree->columnCount(); ++c)
        run.Out.row({QStringLiteral("column"), QString::number(c), QString::number(h->visualIndex(c)),
                     QString::number(f->Tree->isColumnHidden(c) ? -1 : h->sectionSize(c)), f->Tree->isColumnHidden(c) ? QStringLiteral("0") : QStringLiteral("1")});
    run.Out.row({QStringLiteral("sort"), QString::number(f->SortColumn()),
                 f->SortOrder() == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc")});
});

namespace {

// Walks a menu and its submenus depth first. An entry "Rock" with id 12 inside "Music" gives
// "item|Music|Rock|12", and a submenu "Live" there gives "group|Music/Live|Live". Entries at the
// top have an empty path.
void DumpFolderMenu(TGuiRun& run, QMenu* menu, const QString& path)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            const QString sub = path.isEmpty() ? a->text() : path + QLatin1Char('/') + a->text();
            // The group row comes before its contents, so a submenu without entries is still
            // visible in the dump.
            run.Out.row({QStringLiteral("group"), sub, a->text()});
            DumpFolderMenu(run, a->menu(), sub);
        } else {
            // The last field is the data attached to the action as text, and empty for an entry
            // without any.
            run.Out.row({QStringLiteral("item"), path, a->text(), a->data().toString()});
        }
    }
}

} // namespace

// The menu is found by its object name and read as it stands. It is not opened, so entries that
// are filled in on opening appear as they were last filled.
MMK_GUI_DUMP("dups-menu", "MENU", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    auto* m = f->findChild<QMenu*>(a.value(0));
    if (!m)
        throw CliError(QStringLiteral("no menu %1").arg(a.value(0)));
    DumpFolderMenu(run, m, QString());
});
