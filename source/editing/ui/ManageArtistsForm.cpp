/*
 * Edits a track's main artist and its ordered additional artists, each with an optional separator.
 * The data lives in m_editor; the widgets only mirror it, so an action changes the editor first,
 * then rebuilds the list and refreshes the preview. EditTrack loads a library track, while
 * EditList works on a list passed in by the caller and locks the main artist. One of them has to
 * run before the user can work with the form. m_loading keeps text set by the program from
 * returning to the editor as user input.
 */
#include "editing/ui/ManageArtistsForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/LibraryLists.h"
#include "explorer/ui/ArtistAlbumDialog.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

namespace {

const TTranslator Tr("TManageArtistsForm");
// The small artist dialog has its own translation context, so its texts go through TrE rather than
// Tr.
const TTranslator TrE("TEditAdditionalArtistForm");
} // namespace

// Only collects a name and a separator; acNewArtistExecute presets both combos and reads them
// after exec.
TEditAdditionalArtistForm::TEditAdditionalArtistForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(TrE("Interpret bearbeiten"));
    lblDialog->setText(TrE("Zusätzlichen Interpret bearbeiten"));
    lblDialogDescription->setText(TrE("Geben Sie hier den zusätzlichen Interpreten an und definieren Sie, wie dieser mit dem "
                                      "Hauptinterpreten verknüpft werden soll.  Sie können den Trenner leer lassen, wenn der "
                                      "zusätzliche Interpret einfach mit einem Komma abgetrennt werden soll."));
    ResizeDesignedDialog(this, 444, 220);
    auto* l1 = new QLabel(TrE("Interpret"), this);
    l1->setGeometry(16, 84, 100, 17);
    cArtistA = new QComboBox(this);
    cArtistA->setObjectName(QStringLiteral("cArtistA"));
    cArtistA->setEditable(true);
    cArtistA->setGeometry(120, 80, 308, 22);
    auto* l2 = new QLabel(TrE("Trenner"), this);
    l2->setGeometry(16, 114, 100, 17);
    cSepA = new QComboBox(this);
    cSepA->setObjectName(QStringLiteral("cSepA"));
    cSepA->setEditable(true);
    cSepA->setGeometry(120, 110, 140, 22);
    cSepA->addItems(TArtistListEditor::SeparatorEntries());
    Label3 = new QLabel(TrE("Der Trenner wird nur in der Datenbank gespeichert"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(120, 140, 308, 17);
}

void TEditAdditionalArtistForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
}

TManageArtistsForm::TManageArtistsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Interpreten bearbeiten"));
    lblDialog->setText(Tr("Interpreten bearbeiten, hinzufügen, entfernen"));
    lblDialogDescription->setText(Tr("An manchen Titeln eines Albums sind mehrere Interpreten  beteiligt. Hier können Sie den "
                                     "Hauptinterpreten festlegen sowie weitere Interpreten zuordnen"));
    ResizeDesignedDialog(this, 520, 480);
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(16, y, 140, 17);
    };
    label(Tr("Titel"), 82);
    sTitleA = new QLineEdit(this);
    sTitleA->setObjectName(QStringLiteral("sTitleA"));
    sTitleA->setReadOnly(true);
    sTitleA->setGeometry(160, 78, 344, 21);
    label(Tr("Album"), 108);
    sAlbumA = new QLineEdit(this);
    sAlbumA->setObjectName(QStringLiteral("sAlbumA"));
    sAlbumA->setReadOnly(true);
    sAlbumA->setGeometry(160, 104, 344, 21);
    label(Tr("Hauptinterpret"), 134);
    cMainArtistA = new QComboBox(this);
    cMainArtistA->setObjectName(QStringLiteral("cMainArtistA"));
    cMainArtistA->setEditable(true);
    cMainArtistA->setGeometry(160, 130, 344, 22);
    label(Tr("Zusätzliche Interpreten"), 160);
    lbArtistListA = new QListWidget(this);
    lbArtistListA->setObjectName(QStringLiteral("lbArtistListA"));
    lbArtistListA->setGeometry(160, 160, 344, 150);
    // Needed for the Delete key, which eventFilter handles while the list has the focus.
    lbArtistListA->installEventFilter(this);
    auto* preview = new QGroupBox(Tr("Vorschau"), this);
    preview->setObjectName(QStringLiteral("GroupBox1"));
    preview->setGeometry(8, 318, 504, 56);
    lArtistA = new QLabel(preview);
    lArtistA->setObjectName(QStringLiteral("lArtistA"));
    lArtistA->setGeometry(12, 24, 200, 17);
    lFeaturingA = new QLabel(preview);
    lFeaturingA->setObjectName(QStringLiteral("lFeaturingA"));
    lFeaturingA->setGeometry(212, 24, 280, 17);
    // Plain text keeps artist names that look like markup from being rendered as rich text.
    lFeaturingA->setTextFormat(Qt::PlainText);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setGeometry(8, 380, 504, 30);
    // Creates an action owned by the form and puts it on the tool bar, so the order of the calls
    // below is the order of the buttons.
    auto action = [this](const char* name, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        ToolBar->addAction(a);
        return a;
    };
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    acSaveExit = action("acSaveExit", Tr("Speichern && Schließen"));
    acSplitArtist = action("acSplitArtist", Tr("Interpret automatisch auftrennen"));
    acNewArtist = action("acNewArtist", Tr("Neu"));
    acEditArtist = action("acEditArtist", Tr("Ändern"));
    acDeleteArtist = action("acDeleteArtist", Tr("Löschen"));
    acMoveUp = action("acMoveUp", Tr("Nach oben"));
    acMoveDown = action("acMoveDown", Tr("Nach unten"));
    connect(acSaveExit, &QAction::triggered, this, [this] { RunLogged([this] { acSaveExitExecute(); }); });
    connect(acSplitArtist, &QAction::triggered, this, [this] { RunLogged([this] { acSplitArtistExecute(); }); });
    connect(acNewArtist, &QAction::triggered, this, [this] { RunLogged([this] { acNewArtistExecute(false); }); });
    connect(acEditArtist, &QAction::triggered, this, [this] { RunLogged([this] { acNewArtistExecute(true); }); });
    connect(acDeleteArtist, &QAction::triggered, this, [this] { RunLogged([this] { acDeleteArtistExecute(); }); });
    connect(acMoveUp, &QAction::triggered, this, [this] { RunLogged([this] { Move(true); }); });
    connect(acMoveDown, &QAction::triggered, this, [this] { RunLogged([this] { Move(false); }); });
    // Each edit of the text goes to the editor at once, and whether it can be split is asked
    // again, since that may change with any keystroke. The guard skips text that comes from the
    // editor itself.
    connect(cMainArtistA, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (m_loading)
            return;
        m_editor.SetMainArtist(text);
        acSplitArtist->setEnabled(m_editor.CanSplit());
        UpdatePreview();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RunLogged([this] {
            // Saves only when something changed, unlike acSaveExitExecute, which saves regardless.
            if (m_editor.Modified())
                Save();
        });
    });
}

TManageArtistsForm::~TManageArtistsForm() = default;

void TManageArtistsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
    TIdStringList artists;
    // If the query fails, artists stays empty and the form still works, just without suggestions.
    RunLogged([&] { FillArtistList(artists, false, true, QString()); });
    for (const auto& e : artists.Items())
        m_artistNames << e.Text;
    // Filling an empty combo makes its first entry current and so changes the edit text. Without
    // the guard the first artist of the library would reach the editor as the main artist.
    m_loading = true;
    cMainArtistA->addItems(m_artistNames);
    m_loading = false;
}

// The editor is loaded first, because title, album, main artist and the split state are all read
// from it. The guard covers setEditText, which would otherwise report the loaded artist as a user
// change.
void TManageArtistsForm::EditTrack(int trackId, TMP3Explorer* explorer)
{
    m_editor.EditTrack(trackId, explorer);
    m_loading = true;
    sTitleA->setText(m_editor.Title);
    sAlbumA->setText(m_editor.Album);
    cMainArtistA->setEditText(m_editor.MainArtist);
    m_loading = false;
    acSplitArtist->setEnabled(m_editor.CanSplit());
    RebuildList();
    UpdatePreview();
}

// List mode: the caller supplies the texts and the list, and the main artist is for display only.
// Hence the combo and the split action are disabled, and FormCloseQuery asks nothing.
void TManageArtistsForm::EditList(const QString& mainArtist, const QString& album, TAdditionalArtistList* list, const QString& title)
{
    m_editor.EditList(mainArtist, album, list, title);
    m_loading = true;
    sTitleA->setText(title);
    sAlbumA->setText(album);
    cMainArtistA->setEditText(mainArtist);
    m_loading = false;
    cMainArtistA->setEnabled(false);
    acSplitArtist->setEnabled(false);
    RebuildList();
    UpdatePreview();
}

QString TManageArtistsForm::MainArtistText() const { return cMainArtistA->currentText(); }

// Keeps the selected row by number, not by artist, so callers that add, delete or move an entry
// set the row themselves afterwards.
void TManageArtistsForm::RebuildList()
{
    // Without a selection currentRow is -1, which becomes row 0 here.
    const int selected = qMax(0, lbArtistListA->currentRow());
    lbArtistListA->clear();
    lbArtistListA->addItems(m_editor.Lines());
    // With row 2 selected and only two lines left, 2 < 2 fails and nothing is selected; an empty
    // list ends the same way.
    lbArtistListA->setCurrentRow(selected < lbArtistListA->count() ? selected : -1);
}

void TManageArtistsForm::UpdatePreview()
{
    lArtistA->setText(cMainArtistA->currentText());
    // The label must take its new size before its width is read below, or the second label would
    // be placed by the old text.
    lArtistA->adjustSize();
    const QString text = m_editor.FeaturingText();
    lFeaturingA->setText(text);
    lFeaturingA->move(lArtistA->x() + lArtistA->width(), lArtistA->y());
    lFeaturingA->setVisible(!text.isEmpty());
}

// Serves both the new and the change action. Changing without a selected row falls through to
// adding a new artist.
void TManageArtistsForm::acNewArtistExecute(bool change)
{
    const int line = lbArtistListA->currentRow();
    auto* dlg = CreateMmkForm<TEditAdditionalArtistForm>(this);
    dlg->cArtistA->addItems(m_artistNames);
    // The combos already hold entries, whose first one would show as the preset, so both texts are
    // emptied for a new artist.
    dlg->cArtistA->setEditText(QString());
    dlg->cSepA->setEditText(QString());
    if (change && line >= 0) {
        // A list row is used directly as an index into Sorted(), so Lines() has to keep the same
        // order as Sorted().
        const auto sorted = m_editor.List().Sorted();
        dlg->cArtistA->setEditText(sorted.at(line)->Name);
        dlg->cSepA->setEditText(sorted.at(line)->Attribute.trimmed());
    }
    const bool ok = dlg->exec() == QDialog::Accepted;
    // The texts are copied before the dialog is deleted, as the combos go with it.
    const QString name = dlg->cArtistA->currentText(), sep = dlg->cSepA->currentText();
    delete dlg;
    if (!ok)
        return;
    if (change && line >= 0)
        m_editor.ChangeArtist(line, name, sep);
    else
        m_editor.NewArtist(name, sep);
    RebuildList();
    UpdatePreview();
    // A changed artist keeps its row; for a new one the last row is selected.
    lbArtistListA->setCurrentRow(change && line >= 0 ? line : lbArtistListA->count() - 1);
}

void TManageArtistsForm::acDeleteArtistExecute()
{
    const int line = lbArtistListA->currentRow();
    if (line < 0)
        return;
    m_editor.DeleteArtist(line);
    RebuildList();
    // Selects the line above the deleted one: deleting row 2 of four selects row 1, deleting row 0
    // selects the new row 0, and an emptied list selects nothing.
    lbArtistListA->setCurrentRow(lbArtistListA->count() == 0 ? -1 : qMax(0, line - 1));
    UpdatePreview();
}

void TManageArtistsForm::Move(bool up)
{
    const int line = lbArtistListA->currentRow();
    // The editor decides whether the move is possible; on false the list and its selection stay as
    // they are.
    if (!(up ? m_editor.MoveUp(line) : m_editor.MoveDown(line)))
        return;
    RebuildList();
    // The selection follows the artist, so repeated clicks carry the same one on: from row 3 up to
    // 2, then to 1.
    lbArtistListA->setCurrentRow(up ? line - 1 : line + 1);
    UpdatePreview();
}

void TManageArtistsForm::acSplitArtistExecute()
{
    m_editor.Split();
    // Stays off until the main artist is edited again and the editor reports that it can be split.
    acSplitArtist->setEnabled(false);
    m_loading = true;
    // The editor may have shortened the main artist, so the combo is refreshed from it, guarded
    // because this is not a user edit.
    cMainArtistA->setEditText(m_editor.MainArtist);
    m_loading = false;
    RebuildList();
    UpdatePreview();
}

void TManageArtistsForm::Save()
{
    m_editor.Save(SelectedTrackIds);
}

// accept comes after Save, so an exception from Save leaves the form open.
void TManageArtistsForm::acSaveExitExecute()
{
    Save();
    accept();
}

bool TManageArtistsForm::FormCloseQuery()
{
    // No question without changes, in list mode, or after the dialog was accepted, where the OK or
    // save action has already dealt with them.
    if (!m_editor.Modified() || m_editor.ListMode() || result() == QDialog::Accepted)
        return true;
    TQuestion q;
    q.Text = Tr("Möchten Sie die Änderungen speichern?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo, qbCancel};
    switch (AskQuestion(q).Button) {
    case qbYes:
        RunLogged([this] { Save(); });
        return true;
    case qbNo:
        // Declined changes are taken back through the editor rather than just dropped with the
        // form.
        RunLogged([this] { m_editor.Rollback(); });
        return true;
    // Cancel, or another answer than yes and no, keeps the form open with its changes.
    default:
        return false;
    }
}

bool TManageArtistsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbArtistListA && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RunLogged([this] { acDeleteArtistExecute(); });
        // Returning true consumes the key, so the list does not process it as well; other events
        // go on to the base class.
        return true;
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

// Sets the hook through which other code opens this form, so it has to run before the hook is
// first called. The form lives on the stack and exec blocks until it closes; track must not be
// null, as its TrackID is read.
void InstallMoreArtistsEditor()
{
    MoreArtistsEditor = [](TMP3Item* track, TMP3Explorer* explorer, QWidget* parent) {
        TManageArtistsForm form(parent);
        form.EditTrack(track->TrackID, explorer);
        form.exec();
    };
}
