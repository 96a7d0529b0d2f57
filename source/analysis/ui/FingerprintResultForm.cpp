/*
 * Builds and drives the window that lists the files of a music recognition run, with the possible
 * matches of the focused file below. The file records live in m_results; list rows carry raw
 * pointers to them, and a row's texts are recomputed from its record by FileCellText and
 * refreshRow. LoadResults fills the list, and a focus change leads through fileFocusChanged to the
 * detail fields, the candidate list and the enabled actions. m_filling mutes the list's change
 * handlers while code, not the user, writes cells. The constructor builds the widgets, FormCreate
 * reads the settings, and FormShow applies column widths, which need a laid-out window.
 */
#include "analysis/ui/FingerprintResultForm.h"
#include "analysis/ui/FingerprintResultRows.h"

#include "analysis/FingerprintResultOptions.h"
#include "analysis/ui/AlbumInfoForm.h"
#include "analysis/ui/EditAlbumForm.h"
#include "analysis/ui/FingerPrintResultOptionsForm.h"
#include "analysis/ui/FingerprintFilterForm.h"
#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "core/WideStringHashMap.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QFrame>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

using namespace fpdata;

using namespace fpresultui;

namespace {

// The context name must equal the one in the QT_TRANSLATE_NOOP entries below, because the header
// texts are looked up through this object at run time.
const TTranslator Tr("TFingerprintResultForm");

// Rows that sort as the lists do: numbers as numbers, the state by its
// value, the folder by the full file name, everything else by its text.
class TFileRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The sort column comes from the tree widget, so an item that is not in a tree compares by
        // column 0.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const TFileItem* a = FileOfItem(this);
        const TFileItem* b = FileOfItem(&other);
        const TFPFileColumn column = FPFileCol(c);
        // With a file behind both rows the enum value decides the order, not the translated state
        // text. If either row has no file, this falls through to the text comparison at the end.
        if (column == TFPFileColumn::State && a && b)
            return a->State < b->State;
        if (column == TFPFileColumn::Folder) {
            // A row without a file sorts before one that has a file, and two such rows count as
            // equal. That keeps the ordering strict, as sorting requires, and protects the
            // dereference below.
            if (!a || !b)
                return !a && b;
            return CompareTextWide(a->FileName, b->FileName) < 0;
        }
        // As plain text "10" would come before "9"; both sides go through Padded so that the
        // comparison follows the number.
        if (column == TFPFileColumn::TrackNumber || column == TFPFileColumn::Year)
            return CompareTextWide(Padded(text(c)), Padded(other.text(c))) < 0;
        return CompareTextWide(text(c), other.text(c)) < 0;
    }
};

class TMatchRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Track number and rating are held as text in the cells, so they are padded before
        // comparing, just as in the file list. The remaining columns compare by their plain text.
        if (FPMatchCol(c) == TFPMatchColumn::TrackNumber || FPMatchCol(c) == TFPMatchColumn::Rating)
            return CompareTextWide(Padded(text(c)), Padded(other.text(c))) < 0;
        return CompareTextWide(text(c), other.text(c)) < 0;
    }
};

// The album cell of the aggregated candidate list: a drop-down of the albums
// that carry the row's title and artist; choosing one makes its candidate the
// file's choice.
class TAlbumChoiceDelegate : public QStyledItemDelegate {
public:
    // The list is both the Qt parent, which deletes the delegate, and the source of the rows
    // looked up in createEditor. The callback receives the candidate behind the chosen album.
    TAlbumChoiceDelegate(QTreeWidget* list, std::function<void(TMatchItem*)> chosen)
        : QStyledItemDelegate(list), m_list(list), m_chosen(std::move(chosen))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The candidate list is flat, so the model row is also the index of the top-level item.
        QTreeWidgetItem* row = m_list->topLevelItem(index.row());
        // FillCandidateList stores the artist entry's address under kAlbumsRole, and 0 when the
        // list is not grouped. A null result therefore means there are no albums to choose from,
        // and returning no editor leaves the cell uneditable.
        const auto* artist = row ? reinterpret_cast<const TArtistItem*>(row->data(0, kAlbumsRole).value<quintptr>()) : nullptr;
        if (FPMatchCol(index.column()) != TFPMatchColumn::Album || !artist)
            return nullptr;
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbAlbumChoice"));
        combo->setMaxVisibleItems(15);
        const TMatchItem* shown = MatchOfItem(row);
        int current = 0;
        for (const TAlbumItem* e : artist->Albums) {
            // An entry reads like "Name [7, duration]", where 7 is the track number on that album,
            // so equal album names can still be told apart. The candidate's address travels as the
            // entry's data and is read back in setModelData.
            combo->addItem(e->Name + QStringLiteral(" [") + e->Match->TrackNumber + QStringLiteral(", ") + Duration(e->Match->Duration) +
                               QLatin1Char(']'),
                           QVariant::fromValue(quintptr(e->Match)));
            // Preselects the album the row stands for at present; without a name match the first
            // entry stays selected.
            if (shown && e->Name == shown->Album)
                current = combo->count() - 1;
        }
        combo->setCurrentIndex(current);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return combo;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        auto* combo = qobject_cast<QComboBox*>(editor);
        // An empty drop-down has the index -1 and reports nothing. The model itself is not written
        // here, because the callback leads to a refill of the whole list.
        if (combo && combo->currentIndex() >= 0 && m_chosen)
            m_chosen(reinterpret_cast<TMatchItem*>(combo->currentData().value<quintptr>()));
    }

private:
    QTreeWidget* m_list;
    std::function<void(TMatchItem*)> m_chosen;
};

// The position in this array is the column number, so its order has to match the column ids. The
// last six entries repeat the names of the value columns for the original values; buildLists adds
// the suffix that distinguishes the two groups.
const char* const kFileHeaders[FPFileColumnCount] = {
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Status"),      QT_TRANSLATE_NOOP("TFingerprintResultForm", "Dateiname"),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Titel"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Interpret"),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Album"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Nr."),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Genre"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Jahr"),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Dauer"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Verzeichnis"),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Titel"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Interpret"),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Album"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Nr."),
    QT_TRANSLATE_NOOP("TFingerprintResultForm", "Genre"),       QT_TRANSLATE_NOOP("TFingerprintResultForm", "Jahr")};


// The file list's cell editor: values of the new-value columns are edited,
// the other columns show a read-only editor. Up and Down end an edit; the
// window then moves on and, after Down, chains the editor to the next row.
// The column of the focused cell is painted in its own colour.
class TFileCellDelegate : public QStyledItemDelegate {
public:
    // background supplies the colour for a cell at paint time. moveKey is called twice for one
    // arrow key: with the key before the edit is committed, and with 0 after the editor has
    // closed.
    TFileCellDelegate(QTreeWidget* list, std::function<QColor(const QModelIndex&)> background, std::function<void(int)> moveKey)
        : QStyledItemDelegate(list), m_background(std::move(background)), m_moveKey(std::move(moveKey))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edCell"));
        edit->setFrame(false);
        edit->setMaxLength(4096);
        // A read-only editor still lets the user select and copy the text of columns that cannot
        // be changed.
        edit->setReadOnly(!FPNewValueColumn(index.column()));
        return edit;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        // Unchanged text is not written back. Writing it would be pointless, and the setData call
        // below is what raises itemChanged, from where the window passes a changed value to
        // EditCell.
        if (!edit || edit->isReadOnly() || edit->text() == index.data().toString())
            return;
        model->setData(index, edit->text());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Replaces the brush taken from the item, so the window's CellBackground decides the
        // colour of each painted cell, including the tint of the focused column.
        option->backgroundBrush = m_background(index);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The keypad modifier is not in this mask, so arrow keys on the numeric keypad count
            // as plain too. Up or Down with Shift, Alt or Ctrl goes on to the base class.
            const bool plain = !(k->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Consumed here: the window's default button must not see it.
                if (auto* editor = qobject_cast<QWidget*>(watched)) {
                    emit const_cast<TFileCellDelegate*>(this)->commitData(editor);
                    emit const_cast<TFileCellDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                    return true;
                }
            }
            if (plain && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                if (auto* editor = qobject_cast<QWidget*>(watched)) {
                    // The key is announced before the commit, because the commit runs setModelData
                    // and through it the window's change handler, which must already know that a
                    // move is pending.
                    m_moveKey(k->key());
                    emit const_cast<TFileCellDelegate*>(this)->commitData(editor);
                    emit const_cast<TFileCellDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                    // Zero marks the end of the edit. If the pending key is still there at this
                    // point, the window moves the focus itself.
                    m_moveKey(0);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::function<QColor(const QModelIndex&)> m_background;
    std::function<void(int)> m_moveKey;
};

// The hint over the status bar that points a user of the simple mode to the
// expert mode; a click on it or on its close button ends it for good.
class TExpertHint : public QFrame {
public:
    // The frame is a plain child of the given window, not a popup, so the caller has to size,
    // place and raise it. The callback runs on each dismissal and may be empty.
    TExpertHint(QWidget* parent, const QString& title, const QString& text, std::function<void()> dismissed)
        : QFrame(parent), m_dismissed(std::move(dismissed))
    {
        setObjectName(QStringLiteral("pnlExpertHint"));
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        QPalette p = palette();
        // Takes the tool tip colours of the current palette, so the hint stands out from the
        // window and still follows the desktop theme.
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        setPalette(p);
        auto* grid = new QGridLayout(this);
        auto* heading = new QLabel(title, this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("btExpertHintClose"));
        close->setAutoRaise(true);
        close->setText(QStringLiteral("\u00D7"));
        auto* body = new QLabel(text, this);
        body->setObjectName(QStringLiteral("lblExpertHint"));
        grid->addWidget(heading, 0, 0);
        grid->addWidget(close, 0, 1, Qt::AlignRight);
        grid->addWidget(body, 1, 0, 1, 2);
        connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
    }

protected:
    // The two labels do not handle mouse presses, so a click on their text also arrives here.
    void mousePressEvent(QMouseEvent*) override { dismiss(); }

private:
    void dismiss()
    {
        // The frame is hidden, not deleted, since this runs inside its own event handler or that
        // of its close button. The parent window deletes it later.
        hide();
        if (m_dismissed)
            m_dismissed();
    }
    std::function<void()> m_dismissed;
};

} // namespace

// The order of the building steps matters. buildActions comes first because the lists, menus and
// tool bar use its actions; buildLists comes before buildDetails because the latter places
// lvMatches, which the former created without a parent. The status panels are added near the end,
// so nothing called before that may touch StatusPanels.
TFingerprintResultForm::TFingerprintResultForm(QWidget* parent, TDone done)
    : TDialogBaseWithStatusbarForm(parent, QStringLiteral("FingerprintResultForm")), m_done(std::move(done))
{
    setWindowTitle(QStringLiteral("Melomark - ") + Tr("Ergebnis der Musikerkennung (AutoTagging)"));
    setModal(false);
    lblDialog->setText(Tr("Ergebnis der Musikerkennung"));
    lblDialogDescription->setText(
        Tr("Die obere Liste zeigt alle Dateien, welche untersucht wurden. Nach dem Selektieren einer Datei werden im unteren "
           "Bereich die möglichen Treffer abgezeigt. Per Doppelklick können Sie einen Eintrag auswählen. Im Dialog ") +
        QLatin1Char('"') + Tr("Änderungen übernehmen") + QLatin1Char('"') +
        Tr(" können Sie zusätzliche Optionen definieren. Weitere Infos finden Sie in der Hilfe (Taste F1). "));
    lblDialogDescription->setWordWrap(true);
    ResizeDesignedDialog(this, 1000, 720);
    buildActions();
    // The current values follow the library while the window is open; the
    // lookup's answers and the choices stay.
    m_follow = new TLibraryFollow(this, lkRows, [this] { refreshFromLibrary(); });

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    client->setGeometry(0, DialogHeaderHeight, width(), pnlBottom->y() - DialogHeaderHeight);
    SetAnchors(client, akAll);
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(6, 0, 6, 0);
    MenuBar = new QMenuBar(client);
    MenuBar->setObjectName(QStringLiteral("MainMenu"));
    v->addWidget(MenuBar);
    ToolBar = new QToolBar(client);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    v->addWidget(ToolBar);
    Splitter1 = new QSplitter(Qt::Vertical, client);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    v->addWidget(Splitter1, 1);
    auto* upper = new QGroupBox(Tr(" Liste der überprüften Dateien "), Splitter1);
    upper->setObjectName(QStringLiteral("gbFiles"));
    upper->setMinimumHeight(200);
    auto* lower = new QWidget(Splitter1);
    lower->setObjectName(QStringLiteral("pnlLower"));
    buildLists(upper);
    buildDetails(lower);
    // The upper pane, with the file list, takes the extra height when the window grows; the lower
    // pane keeps its size as far as possible.
    Splitter1->setStretchFactor(0, 1);

    // Menus and the tool bar.
    QMenu* file = MenuBar->addMenu(Tr("&Datei"));
    file->addActions({acApply, acApplyClose});
    file->addSeparator();
    file->addAction(acClose);
    QMenu* edit = MenuBar->addMenu(Tr("&Bearbeiten"));
    edit->addActions({acMarkChecked, acUnmarkChecked, acCheckAll, acUncheckAll});
    edit->addSeparator();
    edit->addActions({acRestore, acRestoreAll, acSamplerArtist, acSamplerGeneral});
    edit->addSeparator();
    edit->addActions({acRemove, acRemoveMatching, acMarkDelete, acUnmarkDelete});
    edit->addSeparator();
    edit->addActions({acSelectAll, acAdd, acResearch, acAlbumInfo, acOpenFolder, acPlay});
    QMenu* view = MenuBar->addMenu(Tr("&Ansicht"));
    view->addActions({acExpertMode, acAlbumMode, acAggregate, acHideDeleted});
    view->addSeparator();
    view->addAction(acFilter);
    ToolBar->addActions({acApply, acCheckAll, acUncheckAll, acFilter, acAdd, acResearch, acAlbumInfo, acPlay});
    ToolBar->addSeparator();
    PositionSlider = new QSlider(Qt::Horizontal, ToolBar);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    PositionSlider->setRange(0, 100);
    PositionSlider->setToolTip(Tr("Position"));
    // Without focus the slider cannot take arrow keys from the file list, where they move between
    // rows. The volume slider is set up in the same way.
    PositionSlider->setFocusPolicy(Qt::NoFocus);
    PositionSlider->setEnabled(false);
    PositionSlider->setMaximumWidth(160);
    VolumeSlider = new QSlider(Qt::Horizontal, ToolBar);
    VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    VolumeSlider->setRange(0, 100);
    VolumeSlider->setToolTip(Tr("Lautstärke"));
    VolumeSlider->setFocusPolicy(Qt::NoFocus);
    VolumeSlider->setMaximumWidth(100);
    ToolBar->addWidget(PositionSlider);
    ToolBar->addWidget(VolumeSlider);

    // The bottom: the AcoustID link, the two switches, the progress of an apply.
    lblPowered = new QLabel(QStringLiteral("<i><a href=\"https://acoustid.org\">") + Tr("Powered by AcoustID / MusicBrainz  ") +
                                QStringLiteral("</a></i>"),
                            pnlBottomTop);
    lblPowered->setObjectName(QStringLiteral("lblPowered"));
    lblPowered->setOpenExternalLinks(true);
    lblPowered->setGeometry(8, 12, 200, 20);
    cbHideDeleted = new QCheckBox(Tr("Gelöschte Elemente ausblenden"), pnlBottomTop);
    cbHideDeleted->setObjectName(QStringLiteral("cbHideDeleted"));
    cbHideDeleted->setGeometry(215, 4, 260, 18);
    cbAggregate = new QCheckBox(Tr("Trefferliste nach Titel gruppieren"), pnlBottomTop);
    cbAggregate->setObjectName(QStringLiteral("cbAggregate"));
    cbAggregate->setGeometry(215, 22, 260, 18);
    ProgressBar = new QProgressBar(pnlBottomTop);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(480, 12, 150, 18);
    ProgressBar->hide();
    btnAbort = new QPushButton(Tr("Abbrechen"), pnlBottomTop);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setGeometry(640, 8, 81, 25);
    btnAbort->hide();
    btnOK->setText(Tr("Anwenden"));
    btnCancel->setText(Tr("S&chließen"));
    // Return ends a cell edit in this window, so the apply button must not be the default button
    // and react to that key as well.
    btnOK->setDefault(false);
    btnHelp = new QPushButton(Tr("Hilfe"), pnlBottomTop);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(btnOK->x() - 89, btnOK->y(), 81, 25);
    SetAnchors(btnHelp, akRight | akTop);
    // Removes the connections from these buttons to this window that exist at this point. Without
    // that a click would run the earlier handler in addition to the ones connected below.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { ApplyCommand(false, false); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("autotagging.htm")); });
    // The button just raises a flag and stops nothing by itself; a running apply has to look at it
    // between its steps.
    connect(btnAbort, &QPushButton::clicked, this, [this] { m_cancelApply = true; });
    // clicked is used instead of toggled because SetHideDeleted and SetAggregate set the check
    // boxes themselves. Programmatic changes do not emit clicked, so the setters are not entered a
    // second time.
    connect(cbHideDeleted, &QCheckBox::clicked, this, [this](bool on) { SetHideDeleted(on); });
    connect(cbAggregate, &QCheckBox::clicked, this, [this](bool on) { SetAggregate(on); });
    for (int width : {100, 25, 200, 800}) {
        auto* panel = new QLabel(StatusBar1);
        // The name uses the count before the panel is appended, giving StatusPanel0 to
        // StatusPanel3. Other methods rely on the positions: 0 shows the row position or count, 1
        // the modified mark and 3 the filter state. The last panel takes the spare width.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(StatusPanels.size()));
        panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel, width == 800 ? 1 : 0);
        StatusPanels << panel;
    }

    m_positionTimer = new QTimer(this);
    m_positionTimer->setInterval(100);
    connect(m_positionTimer, &QTimer::timeout, this, [this] { positionTick(); });
    connect(PositionSlider, &QSlider::valueChanged, this, [this](int value) {
        // m_settingSlider marks moves made by code. Without the check, a slider update that
        // follows the playback would seek in the very track it is reporting. A player without Seek
        // or Length is left alone.
        if (m_settingSlider || !m_player.Seek || !m_player.Length)
            return;
        // The slider runs from 0 to 100 and is taken as a percentage of the length: with a length
        // of 240, position 25 seeks to 60.
        m_player.Seek(std::round(m_player.Length() / 100.0 * value));
    });
    connect(VolumeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_player.SetVolume)
            m_player.SetVolume(value);
    });
    // A replaceable callback with a default, so opening a folder can be redirected without
    // changing the command that uses it. A failed start is logged and has no further effect.
    OpenFolder = [](const QString& folder) {
        // The folder is one argument of the file manager, never a shell text.
        if (!QProcess::startDetached(QStringLiteral("xdg-open"), {folder}))
            WriteLog(kSender, LOG_WARN, QStringLiteral("xdg-open could not be started for %1").arg(folder));
    };
}

TFingerprintResultForm::~TFingerprintResultForm()
{
    // Playback is stopped while the members it uses still exist.
    if (m_preListening || m_playing)
        stopPreListening();
    if (m_albumInfo) {
        // The close callback is cleared before the delete, so closing the album window cannot call
        // back into this half-destroyed one.
        m_albumInfo->SetOnClose({});
        delete m_albumInfo;
    }
}

// Creates the actions and connects them. Enabling is left to updateActions, visibility in simple
// mode to SetExpertMode, and the check marks to the setters of the modes.
void TFingerprintResultForm::buildActions()
{
    auto make = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window itself makes its shortcut work independently of the
        // menus and tool bars that show it.
        addAction(a);
        return a;
    };
    acApply = make("acApply", Tr("Änderungen übernehmen..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    acApplyClose = make("acApplyClose", Tr("Änderungen übernehmen && schließen"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    acCheckAll = make("acCheckAll", Tr("Alle als geprüft markieren"));
    acUncheckAll = make("acUncheckAll", Tr("Alle geprüft Markierungen entfernen"));
    acMarkChecked = make("acMarkChecked", Tr("Als überprüft markieren"));
    acUnmarkChecked = make("acUnmarkChecked", Tr("Überprüftmarkierung entfernen"));
    acFilter = make("acFilter", Tr("Filter"));
    acAdd = make("acAdd", Tr("Hinzufügen..."));
    acAdd->setToolTip(Tr("Neuen Treffer hinzufügen..."));
    acResearch = make("acResearch", Tr("MusicBrainz online Recherche"), QKeySequence(Qt::CTRL | Qt::Key_M));
    acAlbumInfo = make("acAlbumInfo", Tr("Albuminfo anzeigen"));
    acPlay = make("acPlay", Tr("Abs&pielen"), QKeySequence(Qt::CTRL | Qt::Key_P));
    acRemove = make("acRemove", Tr("Eintrag aus Liste entfernen"));
    acRemoveMatching = make("acRemoveMatching", Tr("Alle übereinstimmenden Einträge aus Liste entfernen"));
    acMarkDelete = make("acMarkDelete", Tr("Zum Löschen markieren"));
    acUnmarkDelete = make("acUnmarkDelete", Tr("Löschmarkierung entfernen"));
    acHideDeleted = make("acHideDeleted", Tr("Gelöschte Elemente ausblenden"));
    acHideDeleted->setCheckable(true);
    acSelectAll = make("acSelectAll", Tr("Alles markieren"), QKeySequence(Qt::CTRL | Qt::Key_A));
    acAlbumMode = make("acAlbumMode", Tr("Album-Modus"));
    acAlbumMode->setCheckable(true);
    acExpertMode = make("acExpertMode", Tr("Expertenmodus"));
    acExpertMode->setCheckable(true);
    acAggregate = make("acAggregate", Tr("Trefferliste nach Titel gruppieren"));
    acAggregate->setCheckable(true);
    acRestore = make("acRestore", Tr("Ursprünglichen Wert wiederherstellen"));
    acRestoreAll = make("acRestoreAll", Tr("Alle ursprünglichen Werte wiederherstellen"));
    acSamplerArtist = make("acSamplerArtist", Tr("Titel in Sammelalbum zum Interpreten"));
    acSamplerGeneral = make("acSamplerGeneral", Tr("Titel in allgemeines Album verschieben"));
    acOpenFolder = make("acOpenFolder", Tr("Verzeichnis im Explorer öffnen"));
    acClose = make("acClose", Tr("Schließen"));

    connect(acApply, &QAction::triggered, this, [this] {
        // Ctrl is read at the moment of triggering, so a click with Ctrl held passes true and a
        // plain click passes false. The keyboard shortcut contains Ctrl and therefore normally
        // passes true as well.
        ApplyCommand(QApplication::keyboardModifiers() & Qt::ControlModifier, false);
    });
    connect(acApplyClose, &QAction::triggered, this, [this] { ApplyCommand(true, true); });
    // Shared by the four check commands. With all set it covers every row of the results, hidden
    // ones included; otherwise it takes the selected visible rows. Just the two commands for the
    // selection pass modified and so set the modified mark, and not for an empty selection.
    auto tickRows = [this](bool all, bool on, bool modified) {
        const QList<TFileItem*> files = all ? m_results.Rows() : SelectedFiles();
        for (TFileItem* f : files) {
            f->Checked = on;
            if (QTreeWidgetItem* row = RowOf(f))
                refreshRow(row);
        }
        if (modified && !files.isEmpty())
            SetModified(true);
    };
    connect(acCheckAll, &QAction::triggered, this, [tickRows] { tickRows(true, true, false); });
    connect(acUncheckAll, &QAction::triggered, this, [tickRows] { tickRows(true, false, false); });
    connect(acMarkChecked, &QAction::triggered, this, [tickRows] { tickRows(false, true, true); });
    connect(acUnmarkChecked, &QAction::triggered, this, [tickRows] { tickRows(false, false, true); });
    connect(acFilter, &QAction::triggered, this, [this] { FilterCommand(); });
    connect(acAdd, &QAction::triggered, this, [this] { AddCommand(); });
    connect(acResearch, &QAction::triggered, this, [this] {
        TFileItem* f = FocusedFile();
        if (!f || !OpenResearch)
            return;
        // The chosen match supplies the search terms; a file without one is searched by its
        // current tags.
        const TMatchItem* m = f->SelectedMatch();
        QString artist = m ? m->Artist : f->CurArtist, album = m ? m->Album : f->CurAlbum;
        const QString title = m ? m->Title : f->CurTitle;
        // A stop word is no name to search for.
        if (m_results.Merge().ArtistStopwords() && m_results.Merge().ArtistStopwords()->Has(artist))
            artist.clear();
        if (m_results.IsAlbumStopWord(album))
            album.clear();
        OpenResearch(this, artist, album, title);
    });
    connect(acAlbumInfo, &QAction::triggered, this, [this] { ShowAlbumInfo(); });
    connect(acPlay, &QAction::triggered, this, [this] { PlayCommand(); });
    connect(acRemove, &QAction::triggered, this, [this] { RemoveSelected(); });
    connect(acRemoveMatching, &QAction::triggered, this, [this] { RemoveMatching(); });
    connect(acMarkDelete, &QAction::triggered, this, [this] { SetMarkedForDeletion(true); });
    connect(acUnmarkDelete, &QAction::triggered, this, [this] { SetMarkedForDeletion(false); });
    connect(acHideDeleted, &QAction::triggered, this, [this](bool on) { SetHideDeleted(on); });
    connect(acSelectAll, &QAction::triggered, this, [this] {
        // The shortcut applies to the whole window, so without this check Ctrl+A would select rows
        // while the user works elsewhere.
        if (lvFiles->hasFocus())
            lvFiles->selectAll();
    });
    connect(acAlbumMode, &QAction::triggered, this, [this](bool on) { SetAlbumMode(on); });
    connect(acExpertMode, &QAction::triggered, this, [this](bool on) {
        // Must run before the switch. SetExpertMode forces grouping on in simple mode and reads
        // the stored value again on the way back, so the expert's present choice has to be stored
        // while m_expert still holds the old mode.
        SaveSettings();
        SetExpertMode(on);
    });
    connect(acAggregate, &QAction::triggered, this, [this](bool on) { SetAggregate(on); });
    connect(acRestore, &QAction::triggered, this, [this] {
        // The focused column decides which value is restored: with the focus in the album column
        // just the second flag is true. In a column outside these four, none of the flags is set.
        const TFPFileColumn c = FPFileCol(lvFiles->currentColumn());
        RestoreOriginalValues(c == TFPFileColumn::Artist, c == TFPFileColumn::Album, c == TFPFileColumn::TrackNumber,
                              c == TFPFileColumn::Title);
    });
    connect(acRestoreAll, &QAction::triggered, this, [this] { RestoreOriginalValues(true, true, true, true); });
    connect(acSamplerArtist, &QAction::triggered, this, [this] { AssignAlbum(false); });
    connect(acSamplerGeneral, &QAction::triggered, this, [this] { AssignAlbum(true); });
    connect(acOpenFolder, &QAction::triggered, this, [this] { OpenFolderCommand(); });
    connect(acClose, &QAction::triggered, this, [this] { close(); });
}

void TFingerprintResultForm::buildLists(QWidget* upper)
{
    auto* l = new QVBoxLayout(upper);
    // Why titles of the run are missing from the list (the service gave no
    // answer for them); shown only when the opener has something to say.
    lblLookupNote = new QLabel(upper);
    lblLookupNote->setObjectName(QStringLiteral("lblLookupNote"));
    lblLookupNote->setWordWrap(true);
    lblLookupNote->setFrameShape(QFrame::StyledPanel);
    lblLookupNote->setMargin(4);
    lblLookupNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    {
        QPalette p = lblLookupNote->palette();
        p.setColor(QPalette::WindowText, QColor(0xA0, 0x20, 0x20));
        lblLookupNote->setPalette(p);
    }
    lblLookupNote->hide();
    l->addWidget(lblLookupNote);
    lvFiles = new QTreeWidget(upper);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setRootIsDecorated(false);
    lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFiles->setUniformRowHeights(true);
    lvFiles->setAllColumnsShowFocus(true);
    lvFiles->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    QStringList headers;
    for (int i = 0; i < FPFileColumnCount; ++i) {
        QString h = Tr(kFileHeaders[i]);
        // Yields "Titel (Neu)" for the new title and "Titel (Org.)" for the original one. The new
        // track number goes without a suffix, and since its id lies before OrgTitle it does not
        // get the other one either.
        if (FPNewValueColumn(i) && FPFileCol(i) != TFPFileColumn::TrackNumber)
            h += QLatin1Char(' ') + Tr("(Neu)");
        else if (i >= ColId(TFPFileColumn::OrgTitle))
            h += QLatin1Char(' ') + Tr("(Org.)");
        headers << h;
    }
    lvFiles->setHeaderLabels(headers);
    lvFiles->setSortingEnabled(true);
    lvFiles->sortByColumn(ColId(TFPFileColumn::FileName), Qt::AscendingOrder);
    lvFiles->header()->setSectionsMovable(true);
    lvFiles->header()->setMinimumSectionSize(10);
    lvFiles->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    lvFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvFiles->addActions({acApply, acMarkChecked, acUnmarkChecked, acRestore, acRestoreAll, acRemove, acRemoveMatching, acMarkDelete,
                         acUnmarkDelete, acResearch, acAlbumInfo, acOpenFolder, acPlay});
    lvFiles->installEventFilter(this);
    auto* cellDelegate = new TFileCellDelegate(
        lvFiles, [this](const QModelIndex& index) { return CellBackground(index.row(), index.column()); },
        [this](int key) {
            // First call for an arrow key: just remember it. The commit that follows may lead to
            // EditCell, and m_pendingMoveKey tells that code that the edit ended with a move.
            if (key) {
                m_lastListKey = key;
                m_pendingMoveKey = key;
                return;
            }
            // The edit changed nothing: the key only moves the focus.
            const int move = std::exchange(m_pendingMoveKey, 0);
            if (!move)
                return;
            QTreeWidgetItem* at = lvFiles->currentItem();
            // itemAbove and itemBelow follow the displayed order and skip hidden rows. At the
            // first or last visible row there is no neighbour and the focus stays where it is.
            QTreeWidgetItem* next = at ? (move == Qt::Key_Up ? lvFiles->itemAbove(at) : lvFiles->itemBelow(at)) : nullptr;
            if (next) {
                lvFiles->clearSelection();
                lvFiles->setCurrentItem(next, lvFiles->currentColumn());
                next->setSelected(true);
            }
        });
    // Read once while the lists are built, so a changed colour setting shows up in the next window
    // that is opened.
    m_selectedColumnColor =
        WinColor(RegistryReadIntegerDefault(QStringLiteral("Settings\\Colors"), QStringLiteral("ColorSelectedColumn"), 0xD2FFFF));
    lvFiles->setItemDelegate(cellDelegate);
    l->addWidget(lvFiles);
    connect(lvFiles->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now, const QModelIndex& before) {
        // The tint covers the focused column in every row, while Qt repaints just the rows whose
        // focus changed. Without the full update the old column would keep its colour in the other
        // rows.
        if (now.column() != before.column())
            lvFiles->viewport()->update();
    });
    connect(lvFiles->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { showHeaderMenu(p); });
    connect(lvFiles, &QTreeWidget::currentItemChanged, this, [this] {
        // During a fill the current row changes several times while the list is incomplete;
        // FillFileList calls fileFocusChanged once itself when it has finished.
        if (!m_filling)
            fileFocusChanged();
    });
    connect(lvFiles, &QTreeWidget::itemSelectionChanged, this, [this] { updateActions(); });
    connect(lvFiles, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // refreshRow sets texts, check marks and colours, and each of these raises this signal.
        // Without the guard those writes would be taken for edits by the user.
        if (m_filling)
            return;
        TFileItem* f = FileOfItem(item);
        if (!f)
            return;
        if (FPFileCol(column) == TFPFileColumn::State) {
            const bool on = item->checkState(ColId(TFPFileColumn::State)) == Qt::Checked;
            // Compares with the record first, so an itemChanged caused by something else in the
            // state cell, such as its colour, does not trigger a refresh.
            if (f->Checked != on) {
                f->Checked = on;
                refreshRow(item);
            }
            return;
        }
        if (FPNewValueColumn(column)) {
            const QString text = item->text(column);
            // FileCellText gives what the cell should show for the record, so a difference means
            // the user typed something new.
            if (text != FileCellText(f, column))
                EditCell(column, text);
        }
    });
    connect(lvFiles, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        // A double-click on the state or the file name plays the file; on a value it edits.
        if (!FPNewValueColumn(column)) {
            if (acPlay->isEnabled()) {
                // A running playback is ended first, so that PlayCommand starts from the stopped
                // state with the row that was double-clicked.
                if (m_playing)
                    stopPreListening();
                PlayCommand();
            }
        }
    });

    // Created without a parent because the lower pane is laid out later; buildDetails gives it its
    // parent and its place.
    lvMatches = new QTreeWidget(nullptr);
    lvMatches->setObjectName(QStringLiteral("lvMatches"));
    lvMatches->setRootIsDecorated(false);
    lvMatches->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMatches->setAllColumnsShowFocus(true);
    lvMatches->setHeaderLabels({Tr("Interpret"), Tr("Titel"), Tr("Album"), Tr("Album-Typ"), Tr("Nr."), Tr("Dauer"), Tr("Land"),
                                Tr("Rating")});
    lvMatches->setSortingEnabled(true);
    // Column -1 means no sorting, so the candidates stay in the order FillCandidateList adds them
    // until the user clicks a header.
    lvMatches->sortByColumn(-1, Qt::AscendingOrder);
    lvMatches->header()->setMinimumSectionSize(10);
    lvMatches->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    lvMatches->setItemDelegateForColumn(ColId(TFPMatchColumn::Album), new TAlbumChoiceDelegate(lvMatches, [this](TMatchItem* m) {
        // Deferred: the list is refilled, which must not happen inside its own editor.
        QTimer::singleShot(0, this, [this, m] { ChooseAlbumCandidate(m); });
    }));
    connect(lvMatches, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        // In the grouped list a double-click on the album cell belongs to the drop-down; elsewhere
        // it takes the candidate for the file.
        if (!(m_aggregate && FPMatchCol(column) == TFPMatchColumn::Album))
            TakeFocusedCandidate();
    });
    connect(lvMatches, &QTreeWidget::currentItemChanged, this, [this] { candidateFocusChanged(); });
}

// Builds six pairs of fields whose index is used throughout the window: 0 artist, 1 album, 2
// title, 3 number, 4 genre, 5 year. ShowCurrentFile fills them in this order and SetExpertMode
// hides 1 and 3, so a new field must not shift the numbers.
void TFingerprintResultForm::buildDetails(QWidget* lower)
{
    auto* v = new QVBoxLayout(lower);
    v->setContentsMargins(0, 0, 0, 0);
    gbCurrentFile = new QGroupBox(Tr(" Aktuelle Datei "), lower);
    gbCurrentFile->setObjectName(QStringLiteral("gbCurrentFile"));
    auto* cf = new QGridLayout(gbCurrentFile);
    edFileName = new QLineEdit(gbCurrentFile);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true);
    btnOpenFolder = new QPushButton(Tr("Verzeichnis im Explorer öffnen"), gbCurrentFile);
    btnOpenFolder->setObjectName(QStringLiteral("btnOpenFolder"));
    btnDetails = new QPushButton(QStringLiteral("\u25B2"), gbCurrentFile);
    btnDetails->setObjectName(QStringLiteral("btnDetails"));
    btnDetails->setToolTip(Tr("Details ein-/ausblenden"));
    btnDetails->setMaximumWidth(28);
    cf->addWidget(edFileName, 0, 0);
    cf->addWidget(btnOpenFolder, 0, 1);
    cf->addWidget(btnDetails, 0, 2);
    connect(btnOpenFolder, &QPushButton::clicked, this, [this] { OpenFolderCommand(); });
    connect(btnDetails, &QPushButton::clicked, this, [this] { SetDetailsVisible(!m_detailsVisible); });

    pnlDetails = new QWidget(gbCurrentFile);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto* d = new QHBoxLayout(pnlDetails);
    d->setContentsMargins(0, 0, 0, 0);
    gbOrg = new QGroupBox(Tr(" Ursprüngliche Tags "), pnlDetails);
    gbOrg->setObjectName(QStringLiteral("gbOrg"));
    gbNew = new QGroupBox(Tr(" Neue Tags "), pnlDetails);
    gbNew->setObjectName(QStringLiteral("gbNew"));
    d->addWidget(gbOrg);
    d->addWidget(gbNew);
    auto* og = new QGridLayout(gbOrg);
    auto* ng = new QGridLayout(gbNew);
    const QStringList labels{Tr("Interpret"), Tr("Album"), Tr("Titel / Nr."), Tr("Genre/Jahr")};
    const char* names[6] = {"Artist", "Album", "Title", "Nr", "Genre", "Year"};
    for (int i = 0; i < 6; ++i) {
        auto* org = new QLineEdit(gbOrg);
        org->setObjectName(QStringLiteral("edOrg") + QLatin1String(names[i]));
        org->setReadOnly(true);
        auto* nw = new QLineEdit(gbNew);
        nw->setObjectName(QStringLiteral("edNew") + QLatin1String(names[i]));
        nw->installEventFilter(this);
        auto* copy = new QPushButton(QStringLiteral("→"), gbOrg);
        copy->setObjectName(QStringLiteral("btnCopy") + QLatin1String(names[i]));
        copy->setToolTip(Tr("Wert übernehmen (F4)"));
        copy->setMaximumWidth(28);
        OrgFields << org;
        NewFields << nw;
        CopyButtons << copy;
        connect(copy, &QPushButton::clicked, this, [this, i] { copyOriginal(i); });
        // textEdited fires for typing but not for setText, so filling the fields in
        // ShowCurrentFile does not count as a change by the user.
        connect(nw, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (i < 4) {
                // Artist, album, title and number are just flagged here. The flag keeps
                // refreshFromLibrary from overwriting text the user is still typing.
                m_fieldsChanged = true;
                return;
            }
            TFileItem* f = FocusedFile();
            bool ok = false;
            const int year = text.toInt(&ok);
            // The year goes straight into the record once it is plausible. While "1987" is typed,
            // the steps 1, 19 and 198 fall outside the range and are ignored, and the fourth digit
            // stores 1987. Clearing the field leaves the last stored year in place.
            if (f && i == 5 && ok && year >= 1900 && year <= 2050)
                f->NewYear = year;
        });
    }
    // Rows: artist, album, title + number, genre + year.
    const int rowOf[6] = {0, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        // Number and year share a row with title and genre and therefore start at column 3. Title
        // sits in column 1 with its copy button in 2, the number in column 3 with its button in 4.
        // On the new side a field spans the button's column too, as there are no buttons there.
        const int col = (i == 3 || i == 5) ? 3 : 1;
        if (col == 1) {
            og->addWidget(new QLabel(labels[rowOf[i]], gbOrg), rowOf[i], 0);
            ng->addWidget(new QLabel(labels[rowOf[i]], gbNew), rowOf[i], 0);
        }
        og->addWidget(OrgFields[i], rowOf[i], col);
        og->addWidget(CopyButtons[i], rowOf[i], col + 1);
        ng->addWidget(NewFields[i], rowOf[i], col, 1, 2);
    }
    // Position (2, 0) holds the label added for the title field in the loop above. SetExpertMode
    // changes the text of this label with the mode.
    lblTitleNr = qobject_cast<QLabel*>(og->itemAtPosition(2, 0)->widget());
    cf->addWidget(pnlDetails, 1, 0, 1, 3);
    v->addWidget(gbCurrentFile);
    lblCandidates = new QLabel(Tr("Liste der möglichen Treffer"), lower);
    lblCandidates->setObjectName(QStringLiteral("lblCandidates"));
    v->addWidget(lblCandidates);
    lvMatches->setParent(lower);
    v->addWidget(lvMatches, 1);
}

QColor TFingerprintResultForm::CellBackground(int row, int column) const
{
    const QTreeWidgetItem* item = lvFiles->topLevelItem(row);
    if (!item)
        return QColor();
    const TFileItem* f = FileOfItem(item);
    // The tint yields to the row colours that carry a meaning: rows that are checked or marked for
    // deletion keep their colour in the focused column too.
    if (f && !f->MarkedForDeletion && !f->Checked && column == lvFiles->currentColumn())
        return m_selectedColumnColor;
    return item->background(column).color();
}

// The settings are read before the filter text, the modified mark and the actions are set, so
// these last steps work on the final modes. Column widths are not restored here but in FormShow.
void TFingerprintResultForm::FormCreate()
{
    TDialogBaseWithStatusbarForm::FormCreate();
    SetDialogImage(89);
    m_results.ReadDefaultFolders();
    loadSettings();
    SetFilterActive(false);
    SetModified(false);
    updateActions();
}

void TFingerprintResultForm::loadSettings()
{
    const TFPResultViewOptions o = TFPResultViewOptions::Load();
    m_showCellHints = o.ShowCellHints;
    m_samplerName = o.SamplerName;
    const int splitter = o.Splitter1H;
    // Splitter1H is the height of the lower pane. With a window height of 720 and a stored 300 the
    // panes get 420 and 300; the minimums of 200 and 20 keep a bad value from making a pane
    // vanish.
    Splitter1->setSizes({qMax(200, height() - splitter), qMax(20, splitter)});
    m_aggregate = o.Aggregate;
    SetHideDeleted(o.HideDeleted);
    // Set directly instead of through SetAlbumMode, which would load the results at once, before
    // the opener has asked for them.
    m_results.AlbumMode = o.AlbumMode;
    acAlbumMode->setChecked(m_results.AlbumMode);
    m_storedDetails = o.ShowDetails;
    m_storedExpert = o.ShowAlbum;
    // Comes after the other values because it refreshes the lists and decides about grouping: in
    // simple mode it replaces the m_aggregate just read with true.
    SetExpertMode(m_storedExpert);
    SetDetailsVisible(m_storedDetails);
}

void TFingerprintResultForm::FormShow()
{
    TDialogBaseWithStatusbarForm::FormShow();
    if (!m_layoutRestored) {
        // The stored widths are limited by the lists' widths: only known once laid out.
        m_layoutRestored = true;
        // Forces the pending layout now, so the list widths read by RestoreColumnLayout are the
        // real ones.
        if (QLayout* l = lvFiles->parentWidget()->layout())
            l->activate();
        RestoreColumnLayout(lvFiles, 1);
        RestoreColumnLayout(lvMatches, 2);
        // The mode decides over the stored visibility of its columns.
        SetExpertMode(m_expert);
    }
    // Read at each show: the first show of any result window clears it.
    if (TFPResultViewOptions::Load().AutoSize) {
        for (QTreeWidget* list : {lvFiles, lvMatches})
            for (int c = 0; c < list->columnCount(); ++c)
                list->resizeColumnToContents(c);
        TFPResultViewOptions::SaveAutoSizeDone();
    }
    // Both the restored layout and the automatic sizing may have changed the state column, so its
    // fixed width is set again after them.
    lvFiles->setColumnWidth(ColId(TFPFileColumn::State), 45);
    // The hint is considered at the first show of this window, and just when it opens in simple
    // mode; a later switch to simple mode does not bring it up.
    if (!m_expertHintChecked) {
        m_expertHintChecked = true;
        if (!m_expert)
            showExpertHint();
    }
}

void TFingerprintResultForm::showExpertHint()
{
    // The sentence in the header is added even if the hint itself was dismissed in the past. As
    // this appends to the label, a second call would show it twice.
    lblDialogDescription->setText(lblDialogDescription->text() + QLatin1Char(' ') + Tr("Aktivieren Sie den Expertenmodus über das Menü ") +
                                  QLatin1Char('"') + Tr("Ansicht") + QLatin1Char('"') + Tr(", um auch Alben editiern zu können."));
    if (!TFPResultViewOptions::Load().ShowExpertHint)
        return;
    const QString crlf = QStringLiteral("\n");
    const QString text = Tr("Die Anzeige ist aktuell im vereinfachten Modus.") + crlf + Tr("Falls Sie den Expertenmodus aktivieren möchten,") + crlf +
                         Tr("um auch Alben und Titelnummern editieren zu können,") + crlf + Tr("wählen Sie einfach das Menü ") +
                         QLatin1Char('"') + Tr("Ansicht") + QStringLiteral(" > ") + Tr("Expertenmodus") + QLatin1Char('"') + crlf;
    auto* hint = new TExpertHint(this, Tr("Hinweis"), text.trimmed(), [] {
        TFPResultViewOptions::SaveExpertHintDismissed();
    });
    hint->adjustSize();
    const int bottom = StatusBar1 ? StatusBar1->y() : height();
    // Puts the hint directly above the status bar: with the bar at 700 and a hint 90 high the top
    // is 610. The lower bound of 0 keeps its heading visible in a very low window.
    hint->move(20, qMax(0, bottom - hint->height()));
    hint->show();
    // The hint shares its parent with the client area, so it is raised to lie above it.
    hint->raise();
    m_expertHint = hint;
}

void TFingerprintResultForm::SaveSettings()
{
    try {
        TFPResultViewOptions o;
        // Index 1 is the lower pane, the same height that loadSettings reads back; value() gives 0
        // if the list is shorter.
        o.Splitter1H = Splitter1->sizes().value(1);
        o.SamplerName = m_samplerName;
        o.Aggregate = m_aggregate;
        o.HideDeleted = m_hideDeleted;
        o.ShowDetails = m_detailsVisible;
        o.ShowAlbum = m_expert;
        o.AlbumMode = m_results.AlbumMode;
        // Simple mode always aggregates: the expert's choice stays stored.
        o.Save(m_expert);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveSettings"), &e);
    }
}

// The tag keeps the two lists apart in the stored layouts and has to match the one used for
// restoring: 1 for the files, 2 for the candidates.
void TFingerprintResultForm::SaveColumnLayout(QTreeWidget* list, int tag)
{
    QHeaderView* h = list->header();
    for (int i = 0; i < list->columnCount(); ++i) {
        TFPResultColumn c;
        c.Width = h->sectionSize(i);
        c.Visible = !list->isColumnHidden(i);
        // The visual index is stored per logical column, so a column keeps its identity when the
        // user drags it to another place.
        c.Pos = h->visualIndex(i);
        // Simple mode hides the expert columns: their stored choice stays.
        TFPResultColumnLayout::Save(tag, i, c, c.Visible, !(list == lvFiles && !m_expert && ExpertColumn(i)));
    }
}

void TFingerprintResultForm::RestoreColumnLayout(QTreeWidget* list, int tag)
{
    QHeaderView* h = list->header();
    const int listWidth = qMax(list->viewport()->width(), list->width());
    const QList<TFPResultColumn> stored = TFPResultColumnLayout::Load(tag, list->columnCount());
    QList<QPair<int, int>> positions;
    for (int i = 0; i < stored.size(); ++i) {
        // Limits a stored width to the list: in a list 500 wide, 900 becomes 470 and 5 becomes 10.
        // The outer minimum also covers a list narrower than 40, where the upper limit would drop
        // below 10.
        list->setColumnWidth(i, qMax(10, qMin(stored[i].Width, listWidth - 30)));
        list->setColumnHidden(i, !stored[i].Visible);
        positions << qMakePair(stored[i].Pos, i);
    }
    // The sections are moved in ascending order of their target. A move to a place further right
    // leaves the finished ones on its left alone. With targets 2, 0 and 1 for columns A, B and C,
    // B goes first, then C, then A.
    std::sort(positions.begin(), positions.end());
    for (const auto& p : positions) {
        // Stored positions can lie outside the present number of columns; they are pulled to the
        // first or last place, because moveSection needs a valid index.
        const int target = qBound(0, p.first, list->columnCount() - 1);
        h->moveSection(h->visualIndex(p.second), target);
    }
}

// ---- loading and lists -----------------------------------------------------------------------------

void TFingerprintResultForm::SetLookupNote(const QString& text)
{
    lblLookupNote->setText(text);
    // Empty text hides the note, so passing an empty string is the way to remove it.
    lblLookupNote->setVisible(!text.isEmpty());
}

QString TFingerprintResultForm::LookupNote() const { return lblLookupNote->text(); }

// Replaces the results and rebuilds the list, which also drops the modified mark. The old records
// may be gone afterwards, so TFileItem pointers must not be kept across this call.
void TFingerprintResultForm::LoadResults(bool allPending)
{
    THourglass wait;
    m_results.LoadResults(allPending);
    FillFileList();
    SetModified(false);
    lvFiles->setColumnWidth(ColId(TFPFileColumn::State), 45);
}

// Works out the text of a cell from the record alone. The change handler compares typed text with
// this result, so display and comparison have to use the same rules.
QString TFingerprintResultForm::FileCellText(const TFileItem* f, int column) const
{
    const TMatchItem* m = f->SelectedMatch();
    // An empty value in the match falls back to the current tag. A match without an album thus
    // shows the file's present album instead of a blank cell.
    auto pick = [](const QString& chosen, const QString& current) { return chosen.isEmpty() ? current : chosen; };
    switch (FPFileCol(column)) {
    case TFPFileColumn::State: return StateText(f->State);
    case TFPFileColumn::FileName: return QFileInfo(f->FileName).fileName();
    case TFPFileColumn::Title: return pick(m ? m->Title : QString(), f->CurTitle);
    case TFPFileColumn::Artist: return pick(m ? m->Artist : QString(), f->CurArtist);
    case TFPFileColumn::Album: return pick(m ? m->Album : QString(), f->CurAlbum);
    case TFPFileColumn::TrackNumber: return pick(m ? m->TrackNumber : QString(), f->CurTrackNumber);
    case TFPFileColumn::Genre: return pick(m ? f->NewGenre : QString(), f->CurGenre);
    case TFPFileColumn::Year: {
        // With a match the new year counts even if it is 0, and the cell is then blank; unlike the
        // other values it does not fall back to the current year.
        const int y = m ? f->NewYear : f->CurYear;
        return y > 0 ? QString::number(y) : QString();
    }
    case TFPFileColumn::Duration: return Duration(f->Duration);
    case TFPFileColumn::Folder: return QFileInfo(f->FileName).path();
    case TFPFileColumn::OrgTitle: return f->CurTitle;
    case TFPFileColumn::OrgArtist: return f->CurArtist;
    case TFPFileColumn::OrgAlbum: return f->CurAlbum;
    case TFPFileColumn::OrgTrackNumber: return f->CurTrackNumber;
    case TFPFileColumn::OrgGenre: return f->CurGenre;
    case TFPFileColumn::OrgYear: return f->CurYear > 0 ? QString::number(f->CurYear) : QString();
    default: return QString();
    }
}

// Rewrites a row from its record: check mark, texts, hints, colours and visibility. Call it after
// a change to a record, as the list does not notice such changes by itself.
void TFingerprintResultForm::refreshRow(QTreeWidgetItem* row)
{
    TFileItem* f = FileOfItem(row);
    if (!f)
        return;
    // The old value is restored at the end instead of false, so a call from within FillFileList
    // does not lift the guard for the rest of the fill.
    const bool filling = m_filling;
    m_filling = true;
    const TMatchItem* m = f->SelectedMatch();
    const int background = RegistryReadIntegerDefault(QStringLiteral("Settings\\Colors"), QStringLiteral("ColorBackground"), 0xFFFFFF);
    // The deletion mark wins over the check mark, and both win over the configured background.
    const QColor rowColor = f->MarkedForDeletion ? WinColor(0xB4B4FF) : f->Checked ? WinColor(0xDCFFDC) : WinColor(background);
    row->setCheckState(ColId(TFPFileColumn::State), f->Checked ? Qt::Checked : Qt::Unchecked);
    for (int c = 0; c < FPFileColumnCount; ++c) {
        const QString text = FileCellText(f, c);
        row->setText(c, text);
        row->setToolTip(c, m_showCellHints ? text : QString());
        row->setBackground(c, rowColor);
        QFont font = lvFiles->font();
        QColor fg = palette().color(QPalette::Text);
        // Columns that cannot be edited appear greyed. A value column is italic in its own colour
        // while no match is chosen, and dark green where the chosen match agrees with the
        // original.
        if (!FPNewValueColumn(c)) {
            fg = palette().color(QPalette::Disabled, QPalette::Text);
        } else if (!m) {
            font.setItalic(true);
            fg = WinColor(0xB4);
        } else {
            bool same = false;
            switch (FPFileCol(c)) {
            // Title, artist, album and number compare the match's own original and new values
            // without regard to case. Genre and year are kept in the file record and must be
            // exactly equal.
            case TFPFileColumn::Title: same = SameCI(m->OrgTitle, m->Title); break;
            case TFPFileColumn::Artist: same = SameCI(m->OrgArtist, m->Artist); break;
            case TFPFileColumn::Album: same = SameCI(m->OrgAlbum, m->Album); break;
            case TFPFileColumn::TrackNumber: same = SameCI(m->OrgTrackNumber, m->TrackNumber); break;
            case TFPFileColumn::Genre: same = f->NewGenre == f->CurGenre; break;
            case TFPFileColumn::Year: same = f->NewYear == f->CurYear; break;
            default: break;
            }
            if (same)
                fg = QColor(Qt::darkGreen);
        }
        row->setFont(c, font);
        row->setForeground(c, fg);
    }
    row->setHidden(TFingerprintResults::RowHidden(*f, m_hideDeleted));
    m_filling = filling;
}

void TFingerprintResultForm::refreshFromLibrary()
{
    // An in-place editor is a child of the list's viewport while it is open.
    bool editing = false;
    // Child widgets of the viewport are taken as open editors when they are visible; a closed one
    // may still exist for a moment until Qt deletes it.
    for (const QWidget* w : lvFiles->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        editing = editing || w->isVisible();
    if (m_filling || editing) {
        // The editor's end reads what waited.
        m_follow->Postpone();
        if (QAbstractItemDelegate* d = lvFiles->itemDelegate())
            connect(d, &QAbstractItemDelegate::closeEditor, m_follow, &TLibraryFollow::CatchUp, Qt::SingleShotConnection);
        return;
    }
    // If no current value changed, the rows need no repaint and the fields keep their contents.
    if (!m_results.RefreshCurrentValues())
        return;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        refreshRow(lvFiles->topLevelItem(i));
    // Values the user is typing stay.
    if (!m_fieldsChanged)
        ShowCurrentFile();
}

void TFingerprintResultForm::refreshRows()
{
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        refreshRow(lvFiles->topLevelItem(i));
    ShowCurrentFile();
    FillCandidateList(FocusedFile());
}

void TFingerprintResultForm::FillFileList()
{
    THourglass wait;
    // Guard, updates and sorting are switched off together. With sorting on, writing the cells of
    // a new row could move it, and the list would be sorted again for row after row.
    m_filling = true;
    lvFiles->setUpdatesEnabled(false);
    lvFiles->setSortingEnabled(false);
    lvFiles->clear();
    for (TFileItem* f : m_results.Rows()) {
        auto* row = new TFileRow;
        // The row holds the bare address of the record and does not own it. m_results must keep
        // the record alive for as long as the row exists.
        row->setData(0, kFileRole, QVariant::fromValue(quintptr(f)));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        lvFiles->addTopLevelItem(row);
        refreshRow(row);
    }
    // Switching sorting back on sorts the filled list once by the current column.
    lvFiles->setSortingEnabled(true);
    lvFiles->setUpdatesEnabled(true);
    m_filling = false;
    updateStatusCount();
    if (!lvFiles->currentItem() && lvFiles->topLevelItemCount() > 0) {
        for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
            if (!lvFiles->topLevelItem(i)->isHidden()) {
                // After a refill the focus goes to the first visible row, in the file name column.
                // Rows hidden because of their deletion mark are skipped, so with every row hidden
                // there is no current row.
                lvFiles->setCurrentItem(lvFiles->topLevelItem(i), 1);
                break;
            }
    }
    fileFocusChanged();
}

void TFingerprintResultForm::updateStatusCount()
{
    StatusPanels[0]->setText(TFingerprintResults::RowCountText(lvFiles->topLevelItemCount()));
}

// Counts the rows on display, whereas the status bar counts hidden ones too.
int TFingerprintResultForm::VisibleRowCount() const
{
    int n = 0;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        n += lvFiles->topLevelItem(i)->isHidden() ? 0 : 1;
    return n;
}

// A hidden row can still be the current item. It counts as no file here, so commands do not act on
// something the user cannot see.
TFileItem* TFingerprintResultForm::FocusedFile() const
{
    QTreeWidgetItem* row = lvFiles->currentItem();
    return row && !row->isHidden() ? FileOfItem(row) : nullptr;
}

// Returns the files in displayed order and leaves out hidden rows, even if they are still
// selected.
QList<TFileItem*> TFingerprintResultForm::SelectedFiles() const
{
    QList<TFileItem*> files;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvFiles->topLevelItem(i);
        if (row->isSelected() && !row->isHidden())
            if (TFileItem* f = FileOfItem(row))
                files << f;
    }
    return files;
}

// Searches the rows one by one and returns null for a file that is not in the list, so callers
// have to check the result.
QTreeWidgetItem* TFingerprintResultForm::RowOf(const TFileItem* file) const
{
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        if (FileOfItem(lvFiles->topLevelItem(i)) == file)
            return lvFiles->topLevelItem(i);
    return nullptr;
}

void TFingerprintResultForm::fileFocusChanged()
{
    QTreeWidgetItem* row = lvFiles->currentItem();
    // The third of twelve rows shows as "3/12"; the index counts from 0, hence the added 1. Hidden
    // rows are included in both numbers.
    if (row)
        StatusPanels[0]->setText(QStringLiteral("%1/%2").arg(lvFiles->indexOfTopLevelItem(row) + 1).arg(lvFiles->topLevelItemCount()));
    else
        updateStatusCount();
    ShowCurrentFile();
    FillCandidateList(FocusedFile());
    updateActions();
}

// Fills both groups of fields from the focused file and clears them when there is none. Typed text
// that has not been taken over is lost, so callers who must keep it check m_fieldsChanged first,
// as refreshFromLibrary does.
void TFingerprintResultForm::ShowCurrentFile()
{
    TFileItem* f = FocusedFile();
    edFileName->setText(f ? f->FileName : QString());
    QStringList org(6), nw(6);
    if (f)
        org = QStringList{f->CurArtist, f->CurAlbum, f->CurTitle, f->CurTrackNumber, f->CurGenre,
                          f->CurYear > 0 ? QString::number(f->CurYear) : QString()};
    if (f) {
        if (const TMatchItem* m = f->SelectedMatch()) {
            nw = {m->Artist, m->Album, m->Title, m->TrackNumber, f->NewGenre,
                  QString::number(m->Year >= 1901 ? m->Year : f->NewYear)};
            if (nw[5] == QLatin1String("0"))
                nw[5].clear();
        }
        for (int i = 0; i < 6; ++i)
            if (nw[i].isEmpty())
                nw[i] = org[i];
        // "0" is treated as no track number, so the file's present number is shown in its place.
        if (nw[3] == QLatin1String("0"))
            nw[3] = f->CurTrackNumber;
    }
    for (int i = 0; i < 6; ++i) {
        OrgFields[i]->setText(org[i]);
        NewFields[i]->setText(nw[i]);
        // Two empty fields do not count as a match, so they are not coloured as agreeing.
        const bool same = !org[i].isEmpty() && SameCI(org[i], nw[i]);
        const QColor base = same ? WinColor(0xDCFFDC) : palette().color(QPalette::Base);
        auto paint = [&base](QLineEdit* e) {
            QPalette p = e->palette();
            p.setColor(QPalette::Base, base);
            e->setPalette(p);
        };
        paint(OrgFields[i]);
        paint(NewFields[i]);
    }
    // Clears the flag last: the fields now show the stored state again, and there is no input left
    // to protect.
    m_fieldsChanged = false;
}

// Lists the candidates of one file, either singly or as one row per title and artist. A null file
// leaves an empty list. The rows point to the file's records, so the list has to be refilled when
// those records are replaced.
void TFingerprintResultForm::FillCandidateList(TFileItem* f)
{
    THourglass wait;
    lvMatches->setSortingEnabled(false);
    lvMatches->clear();
    if (!f) {
        // Sorting is switched on again on this early way out too; otherwise the list would stay
        // unsorted for the files that follow.
        lvMatches->setSortingEnabled(true);
        return;
    }
    QTreeWidgetItem* selected = nullptr;
    const TMatchItem* chosen = f->SelectedMatch();
    auto add = [&](const TMatchItem* m, const TArtistItem* artist) {
        auto* row = new TMatchRow;
        QString album = m->Album;
        if (artist)
            album = QStringLiteral("[%1] ").arg(artist->Albums.Count()) + album;
        const QStringList cells{m->Artist, m->Title, album, m->AlbumType, m->TrackNumber, Duration(m->Duration), m->Country,
                                QString::number(m->Score)};
        for (int c = 0; c < cells.size(); ++c) {
            row->setText(c, cells[c]);
            if (f->Puid.startsWith(QLatin1Char('#')))
                row->setForeground(c, QColor(Qt::red));
        }
        row->setTextAlignment(ColId(TFPMatchColumn::TrackNumber), Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(ColId(TFPMatchColumn::Rating), Qt::AlignRight | Qt::AlignVCenter);
        row->setData(0, kMatchRole, QVariant::fromValue(quintptr(m)));
        row->setData(0, kAlbumsRole, QVariant::fromValue(quintptr(artist)));
        if (artist)
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        lvMatches->addTopLevelItem(row);
        if (m == chosen)
            selected = row;
    };
    if (!m_aggregate) {
        for (const TMatchItem* m : f->Matches)
            if (!m->Hidden)
                add(m, nullptr);
    } else {
        for (const TTrackItem* t : f->Tracks)
            for (const TArtistItem* a : t->Artists) {
                // An artist without albums has no candidate to show, and the access to the first
                // album below relies on this check.
                if (a->Albums.IsEmpty())
                    continue;
                // The row stands for the first album unless the file's chosen match is one of this
                // artist's albums. In that case the chosen one is shown, so that it can be found
                // and selected.
                const TMatchItem* m = a->Albums[0]->Match;
                for (const TAlbumItem* e : a->Albums)
                    if (e->Match == chosen)
                        m = e->Match;
                add(m, a);
            }
    }
    lvMatches->setSortingEnabled(true);
    if (selected) {
        // The row is selected after sorting has been switched on, when the rows have their final
        // places. Without a chosen match in the list nothing is selected.
        lvMatches->setCurrentItem(selected);
        selected->setSelected(true);
    }
}

void TFingerprintResultForm::candidateFocusChanged()
{
    if (m_albumInfo)
        pointAlbumInfo();
}

// Sets which commands are available from the focus, the selection and the player. It has to run
// after each of these changes; the list handlers call it for the first two.
void TFingerprintResultForm::updateActions()
{
    const bool hasFile = FocusedFile() != nullptr;
    const bool hasSelection = !SelectedFiles().isEmpty();
    const int c = lvFiles->currentColumn();
    // Title, artist, album and number have their original values to restore.
    acRestore->setEnabled((hasFile || hasSelection) && c >= ColId(TFPFileColumn::Title) && c <= ColId(TFPFileColumn::TrackNumber));
    switch (FPFileCol(c)) {
    case TFPFileColumn::Title: acRestore->setText(Tr("Ursprünglichen Titel wiederherstellen")); break;
    case TFPFileColumn::Artist: acRestore->setText(Tr("Ursprünglichen Interpreten wiederherstellen")); break;
    case TFPFileColumn::Album: acRestore->setText(Tr("Ursprüngliches Album wiederherstellen")); break;
    case TFPFileColumn::TrackNumber: acRestore->setText(Tr("Ursprüngliche Titelnummer wiederherstellen")); break;
    default: acRestore->setText(Tr("Ursprünglichen Wert wiederherstellen")); break;
    }
    for (QAction* a : {acRestoreAll, acRemove, acMarkDelete, acUnmarkDelete, acMarkChecked, acUnmarkChecked, acSamplerArtist,
                       acSamplerGeneral})
        a->setEnabled(hasSelection);
    acResearch->setEnabled(hasFile && bool(OpenResearch));
    acAdd->setEnabled(hasFile);
    acAlbumInfo->setEnabled(true);
    acOpenFolder->setEnabled(hasFile);
    btnOpenFolder->setEnabled(hasFile);
    // Stays enabled while something is playing even without a focused file, so the command remains
    // within reach during playback.
    acPlay->setEnabled(m_player.Usable() && (hasFile || m_playing));
    VolumeSlider->setEnabled(bool(m_player.SetVolume));
}

// ---- modes -----------------------------------------------------------------------------------

void TFingerprintResultForm::SetExpertMode(bool expert)
{
    m_expert = expert;
    acExpertMode->setChecked(expert);
    // 1 and 3 are the album and number fields of buildDetails. Their label sits in column 0 of row
    // 1, and the shared label in row 2 loses its "Nr." part.
    for (int i : {1, 3}) {
        OrgFields[i]->setVisible(expert);
        NewFields[i]->setVisible(expert);
        CopyButtons[i]->setVisible(expert);
    }
    for (QGroupBox* g : {gbOrg, gbNew}) {
        auto* grid = qobject_cast<QGridLayout*>(g->layout());
        if (QLayoutItem* label = grid->itemAtPosition(1, 0))
            label->widget()->setVisible(expert);
        if (QLayoutItem* label = grid->itemAtPosition(2, 0))
            qobject_cast<QLabel*>(label->widget())->setText(expert ? Tr("Titel / Nr.") : Tr("Titel"));
    }
    acSamplerArtist->setVisible(expert);
    acSamplerGeneral->setVisible(expert);
    acAggregate->setVisible(expert);
    cbAggregate->setVisible(expert);
    lvMatches->setColumnHidden(ColId(TFPMatchColumn::Album), !expert);
    lvMatches->setColumnHidden(ColId(TFPMatchColumn::AlbumType), !expert);
    // The stored choices as they are now: the window stores them when it closes.
    const QList<TFPResultColumn> stored = TFPResultColumnLayout::Load(1, FPFileColumnCount);
    for (int c = 0; c < FPFileColumnCount; ++c)
        if (ExpertColumn(c))
            lvFiles->setColumnHidden(c, !expert || !stored[c].Visible);
    if (expert)
        SetAggregate(TFPResultViewOptions::Load().Aggregate);
    else
        SetAggregate(true);
    // Before the first fill there are no rows to refresh, as when the settings are loaded.
    if (lvFiles->topLevelItemCount() > 0)
        refreshRows();
}

// Brings the member, the menu item and the check box to the same value and refills the candidates.
// It is the common target of both controls and of SetExpertMode.
void TFingerprintResultForm::SetAggregate(bool aggregate)
{
    m_aggregate = aggregate;
    acAggregate->setChecked(aggregate);
    cbAggregate->setChecked(aggregate);
    FillCandidateList(FocusedFile());
}

void TFingerprintResultForm::SetDetailsVisible(bool visible)
{
    m_detailsVisible = visible;
    pnlDetails->setVisible(visible);
    // The arrow points where the panel goes: up hides it, down shows it.
    btnDetails->setText(visible ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
}

// Refills the whole list instead of hiding single rows, so the focus ends on a visible row
// afterwards. With an empty list just the state and the two controls are set.
void TFingerprintResultForm::SetHideDeleted(bool hide)
{
    m_hideDeleted = hide;
    acHideDeleted->setChecked(hide);
    cbHideDeleted->setChecked(hide);
    if (lvFiles->topLevelItemCount() > 0)
        FillFileList();
}

// Changes the texts that show the filter state and filters nothing itself.
void TFingerprintResultForm::SetFilterActive(bool active)
{
    acFilter->setText(active ? Tr("Filter zurücksetzen") : Tr("Filter"));
    acFilter->setToolTip(acFilter->text());
    StatusPanels[3]->setText(active ? Tr("Filter aktiv") : Tr("Keine Filterung"));
}

// Keeps the flag in the results and the asterisk in the status bar in step; setting the flag
// directly would leave the display behind.
void TFingerprintResultForm::SetModified(bool modified)
{
    m_results.Modified = modified;
    StatusPanels[1]->setText(modified ? QStringLiteral("*") : QString());
}

void TFingerprintResultForm::SetAlbumMode(bool on)
{
    m_results.AlbumMode = on;
    acAlbumMode->setChecked(on);
    // The mode affects how the results are loaded, so they are read again with the same range as
    // before. As with any load, the modified mark is cleared.
    LoadResults(m_results.AllPending());
}

