// The picture panel of the track-details page: the focused title's album
// and artist side files (covers, booklets, text files) and the pictures
// embedded in its file, one at a time, with the operations on the shown
// entry. Changes go through the explorer's transaction, so that they stay
// previews until the next commit.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/AppFolders.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "database/Query.h"
#include "editing/LoadMetadataThread.h"
#include "core/ProgramState.h"
#include "explorer/FileDragDrop.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ImageViewerForm.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MetaEntries.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "sync/ShellIntegration.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"
#include "tags/MP3List.h"
#include "tags/SafeTagWrite.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {

// Keeps one list of entries for the shown title: side files from the library first, then the
// pictures a worker extracted from the title's own file, with m_metaCount as the border.
// PicturesTrackShown hands in the title, Reload fills the first part and starts the worker through
// loadEmbedded, and picturesRead appends the second part later, so the list can grow while it is
// shown. ShowEntry brings index, labels and image in line, and UpdatePictureActions carries the
// state on to the menu commands. Database changes such as DeleteShown open the transaction, write,
// notify the library events and reload, in that order. The panel is looked up by its object name
// at each call, and a missing panel counts as nothing shown.
const char* const kSender = "TMainForm";

const TTranslator Tr("TMainForm");

// Programs are never started from the panel: such files open in the viewer.
bool isExecutable(const QString& file)
{
    // Compared in upper case with the part after the last dot, so "setup.Exe" matches EXE. Only
    // the name counts here; SafeToOpen below also looks at the execute permission.
    static const QStringList kinds{"EXE", "BAT", "CMD", "COM", "INF", "MSP", "MSI", "PIF", "SCR", "SHS", "VBS", "WSH", "SH", "DESKTOP"};
    return kinds.contains(QFileInfo(file).suffix().toUpper());
}

// m_files, m_sizes and, for side files, m_rowIds run in parallel. An index below m_metaCount is a
// side file with a row in the metadata table; from there on it is an embedded picture without one,
// whose description is found at the index minus m_metaCount.
class TPicturePanel : public QWidget {
public:
    TPicturePanel(TMainForm& form, QWidget* parent) : QWidget(parent), m_form(form)
    {
        // panelOf finds the panel by this name, so both have to change together.
        setObjectName(QStringLiteral("Panel7Details"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 4, 4, 4);
        auto* left = new QVBoxLayout;
        left->setSpacing(2);
        m_image = new QLabel(this);
        m_image->setObjectName(QStringLiteral("Image1"));
        m_image->setFixedSize(120, 120);
        m_image->setFrameShape(QFrame::StyledPanel);
        m_image->setAlignment(Qt::AlignCenter);
        m_image->setContextMenuPolicy(Qt::CustomContextMenu);
        // A QLabel has no signal for a double click; eventFilter catches it and calls OpenShown.
        m_image->installEventFilter(this);
        connect(m_image, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // Several titles have no shown entry: their menu edits their pictures together.
            if (QMenu* m = m_form.Menu(m_multi ? QStringLiteral("PopupMenuMulti") : QStringLiteral("PopupMenu1")))
                m->popup(m_image->mapToGlobal(at));
        });
        // Files and pictures dropped on the panel become side files of the title's album.
        setAcceptDrops(true);
        left->addWidget(m_image);
        auto* bar = new QHBoxLayout;
        bar->setSpacing(1);
        // Buttons start disabled because no title is shown yet; updateButtons enables them. Each
        // connection holds its own copy of run, as the lambda and its arguments are gone after the
        // constructor.
        const auto button = [this, bar](const char* name, const QString& hint, const QString& glyph, std::function<void()> run) {
            auto* b = new QToolButton(this);
            b->setObjectName(QLatin1String(name));
            b->setToolTip(hint);
            b->setText(glyph);
            b->setAutoRaise(true);
            b->setEnabled(false);
            connect(b, &QToolButton::clicked, this, [run] { RunLogged(run); });
            bar->addWidget(b);
            return b;
        };
        m_prev = button("btPrevMetadata", Tr("Vorherige Datei"), QStringLiteral("◀"), [this] { Previous(); });
        m_delete = button("btDeleteMetadata", Tr("Aktuelle Datei löschen"), QStringLiteral("✕"), [this] { DeleteShown(); });
        m_default = button("btSetDefaultMetadata", Tr("Als Standard definieren"), QStringLiteral("★"), [this] { SetShownAsDefault(); });
        // Renaming and adding go through the window's action handlers, so the button and the menu
        // entry run the same code.
        m_rename = button("btRenameMeta", Tr("Umbenennen..."), QStringLiteral("✎"), [this] { runAction("acRenameMeta"); });
        m_add = button("btSelectPicture", Tr("Bild Hinzufügen..."), QStringLiteral("+"), [this] { runAction("acAddPicture"); });
        m_next = button("btNextMetadata", Tr("Nächste Datei"), QStringLiteral("▶"), [this] { Next(); });
        left->addLayout(bar);
        left->addStretch(1);
        row->addLayout(left);
        auto* labels = new QVBoxLayout;
        labels->setSpacing(2);
        for (const char* name : {"lFilename", "lFileType", "lFileSize", "lPicCount", "lPictureType"}) {
            auto* l = new QLabel(this);
            l->setObjectName(QLatin1String(name));
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            labels->addWidget(l);
            // ShowEntry and showPicture fetch the labels by these names; a name missing here would
            // give them a null pointer.
            m_labels.insert(QLatin1String(name), l);
        }
        labels->addStretch(1);
        row->addLayout(labels, 1);
        showEmpty();
    }

    ~TPicturePanel() override
    {
        // Raising the cancel flag first makes a result that still arrives return without touching
        // the panel.
        stopExtraction();
        // The last title's embedded pictures were written for this panel only.
        dropWorkFolder();
    }

    // The focused title changed: its album's entries (when the album or
    // artist changed) and its own embedded pictures.
    void TrackShown(const TMP3Item* item, int selected)
    {
        // Set before anything else, since showEmpty and updateButtons below read it to choose the
        // text and the button states.
        m_multi = selected > 1;
        if (!item || m_multi) {
            stopExtraction();
            // Without a kept title the next single title never counts as the same album, so its
            // side files are read anew.
            m_title.reset();
            m_artistId = m_albumId = -1;
            clearEntries();
            m_image->setToolTip(QString());
            showEmpty();
            updateButtons();
            return;
        }
        // Compared before the old title is replaced. Moving between two titles of the same album
        // and artist keeps the side files and the shown index; only the embedded pictures are read
        // again.
        const bool sameAlbum = m_title && m_title->AlbumID == item->AlbumID && m_title->ArtistID == item->ArtistID;
        m_title.reset(item->Clone());
        if (!sameAlbum)
            Reload(-1);
        else
            loadEmbedded();
    }

    // Reads the entries again; shows index (or the default entry for -1).
    void Reload(int index)
    {
        if (!m_title) {
            clearEntries();
            showEmpty();
            return;
        }
        m_artistId = m_title->ArtistID;
        m_albumId = m_title->AlbumID;
        TMetaEntryList list;
        // A failed read is logged and the panel goes on with the list as it stands, so the
        // embedded pictures can still be shown.
        try {
            list = LoadMetaDataEntries(m_artistId, m_albumId);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("LoadMetaData"), &e);
        }
        // Replacing the list also drops the embedded pictures of the last read; loadEmbedded at
        // the end brings them back.
        m_files = list.Files;
        m_rowIds = list.RowIds;
        m_sizes = list.Sizes;
        m_metaCount = int(m_files.size());
        m_descriptions.clear();
        // Without this loadEmbedded would return at once for an unchanged title, and the embedded
        // entries just dropped would stay missing.
        m_pictureSource.clear();
        // An index from the caller wins, then the main entry, then the default one. Reload(-1)
        // with a MainIndex of 2 gives 2; with a MainIndex of -1 it gives DefaultIndex.
        m_pending = index >= 0 ? index : list.MainIndex >= 0 ? list.MainIndex : list.DefaultIndex;
        // Held inside the list: 5 wanted with three files shows entry 2. With no files both limits
        // are 0, and ShowEntry(0) shows the empty state.
        ShowEntry(qBound(0, m_pending, qMax(0, int(m_files.size()) - 1)));
        loadEmbedded();
    }

    // Reads the entries again and shows index when it is still one of
    // them, else the first (-1: the default entry).
    void ReloadShowing(int index)
    {
        Reload(index);
        // Reload moves an index that is too high to the last entry; here the first is wanted
        // instead. Index 4 with three side files left first gives 2, then 0.
        if (index >= 0 && index >= m_files.size())
            ShowEntry(0);
    }

    // The embedded pictures are read again at the next reload.
    void StopReading()
    {
        stopExtraction();
        m_pictureSource.clear();
    }

    void ShowEntry(int index)
    {
        // The picture type is set for embedded pictures only, so its label would keep an old text
        // when a side file follows.
        for (QLabel* l : m_labels)
            l->clear();
        m_image->setToolTip(QString());
        // An index equal to the size is kept and leads to the empty state below; anything further
        // out becomes 0. With three files, 3 shows nothing and 4 shows the first.
        m_index = index >= 0 && index <= m_files.size() ? index : 0;
        if (m_index < m_files.size() && !m_multi) {
            const QString file = m_files.at(m_index);
            // With two side files, index 2 is the first embedded picture and takes description 0.
            const bool embedded = m_index >= m_metaCount;
            m_image->setToolTip(file + QStringLiteral(", ") + m_sizes.value(m_index));
            QString shown = QFileInfo(file).fileName();
            if (embedded) {
                const QString description = m_descriptions.value(m_index - m_metaCount);
                if (!description.isEmpty())
                    shown = description;
                const int type = TMerge::GetPictureTypeFromFileName(file, 3);
                m_labels.value(QStringLiteral("lPictureType"))->setText(GetPictureTypeName(type));
            }
            QLabel* name = m_labels.value(QStringLiteral("lFilename"));
            // A label that is not laid out yet can be very narrow, hence the lower limit of 80
            // pixels. resizeEvent calls ShowEntry again, which shortens the name to the new width;
            // the tool tip holds the full path.
            name->setText(QFontMetrics(name->font()).elidedText(shown, Qt::ElideMiddle, qMax(80, name->width())));
            name->setToolTip(file);
            // MatchExtension judges by the name alone, so the file is not opened just to name its
            // type.
            m_labels.value(QStringLiteral("lFileType"))
                ->setText(embedded ? Tr("Eingebettete %1-Datei").arg(QFileInfo(file).suffix().toUpper())
                                   : QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).comment());
            // Needs m_index already set, as it looks up the size text with it.
            showPicture(file);
            // Counted from 1: index 0 of five entries gives "1/5". The total includes the embedded
            // pictures, so it can rise when the worker has finished.
            m_labels.value(QStringLiteral("lPicCount"))->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(m_files.size()));
        } else {
            // The hint fits what OpenShown does without an entry: it runs the cover search.
            if (m_files.isEmpty())
                m_image->setToolTip(Tr("Doppelklicken, um Albencover zu suchen..."));
            showEmpty();
        }
        updateButtons();
    }

    void Next()
    {
        if (m_files.isEmpty())
            return;
        // Runs in a circle: after index 3 of four entries comes 0, and Previous goes from 0 back
        // to 3.
        ShowEntry(m_index + 1 >= m_files.size() ? 0 : m_index + 1);
    }
    void Previous()
    {
        if (m_files.isEmpty())
            return;
        ShowEntry(m_index <= 0 ? int(m_files.size()) - 1 : m_index - 1);
    }

    bool HasEntry() const { return !m_multi && m_index >= 0 && m_index < m_files.size(); }
    // This and ShownIsEmbedded exclude each other, and both are false when nothing or more than
    // one title is shown. A false result here therefore does not mean that an embedded picture is
    // shown.
    bool ShownIsFile() const { return HasEntry() && m_index < m_metaCount; }
    bool ShownIsEmbedded() const { return HasEntry() && m_index >= m_metaCount; }
    QString ShownFile() const { return HasEntry() ? m_files.at(m_index) : QString(); }
    // Embedded pictures have no row, so they give -1 and must not reach a query by row_id.
    int ShownRowId() const { return ShownIsFile() ? m_rowIds.value(m_index, -1) : -1; }
    int Index() const { return m_index; }
    int AlbumId() const { return m_title && !m_multi ? m_title->AlbumID : -1; }
    // The panel keeps the ownership. The pointer is valid only until the next TrackShown replaces
    // or drops the title.
    const TMP3Item* Title() const { return m_multi ? nullptr : m_title.get(); }
    int ArtistId() const { return m_title && !m_multi ? m_title->ArtistID : -1; }
    QStringList MetadataFiles() const { return m_files.mid(0, m_metaCount); }
    QStringList Entries() const { return m_files; }
    bool Multi() const { return m_multi; }
    // m_cancel exists from the start of a worker until its result is taken or the reading is
    // stopped, so it doubles as the "busy" mark.
    bool Reading() const { return m_cancel != nullptr; }

    // The red button: a side file is marked deleted without asking (a
    // rollback brings it back); an embedded picture opens the picture editor.
    void DeleteShown()
    {
        TMP3Explorer* e = MainExplorer(m_form);
        if (!e || !HasEntry())
            return;
        // There is no metadata row to mark for an embedded picture, so the database path below is
        // not open to it.
        if (ShownIsEmbedded()) {
            runAction("acMultiPicEditor");
            return;
        }
        e->BeginTrans();
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update metadata set deleted = 1 where row_id = ?");
        q->Params = {ShownRowId()};
        q->ExecSQL();
        LibraryEvents().NotifyPending(true);
        // The old index may now belong to another file or to none, so the default entry is shown.
        Reload(-1);
    }

    // The shown side file becomes the album's default; for an embedded
    // picture the album loses its default file so that the pictures count.
    void SetShownAsDefault()
    {
        TMP3Explorer* e = MainExplorer(m_form);
        if (!e || !HasEntry() || AlbumId() == -1)
            return;
        // Asked only for an embedded picture, as this way leads on to the picture editor and the
        // title's file. A side file changes nothing but rows in the database.
        if (ShownIsEmbedded() && m_title->Preview
            && !AskYesNo(Tr("Der markierte Titel befindet sich noch im Vorschaumodus. Möchten Sie die Originaldatei wirklich ändern?")))
            return;
        e->BeginTrans();
        auto clear = CreateQuery(TQueryMode::Editable);
        // The flag is taken from the album's rows before it is set on one, so two defaults cannot
        // remain. For an embedded picture this is the only update.
        clear->SQL = QStringLiteral("update metadata set main = 0 where DataType = 2 and albumid = ?");
        clear->Params = {AlbumId()};
        clear->ExecSQL();
        if (ShownIsFile()) {
            auto set = CreateQuery(TQueryMode::Editable);
            set->SQL = QStringLiteral("update metadata set main = 1 where row_id = ?");
            set->Params = {ShownRowId()};
            set->ExecSQL();
            LibraryEvents().NotifyPending(true);
            Reload(m_index);
        } else {
            LibraryEvents().NotifyPending(true);
            runAction("acMultiPicEditor");
        }
    }

    // The type of the shown embedded picture (-1: none shown).
    int ShownPictureType() const
    {
        return ShownIsEmbedded() ? TMerge::GetPictureTypeFromFileName(ShownFile(), 3) : -1;
    }

    // The shown embedded picture gets another type. The file is written as
    // a checked copy that replaces it (never rewritten in place): its
    // pictures are taken out and put back in their order with their
    // descriptions, the first as the front cover, a later front cover as
    // "other", and the shown one with the chosen type.
    void ChangeShownPictureType(int type)
    {
        // 0 to 20 are the types that UpdatePictureActions puts into the menu.
        if (!ShownIsEmbedded() || !m_title || type < 0 || type > 20 || LibraryReadOnlyMode())
            return;
        if (m_title->Preview
            && !AskYesNo(Tr("Der markierte Titel befindet sich noch im Vorschaumodus. Möchten Sie die Originaldatei wirklich ändern?")))
            return;
        const int number = m_index - m_metaCount; // 0-based among the embedded pictures
        const QString file = m_title->FileName;
        // QTemporaryDir does not create missing parent folders, so Filedata has to exist first.
        // The temporary folder is removed with its object, on the early returns as well.
        QDir().mkpath(GetApplicationDataFolder() + QStringLiteral("Filedata"));
        QTemporaryDir temp(GetApplicationDataFolder() + QStringLiteral("Filedata/temp-XXXXXX"));
        TSafeTagWrite safe(file);
        // The folder is tested first, so Begin does not run when the pictures could not be taken
        // out anyway.
        if (!temp.isValid() || safe.Begin() != 0) {
            ShowError(Tr("Der Cover-Typ konnte nicht geändert werden: %1").arg(file));
            return;
        }
        // An empty text means success so far. Each later step asks for it, so the first error ends
        // the work and is the one reported.
        QString failure;
        {
            // The inner block destroys the tag access before Finish puts the working copy in the
            // place of the original.
            TID3Access tags;
            QString ticket;
            tags.lock(&tags, "ChangePictureType", ticket);
            try {
                tags.SetFileName(safe.WorkingFile());
                TID3AccessBase* a = tags.GetAccess();
                // The file may have changed since the panel read it, so the pictures are counted
                // again after the extraction: number 2 needs at least three of them.
                QList<TPictureFile> pictures;
                if (!a || !a->Valid)
                    failure = Tr("Die Datei kann nicht gelesen werden.");
                else if (a->ExtractPictures(temp.path() + QLatin1Char('/'), pictures); pictures.size() <= number)
                    failure = Tr("Die Datei enthält das Bild nicht mehr.");
                else {
                    // Copied before the pictures are removed, so the loop does not depend on what
                    // the removal does to this list.
                    const QStringList descriptions = a->PictureDescriptions;
                    // The pictures are in the temporary folder by now and are added again from
                    // there.
                    a->RemovePictures();
                    for (int i = 0; i < pictures.size() && failure.isEmpty(); ++i) {
                        int t = pictures.at(i).PictureType;
                        if (i == 0)
                            t = 3;
                        else if (t == 3)
                            t = 0;
                        // Comes last so that the user's choice wins over both rules above. Types
                        // 3, 4, 3 with number 1 set to 5 become 3, 5, 0; with number 0 set to 4
                        // the first becomes 4 instead of 3.
                        if (i == number)
                            t = type;
                        if (!a->AddPicture(pictures.at(i).FileName, t, descriptions.value(i)))
                            failure = a->GetLastErrorText();
                    }
                    // Written once, after all pictures are back; a failed AddPicture leaves the
                    // commit out.
                    if (failure.isEmpty() && !a->Commit(true))
                        failure = a->GetLastErrorText();
                }
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            // Stands after the catch, so the ticket is given back on success and on failure.
            tags.unlock(ticket, &tags);
            try {
                // Closing has its own try: an error here is logged and does not alter the result
                // of the change.
                tags.Setactive(false);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("ChangePictureType"), &e);
            }
        }
        if (failure.isEmpty() && !safe.Finish())
            failure = safe.ErrorText();
        if (!failure.isEmpty()) {
            // The original was not replaced, so giving up the working copy is all that has to be
            // undone.
            safe.Discard();
            WriteLog(kSender, LOG_WARN, QStringLiteral("Picture type of %1 not changed: %2").arg(file, failure));
            ShowError(Tr("Der Cover-Typ konnte nicht geändert werden: %1").arg(file) + QStringLiteral("\n\n") + failure);
            return;
        }
        // The pictures are read again; the same entry stays shown.
        m_pictureSource.clear();
        // Starts a new read only because m_pictureSource was just cleared; the file name is the
        // same as before. Until the worker delivers, the list holds the side files alone.
        loadEmbedded();
    }

    void OpenShown()
    {
        // The order of the cases matters: several titles and an empty panel have no file to look
        // at, executables must be caught before the desktop could start them, and what is left
        // goes to the desktop.
        if (m_multi) {
            runAction("acMultiPicEditor");
            return;
        }
        if (!HasEntry()) {
            runAction("SucheAlbumCoverbeiGoogle1");
            return;
        }
        const QString file = ShownFile();
        if (isExecutable(file)) {
            runAction("acShowImageViewer");
            return;
        }
        // A playlist kept beside the music is the program's own kind of file.
        if (IsPlaylistFile(file) && ShownIsFile()) {
            if (TMainFormPlayer* player = TMainFormPlayer::Of(m_form))
                player->OpenPlaylist(file);
            return;
        }
        // Passes the path in the file system's own encoding, so names with umlauts arrive as they
        // are on the disk.
        ShellOpen(QFile::encodeName(file));
    }

    // A drop is taken while one title is shown and the library may change.
    bool AcceptsDrop(const QMimeData* data) const
    {
        return data && m_title && !m_multi && !LibraryReadOnlyMode() && (data->hasUrls() || data->hasImage());
    }

    // The dropped files (pictures, booklets, …) are imported as previews
    // beside the shown title: its album's side files, or its artist's.
    bool DropFiles(const QMimeData* data)
    {
        TMP3Explorer* e = MainExplorer(m_form);
        if (!e || !AcceptsDrop(data))
            return false;
        e->EndEditNodes();
        // The import uses its own copy, because a TrackShown in the meantime can replace m_title.
        // The comparison at the end then reloads the panel only when the same title is still
        // shown.
        const std::unique_ptr<TMP3Item> title(m_title->Clone());
        bool changed = false;
        try {
            e->BeginTrans();
            // A title of a compilation passes -1 as the artist, so the files are not filed under
            // the artist of that one title.
            TFileDragDrop drop(data, title->Sampler ? -1 : title->ArtistID, title->AlbumID, title->FolderID);
            // Leaves the transaction open after the import, so the new rows stay previews until
            // the user commits.
            drop.SetKeepTransactionOpen(true);
            QPointer<TMainForm> alive(&m_form);
            changed = drop.ImportDroppedFiles(
                false, true,
                [alive](int position, int maximum) {
                    if (alive)
                        alive->ShowProgress(position, maximum);
                },
                true, e->IsAllLibrariesSelected() ? -1 : e->Library());
        } catch (const std::exception& ex) {
            // Sent after an error and after a normal end, so the progress display does not stop at
            // the last position.
            m_form.ShowProgress(-1, -1);
            LogException(kSender, QStringLiteral("OnPicturePanelDrop"), &ex);
            ShowError(QString::fromUtf8(ex.what()));
            return false;
        }
        m_form.ShowProgress(-1, -1);
        if (changed && m_title && m_title->TrackID == title->TrackID)
            Reload(-1);
        return changed;
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Qt delivers the later move and drop events only to a widget that accepted the enter
        // event.
        if (AcceptsDrop(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (AcceptsDrop(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!AcceptsDrop(event->mimeData())) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        RunLogged([this, event] { DropFiles(event->mimeData()); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the double click is consumed; other events of the label, such as those for its
        // context menu, go on as usual.
        if (watched == m_image && event->type() == QEvent::MouseButtonDblClick) {
            RunLogged([this] { OpenShown(); });
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // The shown name was cut to the old width. This also reads the image again, and without an
        // entry there is nothing to redo.
        if (HasEntry())
            ShowEntry(m_index);
    }

private:
    void runAction(const char* name)
    {
        // Looked up at each call, so handlers that are installed after the panel or replaced later
        // are the ones that run. A name without a handler does nothing.
        if (const auto run = m_form.ActionHandler(QLatin1String(name)))
            run();
    }

    void clearEntries()
    {
        // The parallel lists, the border and the index are cleared together, as the others would
        // be meaningless without m_files. The work folder stays until dropWorkFolder runs.
        m_files.clear();
        m_rowIds.clear();
        m_sizes.clear();
        m_descriptions.clear();
        m_metaCount = 0;
        m_index = 0;
        m_pictureSource.clear();
    }

    void showEmpty()
    {
        // No picture: nothing is counted or typed either.
        for (QLabel* l : m_labels)
            l->clear();
        m_image->clear();
        m_image->setText(m_multi ? Tr("Mehrere Titel") : Tr("Kein Bild"));
    }

    void showPicture(const QString& file)
    {
        QImageReader reader(file);
        // Turns the picture as its orientation data says. The size shown below is that of the
        // turned picture, so a 3000x2000 photo stored sideways reads 2000x3000.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // Side files need not be pictures: a text file shows "TXT" in place of an image, and its
        // size without dimensions.
        if (image.isNull()) {
            m_image->clear();
            m_image->setText(QFileInfo(file).suffix().toUpper());
            m_labels.value(QStringLiteral("lFileSize"))->setText(m_sizes.value(m_index));
            return;
        }
        // Four pixels are left for the frame, so the 120 pixel label gives 116: a 1000x500 cover
        // becomes 116x58. Smaller pictures are enlarged in the same way.
        m_image->setPixmap(QPixmap::fromImage(image.scaled(m_image->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_labels.value(QStringLiteral("lFileSize"))
            ->setText(QStringLiteral("%1 (%2x%3)").arg(m_sizes.value(m_index)).arg(image.width()).arg(image.height()));
    }

    void updateButtons()
    {
        // True for a single entry as well; Next and Previous then show the same one again.
        const bool any = !m_files.isEmpty() && !m_multi;
        m_prev->setEnabled(any);
        m_next->setEnabled(any);
        m_delete->setEnabled(HasEntry());
        m_default->setEnabled(HasEntry() && AlbumId() != -1);
        m_rename->setEnabled(ShownIsFile());
        m_add->setEnabled(AlbumId() != -1);
        // The commands on the shown entry, wherever their entries are.
        UpdatePictureActions(m_form);
    }

    void stopExtraction()
    {
        // The worker holds its own reference to the flag, so it still sees the cancellation after
        // the panel lets go of it here.
        if (m_cancel)
            m_cancel->store(true);
        m_cancel.reset();
    }

    void dropWorkFolder()
    {
        // An empty path would make QDir stand for the current directory, and removeRecursively
        // would then delete that.
        if (!m_workFolder.isEmpty())
            QDir(m_workFolder).removeRecursively();
        m_workFolder.clear();
    }

    // The pictures embedded in the title's file, read by a worker so that a
    // slow drive never holds the window up.
    void loadEmbedded()
    {
        // The pictures of this file are already in the list. The name is recorded only when a read
        // has finished, so a cancelled read does not count.
        if (!m_title || m_pictureSource == m_title->FileName)
            return;
        stopExtraction();
        // The old title's pictures leave the list.
        const int keep = m_metaCount;
        // Cut back to the side files. m_index is left alone and can lie behind the end until
        // picturesRead chooses an entry.
        m_files = m_files.mid(0, keep);
        m_sizes = m_sizes.mid(0, keep);
        m_descriptions.clear();
        // The folder goes only after its files have left the list.
        dropWorkFolder();
        const QString file = m_title->FileName;
        // For a title whose file cannot be found the side files stay listed, and m_pictureSource
        // stays as it was, so a later call looks for the file again.
        if (file.isEmpty() || !QFileInfo::exists(file))
            return;
        // Each read gets a flag of its own; with a shared one, starting a new read would have to
        // lift the cancellation of the old one.
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        m_cancel = cancel;
        QPointer<TPicturePanel> self(this);
        TLoadMetadataThread::Create(
            file,
            [self, cancel, file](TLoadMetadataThread* t) {
                // The panel may be gone, or another title may have been chosen while the file was
                // read; a late result is then dropped.
                if (!self || cancel->load())
                    return;
                RunLogged([&] { self->picturesRead(t, file); });
            },
            cancel);
    }

    void picturesRead(TLoadMetadataThread* t, const QString& file)
    {
        m_cancel.reset();
        // A second test beside the cancel flag: pictures of one file must not be listed under
        // another title.
        if (!m_title || m_title->FileName != file)
            return;
        m_pictureSource = file;
        // The extracted files belong to the panel from here on and stay until dropWorkFolder
        // removes them, as the list refers to them by path.
        m_workFolder = t->AdoptFolder();
        if (t->Access())
            m_descriptions = t->Access()->PictureDescriptions;
        for (const TPictureFile& p : t->PictureFiles()) {
            // Appended behind the side files without touching m_metaCount: with two side files and
            // three pictures, the pictures get the indexes 2 to 4.
            m_files << p.FileName;
            m_sizes << FormatFileSize(true, QFileInfo(p.FileName).size());
        }
        // A file without pictures leaves a shown side file as it is; the panel is drawn anew only
        // when there are no entries at all.
        if (t->PictureFiles().isEmpty()) {
            if (m_files.isEmpty())
                ShowEntry(0);
            updateButtons();
            return;
        }
        // A title without side files shows its first embedded picture.
        if (m_metaCount == 0 || m_index >= m_files.size())
            ShowEntry(m_metaCount);
        else
            ShowEntry(m_index);
    }

    TMainForm& m_form;
    QLabel* m_image = nullptr;
    QHash<QString, QLabel*> m_labels;
    QToolButton *m_prev = nullptr, *m_delete = nullptr, *m_default = nullptr, *m_rename = nullptr, *m_add = nullptr, *m_next = nullptr;
    // The panel's own clone of the single shown title; null for none or several.
    std::unique_ptr<TMP3Item> m_title;
    int m_artistId = -1, m_albumId = -1;
    QStringList m_files, m_sizes, m_descriptions;
    QList<int> m_rowIds;
    int m_metaCount = 0, m_index = 0, m_pending = -1;
    bool m_multi = false;
    // m_pictureSource is the file whose pictures are in the list, m_workFolder the folder they
    // were extracted to.
    QString m_pictureSource, m_workFolder;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

TPicturePanel* panelOf(TMainForm& form) { return form.findChild<TPicturePanel*>(QStringLiteral("Panel7Details")); }

// A command on the shown entry: the panel, an explorer and a free window.
void onShown(TMainForm& form, const char* name, std::function<void(TPicturePanel&, TMP3Explorer&)> run)
{
    // Panel and explorer are looked up when the command runs, so the handlers can be installed
    // before the panel is built.
    form.SetActionHandler(QLatin1String(name), [&form, run] {
        TPicturePanel* p = panelOf(form);
        TMP3Explorer* e = MainExplorer(form);
        if (!p || !e || !form.Frame().CanExecuteAction())
            return;
        e->EndEditNodes();
        run(*p, *e);
    });
}

void renameFailed(const QString& file, const QString& why)
{
    ShowError(Tr("Datei \"%1\" konnte nicht umbenannt werden:\n%2").arg(file, why));
}

// Renames or moves a side file and the library's row with it.
bool moveSideFile(TMP3Explorer& e, const QString& from, const QString& to)
{
    // An existing target stops the move unless it is exactly the same path. Case counts:
    // "Cover.jpg" and "cover.jpg" are two names here.
    if (QFileInfo::exists(to) && from.compare(to, Qt::CaseSensitive) != 0) {
        renameFailed(from, Tr("Die Datei \"%1\" existiert bereits.").arg(to));
        return false;
    }
    // Opened after the test, so a refused name does not leave an empty transaction behind.
    e.BeginTrans();
    QFile f(from);
    bool done = f.rename(to);
    if (!done) {
        // Another file system: copy, then remove the original.
        done = QFile::copy(from, to) && QFile::remove(from);
        if (!done) {
            // When the copy worked but the original could not be removed, the copy goes again;
            // otherwise two files would stand for one row.
            QFile::remove(to);
            renameFailed(from, f.errorString());
            return false;
        }
    }
    // The rows name the file as it was stored: matched without regard to
    // case, as the engine's own moves do.
    try {
        // The file moves first and the row follows, so an error here can still be undone by moving
        // the file back.
        TMerge::UpdateMetadataFileName(from, to, true);
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("UpdateMetadataFileName"), &ex);
        // The row still names the old place: the file goes back there.
        if (!QFile::rename(to, from))
            WriteLog(kSender, LOG_ERROR, QStringLiteral("%1 could not be moved back to %2").arg(to, from));
        renameFailed(from, QString::fromUtf8(ex.what()));
        return false;
    }
    // The file has its new place now: an undo must not give its row the old one.
    KeepEditOfWrittenFiles(&e);
    LibraryEvents().NotifyPending(true);
    return true;
}

// The application that "Öffnen mit …" of the picture pop-up starts for the
// entry shown, chosen when the pop-up opens.
struct TOpenWithChoice {
    TOpenWithEntry Entry;
    // The entry the application was chosen for; OpenShownPicture compares it with the one shown
    // when the command runs.
    QString File;
    bool Valid = false;
};

QHash<TMainForm*, TOpenWithChoice>& OpenWithChoices()
{
    // Kept by window address. The entry is removed when the window is destroyed, so a later window
    // at the same address does not inherit it.
    static QHash<TMainForm*, TOpenWithChoice> choices;
    return choices;
}

// A picture may be handed to another program; a file that could run
// (executable, a desktop entry, a script) never is.
bool SafeToOpen(const QString& file)
{
    const QFileInfo info(file);
    // A picture that merely carries the execute permission is refused as well. The list below
    // covers files such as scripts that lack it.
    if (!info.isFile() || info.isExecutable())
        return false;
    static const QStringList refused = {QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("py"),
                                        QStringLiteral("pl"),      QStringLiteral("rb"),  QStringLiteral("js"),   QStringLiteral("jar"),
                                        QStringLiteral("exe"),     QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("appimage")};
    return !refused.contains(info.suffix().toLower());
}

void OpenShownPicture(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction())
        return;
    if (TMP3Explorer* e = MainExplorer(form))
        e->EndEditNodes();
    // Taken as a copy; value() gives an invalid choice for an unknown window without adding an
    // entry to the table.
    const TOpenWithChoice choice = OpenWithChoices().value(&form);
    TPicturePanel* p = panelOf(form);
    // The entry shown must still be the one the application was chosen for.
    if (!choice.Valid || !p || p->ShownFile() != choice.File || !SafeToOpen(choice.File))
        return;
    QString error;
    if (!TShellIntegration::StartEntry(choice.Entry, {choice.File}, &error))
        WriteLog("TMainForm", LOG_WARN, QStringLiteral("Open with %1: %2").arg(choice.Entry.Name, error));
}

void installPictureCommands(TMainForm& form)
{
    onShown(form, "acRenameMeta", [&form](TPicturePanel& p, TMP3Explorer& e) {
        // Embedded pictures are renamed in the picture editor.
        if (p.ShownIsEmbedded()) {
            if (const auto run = form.ActionHandler(QStringLiteral("acMultiPicEditor")))
                run();
            return;
        }
        if (!p.ShownIsFile())
            return;
        const QString file = p.ShownFile();
        QString name = QFileInfo(file).fileName();
        // Cancelling, a blank name and an unchanged name all end here, before a transaction is
        // opened.
        if (!InputQuery(Tr("Metadaten umbenennen..."), Tr("Dateiname"), name) || name.trimmed().isEmpty()
            || name == QFileInfo(file).fileName())
            return;
        // A name, never a path: the file stays in its folder.
        if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String(".")) {
            renameFailed(file, Tr("Der Name \"%1\" ist kein gültiger Dateiname.").arg(name));
            return;
        }
        const int index = p.Index();
        // The new name is joined to the old folder: "front.jpg" for /music/a/cover.jpg gives
        // /music/a/front.jpg. After a failure the panel is left as it was, as moveSideFile has
        // already reported it.
        if (moveSideFile(e, file, QFileInfo(file).absoluteDir().filePath(name)))
            p.Reload(index);
    });
    onShown(form, "acMoveMeta", [](TPicturePanel& p, TMP3Explorer& e) {
        if (!p.ShownIsFile())
            return;
        const QString file = p.ShownFile();
        TFileQuery q;
        q.Kind = TFileDialogKind::Folder;
        q.Caption = Tr("Metadaten verschieben...");
        q.Folder = QFileInfo(file).absolutePath();
        const QString folder = ChooseFile(q);
        // The folder the file already lies in means there is nothing to move.
        if (folder.isEmpty() || QDir(folder) == QFileInfo(file).absoluteDir())
            return;
        const int index = p.Index();
        if (moveSideFile(e, file, QDir(folder).filePath(QFileInfo(file).fileName())))
            p.Reload(index);
    });
    onShown(form, "acAddPicture", [](TPicturePanel& p, TMP3Explorer& e) {
        if (p.AlbumId() == -1)
            return;
        TFileQuery q;
        q.Kind = TFileDialogKind::OpenMany;
        q.Caption = Tr("Bild Hinzufügen...");
        q.Filter = Tr("Bild-Dateien") + QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp *.pcx);;") + Tr("Alle Dateien")
                   + QStringLiteral(" (*)");
        const QStringList files = ChooseFiles(q);
        if (files.isEmpty())
            return;
        const int index = p.Index();
        // Follows the file dialog, so cancelling it changes nothing.
        e.BeginTrans();
        TMerge merge;
        for (const QString& f : files)
            merge.AppendPlaylistToMetadata(2, p.ArtistId() == -1 ? QVariant() : QVariant(p.ArtistId()), p.AlbumId(), f, true, false,
                                           false, false);
        LibraryEvents().NotifyPending(true);
        p.Reload(qMax(0, index));
    });
    onShown(form, "acDeleteOtherMeta", [](TPicturePanel& p, TMP3Explorer& e) {
        if (!p.ShownIsFile())
            return;
        e.BeginTrans();
        auto row = CreateQuery(TQueryMode::ReadOnly);
        row->SQL = QStringLiteral("select artistid, albumid from metadata where row_id = ?");
        row->Params = {p.ShownRowId()};
        row->Open();
        if (row->Eof())
            return;
        // A database null becomes -1, the mark for "no artist" or "no album". A row with neither
        // is left alone, as nothing would limit the update.
        const int artist = row->FieldByName(QStringLiteral("artistid"))->IsNull() ? -1 : row->FieldByName(QStringLiteral("artistid"))->AsInteger();
        const int album = row->FieldByName(QStringLiteral("albumid"))->IsNull() ? -1 : row->FieldByName(QStringLiteral("albumid"))->AsInteger();
        if (artist == -1 && album == -1)
            return;
        // Others means files of the same kind: for "cover.jpg" the mask is "*.jpg", and a
        // "booklet.pdf" keeps its row.
        const QString mask = QStringLiteral("*.") + QFileInfo(p.ShownFile()).suffix();
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update metadata set deleted = 1 where row_id <> ? and ") + (artist != -1 ? QStringLiteral("artistid") : QStringLiteral("albumid"))
                 + QStringLiteral(" = ? and (CompFilename(filename, ?) or CompFilename(sourcefilename, ?))");
        // In the order of the question marks. For row 40 of artist 12 they are 40, 12 and the mask
        // twice; the album number is used only when the row has no artist.
        q->Params = {p.ShownRowId(), artist != -1 ? artist : album, mask, mask};
        q->ExecSQL();
        LibraryEvents().NotifyPending(true);
        p.Reload(-1);
    });
    onShown(form, "acExploreMetadata", [](TPicturePanel& p, TMP3Explorer&) {
        if (p.ShownIsFile())
            ShellOpen(QFile::encodeName(QFileInfo(p.ShownFile()).absolutePath()));
    });
    onShown(form, "acShowImageViewer", [&form](TPicturePanel& p, TMP3Explorer& e) {
        // The transaction spans the whole time the viewer is open, so its row changes can be kept
        // together by the EndTrans below.
        e.BeginTrans();
        const int index = p.Index();
        auto owned = std::make_unique<TImageViewerForm>(&form);
        TImageViewerForm* viewer = owned.get();
        viewer->ClearImages();
        for (const QString& f : p.MetadataFiles())
            viewer->AddImageFile(f);
        // The viewer gets side files only, so the index of an embedded picture selects nothing.
        if (index < p.MetadataFiles().size())
            viewer->SelectImage(index);
        viewer->exec();
        // The viewer is destroyed before the transaction it worked in is ended.
        owned.reset();
        // The viewer renamed, moved and deleted files on the disk at once:
        // its rows are kept, so that an undo cannot give them back names
        // the files no longer have.
        try {
            e.EndTrans(true);
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("acShowImageViewerExecute"), &ex);
        }
        p.ReloadShowing(index);
        // A cover the viewer numbered ("cover1.jpg") that is now the album's
        // only file loses its number.
        bool renamed = false;
        try {
            renamed = RemoveSingleCoverNumber(p.AlbumId());
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("acShowImageViewerExecute"), &ex);
        }
        // The renaming comes after the first reload and changes a file name, so the panel has to
        // read its entries a second time.
        if (renamed) {
            KeepEditOfWrittenFiles(&e);
            LibraryEvents().NotifyPending(true);
            p.ReloadShowing(index);
        }
    });
    // Not installed through onShown: copying changes nothing and needs neither an explorer nor the
    // check for a free window.
    form.SetActionHandler(QStringLiteral("mnCopyPic"), [&form] {
        TPicturePanel* p = panelOf(form);
        if (!p || !p->HasEntry())
            return;
        const QString file = p->ShownFile();
        auto* data = new QMimeData;
        // Offers the file as a link, as its path and, if it can be read as an image, as pixels, so
        // the receiving program can take the form it knows.
        data->setUrls({QUrl::fromLocalFile(file)});
        data->setText(file);
        const QImage image(file);
        if (!image.isNull())
            data->setImageData(image);
        // The clipboard takes over the ownership of data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
    });
    form.SetActionHandler(QStringLiteral("mnPastePic"), [&form] { PasteClipboardFiles(form, true); });
    form.SetActionHandler(QStringLiteral("acOpenWith"), [&form] { OpenShownPicture(form); });
    QObject::connect(&form, &QObject::destroyed, [f = &form] { OpenWithChoices().remove(f); });
}

} // namespace

void InstallPictureActions(TMainForm& form)
{
    form.DeclareSubmenu(QStringLiteral("mnChangeCover"));
    // Nothing is shown before the first title: nothing to act on.
    for (const char* name : {"acRenameMeta", "acMoveMeta", "acDeleteOtherMeta", "acExploreMetadata", "acAddPicture", "mnCopyPic", "mnChangeCover"})
        form.Frame().Actions().SetEnabled(QLatin1String(name), false);
    // The paste commands read the desktop's clipboard.
    TFileDragDrop::SetClipboardSource([] { return QApplication::clipboard()->mimeData(); });
    installPictureCommands(form);
}

void PreparePictureOpenWith(TMainForm& form)
{
    TOpenWithChoice& choice = OpenWithChoices()[&form];
    // The old choice is wiped first, so each early return below leaves Valid false and the command
    // does nothing.
    choice = TOpenWithChoice();
    TActionSet& actions = form.Frame().Actions();
    const QString name = QStringLiteral("acOpenWith");
    // Sets the caption and state in the action set and also in the two QAction objects, either of
    // which may be null.
    auto show = [&](const QString& caption, bool on) {
        actions.SetCaption(name, caption);
        actions.SetEnabled(name, on);
        // The pop-up's own entry shows it at once; the other entries the
        // pop-up has just set stay as they are.
        for (QAction* a : {form.Action(name), form.EntryAction(QStringLiteral("ffnen1"))})
            if (a) {
                a->setText(caption);
                a->setEnabled(on);
            }
    };
    show(QCoreApplication::translate("TMainForm", "Öffnen mit") + QStringLiteral("..."), false);
    TPicturePanel* p = panelOf(form);
    if (!p || !p->HasEntry())
        return;
    const QString file = p->ShownFile();
    if (!SafeToOpen(file))
        return;
    TShellIntegration shell;
    // No application for this kind of file: the entry keeps the neutral, disabled state set above.
    if (shell.FillOpenWith(QFileInfo(file).suffix()) == 0)
        return;
    // The desktop's default application comes first.
    choice.Entry = shell.Entries().first();
    choice.File = file;
    choice.Valid = true;
    show(QCoreApplication::translate("TMainForm", "Öffnen mit") + QLatin1Char(' ') + choice.Entry.Name, true);
}

void PasteClipboardFiles(TMainForm& form, bool forceList)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || LibraryReadOnlyMode())
        return;
    QStringList files;
    if (!GetClipboardFiles(files, true) || files.isEmpty())
        return;
    // The playlist panel has the focus: the files follow its focused entry.
    if (TMainFormPlayer* player = TMainFormPlayer::Of(form); player && player->ListFocused()) {
        // The files go into the playlist only, so neither a transaction nor a target album is
        // needed.
        player->PanelEditor().AddFilesAsNext(files);
        return;
    }
    int folderId = -1, artistId = -1, albumId = -1;
    // Without forceList the active view decides between tree and list. The picture pop-up passes
    // true, as its target is the focused title wherever the focus is.
    if (!forceList && !TrackListActive(form)) {
        TExplorerNode* n = e->Tree()->Focused();
        if (!n || !n->Data)
            return;
        folderId = n->Data->ID;
        artistId = n->Data->ArtistID;
        albumId = n->Data->AlbumID;
    } else {
        TExplorerNode* n = e->List()->Focused();
        if (!n || !n->Track)
            return;
        folderId = n->Track->FolderID;
        albumId = n->Track->AlbumID;
        // As for a drop on the panel, a title of a compilation gives no artist.
        artistId = n->Track->Sampler ? -1 : n->Track->ArtistID;
    }
    e->EndEditNodes();
    // Follows the search for a target, so a paste without a focused node or title opens no
    // transaction.
    e->CheckBeginTrans();
    QPointer<TMainForm> alive(&form);
    RunLogged([&] {
        // There is no drop data here; the paths are handed over through the last argument of
        // ImportDroppedFiles.
        TFileDragDrop drop(nullptr, artistId, albumId, folderId);
        drop.SetTargetFolderID(folderId);
        drop.SetKeepTransactionOpen(true);
        const bool changed = drop.ImportDroppedFiles(
            false, true,
            [alive](int position, int maximum) {
                if (alive)
                    alive->ShowProgress(position, maximum);
            },
            true, e->IsAllLibrariesSelected() ? -1 : e->Library(), &files);
        form.ShowProgress(-1, -1);
        if (changed)
            e->RefreshTree(-1, -1, -1, QString(), QString(), true);
    });
}

void PicturesDetailsPanelBuilt(TMainForm& form, QWidget* sheet)
{
    // A second call finds the panel and leaves it, so a window never gets two under the same name.
    if (!sheet || !sheet->layout() || panelOf(form))
        return;
    auto* panel = new TPicturePanel(form, sheet);
    // The panel never makes the details page taller than the user made it:
    // it is cut at the bottom rather than pushing the stored height up.
    panel->setMinimumHeight(1);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // A vertical box takes the panel at the top; other layouts can only append it.
    if (auto* box = qobject_cast<QVBoxLayout*>(sheet->layout()))
        box->insertWidget(0, panel);
    else
        sheet->layout()->addWidget(panel);
}

void PicturesTrackShown(TMainForm& form, const TMP3Item* item, int selected)
{
    if (TPicturePanel* p = panelOf(form))
        RunLogged([&] { p->TrackShown(item, selected); });
}

void UpdatePictureActions(TMainForm& form)
{
    TPicturePanel* p = panelOf(form);
    // False without a panel too, so each command is then disabled rather than left in its old
    // state.
    const bool file = p && p->ShownIsFile();
    const bool W = !LibraryReadOnlyMode();
    // The states go to the actions themselves: a menu entry bound to an
    // action shows and runs only while the action is enabled, in the pop-up
    // as anywhere else.
    TActionSet& set = form.Frame().Actions();
    const auto enable = [&set](const char* name, bool on) { set.SetEnabled(QLatin1String(name), on); };
    enable("acRenameMeta", file && W);
    enable("acMoveMeta", file && W);
    enable("acDeleteOtherMeta", file && W);
    enable("acExploreMetadata", file);
    enable("acAddPicture", p && p->AlbumId() != -1 && W);
    enable("mnCopyPic", p && p->HasEntry());
    // "Cover-Typ dieses Bildes ändern": the 21 picture types, the shown one ticked.
    enable("mnChangeCover", p && p->ShownIsEmbedded() && W);
    if (QMenu* types = form.Menu(QStringLiteral("mnChangeCover"))) {
        // Filled once, on the first call that finds the menu; later calls only move the tick.
        if (types->isEmpty()) {
            TMainForm* f = &form;
            for (int t = 0; t <= 20; ++t) {
                QAction* a = types->addAction(GetPictureTypeName(t));
                a->setCheckable(true);
                a->setData(t);
                // The window is the context object, so the connection ends with it. The panel is
                // looked up at the click, as this menu can exist before a panel does.
                QObject::connect(a, &QAction::triggered, f, [f, t] {
                    if (TPicturePanel* panel = panelOf(*f))
                        RunLogged([panel, t] { panel->ChangeShownPictureType(t); });
                });
            }
        }
        // -1 matches none of the types 0 to 20, so no type is ticked for a side file or an empty
        // panel. Setting all ticks also corrects the one a click has just switched.
        const int shown = p ? p->ShownPictureType() : -1;
        for (QAction* a : types->actions())
            a->setChecked(a->data().toInt() == shown);
    }
    // Comes last, when all states are in the action set, so the menus and buttons take them over
    // together.
    form.SyncActions();
}

void PicturePopupStates(TMainForm& form)
{
    TPicturePanel* p = panelOf(form);
    // Only side files count, as these are what the viewer is filled with; a title with nothing but
    // embedded pictures keeps the command disabled.
    form.Frame().Actions().SetEnabled(QStringLiteral("acShowImageViewer"),
                                      p && !p->Multi() && !p->MetadataFiles().isEmpty() && !LibraryReadOnlyMode());
    UpdatePictureActions(form);
}

const TMP3Item* PicturePanelTitle(TMainForm& form)
{
    // The caller borrows the pointer and has to clone the title if it needs it beyond the next
    // change of the selection.
    TPicturePanel* p = panelOf(form);
    return p ? p->Title() : nullptr;
}

void PicturePanelReload(TMainForm& form, bool keepIndex)
{
    // With keepIndex the same position is shown again, or the first entry if it no longer exists;
    // without it, the default entry.
    if (TPicturePanel* p = panelOf(form))
        RunLogged([p, keepIndex] { p->ReloadShowing(keepIndex ? p->Index() : -1); });
}

void PicturePanelStopReading(TMainForm& form)
{
    if (TPicturePanel* p = panelOf(form))
        p->StopReading();
}

QStringList PicturePanelEntries(TMainForm& form)
{
    TPicturePanel* p = panelOf(form);
    return p ? p->Entries() : QStringList();
}

bool PicturePanelReading(TMainForm& form)
{
    TPicturePanel* p = panelOf(form);
    return p && p->Reading();
}

int PicturePanelIndex(TMainForm& form)
{
    TPicturePanel* p = panelOf(form);
    // -1 means there is no panel. A panel without entries answers 0, so callers have to check the
    // entries as well.
    return p ? p->Index() : -1;
}
