/*
 * Lets the user give titles or an album another artist, album and folder, with suggestions read
 * from the library, and offers a smaller dialog for picking an album. In the main form a changed
 * artist marks the album list as stale and starts a timer; RefreshAlbumList then loads that
 * artist's albums, albumChanged sets the folder that fits the album, and a folder change reloads
 * the albums in turn. The flag m_programChange keeps the code's own edits of the boxes from
 * starting this chain. Closing goes through ValidateInput or FormCloseQuery, and the two Run
 * functions fill a form, run it and read the result.
 */
#include "explorer/ui/ArtistAlbumDialog.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/SmallControls.h"
#include "core/ui/WindowHelpers.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Suggestions of an album that exists in several folders carry this mark
// and the folder's name after it.
const QString kFolderMark = QStringLiteral(" \u00D7 ");

// Replaces the suggestions but keeps what the user has typed. Adding to an empty combo box selects
// its first item, so the index is set to -1, and as that clears the edit text, the text is put
// back last.
void fillBox(QComboBox* box, const TIdStringList& list)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& e : list.Items())
        box->addItem(e.Text, e.Id);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

TEditArtistAlbumChoiceForm::TEditArtistAlbumChoiceForm(QWidget* parent)
    : TEditArtistAlbumForm(parent, QStringLiteral("EditArtistAlbumForm"))
{
    lblDialog->setText(MmkTr("Interpret und Album bearbeiten"));
    lblDialogDescription->setText(
        MmkTr("Ändern Sie den Namen des Interpreten und ordnen Sie ggf. ein anderes/neues Album zu"));
    cKeepAlbum->hide();
    FNameMatchMode = TSettings::GetNameMatchMode();
    // Delays the album look-up while the artist is being typed; RefreshAlbumList stops the timer
    // itself.
    AlbumChangeTimer = new TTimer(this, 1500);
    AlbumChangeTimer->OnTimer = [this] { RefreshAlbumList(); };
    FolderChangeTimer = new TTimer(this, 25);
    // albumChanged may run inside a signal of the album box, and FolderChanged refills that box,
    // so the refill waits until the signal has been handled.
    FolderChangeTimer->SingleShot = true;
    FolderChangeTimer->OnTimer = [this] { FolderChanged(false); };
    // Typing and picking from the list arrive as different signals, so both lead to the same
    // handler.
    connect(sArtist, &QComboBox::editTextChanged, this, [this] {
        if (!m_programChange)
            artistChanged();
    });
    connect(sArtist, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programChange)
            artistChanged();
    });
    connect(sAlbum, &QComboBox::editTextChanged, this, [this] {
        if (!m_programChange)
            albumChanged();
    });
    connect(sAlbum, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programChange)
            albumChanged();
    });
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so folders set
    // by the code do not count as edits.
    connect(cFolder, &QComboBox::activated, this, [this] { FolderChanged(true); });
    connect(cKeepArtist, &QCheckBox::toggled, this, [this](bool on) {
        sArtist->setEnabled(!on);
        SetChanged(true);
    });
    connect(cKeepAlbum, &QCheckBox::toggled, this, [this](bool on) {
        sAlbum->setEnabled(!on);
        cFolder->setEnabled(!on);
        SetChanged(true);
    });
    // Entering the album or folder box or the cancel button, and leaving the
    // artist box, brings the album suggestions up to date.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The focus may sit in the line edit inside a combo box, hence the isAncestorOf tests.
        const bool leftArtist = old && (old == sArtist || sArtist->isAncestorOf(old));
        const bool entered = now && (now == sAlbum || sAlbum->isAncestorOf(now) || now == cFolder || now == btnCancel);
        if ((leftArtist || entered) && FAlbumListDirty)
            RefreshAlbumList();
        if (leftArtist && sAlbum->count() == 0)
            fillAlbumSuggestions();
    });
    sArtist->installEventFilter(this);
    sAlbum->installEventFilter(this);
}

// Focus can still move while the base classes destroy the child widgets, and the handler uses
// members of this class.
TEditArtistAlbumChoiceForm::~TEditArtistAlbumChoiceForm() { disconnect(m_focusWatch); }

bool TEditArtistAlbumChoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    // Opening a suggestion list that is still empty fills it.
    const bool opens = event->type() == QEvent::MouseButtonPress ||
                       (event->type() == QEvent::KeyPress &&
                        (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
                         ((static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier) &&
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)));
    // The list is filled before the event goes on to the combo box, so the popup opens with
    // entries. The event is not swallowed here.
    if (opens && watched == sArtist)
        artistDropDown();
    else if (opens && watched == sAlbum && sAlbum->count() == 0)
        fillAlbumSuggestions();
    return TEditArtistAlbumForm::eventFilter(watched, event);
}

void TEditArtistAlbumChoiceForm::FormCreate()
{
    TEditArtistAlbumForm::FormCreate();
    // The library's folders that are not deleted, by name.
    TIdStringList folders;
    RunLogged([&] { FillFolderList(folders, true, true); });
    if (folders.Count() > 0) {
        // Without the blocker, clear and the first addItem would announce index changes while the
        // list is half filled.
        const QSignalBlocker block(cFolder);
        cFolder->clear();
        for (const auto& f : folders.Items())
            cFolder->addItem(f.Text, f.Id);
        cFolder->setCurrentIndex(0);
    }
    setWindowTitle(MmkTr("Interpret und Album bearbeiten"));
}

bool TEditArtistAlbumChoiceForm::isLarge() const
{
    // A negative flag means it has not been determined yet. If it is still negative afterwards,
    // the library counts as not large.
    if (ManyArtistsFlag() < 0)
        RunLogged([] { UpdateManyArtistsFlag(); });
    return ManyArtistsFlag() == 1;
}

void TEditArtistAlbumChoiceForm::fillArtists(const QString& start)
{
    TIdStringList list;
    RunLogged([&] { FillArtistList(list, false, true, start); });
    m_programChange = true;
    fillBox(sArtist, list);
    m_programChange = false;
}

void TEditArtistAlbumChoiceForm::fillAlbums(int artistID, int folderID)
{
    TIdStringList list;
    RunLogged([&] { FillAlbumList(list, artistID, true, folderID); });
    m_programChange = true;
    fillBox(sAlbum, list);
    m_programChange = false;
}

void TEditArtistAlbumChoiceForm::SetChanged(bool flag)
{
    // In read-only mode the form does not become changed, so closing it asks no question.
    FChanged = flag && !LibraryReadOnlyMode();
}

void TEditArtistAlbumChoiceForm::SetFolderID(int folderID)
{
    // Kept even if the box has no such folder: albumChanged uses it as the preset for a new album.
    FFolderID = folderID;
    const int i = cFolder->findData(folderID);
    if (i >= 0)
        cFolder->setCurrentIndex(i);
}

void TEditArtistAlbumChoiceForm::SetArtistList(const QList<QPair<QString, int>>& list)
{
    TIdStringList l;
    for (const auto& e : list)
        l.Add(e.first, e.second);
    m_programChange = true;
    fillBox(sArtist, l);
    m_programChange = false;
    // Stops FormShow from replacing this list with the library's artists.
    FArtistListFilled = true;
}

int TEditArtistAlbumChoiceForm::SelectedFolderID() const
{
    return cFolder->currentIndex() >= 0 ? cFolder->currentData().toInt() : -1;
}

QString TEditArtistAlbumChoiceForm::ResultArtist() const
{
    // An empty result means that the artist is kept. isVisible is false once the dialog has
    // closed, so ValidateInput writes the result into the artist box, where a later call finds it.
    if (cKeepArtist->isVisible() && cKeepArtist->isChecked())
        return QString();
    return sArtist->currentText().trimmed();
}

void TEditArtistAlbumChoiceForm::FormShow()
{
    TEditArtistAlbumForm::FormShow();
    const QString artist = sArtist->currentText();
    if (!FArtistListFilled) {
        THourglass wait;
        // In a large library the list stays empty until one letter is typed or the list is opened.
        if (!isLarge())
            fillArtists(QString());
        FArtistListFilled = true;
    }
    m_programChange = true;
    const int i = sArtist->findText(artist, Qt::MatchExactly);
    sArtist->setCurrentIndex(i);
    sArtist->setEditText(artist);
    m_programChange = false;
    artistChanged();
    // artistChanged has just started the timer; the albums are loaded directly instead, so the
    // form opens with them.
    AlbumChangeTimer->Stop();
    RefreshAlbumList();
    // Where the window system activates no window (offscreen), the first
    // activation's work is done here.
    if (FFirstActivation) {
        FFirstActivation = false;
        // Remembers whether the caller left the check box available, before UpdateKeepArtist hides
        // or shows it by folder. isHidden also works while the form is not on screen.
        FKeepArtistVisible = !cKeepArtist->isHidden();
        UpdateKeepArtist();
    }
    // Must come last, because the steps above mark the form as changed.
    FChanged = false;
}

void TEditArtistAlbumChoiceForm::changeEvent(QEvent* event)
{
    TEditArtistAlbumForm::changeEvent(event);
    // Shares FFirstActivation with FormShow, so the work is done once, by whichever comes first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FFirstActivation) {
        FFirstActivation = false;
        FKeepArtistVisible = !cKeepArtist->isHidden();
        UpdateKeepArtist();
    }
}

void TEditArtistAlbumChoiceForm::artistChanged()
{
    SetChanged(true);
    FAlbumListDirty = true;
    const QString text = sArtist->currentText();
    // A large library loads artists by first letter: "b" loads that list, "be" keeps it, and going
    // back to "b" does not load it again because FArtistPrefix still matches.
    if (isLarge() && text != FArtistPrefix && text.size() == 1) {
        FArtistPrefix = text;
        fillArtists(text);
        sArtist->lineEdit()->setCursorPosition(int(text.size()));
    }
    cFolder->setEnabled(sAlbum->isEnabled());
    AlbumChangeTimer->Start();
}

void TEditArtistAlbumChoiceForm::artistDropDown()
{
    if (sArtist->count() == 0)
        fillArtists(QString());
}

void TEditArtistAlbumChoiceForm::RefreshAlbumList()
{
    AlbumChangeTimer->Stop();
    if (!sAlbum->isEnabled())
        cFolder->setEnabled(false);
    int artistID = -1;
    // The selected suggestion; a typed text equal to one counts as chosen.
    int i = sArtist->currentIndex();
    // The index can lag behind the text: with "Abba" selected and "Abba Gold" typed, it still
    // names "Abba", so the typed text is searched for instead.
    if (i < 0 || sArtist->itemText(i) != sArtist->currentText())
        i = sArtist->findText(sArtist->currentText(), Qt::MatchExactly);
    // In a large library the suggestions hold just a part of the artists, so a name missing from
    // them is looked up in the database. If the id stays -1, the old album suggestions remain.
    if (i >= 0 && sArtist->isEnabled())
        artistID = sArtist->itemData(i).toInt();
    else if (isLarge() && sArtist->isEnabled())
        RunLogged([&] { artistID = GetArtistID(sArtist->currentText().trimmed(), FNameMatchMode, false, false); });
    if (artistID != -1) {
        THourglass wait;
        fillAlbums(artistID, -1);
    }
    const QString album = sAlbum->currentText();
    m_programChange = true;
    const int a = sAlbum->findText(album, Qt::MatchExactly);
    sAlbum->setCurrentIndex(a);
    sAlbum->setEditText(album);
    if (a < 0)
        sAlbum->lineEdit()->setCursorPosition(int(album.size()));
    m_programChange = false;
    // The signals were held back above, so the folder is brought in line with the album by this
    // direct call.
    albumChanged();
    FAlbumListDirty = false;
}

void TEditArtistAlbumChoiceForm::albumChanged()
{
    SetChanged(true);
    // Three cases follow: no matching suggestion means a new album, id -1 a suggestion without an
    // album of its own, and other ids an existing album whose folder is looked up.
    int i = sAlbum->currentIndex();
    if (i >= 0 && sAlbum->itemText(i) != sAlbum->currentText())
        i = -1;
    if (i < 0) {
        i = sAlbum->findText(sAlbum->currentText(), Qt::MatchExactly);
        if (i >= 0) {
            m_programChange = true;
            sAlbum->setCurrentIndex(i);
            m_programChange = false;
        }
    }
    if (i < 0) {
        // A new album: the preset folder (normal albums for the bin and untagged).
        cFolder->setEnabled(sAlbum->isEnabled());
        if (sAlbum->isEnabled()) {
            // FFolderID 4 gives 1, while 7 stays 7. The first folder is the fallback if the preset
            // is not in the box and nothing is selected.
            const int folder = (FFolderID == 3 || FFolderID == 4) ? 1 : FFolderID;
            if (!SelectComboItemByObject(cFolder, folder) && cFolder->currentIndex() < 0 && cFolder->count() > 0)
                cFolder->setCurrentIndex(0);
        }
        return;
    }
    cFolder->setEnabled(true);
    const int albumID = sAlbum->itemData(i).toInt();
    if (albumID == -1) {
        // A folder already chosen stays, apart from 3, 4 or none, which become 1.
        const int current = SelectedFolderID();
        if (current == 3 || current == 4 || current == -1)
            SelectComboItemByObject(cFolder, 1);
        FolderChangeTimer->Start();
        return;
    }
    int folder = -1;
    RunLogged([&] { folder = GetFolderIDOfAlbum(albumID); });
    // The suggestions are reloaded only if the album's folder differs from the one shown.
    const int before = cFolder->currentIndex();
    SelectComboItemByObject(cFolder, folder);
    if (cFolder->currentIndex() != before)
        FolderChangeTimer->Start();
}

void TEditArtistAlbumChoiceForm::fillAlbumSuggestions()
{
    bool compilation = false;
    RunLogged([&] { compilation = IsSamplerFolder(SelectedFolderID()); });
    // For a compilation folder -2 takes the place of an artist id, so the artist box is not
    // consulted.
    if (compilation) {
        fillAlbums(-2, -1);
        return;
    }
    int artistID = -1;
    RunLogged([&] { artistID = GetArtistID(sArtist->currentText().trimmed(), FNameMatchMode, false, true); });
    fillAlbums(artistID, -1);
}

void TEditArtistAlbumChoiceForm::FolderChanged(bool byUser)
{
    if (byUser)
        SetChanged(true);
    const int caret = sAlbum->lineEdit() ? sAlbum->lineEdit()->cursorPosition() : 0;
    QString album = sAlbum->currentText();
    // Cuts the folder's name off a suggestion: "Best of × Rock" becomes "Best of". A caret at 14
    // is later limited to 7, the length of the shorter text.
    if (const int cut = int(album.indexOf(kFolderMark)); cut >= 0)
        album = album.left(cut);
    bool compilation = false;
    RunLogged([&] { compilation = IsSamplerFolder(SelectedFolderID()); });
    if (compilation) {
        fillAlbums(-2, -1);
    } else {
        int artistID = -1;
        RunLogged([&] { artistID = GetArtistID(sArtist->currentText().trimmed(), FNameMatchMode, false, true); });
        if (artistID != -1)
            fillAlbums(artistID, -1);
    }
    // Without the flag albumChanged would look up the album's own folder and could undo the folder
    // just chosen.
    m_programChange = true;
    sAlbum->setCurrentIndex(sAlbum->findText(album, Qt::MatchExactly));
    sAlbum->setEditText(album);
    m_programChange = false;
    if (sAlbum->isEnabled()) {
        sAlbum->lineEdit()->setCursorPosition(qMin(caret, int(album.size())));
        sAlbum->setFocus();
    }
    UpdateKeepArtist();
}

void TEditArtistAlbumChoiceForm::UpdateKeepArtist()
{
    bool compilation = false;
    RunLogged([&] { compilation = IsSamplerFolder(SelectedFolderID()); });
    // In a compilation folder the artist may be kept. When an album is edited instead of titles
    // this is forced: the box is checked and locked. Elsewhere it is hidden, and ResultArtist then
    // ignores its check mark.
    if (compilation) {
        cKeepArtist->setVisible(FKeepArtistVisible);
        cKeepArtist->setEnabled(OpenedForTitles);
        if (!OpenedForTitles) {
            cKeepArtist->setChecked(true);
            sArtist->setEnabled(false);
        }
    } else {
        cKeepArtist->hide();
        sArtist->setEnabled(true);
    }
}

void TEditArtistAlbumChoiceForm::message(const QString& text)
{
    TQuestion q;
    q.Text = text;
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
}

bool TEditArtistAlbumChoiceForm::ValidateInput()
{
    const QString artist = ResultArtist();
    bool compilation = false;
    RunLogged([&] { compilation = IsSamplerFolder(SelectedFolderID()); });
    if (artist.isEmpty() && !compilation) {
        // Unchecking comes before setFocus, because its toggled handler enables the artist box and
        // a disabled widget takes no focus.
        cKeepArtist->setChecked(false);
        sArtist->setFocus();
        message(MmkTr("Interpret darf nicht leer sein!"));
        return false;
    }
    // A disabled album box may be empty, since the album is then kept.
    if (sAlbum->currentText().trimmed().isEmpty() && sAlbum->isEnabled()) {
        sAlbum->setFocus();
        message(MmkTr("Album darf nicht leer sein!"));
        return false;
    }
    if (sAlbum->count() == 0)
        fillAlbumSuggestions();
    FFolderID = -1;
    FAlbumID = -1;
    const int i = sAlbum->currentIndex();
    // The id counts just while the text still equals the selected suggestion; otherwise, or with
    // id 0, FAlbumID stays -1.
    if (i >= 0 && sAlbum->itemText(i) == sAlbum->currentText() && sAlbum->isEnabled() && sAlbum->itemData(i).toInt() != 0)
        FAlbumID = sAlbum->itemData(i).toInt();
    m_programChange = true;
    const QString album = sAlbum->currentText();
    if (const int cut = int(album.indexOf(kFolderMark)); cut >= 0) {
        const QString bare = album.left(cut).trimmed();
        // The item is renamed along with the edit text, so later comparisons of the two still
        // match.
        if (i >= 0)
            sAlbum->setItemText(i, bare);
        sAlbum->setEditText(bare);
    }
    // Stores the outcome for callers that read it after the form has closed; empty text means the
    // artist is kept.
    sArtist->setEditText(artist);
    m_programChange = false;
    FChanged = false;
    return true;
}

void TEditArtistAlbumChoiceForm::accept()
{
    // OK can be pressed before the timer has fired; the refresh makes the album id belong to the
    // artist now entered.
    if (FAlbumListDirty)
        RefreshAlbumList();
    if (!ValidateInput())
        return;
    TEditArtistAlbumForm::accept();
}

bool TEditArtistAlbumChoiceForm::FormCloseQuery()
{
    if (!FChanged)
        return true;
    TQuestion q;
    q.Text = MmkTr("Möchten Sie die Änderungen speichern?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo, qbCancel};
    const int answer = AskQuestion(q).Button;
    if (answer == qbYes) {
        if (!ValidateInput())
            return false;
        setResult(QDialog::Accepted);
        TEditArtistAlbumForm::accept();
        // After Yes the form has already closed itself as accepted. Returning true would let
        // reject go on and turn the result into a rejection.
        return false;
    }
    if (answer == qbNo) {
        FChanged = false;
        return true;
    }
    return false;
}

void TEditArtistAlbumChoiceForm::reject()
{
    if (!FormCloseQuery())
        return;
    TEditArtistAlbumForm::reject();
}

// Empty until a function is assigned; calling an empty std::function throws, so test it first.
std::function<void(TMP3Item* track, TMP3Explorer* explorer, QWidget* parent)> MoreArtistsEditor;

bool RunArtistAlbumDialog(TMP3Explorer* explorer, TExplorerNode* node, int column, bool fromList, QWidget* parent)
{
    if (!explorer || !node || !node->Track)
        return false;
    const TMP3Item* t = node->Track.get();
    std::unique_ptr<TEditArtistAlbumChoiceForm> form(CreateMmkForm<TEditArtistAlbumChoiceForm>(parent));
    // Set before exec, because UpdateKeepArtist reads it when the form is shown.
    form->OpenedForTitles = true;
    form->sArtist->setEditText(t->ArtistName);
    form->sAlbum->setEditText(t->AlbumName);
    form->SetFolderID(t->FolderID == 3 || t->FolderID == 4 ? 1 : t->FolderID);
    if (column == 1) {
        // Hidden before exec as well: FormShow records this state, and the box then stays away
        // even for a compilation folder.
        if (fromList)
            form->cKeepArtist->hide();
        form->sArtist->setFocus();
        const QList<TExplorerNode*> rows = explorer->List()->SelectedNodes();
        // If the selected titles come from different albums, such as "A", "A", "B", the third one
        // makes the form offer to keep the albums, and that is preset.
        const QString first = rows.isEmpty() || !rows.first()->Track ? t->AlbumName : rows.first()->Track->AlbumName;
        for (const TExplorerNode* r : rows)
            if (r->Track && r->Track->AlbumName != first) {
                form->cKeepAlbum->show();
                form->cKeepAlbum->setChecked(true);
                form->sAlbum->setEnabled(false);
                break;
            }
    }
    if (t->Sampler && !form->cKeepArtist->isHidden())
        form->cKeepArtist->setChecked(true);
    if (form->exec() != QDialog::Accepted)
        return false;
    TMP3Explorer::TArtistAlbumChoice choice;
    choice.Artist = form->ResultArtist();
    const int i = form->sArtist->currentIndex();
    // The id is passed on just for a suggestion left unedited; a typed name leaves ArtistItemID at
    // its default.
    if (i >= 0 && form->sArtist->itemText(i) == form->sArtist->currentText())
        choice.ArtistItemID = form->sArtist->itemData(i).toInt();
    choice.Album = form->sAlbum->currentText();
    choice.KeepAlbum = form->cKeepAlbum->isChecked();
    choice.FolderID = form->SelectedFolderID();
    // With no folder selected the title's own folder is used, with 3 and 4 again replaced by 1.
    if (choice.FolderID == -1)
        choice.FolderID = t->FolderID == 3 || t->FolderID == 4 ? 1 : t->FolderID;
    return explorer->ApplyArtistAlbumChoice(choice);
}

bool RunSelectAlbumDialog(TMP3Explorer::TAlbumRequest& request, QWidget* parent)
{
    // Reads the target artist, folder and present album name from request and writes Name and
    // AlbumID back on OK; after a cancel request is unchanged.
    QDialog d(parent);
    d.setObjectName(QStringLiteral("SelectAlbumForm"));
    d.setWindowTitle(MmkTr("Album auswählen"));
    auto* box = new TZQTNTAutosizeCombobox(&d);
    box->setObjectName(QStringLiteral("sAlbum"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    TIdStringList list;
    RunLogged([&] { FillAlbumList(list, request.TargetArtistID, true, request.TargetFolderID); });
    for (const auto& e : list.Items())
        box->addItem(e.Text, e.Id);
    box->setCurrentIndex(request.SameFolder ? box->findText(request.TitleAlbumName, Qt::MatchExactly) : -1);
    // Set after the index, since an index of -1 clears the text: the title's album name is offered
    // even if the list lacks it.
    box->setEditText(request.TitleAlbumName);
    auto* ok = new QPushButton(MmkTr("&OK"), &d);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(MmkTr("Abbre&chen"), &d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(MmkTr("Album"), &d));
    lay->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    if (d.exec() != QDialog::Accepted)
        return false;
    request.Name = box->currentText().trimmed();
    const int i = box->currentIndex();
    // A name that is not the selected suggestion gets -1, so the caller has to go by Name.
    request.AlbumID = i >= 0 && box->itemText(i) == box->currentText() ? box->itemData(i).toInt() : -1;
    return true;
}
