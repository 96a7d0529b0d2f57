/*
 * Shows the missing, new and changed files of a comparison as three check lists and applies the
 * user's choice through TCompareApply. The Set...Files methods pass their lists to fill, which
 * ends in UpdateVisibility and, through it, UpdateActionControls. The nodes hold plain pointers to
 * the caller's TFileItem objects, which must outlive them, and a changed check mark is written
 * straight into the item's Selected. Hidden rows are left out when a choice is applied. A run
 * works inside btnOKClick and processes events from its callbacks, so m_busy, m_cancel and
 * m_closeAfterRun carry the user's actions into it.
 */
#include "maintenance/ui/CompareArchiveResultForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "maintenance/CompareArchiveOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Lies in the range that Qt leaves to applications, so it does not clash with text or check state.
constexpr int kItemRole = Qt::UserRole + 1;

// Gives null for a node without a stored pointer. The pointer travels with its node, so sorting a
// tree does not disturb the link.
TFileItem* ItemOf(QTreeWidgetItem* node) { return static_cast<TFileItem*>(node->data(0, kItemRole).value<void*>()); }

// Cuts off the part below a second: 3725900 ms gives 3725 s and "01:02:05". Negative times show as
// "00:00:00". Hours do not wrap at a day and may take more than two digits, as in "100:00:00".
QString Hms(qint64 ms)
{
    const qint64 s = std::max<qint64>(0, ms / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(QString::number(s / 3600).rightJustified(2, QLatin1Char('0')), QString::number((s / 60) % 60).rightJustified(2, QLatin1Char('0')),
             QString::number(s % 60).rightJustified(2, QLatin1Char('0')));
}
} // namespace

TCompareArchiveResultForm::TCompareArchiveResultForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TCompareArchiveResultForm"))
{
    ResizeDesignedDialog(this, 720, 540);
    lblDialog->setText(tr("Verzeichnisüberprüfung abgeschlossen"));
    lblDialogDescription->setText(tr("Wählen Sie aus, welche Unterschiede übernommen werden sollen."));
    SetDialogImage(-1);
    btnOK->setText(tr("Ausführen"));
    btnCancel->setText(tr("S&chließen"));
    // Removes the base class's connections from both buttons to this form; otherwise a click could
    // also run a handler that knows nothing of a run in progress.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TCompareArchiveResultForm::btnOKClick);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, &TCompareArchiveResultForm::btnCancelClick);

    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 720 - 32, 540 - 80 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QTabWidget(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Builds one page with its tree and hands both back through the references. The two handlers
    // connected inside capture nothing, so they stay valid after this local lambda is gone.
    auto makePage = [&](QWidget*& page, QTreeWidget*& tree, const char* pageName, const char* treeName) {
        page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(pageName));
        auto* l = new QVBoxLayout(page);
        tree = new QTreeWidget(page);
        tree->setObjectName(QLatin1String(treeName));
        tree->setHeaderLabels({tr("Pfad") + QStringLiteral(" + ") + tr("Dateiname"), tr("Dateiname")});
        tree->setRootIsDecorated(false);
        tree->setSortingEnabled(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->addWidget(tree);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // Only the check mark is flipped here; the itemChanged handler below carries it on into
        // the item.
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* node) {
            node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
        // Keeps Selected equal to the check mark, whether the user or code changed it. The signal
        // also comes for other columns, which hold no mark, hence the column test.
        connect(tree, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* node, int column) {
            if (column == 0)
                if (TFileItem* it = ItemOf(node))
                    it->Selected = node->checkState(0) == Qt::Checked;
        });
    };
    makePage(tsMissing, tvMissing, "tsMissing", "tvMissing");
    makePage(tsNew, tvNew, "tsNew", "tvNew");
    makePage(tsChanged, tvChanged, "tsChanged", "tvChanged");
    auto* changes = new QGroupBox(tr(" Liste der Änderungen "), tsChanged);
    auto* cl = new QVBoxLayout(changes);
    MemoChanges = new QPlainTextEdit(changes);
    MemoChanges->setObjectName(QStringLiteral("MemoChanges"));
    MemoChanges->setReadOnly(true);
    MemoChanges->setMaximumHeight(90);
    cl->addWidget(MemoChanges);
    tsChanged->layout()->addWidget(changes);
    // node is null when no row is current, which empties the text.
    connect(tvChanged, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        MemoChanges->setPlainText(node && ItemOf(node) ? ItemOf(node)->Differences : QString());
    });
    PageControl1->addTab(tsMissing, tr("Nicht mehr vorhanden"));
    PageControl1->addTab(tsNew, tr("Neue"));
    PageControl1->addTab(tsChanged, tr("Geänderte Tags"));
    tsProgress = new QWidget(PageControl1);
    tsProgress->setObjectName(QStringLiteral("tsProgress"));
    {
        auto* pl = new QGridLayout(tsProgress);
        lTask = new QLabel(tsProgress);
        lTask->setObjectName(QStringLiteral("lTask"));
        ProgressBar = new QProgressBar(tsProgress);
        ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
        ProgressBar->setTextVisible(false);
        lElapsed = new QLabel(QStringLiteral("00:00:00"), tsProgress);
        lElapsed->setObjectName(QStringLiteral("lElapsed"));
        lRemaining = new QLabel(QStringLiteral("---"), tsProgress);
        lRemaining->setObjectName(QStringLiteral("lRemaining"));
        pl->addWidget(lTask, 0, 0, 1, 4);
        pl->addWidget(ProgressBar, 1, 0, 1, 4);
        pl->addWidget(new QLabel(tr("Verstrichen:"), tsProgress), 2, 0);
        pl->addWidget(lElapsed, 2, 1);
        pl->addWidget(new QLabel(tr("Restzeit:"), tsProgress), 2, 2);
        pl->addWidget(lRemaining, 2, 3);
        pl->setColumnStretch(1, 1);
        pl->setColumnStretch(3, 1);
        pl->setRowStretch(3, 1);
    }
    PageControl1->addTab(tsProgress, tr("Fortschritt"));
    // The page stays hidden until btnOKClick needs it. Hiding keeps its index, so indexOf still
    // finds it.
    PageControl1->setTabVisible(PageControl1->indexOf(tsProgress), false);
    v->addWidget(PageControl1, 1);

    auto* row = new QHBoxLayout;
    auto* action = new QGroupBox(tr(" Aktion "), body);
    auto* al = new QGridLayout(action);
    ckDeleteMissing = new QCheckBox(tr("Nicht mehr vorhandene Dateien aus Datenbank entfernen"), action);
    ckDeleteMissing->setObjectName(QStringLiteral("ckDeleteMissing"));
    ckImportNew = new QCheckBox(tr("Neue Dateien importieren"), action);
    ckImportNew->setObjectName(QStringLiteral("ckImportNew"));
    ckChanged = new QCheckBox(tr("Geänderte Titel anpassen"), action);
    ckChanged->setObjectName(QStringLiteral("ckChanged"));
    // rImport and rPreview share a parent, so Qt lets only one of them be ticked. A run needs to
    // ask only rPreview.
    rImport = new QRadioButton(tr("Änderungen in Melomark importieren"), action);
    rImport->setObjectName(QStringLiteral("rImport"));
    rPreview = new QRadioButton(tr("Titel in den Vorschaumodus setzen"), action);
    rPreview->setObjectName(QStringLiteral("rPreview"));
    lPreview = new QLabel(tr("Beim nächsten Übernahmelauf werden die Änderungen im Dateisystem somit zurückgesetzt"), action);
    lPreview->setObjectName(QStringLiteral("lPreview"));
    lPreview->setWordWrap(true);
    al->addWidget(ckDeleteMissing, 0, 0, 1, 2);
    al->addWidget(ckImportNew, 1, 0, 1, 2);
    al->addWidget(ckChanged, 2, 0, 1, 2);
    al->addWidget(rImport, 3, 1);
    al->addWidget(rPreview, 4, 1);
    al->addWidget(lPreview, 5, 1);
    al->setColumnMinimumWidth(0, 16);
    auto* show = new QGroupBox(tr(" Anzeigen "), body);
    auto* sl = new QVBoxLayout(show);
    ckMetadata = new QCheckBox(tr("Metadaten"), show);
    ckMetadata->setObjectName(QStringLiteral("ckMetadata"));
    ckPlaylist = new QCheckBox(tr("Playlisten"), show);
    ckPlaylist->setObjectName(QStringLiteral("ckPlaylist"));
    sl->addWidget(ckMetadata);
    sl->addWidget(ckPlaylist);
    btSelectAll = new QPushButton(tr("Alle wählen"), show);
    btSelectAll->setObjectName(QStringLiteral("btSelectAll"));
    btDeselectAll = new QPushButton(tr("Alle abwählen"), show);
    btDeselectAll->setObjectName(QStringLiteral("btDeselectAll"));
    sl->addWidget(btSelectAll);
    sl->addWidget(btDeselectAll);
    btDeleteSelected = new QPushButton(tr("Markierte löschen"), show);
    btDeleteSelected->setObjectName(QStringLiteral("btDeleteSelected"));
    DeleteMenu = new QMenu(btDeleteSelected);
    DeleteMenu->setObjectName(QStringLiteral("DeleteMenu"));
    DeleteMenu->addAction(tr("Markierte Dateien löschen"), this, [this] { DeleteSelectedFiles(false); })
        ->setObjectName(QStringLiteral("acDeleteMarked"));
    DeleteMenu->addAction(tr("Markierte Dateien löschen, Schreibschutz ignorieren"), this, [this] { DeleteSelectedFiles(true); })
        ->setObjectName(QStringLiteral("acDeleteMarkedIgnoreReadOnly"));
    // Opens the menu at the lower left corner of the button, like a drop-down.
    connect(btDeleteSelected, &QPushButton::clicked, this,
            [this] { DeleteMenu->popup(btDeleteSelected->mapToGlobal(QPoint(0, btDeleteSelected->height()))); });
    btMarkAll = new QPushButton(tr("Alle markieren"), show);
    btMarkAll->setObjectName(QStringLiteral("btMarkAll"));
    connect(btMarkAll, &QPushButton::clicked, this, [this] { MarkAllNew(); });
    sl->addWidget(btDeleteSelected);
    sl->addWidget(btMarkAll);
    sl->addStretch(1);
    row->addWidget(action, 1);
    row->addWidget(show);
    v->addLayout(row);

    // Each tree copies its paths; the new files can also be deleted from it.
    for (QTreeWidget* tree : {tvMissing, tvNew, tvChanged})
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
            // The menu can live on the stack because exec returns only after it has closed.
            QMenu menu(this);
            menu.addAction(tree == tvNew ? tr("In Zwischenablage kopieren") : tr("In Zwischenablage kopieren..."), this,
                           [this, tree] { CopyPaths(tree); });
            if (tree == tvNew) {
                menu.addSeparator();
                menu.addAction(tr("Markierte Dateien löschen"), this, [this] { DeleteSelectedFiles(false); });
                menu.addAction(tr("Markierte Dateien löschen, Schreibschutz ignorieren"), this, [this] { DeleteSelectedFiles(true); });
                menu.addAction(tr("Alle markieren"), this, [this] { MarkAllNew(); });
            }
            // For a scrolling view the requested position counts from the viewport, not from the
            // tree's outer frame.
            menu.exec(tree->viewport()->mapToGlobal(at));
        });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { updatePageButtons(); });
    PageControl1->setCurrentIndex(0);
    // The first page is already current, so setCurrentIndex emits no signal and the buttons have
    // to be set by hand.
    updatePageButtons();

    // The stored values are applied before the toggled handlers are connected further down, so
    // loading them triggers no recalculation.
    const TCompareArchiveResultOptions options = TCompareArchiveResultOptions::Load();
    ckMetadata->setChecked(options.ShowMeta);
    ckPlaylist->setChecked(options.ShowPlaylist);
    ckDeleteMissing->setChecked(options.DeleteMissing);
    ckImportNew->setChecked(options.ImportNew);
    ckChanged->setChecked(options.ProcessChanged);
    rImport->setChecked(options.ImportChanged);
    rPreview->setChecked(options.ChangedToPreview);
    // Opening the result counts as a completed check, whether or not differences are applied
    // later. The options form presets its date from the same LastSuccessfulCheck, again a day
    // count from 1899-12-30, so 2025-01-01 is 45658.
    RunLogged([] {
        TCompareArchiveOptions checked;
        checked.LastSuccessfulCheck = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
        checked.SaveLastSuccessfulCheck();
    });
    for (QCheckBox* c : {ckMetadata, ckPlaylist})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    for (QCheckBox* c : {ckDeleteMissing, ckImportNew, ckChanged})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateActionControls(); });
    connect(btSelectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(btDeselectAll, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    // The trees are still empty here, so this unticks and disables the three action boxes. The
    // Set...Files methods tick them again for lists that have entries.
    UpdateActionControls();
}

// Playlist is tested first, so an item that is both playlist and metadata follows ckPlaylist
// alone. An item that is neither is always visible.
bool TCompareArchiveResultForm::itemVisible(const TFileItem* item) const
{
    if (item->Playlist)
        return ckPlaylist->isChecked();
    return !item->Metadata || ckMetadata->isChecked();
}

// Rebuilds one tree from its list, which must not contain null pointers. The tree owns the nodes
// but not the items behind them, so clearing it frees no TFileItem.
void TCompareArchiveResultForm::fill(QTreeWidget* tree, const TFileItemList& list)
{
    // With sorting on, each inserted row would be moved to its sorted place at once, which is slow
    // for long lists.
    tree->setSortingEnabled(false);
    // The check marks are set from the items, not the other way round.
    const QSignalBlocker quiet(tree);
    tree->clear();
    // Each of the three fills covers its own third of 0..100.
    const int third = std::min(m_filled, 2);
    QElapsedTimer sinceReport;
    sinceReport.start();
    int done = 0;
    for (TFileItem* it : list) {
        // Reports at most every 100 ms, so that the callback does not slow down the filling.
        if (OnProgress && sinceReport.elapsed() >= 100) {
            // In the second fill, with 50 of 200 items done, this reports 33 + 50 * 33 / 200 = 41
            // of 100. The product is formed in 64 bits so that long lists cannot overflow it.
            RunLogged([&] { OnProgress(third * 33 + int(qint64(done) * 33 / std::max<qsizetype>(1, list.size())), 100); });
            sinceReport.restart();
        }
        ++done;
        auto* node = new QTreeWidgetItem(tree, {it->Path, SplitPathGetName(it->Path)});
        node->setData(0, kItemRole, QVariant::fromValue<void*>(it));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, it->Selected ? Qt::Checked : Qt::Unchecked);
    }
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    // No node is focused until the user picks one.
    tree->setCurrentItem(nullptr);
    tree->resizeColumnToContents(1);
    tree->setColumnWidth(0, std::max(tree->columnWidth(0), 320));
    // Counts calls, not trees, so the order of the calls decides which third a list reports in.
    // From the third call on, the cap above keeps progress in the last third.
    ++m_filled;
    // Sent once per fill after the last row; -1 lies outside the positions reported in the loop.
    if (OnProgress)
        RunLogged([&] { OnProgress(-1, -1); });
    UpdateVisibility();
}

// Opens its page only while no missing files are listed, so that those keep precedence. The tick
// of ckImportNew follows the list and not the stored option.
void TCompareArchiveResultForm::SetNewFiles(const TFileItemList& list)
{
    fill(tvNew, list);
    if (!list.isEmpty() && tvMissing->topLevelItemCount() == 0)
        PageControl1->setCurrentWidget(tsNew);
    ckImportNew->setChecked(!list.isEmpty());
    UpdateActionControls();
}

// Brings its page to the front whenever there are entries, even if the new files were set before.
void TCompareArchiveResultForm::SetMissingFiles(const TFileItemList& list)
{
    fill(tvMissing, list);
    if (!list.isEmpty())
        PageControl1->setCurrentWidget(tsMissing);
    ckDeleteMissing->setChecked(!list.isEmpty());
    UpdateActionControls();
}

void TCompareArchiveResultForm::SetChangedFiles(const TFileItemList& list)
{
    fill(tvChanged, list);
    if (!list.isEmpty()) {
        PageControl1->setCurrentWidget(tsChanged);
        // fill has released the signals again, so making the first row current also shows its
        // differences in MemoChanges.
        tvChanged->setCurrentItem(tvChanged->topLevelItem(0));
    }
    ckChanged->setChecked(!list.isEmpty());
    UpdateActionControls();
}

// Hiding a row changes neither its check mark nor Selected, so the choice is back when the row is
// shown again. Each node must carry an item here, which fill ensures.
void TCompareArchiveResultForm::UpdateVisibility()
{
    const struct {
        QTreeWidget* tree;
        QWidget* page;
        QString name;
    } pages[] = {{tvMissing, tsMissing, tr("Nicht mehr vorhanden")}, {tvNew, tsNew, tr("Neue")}, {tvChanged, tsChanged, tr("Geänderte Tags")}};
    for (const auto& p : pages) {
        int visible = 0;
        const int total = p.tree->topLevelItemCount();
        for (int i = 0; i < total; ++i) {
            QTreeWidgetItem* node = p.tree->topLevelItem(i);
            const bool v = itemVisible(ItemOf(node));
            node->setHidden(!v);
            visible += v ? 1 : 0;
        }
        const QLocale loc;
        // With 120 rows all visible the caption reads "Neue (120)"; with 25 of them hidden it
        // reads "Neue (95 von 120)".
        const QString count = visible == total ? loc.toString(total) : tr("%1 von %2").arg(loc.toString(visible), loc.toString(total));
        PageControl1->setTabText(PageControl1->indexOf(p.page), p.name + QStringLiteral(" (") + count + QStringLiteral(")"));
    }
    // Hiding the last visible row of a list can take away the reason for btnOK to be enabled.
    UpdateActionControls();
}

// Derives the enabled state of the action controls and btnOK from the trees, the ticks and m_busy.
// It has to run after a change to one of these.
void TCompareArchiveResultForm::UpdateActionControls()
{
    const struct {
        QCheckBox* box;
        QTreeWidget* tree;
    } rows[] = {{ckImportNew, tvNew}, {ckDeleteMissing, tvMissing}, {ckChanged, tvChanged}};
    bool any = false;
    for (const auto& r : rows) {
        const bool has = r.tree->topLevelItemCount() > 0;
        r.box->setEnabled(has && !m_busy);
        // Unticking emits toggled, which calls this method again. The nested call finds the box
        // already off and emits nothing more, so the recursion ends.
        if (!has)
            r.box->setChecked(false);
        // Looks for a visible row, not a ticked one. btnOK can thus be enabled with nothing
        // selected, and the run then gets an empty list from visibleSelected.
        bool visible = false;
        for (int i = 0; i < r.tree->topLevelItemCount() && !visible; ++i)
            visible = !r.tree->topLevelItem(i)->isHidden();
        any = any || (visible && r.box->isEnabled() && r.box->isChecked());
    }
    // The choice between importing and preview mode has a meaning only while changed titles are to
    // be processed.
    const bool changed = ckChanged->isEnabled() && ckChanged->isChecked();
    rImport->setEnabled(changed);
    rPreview->setEnabled(changed);
    lPreview->setEnabled(changed);
    btnOK->setEnabled(any && !m_busy);
}

void TCompareArchiveResultForm::setAllChecked(bool on)
{
    // The progress page contains no tree, so the search gives null there and nothing happens.
    auto* tree = PageControl1->currentWidget()->findChild<QTreeWidget*>();
    if (!tree)
        return;
    // Hidden rows keep their marks, so the button affects just what the user sees. Selected
    // follows through itemChanged.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            tree->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Relies on the itemChanged handler having kept Selected in step with the marks. The list holds
// the caller's own pointers in the displayed order.
TFileItemList TCompareArchiveResultForm::visibleSelected(QTreeWidget* tree) const
{
    TFileItemList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        TFileItem* it = ItemOf(node);
        if (!node->isHidden() && it && it->Selected)
            list << it;
    }
    return list;
}

// Applies all three lists without the dialog's action boxes: neither their ticks nor rPreview are
// asked, and changes are always taken over. No callbacks are set, so there is no progress display
// or cancelling, and an exception passes to the caller.
void TCompareArchiveResultForm::ApplyAll()
{
    TCompareApply ap;
    ap.RemoveMissing(visibleSelected(tvMissing));
    ap.ImportNew(visibleSelected(tvNew), ckMetadata->isChecked(), ckPlaylist->isChecked());
    ap.TakeOverChanges(visibleSelected(tvChanged));
    m_refresh = m_refresh || ap.RefreshNeeded;
    m_imported += ap.ImportedFiles;
}

void TCompareArchiveResultForm::btnOKClick()
{
    // Saved before the controls are disabled below, because Save is also told which action boxes
    // are enabled.
    RunLogged([&] {
        TCompareArchiveResultOptions options;
        options.ShowMeta = ckMetadata->isChecked();
        options.ShowPlaylist = ckPlaylist->isChecked();
        options.DeleteMissing = ckDeleteMissing->isChecked();
        options.ImportNew = ckImportNew->isChecked();
        options.ProcessChanged = ckChanged->isChecked();
        options.ImportChanged = rImport->isChecked();
        options.ChangedToPreview = rPreview->isChecked();
        options.Save(ckDeleteMissing->isEnabled(), ckImportNew->isEnabled(), ckChanged->isEnabled());
    });
    // Taken now, because UpdateActionControls disables these boxes once m_busy is set and the test
    // would then fail for all three.
    const bool removeMissing = ckDeleteMissing->isEnabled() && ckDeleteMissing->isChecked();
    const bool importNew = ckImportNew->isEnabled() && ckImportNew->isChecked();
    const bool changed = ckChanged->isEnabled() && ckChanged->isChecked();
    m_busy = true;
    m_cancel = false;
    m_closeAfterRun = false;
    UpdateActionControls();
    btnCancel->setText(tr("Abbrechen"));
    // btnCancel is left out so that the run can still be stopped.
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btDeleteSelected, btSelectAll, btDeselectAll, btMarkAll, ckDeleteMissing,
                                                      ckImportNew, ckChanged, rImport, rPreview, ckMetadata, ckPlaylist})
        w->setEnabled(false);
    // Remembers the page to return to. The progress tab is made visible before it becomes current.
    QWidget* previous = PageControl1->currentWidget();
    PageControl1->setTabVisible(PageControl1->indexOf(tsProgress), true);
    PageControl1->setCurrentWidget(tsProgress);
    m_runStart = QDateTime::currentMSecsSinceEpoch();
    lElapsed->setText(QStringLiteral("00:00:00"));
    lRemaining->setText(QStringLiteral("---"));
    TCompareApply ap;
    // The work runs in the user interface thread. Processing events here and in showProgress keeps
    // the window painted and lets a click on btnCancel get through.
    ap.OnStatus = [this](const QString& t) {
        lTask->setText(t);
        QCoreApplication::processEvents();
    };
    ap.OnProgress = [this](int p, int m) { showProgress(p, m); };
    ap.OnTimeInfo = [this](double elapsed, double remaining) { showTimes(elapsed, remaining); };
    // Read afresh at each call, so a cancel confirmed during event processing is seen at the next
    // query.
    ap.Cancelled = [this] { return m_cancel; };
    try {
        // Each step asks m_cancel again, so a cancel during one step keeps the later ones from
        // starting. An exception also skips the remaining steps, but the restoring code after the
        // catch still runs.
        if (removeMissing && !m_cancel)
            ap.RemoveMissing(visibleSelected(tvMissing));
        if (importNew && !m_cancel)
            ap.ImportNew(visibleSelected(tvNew), ckMetadata->isChecked(), ckPlaylist->isChecked());
        if (changed && !m_cancel) {
            // rPreview is disabled by now, but its tick can still be read.
            if (rPreview->isChecked())
                ap.SetChangedToPreview(visibleSelected(tvChanged));
            else
                ap.TakeOverChanges(visibleSelected(tvChanged));
        }
    } catch (const std::exception& e) {
        LogException("TCompareArchiveResultForm", QStringLiteral("Ausführen"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    // Also done after a cancel or an exception, since part of the work may already have taken
    // effect. The values add up over several runs.
    m_refresh = m_refresh || ap.RefreshNeeded;
    m_imported += ap.ImportedFiles;
    // Must be cleared before UpdateActionControls and updatePageButtons, which keep their controls
    // disabled while it is set. Those two restore the controls that the loop below does not name.
    m_busy = false;
    for (QWidget* w : std::initializer_list<QWidget*>{ckMetadata, ckPlaylist, btSelectAll, btDeselectAll, btMarkAll})
        w->setEnabled(true);
    btnCancel->setText(tr("S&chließen"));
    lTask->setText(tr("Import abgeschlossen."));
    // Goes back to the earlier page before hiding the progress tab; otherwise Qt would choose a
    // neighbouring tab itself.
    PageControl1->setCurrentWidget(previous);
    PageControl1->setTabVisible(PageControl1->indexOf(tsProgress), false);
    UpdateActionControls();
    updatePageButtons();
    // Comes last, as done closes the window and the controls have to be restored before.
    if (m_closeAfterRun)
        done(QDialog::Accepted);
}

void TCompareArchiveResultForm::showProgress(int position, int maximum)
{
    RunLogged([&] {
        // The maximum goes first because QProgressBar ignores a value above its current maximum.
        // Negative arguments become 0, and a maximum of 0 makes the bar show a busy indicator.
        ProgressBar->setMaximum(std::max(0, maximum));
        ProgressBar->setValue(std::max(0, position));
        QCoreApplication::processEvents();
    });
}

// Both times are fractions of a day: 0.0125 is 1080000 ms and shows as "00:18:00".
void TCompareArchiveResultForm::showTimes(double elapsed, double remaining)
{
    const qint64 elapsedMs = qint64(elapsed * 86400000.0);
    lElapsed->setText(Hms(elapsedMs));
    // In the first two seconds, below 1 %, the estimate is too rough.
    const bool early = elapsedMs < 2000 && ProgressBar->maximum() > 0 && ProgressBar->value() * 100 < ProgressBar->maximum();
    // After 1.5 s with 3 of 500 done, 300 < 500 holds and lRemaining keeps its text. Without a
    // known maximum this test does not hold anything back.
    if (early)
        return;
    // A negative value stands for no estimate. From one full day on, a fixed text replaces the
    // clock format.
    if (remaining < 0)
        lRemaining->setText(QStringLiteral("---"));
    else if (remaining >= 1.0)
        lRemaining->setText(tr(" > 1 Tag"));
    else
        lRemaining->setText(Hms(qint64(remaining * 86400000.0)));
}

// Deleting and marking concern the new files, so both buttons show on that page alone. Called on
// page changes, after a run and after deletions, since each can alter the result.
void TCompareArchiveResultForm::updatePageButtons()
{
    const bool onNew = PageControl1->currentWidget() == tsNew;
    btDeleteSelected->setVisible(onNew);
    btMarkAll->setVisible(onNew);
    btDeleteSelected->setEnabled(onNew && !m_busy && tvNew->topLevelItemCount() > 0);
}

// Always works on tvNew, whichever page is open, while setAllChecked takes the current page.
void TCompareArchiveResultForm::MarkAllNew()
{
    for (int i = 0; i < tvNew->topLevelItemCount(); ++i)
        if (!tvNew->topLevelItem(i)->isHidden())
            tvNew->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Takes each row of the tree, including hidden and unticked ones, one path per line.
void TCompareArchiveResultForm::CopyPaths(QTreeWidget* tree)
{
    QStringList paths;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (TFileItem* it = ItemOf(tree->topLevelItem(i)))
            paths << it->Path;
    QApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
}

void TCompareArchiveResultForm::DeleteSelectedFiles(bool ignoreReadOnly)
{
    // Nodes are collected first, because deleting them while counting through the tree would shift
    // the remaining indexes.
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tvNew->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvNew->topLevelItem(i);
        if (!node->isHidden() && node->checkState(0) == Qt::Checked)
            nodes << node;
    }
    // The focused row is deleted as well, even without a check mark. fill leaves no row focused,
    // so this takes a row that became current afterwards.
    QTreeWidgetItem* focused = tvNew->currentItem();
    if (nodes.isEmpty() && !focused) {
        ShowMessage(tr("Keine Dateien markiert."));
        return;
    }
    if (!AskYesNo(tr("Möchten Sie die markierten Dateien von Ihrer Festplatte löschen?")))
        return;
    // The contains test keeps a node from entering the list twice; the second pass would use a
    // node that is already deleted.
    if (focused && !nodes.contains(focused))
        nodes << focused;
    int deleted = 0, failed = 0;
    for (QTreeWidgetItem* node : std::as_const(nodes)) {
        TFileItem* it = ItemOf(node);
        if (!it)
            continue;
        QFile f(it->Path);
        // Adds write permission to the existing rights instead of replacing them. If that does not
        // work, remove fails and the file is counted below.
        if (ignoreReadOnly)
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        if (f.remove()) {
            ++deleted;
            // The item lives on after its node, so its mark is cleared to keep the deleted file
            // from counting as selected. Deleting the node takes the row out of the tree.
            it->Selected = false;
            delete node;
        } else {
            // The row and its mark stay, so the user can try again, for instance with the entry
            // that ignores write protection.
            ++failed;
            WriteLog("TCompareArchiveResultForm", LOG_INFO, QStringLiteral("Failed to delete ") + it->Path + QStringLiteral(": ") + f.errorString());
        }
    }
    const QLocale loc;
    // After a partial failure only the number of failures is shown, not the number deleted.
    if (failed > 0)
        ShowWarning(failed == 1 ? tr("Eine Datei konnte nicht gelöscht werden.")
                                : tr("%1 Dateien konnten nicht gelöscht werden.").arg(loc.toString(failed)));
    else
        ShowMessage(deleted == 1 ? tr("Eine Datei erfolgreich gelöscht.") : tr("%1 Dateien erfolgreich gelöscht.").arg(loc.toString(deleted)));
    // Renews the counts in the tabs and, if the tree is now empty, unticks and disables
    // ckImportNew.
    UpdateVisibility();
    updatePageButtons();
}

// Qt also calls this for the Escape key, which therefore leads to the same question as btnCancel
// during a run.
void TCompareArchiveResultForm::reject()
{
    if (m_busy)
        btnCancelClick();
    else
        TDialogBaseForm::reject();
}

// Without a run it simply closes the dialog. During one, "Yes" only sets m_cancel: the window
// stays open and btnOKClick winds up by itself.
void TCompareArchiveResultForm::btnCancelClick()
{
    if (!m_busy) {
        TDialogBaseForm::reject();
        return;
    }
    if (AskYesNo(tr("Möchten Sie die Verarbeitung wirklich abbrechen?"))) {
        m_cancel = true;
        return;
    }
    // "No": the run goes on and the window closes after it.
    m_closeAfterRun = true;
}

void TCompareArchiveResultForm::closeEvent(QCloseEvent* event)
{
    // btnOKClick is still on the call stack while events are processed and uses the widgets
    // afterwards, so the window has to stay until it returns. Unlike Escape, this asks no
    // question.
    if (m_busy) {
        event->ignore();
        return;
    }
    TDialogBaseForm::closeEvent(event);
}
