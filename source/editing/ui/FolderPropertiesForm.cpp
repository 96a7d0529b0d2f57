/*
 * Turns the artist properties window into one for folders by hiding the fields that do not apply
 * and adding switches for the directory structure and the file mask. It works in two modes.
 * LoadFolder fills the controls from m_folder and has ApplyChanges write them back through
 * TFolderProperties::Apply; LoadFileSystemFolder shows a node of the file system view, where
 * renaming is the one change possible. A non-null m_fsView selects the second mode in
 * ApplyChanges. While m_loading is set, the check boxes' handlers do not mark the form as
 * modified, and both load methods finish by resetting that mark.
 */
#include "editing/ui/FolderPropertiesForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Settings.h"
#include "editing/UserPathMask.h"
#include "explorer/FileSystemView.h"
#include "import/Merge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const TTranslator Tr("TFolderPropertiesForm");

// Switching off a level changes the directories but not the display in the program; album picks
// the text for the album level instead of the artist level.
QString WarnText(bool album)
{
    const QString t = Tr("Deaktivieren der Gruppierung nach Interpret wirkt sich zunächst nur auf die Dateistruktur aus.\r\nWenn Sie auch in "
                         "Melomark die Gruppierung nach Interpret deaktivieren möchten, so müssen Sie zusätzlich in den Einstellungen die "
                         "Anzeige der Interpreten abschalten.\r\nBitte beachten Sie hierzu auch die Hilfe.");
    if (!album)
        return t;
    return Tr("Deaktivieren der Gruppierung nach Album wirkt sich zunächst nur auf die Dateistruktur aus.\r\nWenn Sie auch in "
              "Melomark die Gruppierung nach Album deaktivieren möchten, so müssen Sie zusätzlich in den Einstellungen die "
              "Anzeige der Alben abschalten.\r\nBitte beachten Sie hierzu auch die Hilfe.");
}
} // namespace

// Stands for "no mask of its own". It may turn up as real text in sMaskA, so the code compares
// with it and treats a match like an empty field.
const QString& TFolderPropertiesForm::MaskPlaceholder()
{
    static const QString t = Tr("<Standard aus Einstellungen verwenden>");
    return t;
}

TFolderPropertiesForm::TFolderPropertiesForm(QWidget* parent, const QString& name) : TArtistPropertiesForm(parent, name)
{
    // Built on *m_merge, which therefore has to exist before this line.
    m_folder = std::make_unique<TFolderProperties>(*m_merge);
    lblDialog->setText(Tr("Ordner-Eigenschaften"));
    lblDialogDescription->setText(Tr("Hier können Sie die Eigenschaften des Ordners bearbeiten. Hierdurch müssen ggf. sehr viele Titel verschoben "
                                     "werden. Dies kann einige Zeit in Anspruch nehmen"));
    lName->setText(Tr("Ordnername"));
    // The inherited controls are hidden, not deleted, so the pointers to them stay valid.
    for (QWidget* w : std::initializer_list<QWidget*>{lGenre, sGenreA, sbSearchGenreLastFM, lComment, mCommentA, lLibrary, cLibraryA, cMbIdA,
                                                      cReviewedA, lAmbiguous, cForceGenre, cForceSampler, sbSearchLastFM, sbSearchDiscogs})
        w->setVisible(false);
    auto label = [this](const char* obj, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(obj));
        l->setGeometry(x, y, w, 17);
        return l;
    };
    label("LabelArtists", Tr("Anzahl Interpreten:"), 16, 180, 110);
    lArtistCount = label("lArtistCount", Tr("wird berechnet..."), 130, 180, 250);
    auto check = [this](const char* obj, const QString& text, int y) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(obj));
        c->setGeometry(16, y, 380, 20);
        return c;
    };
    cSampler = check("cSampler", Tr("Ordner für Compilations (Sampler)"), 206);
    cSampler2 = label("cSampler2", Tr("(Alben in diesem Ordner können mehrere Interpreten haben)"), 34, 226, 390);
    cIncludeArtist = check("cIncludeArtist", Tr("Interpret als Unterverzeichnis anlegen (stark empfohlen)"), 248);
    cSubcategories = check("cSubcategories", Tr("Gruppieren nach Anfangsbuchstaben"), 270);
    // check() places every box at x = 16; this one is indented because it refines the artist level
    // above it.
    cSubcategories->move(34, 270);
    cIncludeAlbum = check("cIncludeAlbum", Tr("Album als Unterverzeichnis anlegen (empfohlen)"), 292);
    auto tool = [this](const char* obj, const QString& hint, const QString& text, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(obj));
        b->setToolTip(hint);
        b->setText(text);
        b->setGeometry(x, y, 23, 22);
        return b;
    };
    btWarnI = tool("btWarnI", Tr("Bitte hier klicken für wichtige Informationen"), QStringLiteral("!"), 400, 247);
    btWarn = tool("btWarn", Tr("Bitte hier klicken für wichtige Informationen"), QStringLiteral("!"), 400, 291);
    btWarnI->hide();
    btWarn->hide();
    Label9 = label("Label9", Tr("Format-String für Musikdateien in diesem Ordner"), 16, 320, 400);
    sMaskA = new QLineEdit(this);
    sMaskA->setObjectName(QStringLiteral("sMaskA"));
    sMaskA->setGeometry(16, 338, 350, 21);
    btClearFmtStr = tool("btClearFmtStr", Tr("Zurücksetzen"), QStringLiteral("x"), 370, 337);
    btUseDefaultStr = tool("btUseDefaultStr", Tr("Vorgabe aus Einstellungen eintragen"), QStringLiteral("S"), 396, 337);
    btUserdefined = new QPushButton(Tr("Benutzerdefinierte Pfadeinstellungen definieren..."), this);
    btUserdefined->setObjectName(QStringLiteral("btUserdefined"));
    btUserdefined->setGeometry(16, 368, 410, 25);
    // textEdited fires for typing but not for setText or clear, so loading a mask does not count
    // as a change. Typing counts when there was a real mask before or there is one now: emptying a
    // loaded mask is a change, too.
    connect(sMaskA, &QLineEdit::textEdited, this, [this] {
        const QString t = sMaskA->text();
        if ((!m_loadedMask.isEmpty() && m_loadedMask != MaskPlaceholder()) || (!t.isEmpty() && t != MaskPlaceholder()))
            SetModified(true);
        UpdateMaskPlaceholder();
    });
    // clear() does not emit textEdited, so the change has to be marked here by hand.
    connect(btClearFmtStr, &QToolButton::clicked, this, [this] {
        sMaskA->clear();
        SetModified(true);
        UpdateMaskPlaceholder();
    });
    // Enters the default as ordinary text, chosen by the compilation switch as it stands now, even
    // if that is not saved yet. Without settings the field keeps its text.
    connect(btUseDefaultStr, &QToolButton::clicked, this, [this] {
        TSettings* s = TMerge::EngineSettings();
        if (s)
            sMaskA->setText(cSampler->isChecked() ? s->MaskSampler : s->MaskStandard);
        SetModified(true);
        UpdateMaskPlaceholder();
    });
    // A compilation folder has no artist level, so that box is unchecked and locked. Switching the
    // compilation mark off unlocks it again but does not bring back its earlier check mark.
    connect(cSampler, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            SetModified(true);
        if (on)
            cIncludeArtist->setChecked(false);
        cIncludeArtist->setEnabled(!on);
    });
    connect(cIncludeArtist, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            SetModified(true);
        btWarnI->setVisible(!cIncludeArtist->isChecked() && cIncludeArtist->isEnabled());
    });
    connect(cIncludeAlbum, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            SetModified(true);
        btWarn->setVisible(!cIncludeAlbum->isChecked() && cIncludeAlbum->isEnabled());
    });
    connect(cSubcategories, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            SetModified(true);
    });
    connect(btWarnI, &QToolButton::clicked, this, [] { MessageBoxQuestion(WarnText(false), TQuestionKind::Information, {qbOK}); });
    connect(btWarn, &QToolButton::clicked, this, [] { MessageBoxQuestion(WarnText(true), TQuestionKind::Information, {qbOK}); });
    // The editor is supplied from outside through EditUserMask; without it the button does
    // nothing. An answer of 1 brings a new mask, 3 removes the user-defined setting, and any other
    // answer leaves everything as it was.
    connect(btUserdefined, &QPushButton::clicked, this, [this] {
        if (!EditUserMask)
            return;
        QString mask;
        const int r = EditUserMask(m_folder->FolderID, m_folder->MaskPath, mask);
        if (r == 1) {
            // MaskPath carries a trailing slash and the edited mask does not: "Musik/Rock" equals
            // a stored "Musik/Rock/". The comparison has to come before SetUserMask, which is
            // handed the new mask.
            const bool differs = m_folder->MaskPath != mask + QLatin1Char('/');
            try {
                m_folder->SetUserMask(mask);
            } catch (const std::exception& e) {
                ShowError(QString::fromUtf8(e.what()));
                return;
            }
            // Runs only after the mask was accepted, and is skipped when the path is the same and
            // no other edit is pending.
            if (differs || m_modified)
                RunLogged([this] { DeleteFolderMetadata(*m_merge, m_folder->FolderID); });
            SetUserdefined(true);
            SetModified(true);
        } else if (r == 3) {
            SetUserdefined(false);
            SetModified(true);
        }
    });
    // From here on UpdateMaskPlaceholder takes effect; before this line it returns at once.
    m_creating = false;
}

// Shows the default hint by means of Qt's placeholder, so the field's text stays empty. The clear
// below cannot lead back here, because textEdited is not emitted for it.
void TFolderPropertiesForm::UpdateMaskPlaceholder()
{
    if (m_creating)
        return;
    // The placeholder is only shown, never stored.
    sMaskA->setPlaceholderText(MaskPlaceholder());
    if (sMaskA->text().compare(MaskPlaceholder(), Qt::CaseInsensitive) == 0)
        sMaskA->clear();
    QFont f = sMaskA->font();
    // Italic marks the hint; as soon as there is a real mask the font is upright again.
    f.setItalic(sMaskA->text().isEmpty());
    sMaskA->setFont(f);
}

// Keeps m_folder and the look of the button in step. It does not mark the form as modified;
// callers do that themselves, so LoadFolder can use it as well.
void TFolderPropertiesForm::SetUserdefined(bool on)
{
    m_folder->Userdefined = on;
    btUserdefined->setText(on ? Tr("Benutzerdefinierte Pfadeinstellungen ändern...") : Tr("Benutzerdefinierte Pfadeinstellungen definieren..."));
    QFont f = btUserdefined->font();
    // The highlighting depends on the button being enabled at the time of the call, so a later
    // change of that state needs another call.
    f.setBold(on && btUserdefined->isEnabled());
    btUserdefined->setFont(f);
    btUserdefined->setStyleSheet(on && btUserdefined->isEnabled() ? QStringLiteral("color: #b8860b") : QString());
}

// Shows the switches unchecked and locked, whatever was loaded. Unchecking sets off their toggled
// handlers, so both callers run this while m_loading is set. The name is locked as well, and a
// caller that wants it editable must unlock it afterwards.
void TFolderPropertiesForm::ReadOnlyDisplay()
{
    sNameA->setReadOnly(true);
    sMaskA->setReadOnly(true);
    btClearFmtStr->setEnabled(false);
    btUseDefaultStr->setEnabled(false);
    for (QCheckBox* c : {cSampler, cIncludeArtist, cSubcategories, cIncludeAlbum}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    cSampler2->setEnabled(false);
    Label9->setEnabled(false);
    btUserdefined->setEnabled(false);
}

// Loads either a whole folder or, when albumIds is not null, just the given albums. A list that is
// empty still selects the second case, and that case is for display only.
void TFolderPropertiesForm::LoadFolder(int folderId, int libraryId, const QList<int>* albumIds, const QString& groupText)
{
    m_loading = true;
    TFolderProperties& f = *m_folder;
    const QString condition = albumIds ? AlbumIdCondition(*albumIds) : QString();
    f.Load(albumIds ? -1 : folderId, libraryId, condition);
    // Albums picked by condition do not stand for one folder, so the id stays -1 whatever Load has
    // set.
    if (albumIds)
        f.FolderID = -1;
    sNameA->setText(f.Name);
    // The heading includes the group, the name field does not: folder "Rock" with group "A" is
    // headed "Rock/A", while "Rock" stays in the field.
    SetItemName(groupText.isEmpty() ? f.Name : f.Name + QLatin1Char('/') + groupText);
    sMaskA->setText(f.Mask);
    // Set before cIncludeArtist, because its handler unchecks that box; the loaded value assigned
    // next then has the last word.
    cSampler->setChecked(f.Sampler);
    cIncludeArtist->setChecked(f.IncludeArtist);
    cIncludeAlbum->setChecked(f.IncludeAlbum);
    cSubcategories->setChecked(f.Subcategories);
    // toggled is emitted only when a check mark really changes, so the lock is set here explicitly
    // for a folder whose value matches what the box showed already.
    cIncludeArtist->setEnabled(!f.Sampler);
    if (f.SamplerLocked) {
        cSampler->setEnabled(false);
        cSampler2->setEnabled(false);
    }
    SetUserdefined(f.Userdefined);
    btnOK->setEnabled(!LibraryReadOnlyMode());
    // Unlocked first, because ReadOnlyDisplay may lock it again in the next step.
    sNameA->setReadOnly(false);
    if (f.ReadOnly || folderId == -1 || albumIds)
        ReadOnlyDisplay();
    // The queries come from m_folder and so need the Load above. The sums arrive later in
    // OnGetSums.
    StartAlbumCount(f.AlbumNamesSQL());
    StartSums();
    // Taken before UpdateMaskPlaceholder, which may empty the field; this is why the typing
    // handler also compares the loaded mask with the placeholder.
    m_loadedMask = sMaskA->text();
    Loaded = true;
    m_loading = false;
    UpdateMaskPlaceholder();
    SetModified(false);
    RefreshNeeded = false;
}

// A null view or node leaves the form untouched, with Loaded unchanged. Both pointers are kept for
// ApplyChanges and must stay valid until then.
void TFolderPropertiesForm::LoadFileSystemFolder(TFileSystemView* view, TFsNode* node)
{
    if (!view || !node)
        return;
    m_loading = true;
    m_fsView = view;
    m_fsNode = node;
    m_folder->FolderID = -1;
    btUserdefined->setVisible(false);
    // The view delivers finished figures, so neither the album count nor the sums are started as
    // in LoadFolder.
    const TFolderStatistics s = view->GetFolderStatistics(node);
    const QLocale l;
    lTrackCount->setText(l.toString(s.Files));
    lTrackDuration->setText(FormatDaysAndTime(s.Duration));
    lTrackSize->setText(FormatFileSize(true, s.Size));
    lArtistCount->setText(l.toString(s.Artists));
    lAlbumCount->setText(AlbumCountText(s.AlbumsIgnoringDisc, s.Albums));
    m_fsPath = TFileSystemView::GetNodePath(node);
    ReadOnlyDisplay();
    sMaskA->clear();
    // A node without caption or path is shown as the computer itself and cannot be renamed. For
    // other nodes the name is unlocked below, after ReadOnlyDisplay has locked it, unless the
    // library is read-only.
    const bool named = !node->Caption.isEmpty() && !m_fsPath.isEmpty();
    m_fsLoadedName = named ? node->Caption : Tr("Mein Computer");
    sNameA->setText(m_fsLoadedName);
    sNameA->setReadOnly(!named || LibraryReadOnlyMode());
    SetItemName(m_fsLoadedName);
    btnOK->setEnabled(!LibraryReadOnlyMode());
    Loaded = true;
    m_loading = false;
    SetModified(false);
    RefreshNeeded = false;
}

QString TFolderPropertiesForm::SumsSQL() const { return m_folder->SumsSQL(); }

// Without a query or a row the labels show the values of a newly made TPropertySums, so the artist
// count does not stay at its "wird berechnet..." text.
void TFolderPropertiesForm::OnGetSums(TDebugAdoQuery* q, int rowCount)
{
    TPropertySums s;
    if (q && rowCount > 0)
        s = TFolderProperties::ReadSums(*q);
    const QLocale l;
    lArtistCount->setText(l.toString(s.ArtistCount));
    lTrackCount->setText(l.toString(s.TrackCount));
    lTrackDuration->setText(FormatDaysAndTime(s.Duration));
    lTrackSize->setText(FormatFileSize(true, s.Size));
}

// True means that nothing is left to apply, false that the change was refused, cancelled or
// failed; in that case the modified mark stays, so the user can correct the input and try again.
bool TFolderPropertiesForm::ApplyChanges()
{
    if (m_fsView) {
        const QString name = sNameA->text().trimmed();
        // A locked, empty or unchanged name is no error: the form just counts as unmodified.
        // Spaces at the ends are ignored in the comparison.
        if (sNameA->isReadOnly() || name.isEmpty() || name == m_fsLoadedName) {
            SetModified(false);
            return true;
        }
        // The view asks and reports (merge into an existing folder, errors).
        if (!m_fsView->renameDirectory(m_fsNode, m_fsPath + QLatin1Char('/'), name))
            return false;
        // Follows the rename: "/musik/Alt" with the new name "Neu" becomes "/musik/Neu". The name
        // goes through CleanFolderName, as the directory may be called differently from what was
        // typed, and the node is looked up again by the new path so that a second rename starts
        // from the right place.
        m_fsPath = QFileInfo(m_fsPath).path() + QLatin1Char('/') + TFileSystemView::CleanFolderName(name);
        m_fsNode = m_fsView->NodeOfPath(m_fsPath);
        // Becomes the new basis for comparison, so applying again without typing does nothing.
        m_fsLoadedName = name;
        if (OnFileSystemRenamed)
            OnFileSystemRenamed();
        SetModified(false);
        RefreshNeeded = true;
        return true;
    }
    TFolderProperties& f = *m_folder;
    f.Name = sNameA->text();
    // The marker text must not be stored as a mask; an empty mask stands for the default.
    f.Mask = sMaskA->text().compare(MaskPlaceholder(), Qt::CaseInsensitive) == 0 ? QString() : sMaskA->text();
    f.Sampler = cSampler->isChecked();
    f.IncludeArtist = cIncludeArtist->isChecked();
    f.IncludeAlbum = cIncludeAlbum->isChecked();
    f.Subcategories = cSubcategories->isChecked();
    // Apply calls this with the number of titles affected. Any answer other than yes counts as no.
    // The lambda captures nothing, so it may stay in m_folder after this method has returned.
    f.ConfirmManyTitles = [](int n) {
        return MessageBoxQuestion(Tr("Durch die Änderung an den Ordnereinstellungen müssen %1 Titel in den Vorschaumodus gesetzt werden. "
                                     "\r\nDies kann einige Zeit in Anspruch nehmen. Möchten Sie die Änderungen jetzt anwenden?")
                                      .arg(QLocale().toString(n)),
                                  TQuestionKind::Information, {qbYes, qbNo})
            == qbYes;
    };
    QString refused;
    // Locks the window while Apply works, so the controls cannot be changed meanwhile. It is
    // unlocked on both ways out before a message appears.
    setEnabled(false);
    try {
        refused = f.Apply();
    } catch (const std::exception& e) {
        setEnabled(true);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    setEnabled(true);
    // Apply answers with an empty text on success. "cancelled" ends without a message, and any
    // other text is the reason for the refusal and is shown to the user.
    if (refused == QLatin1String("cancelled"))
        return false;
    if (!refused.isEmpty()) {
        MessageBoxQuestion(refused, TQuestionKind::Warning, {qbOK});
        return false;
    }
    // The saved mask is now the one later typing is compared with.
    m_loadedMask = sMaskA->text();
    SetModified(false);
    RefreshNeeded = true;
    return true;
}
