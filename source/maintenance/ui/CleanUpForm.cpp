/*
 * Shows the pairs a clean-up review holds, a sorted-out file on the left and its kept counterpart
 * on the right, and lets the user decide them singly or in bulk. The review object owns the rows;
 * the list model and the form address them by index, so each change to the review is followed by a
 * model reset and a new selection. A selection change starts a short timer, which rebuilds both
 * panes, their comparison marks and, for a single row, a background frequency analysis. Deciding
 * commands read the left pane, run in the review, then refill the list near the decided rows.
 */
#include "maintenance/ui/CleanUpForm.h"
#include "core/Translator.h"
#include "maintenance/ui/CleanUpImages.h"

#include "analysis/FileAnalyzer.h"
#include "analysis/FileAnalyzerThread.h"
#include "analysis/SearchTriggerFrequencyThread.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "core/ui/RootForm.h"
#include "core/ui/SmallControls.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Settings.h"
#include "editing/ExternalTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/DetailSearchForm.h"
#include "import/Merge.h"
#include "maintenance/CleanUpLayout.h"
#include "maintenance/DuplicateSearch.h"
#include "maintenance/ui/ArchiveDuplicatesForm.h"
#include "player/ToolPlayer.h"

#include <memory>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TTranslator Tr("TCleanUpForm");

// Caps how many selected rows showDetails merges into the panes, so selecting thousands of rows
// doesn't write every field thousands of times. The focused row is added on top of this limit.
constexpr int kMaxDetailRows = 101;
// These backgrounds carry the result of compareFields: green for identical text, yellow for text
// differing only in case, red for anything else. ColourName recognises them by exact value, so a
// changed shade has to stay one of these constants.
const QColor kGreen(220, 255, 220), kYellow(255, 255, 200), kRed(255, 220, 220);

// Mark image codes of the details: 0 none, 1 smaller, 2 equal, 3 greater.
int ImageOfCode(int code)
{
    switch (code) {
    case 1: return cmSmaller;
    case 2: return cmEqual;
    case 3: return cmGreater;
    case 4: return 65;
    default: return -1;
    }
}

QPixmap Image16(int index) { return CleanUpImage16(index); }

// The entries stand in the order of the cf... field constants, because the arrays are indexed by
// them. The names end up in the object names of the edits ("eLartist") and in DetailRows, so
// renaming one changes both.
const char* const kFieldNames[cfFieldCount] = {"artist", "moreartists", "album", "title", "date",
                                               "size", "bitrate", "channel", "duration", "filename"};

QString StatusText(const TCleanUpRecord& r) { return r.Preview ? Tr("neu importiert") : Tr("bestand"); }

QString ColourName(const QColor& c)
{
    if (c == kGreen)
        return QStringLiteral("green");
    if (c == kYellow)
        return QStringLiteral("yellow");
    if (c == kRed)
        return QStringLiteral("red");
    // Grey is what clearRight gives to fields that can't be edited; it is reported as "silver".
    // Anything not listed here, such as the white of an empty editable field, falls through to
    // "white".
    if (c == QColor(Qt::lightGray) || c == QColor(192, 192, 192))
        return QStringLiteral("silver");
    return QStringLiteral("white");
}

// Keeps the background and the red flag as properties beside the palette. Callers that change only
// one of the two read the other back from the property, and forcedValue uses the red flag to tell
// that the selected rows disagree. Setting the palette directly would bypass both.
void SetFieldColours(QLineEdit* e, const QColor& back, bool redText)
{
    e->setProperty("mmkBack", back);
    e->setProperty("mmkRed", redText);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, redText ? QColor(Qt::red) : e->isReadOnly() ? QColor(Qt::darkGray) : QColor(Qt::black));
    e->setPalette(p);
}

} // namespace

// The rows of the list: the review's rows in display order (sorted, maybe
// filtered); columns status, file and the five marks.
class TCleanUpListModel : public QAbstractTableModel {
public:
    // Holds the review by reference and copies nothing, so whoever changes the review's rows must
    // call Reset afterwards.
    explicit TCleanUpListModel(const TCleanUpReview& review, QObject* parent)
        : QAbstractTableModel(parent), m_review(review)
    {
    }
    // Maps a display position to an index in the review's rows. With {4, 0, 2} the second line of
    // the list shows review row 0.
    QList<int> Rows;
    int SortColumn = ColId(TCleanUpListColumn::FileName);
    Qt::SortOrder Order = Qt::AscendingOrder;

    // Replaces the visible rows and sorts them by the remembered column, so a refill keeps the
    // order the user chose. A model reset drops the view's selection and current index; callers
    // select again afterwards.
    void Reset(const QList<int>& rows)
    {
        beginResetModel();
        Rows = rows;
        applySort();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : CleanUpListColumnCount; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The names are only marked for translation here and looked up when asked for, as a static
        // table is built once. Their order has to match the list's column constants.
        static const char* const names[CleanUpListColumnCount] = {QT_TRANSLATE_NOOP("TCleanUpForm", "Status"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Dateiname"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Datum"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Dateigröße"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Dauer"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Bitrate"),
                                            QT_TRANSLATE_NOOP("TCleanUpForm", "Channelmode")};
        return section >= 0 && section < CleanUpListColumnCount ? Tr(names[section]) : QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The review may already have fewer rows while this model still holds the old indexes,
        // until Reset is called. The last check answers such a request with an empty value instead
        // of reading past the end.
        if (!index.isValid() || index.row() >= Rows.size() || Rows[index.row()] >= m_review.Rows.size())
            return {};
        const TCleanUpRow& row = m_review.Rows[Rows[index.row()]];
        const int c = index.column();
        if (CleanUpListCol(c) == TCleanUpListColumn::Status) {
            if (role == Qt::DisplayRole)
                return StatusText(row.Left);
            if (role == Qt::DecorationRole)
                return Image16(row.Left.Preview ? 64 : 71);
        } else if (CleanUpListCol(c) == TCleanUpListColumn::FileName) {
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return row.Left.File;
        } else {
            if (role == Qt::DecorationRole)
                return Image16(TCleanUpReview::Marks(row).value(MarkOfListColumn(c)));
            // Hands out the plain mark value under UserRole, since the mark columns show only a
            // picture and have no display text.
            if (role == Qt::UserRole)
                return TCleanUpReview::Marks(row).value(MarkOfListColumn(c));
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
        }
        return {};
    }
    void sort(int column, Qt::SortOrder order) override
    {
        // The column and order are stored, not just applied, because Reset sorts with them again
        // and the header's click handler compares against them to choose the next direction.
        SortColumn = column;
        Order = order;
        emit layoutAboutToBeChanged();
        applySort();
        emit layoutChanged();
    }

private:
    void applySort()
    {
        const auto& rows = m_review.Rows;
        auto key = [&](int i) -> QString {
            if (CleanUpListCol(SortColumn) == TCleanUpListColumn::Status)
                return StatusText(rows[i].Left);
            return rows[i].Left.File;
        };
        // The sort is stable, so rows with equal keys keep their previous order: sorting by file
        // name and then by a mark column leaves the names in order within each mark. Both
        // directions compare strictly, so equal rows are never "less" than each other, which the
        // algorithm requires.
        std::stable_sort(Rows.begin(), Rows.end(), [&](int a, int b) {
            int c;
            if (MarkOfListColumn(SortColumn) >= 0) {
                // Mark columns by the mark's value (smaller before equal before greater).
                auto rank = [](int m) { return m == cmSmaller ? 0 : m == cmEqual ? 1 : 2; };
                // The difference of the ranks acts as the comparison result. A smaller mark
                // against an equal one gives 0 - 1 = -1 and comes first when ascending; two equal
                // marks give 0 and keep their order.
                c = rank(TCleanUpReview::Marks(rows[a]).value(MarkOfListColumn(SortColumn)))
                    - rank(TCleanUpReview::Marks(rows[b]).value(MarkOfListColumn(SortColumn)));
            } else {
                c = key(a).compare(key(b), Qt::CaseInsensitive);
            }
            return Order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    }
    const TCleanUpReview& m_review;
};

TCleanUpForm::TCleanUpForm(QWidget* parent, const QString& name) : TDialogBaseWithStatusbarForm(parent, name)
{
    // The designed size; the anchored controls of the base follow at once.
    ResizeDesignedDialog(this, 900, 660);
    setMinimumSize(640, 480);
    lblDialog->setText(Tr("Dubletten überprüfen"));
    lblDialogDescription->setText(
        Tr("Im unteren Bereich sehen Sie eine Liste der zu löschenden Dubletten (Dateien, die beim letzten Import als Duplikat "
           "aussortiert wurden). Sie können hier die Datei dennoch importieren bzw. den Protokolleintrag abhaken, um alles so zu "
           "lassen wie es ist."));
    // The build order matters: the layout sets this model on the list and puts the actions in the
    // toolbars, and the menus go into the menu bar the layout creates. Handlers connected in
    // buildLayout start timers created further down, so the sliders and the selection must not
    // change before those exist.
    m_model = new TCleanUpListModel(m_review, this);
    buildActions();
    buildLayout();
    buildMenus();

    // The base dialog's buttons give way to "Schließen", the progress bar and "Abbrechen".
    btnOK->hide();
    btnCancel->hide();
    btnCancel->setEnabled(false);
    btClose = new QPushButton(Tr("Schließen"), pnlBottomTop);
    btClose->setObjectName(QStringLiteral("btClose"));
    const int w = pnlBottomTop->width();
    // The bottom controls are placed from the right edge. On a panel 900 wide this button starts
    // at 900 - 8 - 81 = 811, the abort button at 722, and the progress bar runs from 100 to 714,
    // which leaves gaps of 8 pixels. The anchors keep these distances when the window is resized.
    btClose->setGeometry(w - 8 - 81, 45 - 8 - 25 - 4, 81, 25);
    SetAnchors(btClose, akRight | akBottom);
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    btHelp = new QPushButton(Tr("Hilfe"), pnlBottomTop);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    btHelp->setGeometry(8, 45 - 8 - 25 - 4, 81, 25);
    SetAnchors(btHelp, akLeft | akBottom);
    connect(btHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("cleanup.htm")); });
    ProgressBar1 = new QProgressBar(pnlBottomTop);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(100, 45 - 8 - 25 - 2, w - 100 - 8 - 81 - 8 - 81 - 8, 20);
    SetAnchors(ProgressBar1, akLeft | akRight | akBottom);
    ProgressBar1->hide();
    btAbort = new QPushButton(Tr("Abbrechen"), pnlBottomTop);
    btAbort->setObjectName(QStringLiteral("btAbort"));
    btAbort->setGeometry(w - 8 - 81 - 8 - 81, 45 - 8 - 25 - 4, 81, 25);
    SetAnchors(btAbort, akRight | akBottom);
    btAbort->hide();
    // Only raises a flag. The running import notices it the next time it asks the Cancelled
    // callback below, so the work stops between steps and not in the middle of one.
    connect(btAbort, &QPushButton::clicked, this, [this] { m_abortRequested = true; });

    lStatusPos = new QLabel(StatusBar1);
    lStatusPos->setObjectName(QStringLiteral("lStatusPos"));
    lStatusPos->setMinimumWidth(75);
    StatusBar1->addWidget(lStatusPos);
    lStatusText = new QLabel(StatusBar1);
    lStatusText->setObjectName(QStringLiteral("lStatusText"));
    lStatusText->setMinimumWidth(50);
    StatusBar1->addWidget(lStatusText, 1);

    m_positionTimer = new TTimer(this, 100);
    m_positionTimer->OnTimer = [this] { positionTick(); };
    // Dragging the volume slider produces many value changes. They only start this timer, and the
    // player gets the slider's value as it stands when the timer fires.
    m_volumeTimer = new TTimer(this, 10);
    m_volumeTimer->SingleShot = true;
    m_volumeTimer->OnTimer = [this] {
        if (m_player)
            m_player->SetVolume(tbVolume->value());
    };
    // Follows volume changes made elsewhere. It leaves the slider alone while the user holds it or
    // while a new value is still waiting in m_volumeTimer, as the player's old volume would
    // otherwise jump back over the user's. Signals are blocked so that this update isn't sent to
    // the player as a new volume.
    m_volumeFollow = new TTimer(this, 100);
    m_volumeFollow->OnTimer = [this] {
        if (m_player && !tbVolume->isSliderDown() && !m_volumeTimer->Enabled()) {
            const QSignalBlocker block(tbVolume);
            tbVolume->setValue(m_player->Volume());
        }
    };
    m_fillTimer = new TTimer(this, 20);
    m_fillTimer->SingleShot = true;
    m_fillTimer->OnTimer = [this] { Fill(); };
    // The list reacts to selection changes after a short delay (kept within 20..200 ms).
    const int delay = std::clamp(RegistryReadIntegerDefault(QStringLiteral("Storage\\Explorer"), QStringLiteral("ListChangeDelay"), 70), 20, 200);
    m_selectionTimer = new TTimer(this, delay);
    m_selectionTimer->SingleShot = true;
    m_selectionTimer->OnTimer = [this] {
        showDetails();
        UpdateActions();
    };

    m_review.AskMissingFile = [](const QString& file) {
        return MessageBoxQuestion(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(file), TQuestionKind::Error,
                                  {qbAbort, qbRetry, qbIgnore});
    };
    m_review.OnProgress = [this](int done, int total) {
        // The maximum is at least 1, because a QProgressBar with the range 0 to 0 shows an endless
        // busy animation.
        ProgressBar1->setRange(0, std::max(1, total));
        ProgressBar1->setValue(done);
    };
    // Long imports pump events between rows so that "Abbrechen" can be
    // pressed; other work (the fill) runs through.
    m_review.Cancelled = [this] {
        // Outside beginBusy and endBusy nothing is pumped and nothing is cancelled. Inside,
        // processEvents can run any waiting handler in the middle of the import, which is why
        // UpdateActions disables the deciding, undo, search and filter commands while m_busy is
        // set.
        if (!m_busy)
            return false;
        QCoreApplication::processEvents();
        return m_abortRequested;
    };
    // The leading :: picks the free function; the member of the same name would hide it. This and
    // the two callbacks below are replaceable function objects, and their callers test them for
    // being empty first.
    ShowInFileManager = [](const QString& path, bool select) { ::ShowInFileManager(path, select); };
    // The argument goes in as the proposal and comes back as the answer; it is written only after
    // the dialog was accepted, so a cancel leaves it untouched. A folder id missing from the combo
    // box leaves the dialog's own choice standing, which is then what is returned.
    AskValues = [this](TEditValues& v) {
        std::unique_ptr<TEditTitleArtistAlbumForm> d(CreateMmkForm<TEditTitleArtistAlbumForm>(this));
        d->sTitle->setText(v.Title);
        d->sArtist->setEditText(v.Artist);
        d->sAlbum->setEditText(v.Album);
        const int fi = d->cFolder->findData(v.FolderId);
        if (fi >= 0)
            d->cFolder->setCurrentIndex(fi);
        if (d->exec() != QDialog::Accepted)
            return false;
        v.Title = d->sTitle->text();
        v.Artist = d->sArtist->currentText();
        v.Album = d->sAlbum->currentText();
        if (d->cFolder->currentData().isValid())
            v.FolderId = d->cFolder->currentData().toInt();
        return true;
    };
    AskSearch = [this](QStringList& texts) {
        std::unique_ptr<TDetailSearchForm> d(new TDetailSearchForm(this));
        d->SetSettingsPrefix(QStringLiteral("CleanUp"));
        if (d->exec() != QDialog::Accepted)
            return false;
        // Search relies on this order: file name, artist, album, title.
        texts = QStringList{d->EdFilename->text(), d->EdArtist->text(), d->EdAlbum->text(), d->EdTitle->text()};
        return true;
    };
    clearRight();
    UpdateActions();
}

void TCleanUpForm::ShowAlone(QWidget* owner, double importTime)
{
    // Runs the review as a modal dialog with no explorer and no player attached, so the play
    // commands stay disabled. Changes are committed once, after the dialog has closed, and only if
    // something was modified.
    std::unique_ptr<TCleanUpForm> f(CreateMmkForm<TCleanUpForm>(owner));
    f->SetImportTime(importTime);
    f->exec();
    if (f->Modified() && GlobalConnection)
        GlobalConnection->CommitTrans();
}

TCleanUpForm::~TCleanUpForm()
{
    // Covers a form destroyed without having been closed; after FormClose the jobs are gone and
    // the playback state is reset, so nothing runs twice. The threads aren't deleted or waited for
    // here: each one reports to its callback, which frees the analyzer itself once the form no
    // longer exists.
    for (TFileAnalyzerThread*& job : m_jobs)
        if (job) {
            job->Cancel();
            job = nullptr;
        }
    if (!m_playingFile.isEmpty() || m_startedPlayer)
        StopPlay();
    m_review.Rows.clear();
}

void TCleanUpForm::buildActions()
{
    // Creates one command. A negative image number means no icon. Adding the action to the form
    // itself keeps its shortcut working whether or not it also sits in a menu or toolbar.
    auto make = [this](QAction*& a, const char* name, const QString& text, int image, const QKeySequence& key = {}) {
        a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (image >= 0)
            a->setIcon(ExtractProgramIcon(image));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(a);
    };
    make(acAccept, "acAccept", Tr("Links löschen, Rechts erhalten"), 56, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    make(acImport, "acImport", Tr("Links importieren, Rechts überschreiben"), 102, QKeySequence(Qt::CTRL | Qt::Key_J));
    make(acImpAsDup, "acImpAsDup", Tr("Links importieren (und ggf. umbenennen), Rechts erhalten"), 1, QKeySequence(Qt::CTRL | Qt::Key_N));
    make(acRenameExisting, "acRenameExisting", Tr("Links löschen, Rechts umbenennen"), 139, QKeySequence(Qt::CTRL | Qt::Key_U));
    make(acArchiveDuplicates, "acArchiveDuplicates", Tr("Markierte Dubletten archivieren..."), 146);
    make(acQuit, "acQuit", Tr("Schließen"), 183);
    make(acExplorer, "acExplorer", Tr("Explorer link öffnen"), 91, QKeySequence(Qt::CTRL | Qt::Key_E));
    acExplorer->setToolTip(Tr("Quellverzeichnis öffnen"));
    make(acExplore2, "acExplore2", Tr("Explorer rechts öffnen"), 93);
    acExplore2->setToolTip(Tr("Zielverzeichnis öffnen"));
    make(acShowSpectrum, "acShowSpectrum", Tr("Frequenzspektrum anzeigen..."), 167, QKeySequence(Qt::CTRL | Qt::Key_T));
    make(acPlayLeft, "acPlayLeft", Tr("Linken Titel abspielen"), 130, QKeySequence(Qt::CTRL | Qt::Key_L));
    make(acPlayRight, "acPlayRight", Tr("Rechten Titel abspielen"), 132, QKeySequence(Qt::CTRL | Qt::Key_R));
    acPlayLeft->setCheckable(true);
    acPlayRight->setCheckable(true);
    make(acStop, "acStop", Tr("Wiedergabe stoppen"), 173, QKeySequence(Qt::CTRL | Qt::Key_P));
    make(acSelectAll, "acSelectAll", Tr("Alle markieren"), 155, QKeySequence(Qt::CTRL | Qt::Key_A));
    make(acUndo, "acUndo", Tr("Rückgängig"), 184, QKeySequence(Qt::CTRL | Qt::Key_Z));
    acUndo->setToolTip(Tr("Letzten Schritt rückgängig machen (Strg+Z)"));
    make(acResetResolved, "acResetResolved", Tr("Alle bearbeiteten Dubletten wieder anzeigen"), -1);
    make(acSearch, "acSearch", Tr("Suchen..."), 112, QKeySequence(Qt::CTRL | Qt::Key_F));
    make(acResetFilter, "acResetFilter", Tr("Filter zurücksetzen"), 88);
    make(acAutosizeColumns, "acAutosizeColumns", Tr("Optimale Spaltenbreite"), -1);

    // The deciding and playing commands act only while the review is the
    // active form (not while a dialog of its own is up).
    auto guarded = [this](QAction* a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [this, f] {
            if (!isActiveForm())
                return;
            // Exceptions have to end here, since they must not travel through Qt's signal
            // dispatch. endBusy brings back the controls if the command failed while they were
            // locked, and does nothing if they weren't.
            try {
                f();
            } catch (const std::exception& e) {
                LogException("TCleanUpForm", sender() ? sender()->objectName() : QString(), &e);
                endBusy();
                ShowError(QString::fromUtf8(e.what()));
            }
            UpdateActions();
        });
    };
    // Mind the case: Accept() decides the selected pairs, while accept(), used for closing below,
    // is QDialog's and ends the dialog.
    guarded(acAccept, [this] { Accept(); });
    guarded(acImport, [this] { Import(); });
    guarded(acImpAsDup, [this] { ImportAsDuplicate(); });
    guarded(acRenameExisting, [this] { RenameExisting(); });
    guarded(acQuit, [this] { accept(); });
    guarded(acExplorer, [this] { ExploreSide(csLeft); });
    guarded(acExplore2, [this] { ExploreSide(csRight); });
    guarded(acShowSpectrum, [this] { ShowSpectrum(); });
    guarded(acPlayLeft, [this] { PlaySide(csLeft); });
    guarded(acPlayRight, [this] { PlaySide(csRight); });
    guarded(acStop, [this] { StopPlay(); });
    guarded(acSelectAll, [this] {
        // The selection signal would refresh the panes only after the delay; the direct call shows
        // the merged details at once.
        List->selectAll();
        showDetails();
    });
    // The variant without the active-form check. It also leaves the busy state alone.
    auto plain = [this](QAction* a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [this, f] {
            try {
                f();
            } catch (const std::exception& e) {
                LogException("TCleanUpForm", QStringLiteral("Action"), &e);
                ShowError(QString::fromUtf8(e.what()));
            }
            UpdateActions();
        });
    };
    plain(acArchiveDuplicates, [this] { ArchiveDuplicates(); });
    plain(acUndo, [this] { Undo(); });
    plain(acResetResolved, [this] { ResetResolved(); });
    plain(acSearch, [this] { Search(); });
    plain(acResetFilter, [this] { ToggleFilter(); });
    plain(acAutosizeColumns, [this] {
        for (int c = 0; c < m_model->columnCount(); ++c)
            List->resizeColumnToContents(c);
    });
}

void TCleanUpForm::buildLayout()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    const int bottom = pnlBottom->height();
    client->setGeometry(0, DialogHeaderHeight, width(), height() - DialogHeaderHeight - bottom);
    SetAnchors(client, akAll);
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(6, 4, 6, 2);
    v->setSpacing(3);
    MainMenu = new QMenuBar(client);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    v->setMenuBar(MainMenu);

    lHint = new QLabel(Tr("Falls Sie ein und denselben Ordner mehrfach importiert haben, so werden die Identischen Dateien nicht angezeigt."),
                       client);
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setWordWrap(true);
    v->addWidget(lHint);
    lFileLeft = new QLabel(QStringLiteral("L:"), client);
    lFileLeft->setObjectName(QStringLiteral("lFileLeft"));
    lFileRight = new QLabel(QStringLiteral("R:"), client);
    lFileRight->setObjectName(QStringLiteral("lFileRight"));
    for (QLabel* l : {lFileLeft, lFileRight}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(l);
    }

    Splitter1 = new QSplitter(Qt::Horizontal, client);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    gbLeft = new QGroupBox(Tr(" L: Duplikat (Datei wurde aussortiert) "), Splitter1);
    gbLeft->setObjectName(QStringLiteral("gbLeft"));
    gbRight = new QGroupBox(Tr(" R: Bevorzugte Version (Datei bleibt erhalten) "), Splitter1);
    gbRight->setObjectName(QStringLiteral("gbRight"));
    static const char* const captions[cfFieldCount] = {
        QT_TRANSLATE_NOOP("TCleanUpForm", "Interpret"),  nullptr,
        QT_TRANSLATE_NOOP("TCleanUpForm", "Album"),      QT_TRANSLATE_NOOP("TCleanUpForm", "Titel"),
        QT_TRANSLATE_NOOP("TCleanUpForm", "Datum"),      QT_TRANSLATE_NOOP("TCleanUpForm", "Größe"),
        QT_TRANSLATE_NOOP("TCleanUpForm", "Bitrate"),    QT_TRANSLATE_NOOP("TCleanUpForm", "Stereomode"),
        QT_TRANSLATE_NOOP("TCleanUpForm", "Spieldauer"), QT_TRANSLATE_NOOP("TCleanUpForm", "Dateiname")};
    // The compare image column of each field (-1: none).
    const int markOf[cfFieldCount] = {-1, -1, -1, -1, mcDate, mcSize, mcBitrate, mcChannel, mcDuration, -1};
    for (int side = 0; side < 2; ++side) {
        QGroupBox* box = side == csLeft ? gbLeft : gbRight;
        auto* g = new QGridLayout(box);
        g->setContentsMargins(6, 4, 6, 4);
        g->setVerticalSpacing(2);
        const QString prefix = side == csLeft ? QStringLiteral("L") : QStringLiteral("R");
        int row = 0;
        for (int f = 0; f < cfFieldCount; ++f) {
            auto* e = new QLineEdit(box);
            e->setObjectName(QStringLiteral("e%1%2").arg(prefix, QLatin1String(kFieldNames[f])));
            m_fields[side][f] = e;
            // Only four text fields on the left can be edited, as they supply the values for an
            // import. The right pane just displays the kept file.
            const bool editable = side == csLeft && (f == cfArtist || f == cfMoreArtists || f == cfAlbum || f == cfTitle);
            e->setReadOnly(!editable);
            if (f == cfMoreArtists) {
                e->setToolTip(Tr("Zusätzliche Interpreten"));
                e->setMaximumWidth(90);
                // The additional artists share the first grid row with the artist, in the column
                // otherwise used for marks. That space is free because the artist has no mark. The
                // row counter isn't advanced and the null caption isn't used for this field.
                g->addWidget(e, 0, 2);
            } else {
                g->addWidget(new QLabel(Tr(captions[f]), box), row, 0);
                g->addWidget(e, row, 1);
                if (markOf[f] >= 0) {
                    auto* img = new QLabel(box);
                    img->setObjectName(QStringLiteral("img%1Mark%2").arg(prefix).arg(markOf[f]));
                    img->setFixedSize(16, 16);
                    m_marks[side][markOf[f]] = img;
                    g->addWidget(img, row, 2, Qt::AlignLeft);
                }
                ++row;
            }
            if (editable) {
                // textEdited fires for the user's typing but not for setText, so filling the panes
                // from a record doesn't count as typed.
                connect(e, &QLineEdit::textEdited, this, [this, e, f] {
                    // Typing makes the field the user's: black, and forced on every row.
                    m_typed[f] = true;
                    SetFieldColours(e, e->property("mmkBack").value<QColor>(), false);
                });
            }
        }
        auto* icons = new QHBoxLayout;
        auto image = [box](const QString& objectName, const QString& hint) {
            auto* l = new QLabel(box);
            l->setObjectName(objectName);
            l->setFixedSize(16, 16);
            l->setToolTip(hint);
            l->hide();
            return l;
        };
        QLabel* status = image(QStringLiteral("imgStatus") + prefix, QString());
        QLabel* error = image(QStringLiteral("imgError") + prefix, Tr("Der Titel enthält möglicherweise Wiedergabefehler"));
        // The error and bitrate pictures are fixed and only shown or hidden later; the status
        // picture depends on the record and is set in setRecord.
        error->setPixmap(Image16(72));
        QLabel* warn = image(QStringLiteral("imgBitrate") + prefix,
                             Tr("Die Bitrate entspricht möglicherweise nicht der tatächlichen Bitrate. Prüfen Sie gegebenfalls das "
                                "Frequenzspektrum manuell."));
        warn->setPixmap(Image16(73));
        icons->addWidget(status);
        icons->addWidget(error);
        icons->addWidget(warn);
        icons->addStretch(1);
        g->addLayout(icons, row, 0, 1, 3);
        (side == csLeft ? imgStatusLeft : imgStatusRight) = status;
        (side == csLeft ? imgErrorLeft : imgErrorRight) = error;
        (side == csLeft ? imgBitrateLeft : imgBitrateRight) = warn;
        g->setColumnStretch(1, 1);
    }
    v->addWidget(Splitter1);

    ToolBar1 = new QToolBar(client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    for (QAction* a : {acAccept, acImport, acImpAsDup, acRenameExisting, acArchiveDuplicates})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {acExplorer, acExplore2, acShowSpectrum})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {acUndo, acSearch, acResetFilter})
        ToolBar1->addAction(a);
    v->addWidget(ToolBar1);
    ToolBar2 = new QToolBar(client);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setIconSize(QSize(16, 16));
    for (QAction* a : {acPlayLeft, acPlayRight, acStop})
        ToolBar2->addAction(a);
    tbPosition = new QSlider(Qt::Horizontal, ToolBar2);
    tbPosition->setObjectName(QStringLiteral("tbPosition"));
    tbPosition->setToolTip(Tr("Position"));
    tbPosition->setRange(0, 100);
    tbPosition->setEnabled(false);
    tbPosition->setMinimumWidth(200);
    ToolBar2->addWidget(tbPosition);
    tbVolume = new QSlider(Qt::Horizontal, ToolBar2);
    tbVolume->setObjectName(QStringLiteral("tbVolume"));
    tbVolume->setToolTip(Tr("Lautstärke"));
    tbVolume->setRange(0, 100);
    tbVolume->setMaximumWidth(100);
    ToolBar2->addWidget(tbVolume);
    v->addWidget(ToolBar2);
    // The slider also changes when positionTick moves it. m_timerMoves marks that case; without
    // it, each tick would seek the player to a rounded position. For a user's move the slider's
    // percentage is turned into bytes: with a length of 5,000,000 and the slider at 50, the target
    // is 50,000 * 50 = 2,500,000.
    connect(tbPosition, &QSlider::valueChanged, this, [this](int value) {
        TToolPlayer::TPosition position;
        if (m_timerMoves || !m_player || !m_player->Position(position))
            return;
        if (position.LengthBytes > 0)
            m_player->Seek(position.LengthBytes / 100 * value);
    });
    connect(tbVolume, &QSlider::valueChanged, this, [this] { m_volumeTimer->Start(); });

    List = new QTreeView(client);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setModel(m_model);
    // The view's own sorting stays off because the click handler below sorts the model and sets
    // the indicator itself; with both active, each click would sort twice.
    List->setSortingEnabled(false);
    List->header()->setSortIndicatorShown(true);
    List->header()->setSectionsClickable(true);
    List->header()->setSortIndicator(ColId(TCleanUpListColumn::FileName), Qt::AscendingOrder);
    // Wide enough for the status text beside its picture and for every
    // mark column's caption, in either language.
    const QFontMetrics fm = List->fontMetrics();
    List->setColumnWidth(ColId(TCleanUpListColumn::Status), std::max({80, fm.horizontalAdvance(StatusText(TCleanUpRecord{})) + 40,
                                      fm.horizontalAdvance(Tr("neu importiert")) + 40}));
    List->header()->setStretchLastSection(false);
    List->header()->setSectionResizeMode(ColId(TCleanUpListColumn::FileName), QHeaderView::Stretch);
    for (int c = ColId(TCleanUpListColumn::Date); c < CleanUpListColumnCount; ++c)
        List->setColumnWidth(c, std::max(80, List->header()->fontMetrics().horizontalAdvance(
                                                 m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24));
    List->header()->setContextMenuPolicy(Qt::ActionsContextMenu);
    List->header()->addAction(acAutosizeColumns);
    // A click on the ascending sort column turns it to descending; any other click sorts
    // ascending. The list starts ascending by file name, so the first click on that header
    // reverses it.
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        const Qt::SortOrder order = section == m_model->SortColumn && m_model->Order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                                           : Qt::AscendingOrder;
        m_model->sort(section, order);
        List->header()->setSortIndicator(section, order);
    });
    // Both signals are needed, as the focus can move without a change of selection, for example
    // with Ctrl and an arrow key. m_filling keeps the form's own changes from starting the timer,
    // since those refresh the panes directly.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling)
            m_selectionTimer->Start();
    });
    connect(List->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_filling)
            m_selectionTimer->Start();
    });
    v->addWidget(List, 1);
    v->setStretch(v->indexOf(Splitter1), 0);
}

void TCleanUpForm::buildMenus()
{
    QMenu* file = MainMenu->addMenu(Tr("&Datei"));
    for (QAction* a : {acAccept, acImport, acImpAsDup, acRenameExisting, acArchiveDuplicates})
        file->addAction(a);
    file->addSeparator();
    file->addAction(acQuit);
    QMenu* edit = MainMenu->addMenu(Tr("Bearbeiten"));
    for (QAction* a : {acExplorer, acExplore2, acShowSpectrum})
        edit->addAction(a);
    edit->addSeparator();
    for (QAction* a : {acPlayLeft, acPlayRight, acStop})
        edit->addAction(a);
    edit->addSeparator();
    edit->addAction(acSelectAll);
    edit->addAction(acUndo);
    // A separate action, because the menu uses a different caption from acResetResolved. It
    // forwards its trigger and copies the enabled state on each change, so the shared action stays
    // the only one that has to be updated.
    QAction* reset = edit->addAction(Tr("Bereits bearbeiteten Dubletten wieder anzeigen"));
    reset->setObjectName(QStringLiteral("mnResetResolved"));
    connect(reset, &QAction::triggered, acResetResolved, &QAction::trigger);
    connect(acResetResolved, &QAction::changed, reset, [this, reset] { reset->setEnabled(acResetResolved->isEnabled()); });
    QMenu* search = MainMenu->addMenu(Tr("Suchen"));
    search->addAction(acSearch);
    search->addAction(acResetFilter);
    QMenu* view = MainMenu->addMenu(Tr("Ansicht"));
    view->addAction(acAutosizeColumns);
}

void TCleanUpForm::FormCreate()
{
    TDialogBaseWithStatusbarForm::FormCreate();
    setWindowTitle(Tr("Aufräumen"));
    // The user's font applies to the list only. An empty name keeps the default font, and a size
    // of 0 or less keeps the default size.
    if (TSettings* s = GlobalSettings()) {
        if (!s->FontName.isEmpty()) {
            QFont f = List->font();
            f.setFamily(s->FontName);
            if (s->FontSize > 0)
                f.setPointSize(s->FontSize);
            List->setFont(f);
        }
    }
}

void TCleanUpForm::FormShow()
{
    TDialogBaseWithStatusbarForm::FormShow();
    // The rest runs on the first showing only, so showing the form again keeps the splitter
    // position and the rows.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    // The right pane's stored width (at 96 dpi), half the panel by default.
    const int panel = Splitter1->width();
    int right = TCleanUpLayout::Load(objectName(), panel / 2).RightPaneWidth;
    // The width is stored for 96 dpi and scaled to the screen in use: a stored 300 becomes 450 at
    // 144 dpi.
    right = MulDiv(right, GetFormPixelsPerInch(this), 96);
    // Keeps at least 250 pixels for the left pane. In a panel 880 wide a width of 700 exceeds 630,
    // so both panes get 440.
    if (panel - 250 < right)
        right = panel / 2;
    if (panel > 0 && right > 0)
        Splitter1->setSizes({panel - right, right});
    // Starts the fill through the event loop, so the window can appear before the rows are read.
    // If Fill was already called directly, the rows are kept.
    if (!m_filled)
        m_fillTimer->Start();
}

void TCleanUpForm::FormClose()
{
    for (TFileAnalyzerThread*& job : m_jobs)
        if (job) {
            job->Cancel();
            job = nullptr;
        }
    if (!m_playingFile.isEmpty() || m_startedPlayer)
        StopPlay();
    const QList<int> sizes = Splitter1->sizes();
    // The width is converted back to 96 dpi, the reverse of FormShow: 450 at 144 dpi is stored as
    // 300. A form that isn't visible is skipped, as its splitter sizes needn't be ones the user
    // has seen.
    if (sizes.size() == 2 && isVisible()) {
        TCleanUpLayout layout;
        layout.RightPaneWidth = MulDiv(sizes[1], 96, GetFormPixelsPerInch(this));
        layout.Save(objectName());
    }
    TDialogBaseWithStatusbarForm::FormClose();
}

void TCleanUpForm::keyPressEvent(QKeyEvent* event)
{
    // Esc switches the filter off while it is on; it never closes the window
    // by the base dialog's cancel.
    if (event->key() == Qt::Key_Escape) {
        if (m_filter)
            ToggleFilter();
        UpdateActions();
        event->accept();
        return;
    }
    TDialogBaseWithStatusbarForm::keyPressEvent(event);
}

void TCleanUpForm::SetExplorer(TMP3Explorer* explorer)
{
    // The explorer isn't owned. The two callbacks keep the plain pointer, so this must be called
    // with null before the explorer goes away while the form lives on. Null also removes the
    // callbacks, leaving the review without this transaction bracket.
    m_explorer = explorer;
    if (explorer) {
        m_review.BeginTrans = [explorer] { explorer->BeginTrans(); };
        m_review.EndTrans = [explorer](bool commit) { explorer->EndTrans(commit); };
    } else {
        m_review.BeginTrans = {};
        m_review.EndTrans = {};
    }
}

void TCleanUpForm::SetShowResolved(bool trash)
{
    // Trash mode also switches off the command that shows resolved entries again: UpdateActions
    // disables it, and ResetResolved returns at once.
    m_review.TrashMode = trash;
    if (trash) {
        lblDialogDescription->setText(Tr("Im unteren Bereich sehen Sie eine Liste aller Dateien, die als Dublette in den Papierkorb "
                                         "aussortiert wurden. Manuell in diesen Ordner verschobene Titel werden nicht angezeigt."));
        lHint->hide();
    }
    UpdateActions();
}

void TCleanUpForm::SetPlayer(TToolPlayer* player, std::function<void(std::function<void()>)> redirectNextTrack)
{
    // The player isn't owned either. The second argument lets PlaySide install what happens when
    // the next track is due; StopPlay passes an empty function to undo that. The slider takes over
    // the player's volume with signals blocked, so attaching a player doesn't set its volume.
    m_player = player;
    m_redirectNextTrack = std::move(redirectNextTrack);
    if (m_player) {
        const QSignalBlocker block(tbVolume);
        tbVolume->setValue(m_player->Volume());
        m_volumeFollow->Start();
    }
    UpdateActions();
}

TMerge& TCleanUpForm::engine()
{
    // Created on first use and kept for the life of the form, so a review that is only looked at
    // needs no import engine and later imports share one.
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    return *m_merge;
}

// ---- list -------------------------------------------------------------------

void TCleanUpForm::Fill()
{
    // Stopping the timer and setting m_filled avoid a second fill when this is called directly
    // before or after the first showing.
    m_fillTimer->Stop();
    m_filled = true;
    m_review.Fill();
    refillList();
}

// Rebuilds the visible rows from the review, applying the filter, and restores a selection. Rows
// to keep are given by file and track id because a changed review makes earlier indexes
// meaningless. Entries no longer visible are skipped, and if none is left the first row is
// selected. The first entry found receives the focus, so callers put the important one first.
void TCleanUpForm::refillList(const QList<QPair<QString, int>>& keep)
{
    m_filling = true;
    QList<int> rows;
    for (int i = 0; i < m_review.Rows.size(); ++i)
        if (!m_filter || m_filterIds.contains(m_review.Rows[i].Left.RowId))
            rows << i;
    m_model->Reset(rows);
    m_filling = false;
    QList<int> positions;
    for (const auto& k : keep)
        for (int p = 0; p < m_model->Rows.size(); ++p) {
            const TCleanUpRow& r = m_review.Rows[m_model->Rows[p]];
            if (r.Left.File == k.first && r.Left.TrackId == k.second) {
                positions << p;
                break;
            }
        }
    if (positions.isEmpty() && !m_model->Rows.isEmpty())
        positions << 0;
    SelectListRows(positions);
}

QList<int> TCleanUpForm::VisibleRows() const { return m_model->Rows; }

// Returns review indexes, not list positions. The positions are sorted first because the selection
// model doesn't promise an order; callers rely on first() being the topmost row and on the rows
// coming in display order.
QList<int> TCleanUpForm::SelectedRows() const
{
    QList<int> positions;
    for (const QModelIndex& i : List->selectionModel()->selectedRows())
        positions << i.row();
    std::sort(positions.begin(), positions.end());
    QList<int> rows;
    for (int p : positions)
        rows << m_model->Rows.value(p);
    return rows;
}

int TCleanUpForm::FocusedRow() const
{
    const QModelIndex i = List->currentIndex();
    return i.isValid() && i.row() < m_model->Rows.size() ? m_model->Rows[i.row()] : -1;
}

// Takes list positions and makes the first one the current row. Positions out of range are
// ignored; if the first one is, no row has the focus.
void TCleanUpForm::SelectListRows(const QList<int>& positions)
{
    m_filling = true;
    List->selectionModel()->clearSelection();
    QItemSelection sel;
    for (int p : positions)
        if (p >= 0 && p < m_model->Rows.size())
            sel.select(m_model->index(p, 0), m_model->index(p, m_model->columnCount() - 1));
    // NoUpdate moves the focus without touching the selection, which is set as one block
    // afterwards. m_filling is on meanwhile, so the signals don't start the timer.
    if (!positions.isEmpty() && positions.first() >= 0 && positions.first() < m_model->Rows.size())
        List->selectionModel()->setCurrentIndex(m_model->index(positions.first(), 0), QItemSelectionModel::NoUpdate);
    else
        List->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    List->selectionModel()->select(sel, QItemSelectionModel::Select);
    m_filling = false;
    // A refresh still waiting from an earlier change would only repeat the work, so it is dropped
    // and the panes are rebuilt at once. Callers can therefore read the panes right after this
    // returns.
    m_selectionTimer->Stop();
    showDetails();
    UpdateActions();
}

void TCleanUpForm::updateStatus()
{
    // The position counts from 1 and uses the visible rows: the third of 120 gives "3/120", an
    // empty list "0/0".
    const int focused = List->currentIndex().isValid() ? List->currentIndex().row() + 1 : 0;
    lStatusPos->setText(QStringLiteral("%1/%2").arg(focused).arg(m_model->Rows.size()));
}

// ---- details ----------------------------------------------------------------

void TCleanUpForm::clearRight()
{
    // Empties both panes, not just the right one. setRecord depends on this, as it fills fields
    // that are still empty and otherwise looks for differences. The typed flags are cleared too,
    // so what the user typed lasts only until the next refresh of the details.
    for (int side = 0; side < 2; ++side) {
        for (QLineEdit* e : m_fields[side]) {
            e->clear();
            SetFieldColours(e, side == csRight || e->isReadOnly() ? QColor(192, 192, 192) : QColor(Qt::white), false);
        }
        for (int c = 0; c < mcCount; ++c)
            setMark(TCleanUpSide(side), c, 0);
    }
    for (QLabel* l : {imgStatusLeft, imgStatusRight, imgErrorLeft, imgErrorRight, imgBitrateLeft, imgBitrateRight})
        l->hide();
    for (bool& t : m_typed)
        t = false;
    lFileLeft->setText(QStringLiteral("L:"));
    lFileRight->setText(QStringLiteral("R:"));
}

void TCleanUpForm::setMark(TCleanUpSide side, int column, int code)
{
    // The code is remembered because showDetails compares against it to decide whether a mark may
    // be lowered. A code of 0 or less hides the picture.
    m_markCodes[side][column] = code;
    QLabel* l = m_marks[side][column];
    if (code <= 0) {
        l->clear();
        l->hide();
    } else {
        l->setPixmap(Image16(ImageOfCode(code)));
        l->show();
    }
}

QString TCleanUpForm::bitrateText(const TCleanUpRecord& r) const
{
    // Gives for example "320 (vbr) / 16000 Hz". The record's own frequency comes first, then one
    // analysed in this form, which is stored under the upper-case file name. compareFields cuts
    // the text at " / ", so the separator must stay the same in both places.
    QString t = QString::number(r.Bitrate);
    if (r.IsVbr)
        t += QStringLiteral(" (vbr)");
    const int freq = r.Frequency > 0 ? r.Frequency : m_frequencies.value(r.File.toUpper(), 0);
    if (freq > 0)
        t += QStringLiteral(" / ") + QString::number(freq) + QStringLiteral(" Hz");
    return t;
}

// Writes one record into a pane that may stand for several rows. The first row fills all fields;
// further rows fill only empty ones and turn a differing left field red. With artists "A" and then
// "B" the field keeps "A" in red. The details pass for the focused row then replaces the text but
// leaves the colour, so the field still tells that the rows differ.
void TCleanUpForm::setRecord(TCleanUpSide side, const TCleanUpRecord& r, bool first, bool details)
{
    QString texts[cfFieldCount];
    texts[cfArtist] = r.Artist;
    texts[cfMoreArtists] = TCleanUpReview::AdditionalArtistsText(r);
    texts[cfAlbum] = r.Album;
    texts[cfTitle] = r.Track;
    const QDateTime date = DayNumberToDateTime(r.FileDate);
    texts[cfDate] = date.isValid() && r.FileDate != 0 ? QLocale().toString(date, QLocale::ShortFormat) : QString();
    texts[cfSize] = FormatFileSize(true, r.FileSize);
    texts[cfBitrate] = bitrateText(r);
    texts[cfChannel] = ChannelModeToText(r.ChannelMode);
    texts[cfDuration] = FormatDaysAndTime(r.Duration);
    texts[cfFileName] = QFileInfo(r.File).fileName();
    for (int f = 0; f < cfFieldCount; ++f) {
        QLineEdit* e = m_fields[side][f];
        if (first || details || e->text().isEmpty()) {
            // The details row overwrites but keeps a red (differing) mark.
            e->setText(texts[f]);
        } else if (side == csLeft && e->text() != texts[f]) {
            SetFieldColours(e, e->property("mmkBack").value<QColor>(), true);
        }
    }
    // The bitrate looks too high for the analysed frequency.
    const int freq = r.Frequency > 0 ? r.Frequency : m_frequencies.value(r.File.toUpper(), 0);
    QLabel* warn = side == csLeft ? imgBitrateLeft : imgBitrateRight;
    // Frequencies below 100 aren't judged. The warning is only switched on here, so with several
    // rows one doubtful bitrate is enough to keep it until clearRight, while the error and status
    // pictures follow the row written last.
    if (freq >= 100 && EstimateBitrateFromCutoff(freq, r.Bitrate, r.IsVbr) < r.Bitrate) {
        SetFieldColours(m_fields[side][cfBitrate], m_fields[side][cfBitrate]->property("mmkBack").value<QColor>(), true);
        warn->show();
    }
    QLabel* error = side == csLeft ? imgErrorLeft : imgErrorRight;
    error->setVisible(r.Quality != 0);
    QLabel* status = side == csLeft ? imgStatusLeft : imgStatusRight;
    status->setPixmap(Image16(r.Preview ? 64 : 71));
    status->setToolTip(r.Preview ? Tr("neu importiert") : Tr("bestand"));
    status->show();
}

void TCleanUpForm::compareFields()
{
    for (int f = 0; f < cfFieldCount; ++f) {
        QLineEdit *l = m_fields[csLeft][f], *r = m_fields[csRight][f];
        QString lt = l->text(), rt = r->text();
        // The frequency is left out of the comparison, as it may be known for just one side: "320
        // / 16000 Hz" against "320" still counts as equal.
        if (f == cfBitrate) {
            lt = lt.section(QStringLiteral(" / "), 0, 0);
            rt = rt.section(QStringLiteral(" / "), 0, 0);
        }
        // Equal text is green, "Abba" against "ABBA" yellow, everything else red. Only the
        // background is set; the red text flag is passed through because forcedValue still needs
        // it.
        const QColor c = lt == rt ? kGreen : lt.compare(rt, Qt::CaseInsensitive) == 0 ? kYellow : kRed;
        SetFieldColours(l, c, l->property("mmkRed").toBool());
        SetFieldColours(r, c, r->property("mmkRed").toBool());
    }
}

void TCleanUpForm::showDetails()
{
    clearRight();
    const QList<int> selected = SelectedRows();
    const int focused = FocusedRow();
    if (selected.size() < 2)
        m_detailsRow = focused;
    // The focused row is appended even if it is already in the selection, so it is handled last
    // and its values end up in the fields. A single selected row is thus written twice with the
    // same result.
    QList<int> rows = selected.mid(0, kMaxDetailRows);
    if (focused >= 0)
        rows << focused;
    bool first = true;
    for (int k = 0; k < rows.size(); ++k) {
        const int i = rows[k];
        if (i < 0 || i >= m_review.Rows.size())
            continue;
        const TCleanUpRow& row = m_review.Rows[i];
        const bool details = k == rows.size() - 1 && i == focused;
        // Both sides start at the highest code, because the loop below can only lower it.
        if (first)
            for (int c = 0; c < mcCount; ++c) {
                setMark(csLeft, c, 3);
                setMark(csRight, c, 3);
            }
        setRecord(csLeft, row.Left, first, details);
        setRecord(csRight, row.Right, first, details);
        // Each comparison only lowers an image: with several rows it shows
        // the least favourable result.
        const QList<int> marks = TCleanUpReview::Marks(row);
        for (int c = 0; c < mcCount; ++c) {
            auto lower = [this, c](TCleanUpSide s, int code) {
                if (code < m_markCodes[s][c])
                    setMark(s, c, code);
            };
            // An equal value lowers both sides to 2, a smaller left value lowers the left to 1,
            // and a greater one lowers the right to 1. One row with a smaller and one with an
            // equal value give left 1 and right min(3, 2) = 2.
            if (marks[c] == cmEqual) {
                lower(csLeft, 2);
                lower(csRight, 2);
            } else if (marks[c] == cmSmaller) {
                lower(csLeft, 1);
            } else {
                lower(csRight, 1);
            }
        }
        first = false;
    }
    if (!first)
        compareFields();
    if (focused >= 0 && focused < m_review.Rows.size()) {
        const TCleanUpRow& row = m_review.Rows[focused];
        lFileLeft->setText(QStringLiteral("L: ") + row.Left.File);
        lFileRight->setText(QStringLiteral("R: ") + row.Right.File);
        // The files are analysed only for a single row; with a larger selection the panes don't
        // stand for one file.
        if (selected.size() <= 1) {
            startAnalysis(csLeft, row.Left.File);
            startAnalysis(csRight, row.Right.File);
        }
    }
    updateStatus();
}

QList<QStringList> TCleanUpForm::DetailRows() const
{
    // A plain-text snapshot of the panes: first the fields as kind, side, name, text and colour,
    // then the marks as kind, side, column and code. A red field on a green background reads
    // "green/red".
    QList<QStringList> out;
    for (int side = 0; side < 2; ++side)
        for (int f = 0; f < cfFieldCount; ++f) {
            const QLineEdit* e = m_fields[side][f];
            QString colour = ColourName(e->property("mmkBack").value<QColor>());
            if (e->property("mmkRed").toBool())
                colour += QStringLiteral("/red");
            out << QStringList{QStringLiteral("field"), side == csLeft ? QStringLiteral("L") : QStringLiteral("R"),
                               QLatin1String(kFieldNames[f]), e->text(), colour};
        }
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < mcCount; ++c)
            out << QStringList{QStringLiteral("mark"), side == csLeft ? QStringLiteral("L") : QStringLiteral("R"),
                               QString::number(c), QString::number(m_markCodes[side][c])};
    return out;
}

// ---- frequency analysis -------------------------------------------------------

void TCleanUpForm::startAnalysis(TCleanUpSide side, const QString& file)
{
    // Skips a file whose frequency is known and the file last tried on this side. The second test
    // covers a running job and also one that gave no result, which would otherwise start again at
    // each refresh.
    if (file.isEmpty() || m_frequencies.contains(file.toUpper()) || m_jobFiles[side] == file)
        return;
    if (m_jobs[side]) {
        m_jobs[side]->Cancel();
        m_jobs[side] = nullptr;
    }
    // Noted before the test for existence, so a missing file isn't looked up again until this side
    // has tried another one.
    m_jobFiles[side] = file;
    if (!QFileInfo(file).isFile())
        return;
    TSettings* s = GlobalSettings();
    auto* analyzer = new TFileAnalyzer;
    analyzer->SetFileName(file);
    // The running number distinguishes this job from an earlier one whose thread object may have
    // had the same address.
    const int number = ++m_jobCounter;
    m_jobNumbers[side] = number;
    QPointer<TCleanUpForm> self(this);
    // The callback owns the end of the analyzer's life: analysisDone deletes it while the form
    // exists, otherwise it is deleted here. The guarded pointer is needed because a cancelled
    // thread can still report after the form is gone.
    auto* thread = new TFileAnalyzerThread(number, {}, [self](TMkThread* sender) {
        if (self)
            self->analysisDone(sender);
        else
            delete static_cast<TFileAnalyzerThread*>(sender)->Analyzer();
    }, analyzer);
    m_jobs[side] = thread;
    thread->StartFrequencyAnalysis(s ? s->TriggerFrequencyStart : -20, s ? s->TriggerFrequencyDuration : 60);
}

void TCleanUpForm::analysisDone(TMkThread* sender)
{
    auto* t = static_cast<TFileAnalyzerThread*>(sender);
    // Everything needed is read before the analyzer is deleted. As this method changes widgets, it
    // has to run in the GUI thread.
    const QString file = t->Analyzer()->FileName();
    const int result = t->Result();
    const bool cancelled = t->IsCancelled();
    delete t->Analyzer();
    // Clears the slot only if it still belongs to this job. A cancelled job may report after its
    // successor has been stored there, and that one must stay cancellable.
    for (int side = 0; side < 2; ++side)
        if (m_jobs[side] == t && m_jobNumbers[side] == t->Identifier())
            m_jobs[side] = nullptr;
    if (cancelled || result <= 0)
        return;
    // Any positive result is kept, even if the user has moved on, so returning to the file needs
    // no second analysis. Cancelled and failed runs leave no entry.
    m_frequencies.insert(file.toUpper(), result);
    const int focused = FocusedRow();
    if (result < 100 || focused < 0 || SelectedRows().size() > 1)
        return;
    const TCleanUpRow& row = m_review.Rows[focused];
    for (int side = 0; side < 2; ++side) {
        const TCleanUpRecord& r = side == csLeft ? row.Left : row.Right;
        // The focus may have changed since the start, so the result is shown only where the
        // focused row has this file. Both sides are tested, as either may show it.
        if (r.File.compare(file, Qt::CaseInsensitive) != 0)
            continue;
        QLineEdit* e = m_fields[side][cfBitrate];
        e->setText(bitrateText(r));
        if (EstimateBitrateFromCutoff(result, r.Bitrate, r.IsVbr) < r.Bitrate) {
            SetFieldColours(e, e->property("mmkBack").value<QColor>(), true);
            (side == csLeft ? imgBitrateLeft : imgBitrateRight)->show();
        }
    }
}

// ---- actions ------------------------------------------------------------------

bool TCleanUpForm::isActiveForm() const
{
    // True when no modal window is open or this form is the modal one. With a dialog of its own on
    // top, the guarded commands do nothing.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == this;
}

void TCleanUpForm::UpdateActions()
{
    const QList<int> selected = SelectedRows();
    // Deciding commands need a selection, those about one pair need a focused row, and both stop
    // while an import runs. The method changes no data, so it can be called after any change of
    // selection, busy state, player or filter.
    const bool any = !selected.isEmpty() && !m_busy;
    const bool focused = FocusedRow() >= 0 && !m_busy;
    acAccept->setEnabled(any);
    acImport->setEnabled(any);
    acImpAsDup->setEnabled(any);
    acRenameExisting->setEnabled(focused);
    acArchiveDuplicates->setEnabled(any);
    acExplorer->setEnabled(focused);
    acExplore2->setEnabled(focused);
    acShowSpectrum->setEnabled(focused);
    acPlayLeft->setEnabled(focused && m_player);
    acPlayRight->setEnabled(focused && m_player);
    acStop->setEnabled(!m_playingFile.isEmpty());
    acSelectAll->setEnabled(!m_model->Rows.isEmpty() && !m_busy);
    acUndo->setEnabled(m_review.Modified && m_review.UndoEnabled && !m_busy);
    acResetResolved->setEnabled(!m_review.TrashMode && !m_busy);
    acSearch->setEnabled(!m_review.Rows.isEmpty() && !m_busy);
    if (m_filter) {
        acResetFilter->setText(Tr("Filter zurücksetzen"));
        // Esc belongs to the command only while a filter is on; the shortcut is removed again
        // below, when the command switches the filter on instead.
        acResetFilter->setShortcut(QKeySequence(Qt::Key_Escape));
        acResetFilter->setIcon(ExtractProgramIcon(87));
    } else {
        acResetFilter->setText(selected.size() >= 2 ? Tr("Nur markierte anzeigen (Filter einschalten)")
                                                     : Tr("Aktuell ist kein Filter aktiv."));
        acResetFilter->setShortcut(QKeySequence());
        acResetFilter->setIcon(ExtractProgramIcon(88));
    }
    acResetFilter->setEnabled((m_filter || selected.size() > 1) && !m_busy);
}

QString TCleanUpForm::forcedValue(TCleanUpField field) const
{
    const QLineEdit* e = m_fields[csLeft][field];
    // Red means that the selected rows disagree, so there is no common value and an empty string
    // is returned. Typing overrides this: the user's text then counts for all rows, even if they
    // differed before.
    if (!m_typed[field] && e->property("mmkRed").toBool())
        return QString();
    return e->text();
}

// Locks the form for a run; each call needs an endBusy, also on failure, or the explorer's refresh
// stays off. An old abort request is cleared so that it can't stop the new run.
void TCleanUpForm::beginBusy(int maximum)
{
    m_busy = true;
    m_abortRequested = false;
    ProgressBar1->setRange(0, std::max(1, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    btAbort->show();
    btClose->setEnabled(false);
    // Up to 5 rows the list and the left pane stay enabled, which avoids a visible flicker to grey
    // on short runs; from 6 rows on they are locked.
    List->setEnabled(maximum <= 5);
    gbLeft->setEnabled(maximum <= 5);
    if (m_explorer)
        m_explorer->SetRefreshEnabled(false);
    UpdateActions();
}

void TCleanUpForm::endBusy()
{
    // Makes a second call harmless: after a failed import runImport ends the busy state, and the
    // handler that catches the exception asks for it again.
    if (!m_busy)
        return;
    m_busy = false;
    m_abortRequested = false;
    ProgressBar1->hide();
    btAbort->hide();
    btClose->setEnabled(true);
    List->setEnabled(true);
    gbLeft->setEnabled(true);
    if (m_explorer)
        m_explorer->SetRefreshEnabled(true);
    lStatusText->clear();
}

qint64 TCleanUpForm::neighbourOf(const QList<int>& decided, bool preferBefore) const
{
    // Finds the row to focus once the given ones are decided, and must run before the review
    // changes. It looks just above the first and just below the last decided position: with
    // positions 2 and 4 of 0 to 5 decided, that is 1 or 5, in the preferred order. The result is a
    // row id, which survives a refill; -1 means no neighbour.
    const QSet<int> gone(decided.begin(), decided.end());
    int firstPos = -1, lastPos = -1;
    for (int p = 0; p < m_model->Rows.size(); ++p)
        if (gone.contains(m_model->Rows[p])) {
            if (firstPos < 0)
                firstPos = p;
            lastPos = p;
        }
    if (firstPos < 0)
        return -1;
    const int before = firstPos - 1, after = lastPos + 1;
    for (int p : preferBefore ? QList<int>{before, after} : QList<int>{after, before})
        if (p >= 0 && p < m_model->Rows.size() && !gone.contains(m_model->Rows[p]))
            return m_review.Rows[m_model->Rows[p]].Left.RowId;
    return -1;
}

void TCleanUpForm::refillFocusing(qint64 rowId)
{
    // When no neighbour is left the panes are cleared and the first row focused.
    QList<QPair<QString, int>> keep;
    for (const TCleanUpRow& r : m_review.Rows)
        if (r.Left.RowId == rowId)
            keep << qMakePair(r.Left.File, r.Left.TrackId);
    refillList(keep);
}

void TCleanUpForm::Accept()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // Taken before the decision, while the indexes still match. The row above is preferred, the
    // one below is the fallback.
    const qint64 next = neighbourOf(rows, true);
    m_review.Accept(rows);
    refillFocusing(next);
}

void TCleanUpForm::Import()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const qint64 next = neighbourOf(rows, true);
    // Differing additional artists of several rows (red) stay each file's own.
    const QString more = forcedValue(cfMoreArtists).trimmed();
    QString artist = forcedValue(cfArtist);
    // The additional artists are appended to a forced artist, so "A" and "feat. B" become "A feat.
    // B"; they are also passed on separately. Without a common artist nothing is appended.
    if (!artist.isEmpty() && !more.isEmpty())
        artist += QLatin1Char(' ') + more;
    const QString album = forcedValue(cfAlbum), title = forcedValue(cfTitle);
    runImport(int(rows.size()), next, [&] { return m_review.Import(engine(), rows, artist, album, title, more); });
}

void TCleanUpForm::ImportAsDuplicate()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    TEditValues v;
    // Only a single row is put before the user, with a title made unique for the right file's
    // album. For several rows the values stay empty and the folder is passed as -1, so no dialog
    // appears.
    if (rows.size() == 1) {
        const TCleanUpRow& row = m_review.Rows[rows.first()];
        v.Title = GetUniqueTrackName(m_fields[csLeft][cfTitle]->text(), row.Right.AlbumId);
        v.Artist = m_fields[csLeft][cfArtist]->text();
        v.Album = m_fields[csLeft][cfAlbum]->text();
        // Folder ids 3, 4 and anything up to 0 are replaced by 1 as the proposal; an id of 7 stays
        // 7. RenameExisting uses the same rule.
        v.FolderId = row.Right.FolderId == 3 || row.Right.FolderId == 4 || row.Right.FolderId <= 0 ? 1 : row.Right.FolderId;
        if (!AskValues || !AskValues(v))
            return;
    }
    const qint64 next = neighbourOf(rows, false);
    runImport(int(rows.size()), next,
              [&] { return m_review.ImportAsDuplicate(engine(), rows, v.Artist, v.Album, v.Title, rows.size() == 1 ? v.FolderId : -1); });
}

void TCleanUpForm::runImport(int rowCount, qint64 next, const std::function<bool()>& run)
{
    // The list is refilled around the row after the decided ones, whether
    // the run ends, stops or fails.
    beginBusy(rowCount);
    m_aborted = false;
    bool ok = true;
    try {
        ok = run();
    } catch (...) {
        // Unlock first, then refill: the refill ends in UpdateActions, which would leave the
        // commands disabled if m_busy were still set. The exception goes on to the command's
        // handler, which logs and shows it.
        endBusy();
        refillFocusing(next);
        throw;
    }
    // A false result means that the run stopped early. Rows decided up to then are taken out by
    // the refill like those of a complete run.
    m_aborted = !ok;
    endBusy();
    refillFocusing(next);
}

void TCleanUpForm::RenameExisting()
{
    const int i = FocusedRow();
    if (i < 0)
        return;
    // A copy, not a reference, because the review may change this row during the call below while
    // the old values still serve as replacements for blank input.
    const TCleanUpRecord right = m_review.Rows[i].Right;
    TEditValues v;
    v.Title = right.Track;
    v.Artist = right.Artist;
    v.Album = right.Album;
    v.FolderId = right.FolderId == 3 || right.FolderId == 4 || right.FolderId <= 0 ? 1 : right.FolderId;
    if (!AskValues || !AskValues(v))
        return;
    m_review.RenameExisting(engine(), i, v.Artist.isEmpty() ? right.Artist : v.Artist, v.Album.isEmpty() ? right.Album : v.Album,
                            v.Title.isEmpty() ? right.Track : v.Title, v.FolderId, m_fields[csLeft][cfMoreArtists]->text().trimmed());
    // The row stays; the focus moves on to the next one.
    const int position = List->currentIndex().row();
    m_model->Reset(m_model->Rows);
    SelectListRows({position + 1 < m_model->Rows.size() ? position + 1 : position});
}

void TCleanUpForm::Undo()
{
    if (!m_review.Modified)
        return;
    // Names the rows by file and track id, as the undo rebuilds the review's rows. The focused one
    // comes first and so gets the focus back; of the selection only the topmost row is kept.
    QList<QPair<QString, int>> keep;
    const int focused = FocusedRow();
    if (focused >= 0)
        keep << qMakePair(m_review.Rows[focused].Left.File, m_review.Rows[focused].Left.TrackId);
    const QList<int> selected = SelectedRows();
    if (!selected.isEmpty() && selected.first() != focused)
        keep << qMakePair(m_review.Rows[selected.first()].Left.File, m_review.Rows[selected.first()].Left.TrackId);
    m_review.Undo(); // refills the review's rows
    refillList(keep);
}

void TCleanUpForm::ResetResolved()
{
    if (m_review.TrashMode)
        return;
    if (MessageBoxQuestion(Tr("Hierdurch werden alle bereits bearbeiteten Dubletten zurückgesetzt und erneut zur Bearbeitung angezeigt.")
                               + QLatin1Char('\n') + Tr("Möchten Sie alle Dubletten wieder anzeigen?"),
                           TQuestionKind::Confirmation, {qbYes, qbNo})
        == qbNo)
        return;
    m_review.ResetResolved();
    refillList();
}

void TCleanUpForm::Search()
{
    QStringList texts;
    if (!AskSearch || !AskSearch(texts))
        return;
    while (texts.size() < 4)
        texts << QString();
    m_searchTexts = texts;
    // The artist, album and title are passed in upper case, the file name as typed. Nothing found
    // leaves the list and an existing filter as they were.
    const QList<int> found = m_review.Search(texts[0], texts[1].toUpper(), texts[2].toUpper(), texts[3].toUpper());
    if (found.isEmpty()) {
        MessageBoxQuestion(Tr("Keine Titel gefunden"), TQuestionKind::Information, {qbOK});
        return;
    }
    m_filterIds.clear();
    // The filter stores row ids, not indexes, so it still fits after the review has been refilled.
    for (int i : found)
        m_filterIds.insert(m_review.Rows[i].Left.RowId);
    m_filter = true;
    refillList();
    QList<int> all;
    for (int p = 0; p < m_model->Rows.size(); ++p)
        all << p;
    SelectListRows(all);
}

void TCleanUpForm::ToggleFilter()
{
    // Collected before the list changes, so the same rows are selected again whichever way the
    // filter is switched.
    QList<QPair<QString, int>> keep;
    for (int i : SelectedRows())
        keep << qMakePair(m_review.Rows[i].Left.File, m_review.Rows[i].Left.TrackId);
    if (m_filter) {
        m_filter = false;
        m_filterIds.clear();
    } else {
        const QList<int> selected = SelectedRows();
        // A filter from fewer than two selected rows isn't set up, which matches the condition in
        // UpdateActions.
        if (selected.size() < 2)
            return;
        for (int i : selected)
            m_filterIds.insert(m_review.Rows[i].Left.RowId);
        m_filter = true;
    }
    // Rebuilds the list as refillList does, but without falling back to the first row: if nothing
    // was selected before, nothing is selected afterwards.
    m_filling = true;
    QList<int> rows;
    for (int i = 0; i < m_review.Rows.size(); ++i)
        if (!m_filter || m_filterIds.contains(m_review.Rows[i].Left.RowId))
            rows << i;
    m_model->Reset(rows);
    m_filling = false;
    QList<int> positions;
    for (const auto& k : keep)
        for (int p = 0; p < m_model->Rows.size(); ++p)
            if (m_review.Rows[m_model->Rows[p]].Left.File == k.first && m_review.Rows[m_model->Rows[p]].Left.TrackId == k.second)
                positions << p;
    SelectListRows(positions);
}

// ---- file manager, spectrum, archive -------------------------------------------

void TCleanUpForm::ExploreSide(TCleanUpSide side)
{
    const int i = FocusedRow();
    if (i < 0 || !ShowInFileManager)
        return;
    const QString file = side == csLeft ? m_review.Rows[i].Left.File : m_review.Rows[i].Right.File;
    const QFileInfo info(file);
    // Applies to the right side only, where there may be no counterpart. A bare name such as
    // "a.mp3" has the path "." in Qt and would open the working directory.
    if (side == csRight && (file.isEmpty() || info.path().isEmpty() || info.path() == QLatin1String(".")))
        return;
    // An existing file is shown selected in its folder; if it is gone, the folder it should be in
    // is opened.
    if (info.isFile())
        ShowInFileManager(file, true);
    else
        ShowInFileManager(info.absolutePath(), false);
}

void TCleanUpForm::ShowSpectrum()
{
    const int i = FocusedRow();
    if (i < 0)
        return;
    // Opened without a parent and not modal, so the review stays usable beside it. The window
    // deletes itself on closing, so the pointer must not be kept.
    auto* f = CreateMmkForm<TShowSpectrumForm>(nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    f->ShowTwoFiles(m_review.Rows[i].Left.File, m_review.Rows[i].Right.File, false);
}

void TCleanUpForm::ArchiveDuplicates()
{
    // Copies the left records of the selected rows, so the dialog works on its own titles and not
    // on the review's rows.
    QList<TDupTitle> titles;
    for (int i : SelectedRows()) {
        const TCleanUpRecord& r = m_review.Rows[i].Left;
        TDupTitle t;
        t.TrackId = r.TrackId;
        t.RowId = r.RowId;
        t.ArtistId = r.ArtistId;
        t.AlbumId = r.AlbumId;
        t.FolderId = r.FolderId;
        t.FileName = r.File;
        t.Title = r.Track;
        t.ArtistName = r.Artist;
        t.AlbumName = r.Album;
        t.AlbumArtist = r.AlbumArtist;
        t.Genre = r.Genre;
        t.Bitrate = r.Bitrate;
        t.EstimatedBitrate = r.EstimatedBitrate;
        t.Frequency = r.Frequency;
        t.ChannelMode = r.ChannelMode;
        t.Quality = r.Quality;
        t.Year = r.Year;
        t.OrigYear = r.OrigYear;
        t.IsVBR = r.IsVbr;
        t.FileSize = r.FileSize;
        t.Duration = r.Duration;
        t.FileDate = r.FileDate;
        titles << t;
    }
    if (titles.isEmpty())
        return;
    std::unique_ptr<TArchiveDuplicatesForm> f(CreateMmkForm<TArchiveDuplicatesForm>(this));
    f->SetTitles(titles);
    f->exec();
}

// ---- playback -------------------------------------------------------------------

void TCleanUpForm::PlaySide(TCleanUpSide side)
{
    const int i = FocusedRow();
    if (i < 0 || !m_player)
        return;
    const TCleanUpRecord& r = side == csLeft ? m_review.Rows[i].Left : m_review.Rows[i].Right;
    // Set before playback starts, so that closing the form hands the player back even if Play
    // throws. The two play actions are checked by hand because they aren't in an exclusive group.
    m_startedPlayer = true;
    acPlayLeft->setChecked(side == csLeft);
    acPlayRight->setChecked(side == csRight);
    acStop->setEnabled(true);
    tbPosition->setEnabled(true);
    // Installed before Play, so that the end of even a very short file leads to StopPlay. The
    // guarded pointer covers a callback that arrives after the form has been destroyed.
    if (m_redirectNextTrack)
        m_redirectNextTrack([self = QPointer<TCleanUpForm>(this)] {
            if (self)
                self->StopPlay();
        });
    m_playingFile = r.File;
    m_player->Play(r.File);
    m_positionTimer->Start();
    lStatusText->setText(r.File);
}

void TCleanUpForm::positionTick()
{
    if (!m_player) {
        m_positionTimer->Stop();
        return;
    }
    try {
        TToolPlayer::TPosition position;
        // Without a position or a length there is nothing to show and nothing to divide by, so the
        // ticking ends. The player isn't handed back here; that is left to StopPlay.
        if (!m_player->Position(position) || position.LengthBytes <= 0) {
            m_positionTimer->Stop();
            return;
        }
        m_timerMoves = true;
        // The slider shows percent: 1,500,000 of 6,000,000 bytes gives 25. The flag around it
        // keeps the slider's handler from seeking.
        tbPosition->setValue(int(position.Bytes * 100 / position.LengthBytes));
        m_timerMoves = false;
    } catch (const std::exception& e) {
        // Without this reset the flag would stay on and the slider would ignore the user from then
        // on.
        m_timerMoves = false;
        m_positionTimer->Stop();
        LogException("TCleanUpForm", QStringLiteral("AudioRefreshTimerTimer"), &e);
        StopPlay();
    }
}

void TCleanUpForm::StopPlay()
{
    acPlayLeft->setChecked(false);
    acPlayRight->setChecked(false);
    m_positionTimer->Stop();
    // Moving the slider back to 0 would otherwise seek the player to the start just before it is
    // handed back.
    m_timerMoves = true;
    tbPosition->setValue(0);
    m_timerMoves = false;
    tbPosition->setEnabled(false);
    acStop->setEnabled(false);
    if (m_player)
        m_player->HandBack();
    m_startedPlayer = false;
    // An empty name and a cleared start flag are what FormClose and the destructor test, so the
    // player isn't handed back a second time.
    m_playingFile.clear();
    if (m_redirectNextTrack)
        m_redirectNextTrack({});
    lStatusText->clear();
}
