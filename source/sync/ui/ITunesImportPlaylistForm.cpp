/*
 * Builds the dialog that ticks playlists in the iTunes tree and writes the ticked ones to a target
 * folder. FormCreate loads the saved options and starts ShowTimer, whose timeout runs initialise
 * to read the iTunes folders and give the playlist nodes their check boxes. OK goes through accept
 * to btnOKClick, which sets up m_backup and walks the tree, saving one playlist per ticked node.
 * The work runs in the GUI thread, and the status, progress and cancel callbacks pump events
 * during it. Handlers can therefore run in the middle of a job, and m_initialised, m_running and
 * m_cancel decide what they may do.
 */
#include "sync/ui/ITunesImportPlaylistForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/WindowHelpers.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "sync/ITunesImportPlaylistOptions.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesPlaylistBackup.h"
#include "sync/ITunesPlaylistExporter.h"
#include "sync/ui/ITunesFolderBrowser.h"
#include "sync/ui/ITunesRestorePlaylistsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr const char* kSender = "ITunesImportPlaylistForm";
const QString kSection = QStringLiteral("Settings\\ITPlaylistExport");

const TTranslator Tr("TITunesImportPlaylistForm");

// Lets repaints and clicks through while a long job holds the GUI thread. Handlers run inside this
// call, so a caller must expect changed state afterwards, m_cancel above all.
void Pump() { QCoreApplication::processEvents(); }

// Replaces the file with the byte mark FF FE and the lines, each ended by CR LF, the last one too.
// An empty list gives a file of just the two mark bytes. Returns false when the file can't be
// opened or a write comes up short.
bool WriteUtf16Lines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // size() counts UTF-16 units, not bytes: "ab" with its CR LF is 4 units, so 8 bytes are taken.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return f.write("\xFF\xFE", 2) == 2 && f.write(utf16) == utf16.size();
}

} // namespace

// Adds its controls to the tree and layout of the base form and wires the handlers, but starts no
// iTunes work. m_backup is created in the initialiser list because callbacks are hung on it at the
// end and Backup() dereferences it unchecked.
TITunesImportPlaylistForm::TITunesImportPlaylistForm(QWidget* parent, const QString& name)
    : TITunesSelectFolderForm(parent, name), m_backup(std::make_unique<TITunesPlaylistBackup>())
{
    setWindowTitle(Tr("Playlisten aus iTunes sichern"));
    lblDialog->setText(Tr("Playlisten aus iTunes sichern"));
    lblDialogDescription->setText(Tr("Markieren Sie alle Playlisten, die Melomark aus iTunes in Ihr Dateinsystem exportieren soll. Sie können "
                                     "hierbei eine flache Liste erstellen oder aber die Struktur von iTunes übernehmen."));
    setProperty("HelpKeyword", QStringLiteral("iTunes_playlistbackup.htm"));
    ResizeDesignedDialog(this, 680, 520);
    btNew->hide();
    lTree->setText(Tr("iTunes Ordner und Playlisten"));
    lTree->show();
    auto* buttons = new QWidget(Body);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btSelectAll = new QPushButton(Tr("Alle"), buttons);
    btSelectAll->setObjectName(QStringLiteral("btSelectAll"));
    btSelectAll->setToolTip(Tr("Alle Playlisten markieren - 2x klicken, um auch die Systemplaylisten zu markieren"));
    btSelectNone = new QPushButton(Tr("Keine"), buttons);
    btSelectNone->setObjectName(QStringLiteral("btSelectNone"));
    btSelectNone->setToolTip(Tr("Alle Playlisten abwählen"));
    row->addWidget(btSelectAll);
    row->addWidget(btSelectNone);
    row->addStretch(1);
    // The grid of Body: these buttons take row 2 of column 0, the options column 1 across rows 0
    // to 2, and the status box row 3 across both columns.
    BodyLayout->addWidget(buttons, 2, 0);

    auto* options = new QWidget(Body);
    auto* o = new QVBoxLayout(options);
    o->setContentsMargins(8, 0, 0, 0);
    o->addWidget(new QLabel(Tr("Zielverzeichnis"), options));
    auto* targetRow = new QHBoxLayout;
    cTargetFolder = new QComboBox(options);
    cTargetFolder->setObjectName(QStringLiteral("cTargetFolder"));
    cTargetFolder->setEditable(true);
    Button1 = new QPushButton(Tr("Auswählen"), options);
    Button1->setObjectName(QStringLiteral("Button1"));
    targetRow->addWidget(cTargetFolder, 1);
    targetRow->addWidget(Button1);
    o->addLayout(targetRow);
    cKeepFolderStructure = new QCheckBox(Tr("Ordnerstruktur von iTunes in Dateisystem übernehmen"), options);
    cKeepFolderStructure->setObjectName(QStringLiteral("cKeepFolderStructure"));
    o->addWidget(cKeepFolderStructure);
    auto* unicode = new QLabel(Tr("Wenn die Playliste Dateinamen im Unicode-Format enthält:"), options);
    unicode->setWordWrap(true);
    o->addWidget(unicode);
    // Both radio buttons have the same parent, which makes Qt treat them as exclusive. A run reads
    // cUTF8 alone; cUTF16 simply stands for UTF8 = false.
    cUTF8 = new QRadioButton(Tr("Im UTF-8 Format speichern (standard)"), options);
    cUTF8->setObjectName(QStringLiteral("cUTF8"));
    cUTF16 = new QRadioButton(Tr("Als PLS-Playliste speichern"), options);
    cUTF16->setObjectName(QStringLiteral("cUTF16"));
    o->addWidget(cUTF8);
    o->addWidget(cUTF16);
    o->addStretch(1);
    BodyLayout->addWidget(options, 0, 1, 3, 1);
    BodyLayout->setColumnStretch(0, 1);
    BodyLayout->setColumnStretch(1, 1);

    gbStatus = new QGroupBox(Tr(" Fortschritt / Status "), Body);
    gbStatus->setObjectName(QStringLiteral("gbStatus"));
    auto* s = new QGridLayout(gbStatus);
    lStatus = new QLabel(gbStatus);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    ProgressBar = new QProgressBar(gbStatus);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // An empty bar (a range of 0..0 would show Qt's busy indicator).
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    lElapsed = new QLabel(gbStatus);
    lElapsed->setObjectName(QStringLiteral("lElapsed"));
    lElapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lElapsed->hide();
    s->addWidget(lStatus, 0, 0, 1, 2);
    s->addWidget(ProgressBar, 1, 0);
    s->addWidget(lElapsed, 1, 1);
    s->setColumnStretch(0, 1);
    BodyLayout->addWidget(gbStatus, 3, 0, 1, 2);

    btnLog = new QPushButton(Tr("Protokoll anzeigen"), this);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    btnLog->setGeometry(8, btnOK->y(), 140, btnOK->height());
    SetAnchors(btnLog, akLeft | akBottom);
    btnLog->hide();
    btnOK->setText(Tr("&Starten"));

    PopupMenuTree = new QMenu(this);
    PopupMenuTree->setObjectName(QStringLiteral("PopupMenuTree"));
    mnCheckSubnodes = PopupMenuTree->addAction(ExtractProgramIcon(154), Tr("Alle Playlisten unterhalb wählen"));
    mnCheckSubnodes->setObjectName(QStringLiteral("mnCheckSubnodes"));
    mnUncheckSubnodes = PopupMenuTree->addAction(ExtractProgramIcon(57), Tr("Alle Playlisten unterhalb abwählen"));
    mnUncheckSubnodes->setObjectName(QStringLiteral("mnUncheckSubnodes"));

    TITunesFolderBrowser* b = Browser();
    // Set before initialise hands over the folder model, so that smart and special playlists get
    // nodes as well. Without those nodes, mode 0 of SetCheckStates would have nothing more to tick
    // than mode 2.
    b->ShowFolders = b->ShowEditablePlaylists = b->ShowOtherPlaylists = true;
    b->OnSelect = nullptr;
    // Refused during loading and during a run, since the menu's actions change the ticks that the
    // export is walking through. The position is relative to the viewport, hence the mapping
    // through it and not through the tree.
    connect(b->Tree(), &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (m_initialised && !m_running)
            PopupMenuTree->popup(Browser()->Tree()->viewport()->mapToGlobal(pos));
    });
    connect(b->Tree(), &QTreeWidget::itemChanged, this, [this] { UpdateOKButton(); });
    // Without a current item both actions pass nullptr, which SetCheckStates takes as the whole
    // tree.
    connect(mnCheckSubnodes, &QAction::triggered, this, [this] { SetCheckStates(Browser()->Tree()->currentItem(), 0); });
    connect(mnUncheckSubnodes, &QAction::triggered, this, [this] { SetCheckStates(Browser()->Tree()->currentItem(), 1); });
    connect(btSelectAll, &QPushButton::clicked, this, [this] { btSelectAllClick(); });
    // Forgetting the last click on "Alle" makes the next one count as a first click again, even
    // within the three seconds.
    connect(btSelectNone, &QPushButton::clicked, this, [this] {
        m_lastAllClick = -1;
        SetCheckStates(nullptr, 1);
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        QString folder;
        if (SelectFolderDialog(this, Tr("Verzeichnis auswählen"), cTargetFolder->currentText(), folder))
            cTargetFolder->setEditText(GetLongFileName(folder));
    });
    connect(btnLog, &QPushButton::clicked, this, [] {
        if (!ShellOpen(QFile::encodeName(LogFileName())))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not open ") + LogFileName());
    });
    // A single shot, so that initialise is called from the event loop after FormCreate has
    // returned, and just once per start.
    ShowTimer = new QTimer(this);
    ShowTimer->setSingleShot(true);
    ShowTimer->setInterval(50);
    TimerElapsed = new QTimer(this);
    TimerElapsed->setInterval(250);
    // The formatter is given a fraction of a day: 86400000 ms are one day, so 90000 ms become
    // about 0.00104, which is a minute and a half.
    connect(TimerElapsed, &QTimer::timeout, this,
            [this] { lElapsed->setText(FormatDaysAndTime(double(m_started.elapsed()) / 86400000.0)); });
    // ok starts as false, so the start-up counts as failed unless initialise gets to its end.
    // m_initialised has to be set before UpdateOKButton, which reads it.
    connect(ShowTimer, &QTimer::timeout, this, [this] {
        bool ok = false;
        m_initialising = true;
        RunLogged([this, &ok] { ok = initialise(); });
        m_initialising = false;
        lStatus->setStyleSheet(QString());
        setInputsEnabled(true);
        m_initialised = ok;
        UpdateOKButton();
        if (!ok) {
            // The close is put off to a later timer event so that this handler has returned by
            // then. With the form as context object, the call is dropped if the form is destroyed
            // first.
            QTimer::singleShot(50, this, [this] { TDialogBaseForm::reject(); });
            return;
        }
        SetStatus(Tr("Bereit."));
    });
    m_backup->OnStatus = [this](const QString& text) { SetStatus(text); };
    // Pumps before reading the flag, so that a click on the cancel button still waiting in the
    // queue counts for this very query.
    m_backup->Cancelled = [this] {
        Pump();
        return m_cancel;
    };
}

TITunesImportPlaylistForm::~TITunesImportPlaylistForm() = default;

// btnOKClick writes this file and btnLog opens it. The name is appended as it is, so the folder
// must end with a separator.
QString TITunesImportPlaylistForm::LogFileName() { return GetApplicationDataFolder() + QStringLiteral("ITunesPlaylistBackup.txt"); }

// Leaves the dialog locked: the inputs stay disabled until the ShowTimer handler has run
// initialise.
void TITunesImportPlaylistForm::FormCreate()
{
    TITunesSelectFolderForm::FormCreate();
    SetDialogImage(131);
    const TITunesImportPlaylistOptions options = TITunesImportPlaylistOptions::Load();
    cKeepFolderStructure->setChecked(options.KeepFolderStructure);
    const bool utf8 = options.UTF8;
    cUTF8->setChecked(utf8);
    cUTF16->setChecked(!utf8);
    // Kept as a member because btnOKClick adds the target of a run to it. The default folder is
    // filled in after the binding, and just when that left the edit field empty.
    m_targets = std::make_unique<TMRUList>(kSection + QStringLiteral("\\MRU"), 15);
    BindMRUList(*m_targets, cTargetFolder);
    if (cTargetFolder->currentText().isEmpty())
        cTargetFolder->setEditText(TITunesRestorePlaylistsForm::DefaultBackupFolder());
    btnCancel->setText(Tr("S&chließen"));
    setInputsEnabled(false);
    ShowTimer->start();
}

// Works unevenly on purpose of its callers: disabling also turns off btnOK, but enabling leaves it
// alone, so UpdateOKButton has to follow. btnCancel is not in the list because it must stay usable
// to stop a run.
void TITunesImportPlaylistForm::setInputsEnabled(bool enable)
{
    for (QWidget* w : QList<QWidget*>{Browser()->Tree(), btSelectAll, btSelectNone, cTargetFolder, Button1, cKeepFolderStructure, cUTF8,
                                      cUTF16, btnLog})
        w->setEnabled(enable);
    if (!enable)
        btnOK->setEnabled(false);
}

// Cuts the text to 500 characters and pumps so that the label is repainted during a job. Calling
// it can therefore run other handlers.
void TITunesImportPlaylistForm::SetStatus(const QString& text)
{
    lStatus->setText(text.left(500));
    Pump();
}

// A negative position empties the bar; otherwise the bar shows position out of maximum. A changed
// maximum starts the bar afresh, which lets loading and exporting share it.
void TITunesImportPlaylistForm::SetProgress(int position, int maximum)
{
    if (position < 0) {
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(0);
        Pump();
        return;
    }
    if (maximum != ProgressBar->maximum()) {
        // At least 1, since a maximum of 0 would give the range 0..0 and with it the busy
        // indicator.
        ProgressBar->setRange(0, qMax(1, maximum));
        ProgressBar->setValue(0);
    }
    // Limits redrawing to about one update in 50 ms. After an update at 0 ms, a call at 20 ms
    // leaves the bar as it is and one at 60 ms moves it. Events are pumped either way.
    if (!m_lastProgress.isValid() || m_lastProgress.elapsed() > 50) {
        ProgressBar->setValue(qMin(position, ProgressBar->maximum()));
        m_lastProgress.restart();
    }
    Pump();
}

// Returns false after telling the user when iTunes or its folders can't be read. The exporter is
// moved to m_exporter after LoadFolders has succeeded, so a failure leaves m_exporter null.
bool TITunesImportPlaylistForm::initialise()
{
    lStatus->setStyleSheet(QStringLiteral("color: palette(highlight)"));
    SetStatus(Tr("Starte iTunes..."));
    THourglass wait;
    try {
        auto exporter = std::make_unique<TITunesPlaylistExporter>();
        exporter->OnStatus = [this](const QString& text) { SetStatus(text); };
        exporter->OnProgress = [this](int position, int maximum) { SetProgress(position, maximum); };
        exporter->LoadFolders();
        m_exporter = std::move(exporter);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CreateExporter"), &e);
        const QString text = Tr("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!");
        lStatus->setStyleSheet(QStringLiteral("color: red"));
        SetStatus(text);
        ShowError(text + QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // The browser gets a plain pointer, while m_exporter keeps the ownership. The exporter has to
    // stay alive as long as the tree is used, because the export looks up its entries through the
    // browser.
    SetFolderAccess(m_exporter->FolderAccess.get());
    if (QTreeWidgetItem* root = Browser()->RootNode())
        ExpandAll(root, true);
    // Needed for more than the ticks: SetCheckStates is also what gives the playlist nodes their
    // check boxes.
    SetCheckStates(nullptr, 2);
    return true;
}

// Walks the node and everything below it, or all top-level items for nullptr, and sets boxes and
// ticks anew. Earlier ticks in that part are lost.
void TITunesImportPlaylistForm::SetCheckStates(QTreeWidgetItem* node, int mode)
{
    QTreeWidget* tree = Browser()->Tree();
    // Without the blocker, the node changes would emit itemChanged, and its handler counts the
    // ticks of the whole tree again. One call of UpdateOKButton at the end replaces that.
    const QSignalBlocker block(tree);
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        const TITunesNodeData d = TITunesFolderBrowser::NodeData(n);
        // Only playlists have check boxes; folders and the root never.
        n->setData(0, Qt::CheckStateRole, QVariant());
        n->setFlags(n->flags() & ~Qt::ItemIsUserCheckable);
        if (d.PlaylistID >= 0 && d.NotFolder) {
            n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
            // A playlist with NotEditable set is ticked in mode 0 and unticked in modes 1 and 2;
            // one without it is ticked in modes 0 and 2.
            const bool on = mode == 0 || (mode == 2 && !d.NotEditable);
            n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    if (node)
        walk(node);
    else
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
    UpdateOKButton();
}

void TITunesImportPlaylistForm::btSelectAllClick()
{
    // A second click soon after the first also takes the smart and special playlists.
    const qint64 now = WindowClockNowMs();
    // -1 means no click yet. Clicks at 10000 and 12500 ms are 2500 apart, so the second uses mode
    // 0. The time is renewed by each click, so a third at 15000 ms does so too.
    const bool again = m_lastAllClick >= 0 && now - m_lastAllClick < 3000;
    m_lastAllClick = now;
    SetCheckStates(nullptr, again ? 0 : 2);
}

int TITunesImportPlaylistForm::countChecked(QTreeWidgetItem* node) const
{
    int n = 0;
    QTreeWidget* tree = Browser()->Tree();
    for (QTreeWidgetItemIterator it(node ? node : tree->topLevelItem(0)); *it; ++it)
        if ((*it)->data(0, Qt::CheckStateRole).isValid() && (*it)->checkState(0) == Qt::Checked)
            ++n;
    return n;
}

void TITunesImportPlaylistForm::UpdateOKButton()
{
    // The order matters: the test for a top-level item comes before countChecked, which starts its
    // iterator at the first one and needs it to exist.
    btnOK->setEnabled(m_initialised && !m_running && Browser()->Tree()->topLevelItemCount() > 0 && countChecked(nullptr) > 0);
}

// Replaces the usual closing on OK: the export runs and the dialog stays open for another one.
void TITunesImportPlaylistForm::accept()
{
    RunLogged([this] { btnOKClick(); });
}

// Closes the dialog when idle. During a run it merely requests the stop, and the dialog stays open
// until the user closes it later.
void TITunesImportPlaylistForm::reject()
{
    if (!m_running) {
        TDialogBaseForm::reject();
        return;
    }
    // This is reached from an event pumped inside the export, so the export stands still until the
    // question is answered.
    if (MessageBoxQuestion(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), TQuestionKind::Confirmation, {qbYes, qbNo}) == qbNo)
        return;
    m_cancel = true;
    // Prevents a second question while the export winds down; btnOKClick enables the button again
    // at its end.
    btnCancel->setEnabled(false);
}

// Runs one export from start to finish within this call. The guard is needed because events are
// pumped meanwhile and could bring another OK.
void TITunesImportPlaylistForm::btnOKClick()
{
    if (m_running || !m_initialised)
        return;
    const QString target = cTargetFolder->currentText().trimmed();
    if (target.isEmpty()) {
        ShowError(Tr("Ungültiger Wert"));
        return;
    }
    lElapsed->clear();
    m_targets->Add(target);
    // Saved before the export, so the choices are remembered even if the run is cancelled or
    // fails.
    TITunesImportPlaylistOptions options;
    options.KeepFolderStructure = cKeepFolderStructure->isChecked();
    options.UTF8 = cUTF8->isChecked();
    options.Save();
    m_backup->KeepFolderStructure = cKeepFolderStructure->isChecked();
    m_backup->UTF8 = cUTF8->isChecked();
    m_backup->BeginRun(target);
    m_started.start();
    lElapsed->show();
    TimerElapsed->start();
    m_cancel = false;
    // Set before anything below pumps events, so that closing the dialog from now on leads to the
    // question in reject.
    m_running = true;
    setInputsEnabled(false);
    btnCancel->setText(Tr("Abbrechen"));
    m_counter = 0;
    // Taken once, as the tree is disabled by now and the ticks can't be changed by the user during
    // the run.
    m_total = countChecked(nullptr);
    // The export pumps events, during which the form could be destroyed. The pointer is then null
    // and the clean-up after the walk is left out.
    QPointer<TITunesImportPlaylistForm> self(this);
    try {
        exportCheckedPlaylists(Browser()->Tree()->topLevelItem(0));
    } catch (const std::exception& e) {
        // An exception ends the walk, but its text joins the messages, so it reaches the log file
        // and the clean-up below still runs.
        LogException(kSender, QStringLiteral("btnOKClick"), &e);
        m_backup->Messages << QString::fromUtf8(e.what());
    }
    if (!self)
        return;
    // The log file is written just when there are messages. After a run without them the button is
    // hidden, and a file from an earlier run stays on disk.
    if (m_backup->Messages.isEmpty()) {
        btnLog->hide();
    } else {
        if (!WriteUtf16Lines(LogFileName(), m_backup->Messages))
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write ") + LogFileName());
        btnLog->show();
    }
    TimerElapsed->stop();
    m_running = false;
    btnCancel->setText(Tr("S&chließen"));
    btnCancel->setEnabled(true);
    setInputsEnabled(true);
    SetProgress(-1, -1);
    SetStatus(Tr("Bereit."));
    // Comes after m_running is cleared and the inputs are enabled, since setInputsEnabled doesn't
    // turn btnOK on again.
    UpdateOKButton();
}

// Handles the node itself and then its children in order. A cancel is noticed before a node and
// between children, so the whole recursion ends once the current playlist is done. A null node is
// ignored.
void TITunesImportPlaylistForm::exportCheckedPlaylists(QTreeWidgetItem* node)
{
    if (!node || m_cancel)
        return;
    if (node->data(0, Qt::CheckStateRole).isValid() && node->checkState(0) == Qt::Checked) {
        // Counted before saving, and also for a node without a model entry, so that three ticked
        // nodes give 1, 2 and 3 of 3.
        SetProgress(++m_counter, m_total);
        if (const TItunesFolderData* entry = Browser()->EntryOf(node))
            m_backup->SavePlaylistFile(*entry);
    }
    for (int i = 0; i < node->childCount() && !m_cancel; ++i)
        exportCheckedPlaylists(node->child(i));
}
