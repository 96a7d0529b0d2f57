// In-place editing of the explorer's tree and list: which nodes and cells may
// be edited, and how an ended edit becomes a change of the library (every
// one through the write service, TMerge, whose notices tell every window and
// rebuild the tree), the rating of the selection, and the keyboard flow from
// one edited cell to the next.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/ListColumns.h"
#include "import/Merge.h"
#include "import/SearchManager.h"
#include "tags/ID3AccessAG3.h"

#include <QDateTime>
#include <QSet>

namespace {

const char* const kSender = "TMP3Explorer";

// Every write of an edit compares names exactly: the similarity factor is
// 1.0 for the duration and comes back on every way out.
class TExactNames {
public:
    TExactNames() : m_saved(GetActiveSimilarityFactor()) { SetActiveSimilarityFactor(1.0); }
    ~TExactNames() { SetActiveSimilarityFactor(m_saved); }
    TExactNames(const TExactNames&) = delete;
    TExactNames& operator=(const TExactNames&) = delete;

private:
    double m_saved;
};

bool isFolderNode(const TNodeData* d) { return d && d->IsFolder; }
bool isAlbumNode(const TNodeData* d) { return d && d->AlbumID != -1; }
bool isArtistNode(const TNodeData* d) { return d && d->AlbumID == -1 && d->ArtistID != -1; }

QString trimmed(const QString& text)
{
    int b = 0, e = int(text.size());
    while (b < e && text.at(b) <= QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) <= QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString autoCorrect(const QString& text, int scope) { return TMerge::GetSearchManager().Apply(trimmed(text), scope); }

QChar firstCharOrSpace(const QString& text) { return text.isEmpty() ? QLatin1Char(' ') : text.at(0).toUpper(); }

int toInt(const QString& text)
{
    bool ok = false;
    const int v = trimmed(text).toInt(&ok);
    return ok ? v : 0;
}

// The display texts of the date columns back to day numbers (0 when a text
// is not one).
double toDateTime(const QString& text)
{
    if (text.isEmpty())
        return 0;
    for (const QLocale& l : {QLocale(), QLocale::c()}) {
        for (const QString& f : {l.dateTimeFormat(QLocale::ShortFormat), l.dateFormat(QLocale::ShortFormat),
                                 l.dateTimeFormat(QLocale::LongFormat)}) {
            const QDateTime t = l.toDateTime(text, f);
            if (t.isValid())
                return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(t) / 86400000.0;
        }
    }
    return 0;
}

} // namespace

// ---- which nodes and cells may be edited -------------------------------------------------------

TMP3Explorer::TListEditKind TMP3Explorer::ListEditing(TExplorerNode* node, int column, bool fromList)
{
    if (!node || column == ColRating)
        return leRefused;
    TExactNames exact;
    if (!node->Track)
        return leRefused;
    TMP3Item* t = node->Track.get();
    if (t->Deleted)
        return leRefused;
    const bool listEditable = !FList->ReadOnly;
    bool dialog = false;
    if (listEditable && column == ColArtist) {
        const bool compilation = node->Data ? node->Data->Sampler : t->Sampler;
        if (compilation)
            dialog = !fromList;
        else
            dialog = FDisplayMode != 1 || !fromList;
    }
    if (dialog) {
        if (OnArtistAlbumDialog)
            OnArtistAlbumDialog(node, column, fromList);
        return leDialog;
    }
    if (column == ColMoreArtists) {
        if (OnMoreArtistsDialog) {
            OnMoreArtistsDialog(node);
            t->SetAdditionalArtistsValue(TMP3Item::NullVariant());
            t->AdditionalArtists(0);
            ShowNodeTracks(FTree->Focused());
        }
        return leMoreArtists;
    }
    return leAllowed;
}

bool TMP3Explorer::TreeEditing(const TExplorerNode* node) const
{
    if (!node || !node->Data || node->Data->Deleted)
        return false;
    if (FDisplayMode == 1)
        return true;
    const TNodeData* d = node->Data.get();
    return isFolderNode(d) || d->ArtistID != -1 || d->AlbumID != -1;
}

// ---- a list edit ends ----------------------------------------------------------------------------

// What one list edit carries from row to row and on to the refresh.
struct TMP3Explorer::TListEditRun {
    QString Value;
    // The edited row's artist and album when the edit ended (the comment
    // columns write these, whatever the other rows hold).
    int EditedArtist = -1;
    int EditedAlbum = -1;
    // Albums whose album artist is already written.
    QSet<int> HandledAlbums;
    // A savepoint was renewed on the way: it is released at the end.
    bool RenewTrans = false;
    bool TreeChanged = false;
    bool FullRefresh = false;
};

int TMP3Explorer::ListEdited(TExplorerNode* node, int column, TEditEndKey key, const QList<int>& displayOrder)
{
    QList<int> order = displayOrder;
    if (order.isEmpty())
        for (int i = 0; i < ListColumnCount; ++i)
            order << i;
    const int selected = FList->SelectedCount();
    const bool cancelQuestion = selected > 5 && OnRegisterCancel;
    if (cancelQuestion)
        OnRegisterCancel(true, [this] {
            TQuestion q;
            q.Text = MmkTr("Möchten Sie die Verarbeitung wirklich abbrechen?");
            q.Kind = TQuestionKind::Confirmation;
            q.Buttons = {qbYes, qbNo};
            if (AskQuestion(q).Button == qbYes)
                FCancelled = true;
        });
    merge().SetModified(false);
    FCancelled = false;
    FList->BeginUpdate();
    TExactNames exact;
    TListEditRun run;
    int targetColumn = column;
    TExplorerNode* target = nullptr;
    TExplorerNode* focused = FList->Focused();
    try {
        target = listEditTarget(focused, key, column, order, targetColumn);
        const QString targetFile = target && target->Track ? target->Track->FileName : QString();

        const bool apply = node && FList->IsValid(node) && node->Track && node->Edited && !IsColumnReadOnly(column) &&
                           node->Track->TrackID != -1 && !LibraryReadOnlyMode();
        if (apply)
            applyListEdit(node, column, run);
        else if (node && FList->IsValid(node))
            node->Edited = false; // an edit not applied must not be applied by a later one
        progress(-1, -1);

        // A command acts on the rows the user selected: they stay selected.
        if (key != ekCommand)
            target = refocusListAfterEdit(target, targetColumn, targetFile);
        if (apply)
            postListEditRefresh(run);
    } catch (...) {
        if (cancelQuestion)
            OnRegisterCancel(false, nullptr);
        FList->EndUpdate();
        if (run.RenewTrans)
            RunLogged([this] { EndTrans(true); });
        throw;
    }
    if (cancelQuestion)
        OnRegisterCancel(false, nullptr);
    FList->EndUpdate();
    if (run.RenewTrans)
        EndTrans(true);

    // Editing goes on in the target cell.
    const bool continueKey = key == ekF2 || key == ekTab || key == ekShiftTab || key == ekReturn ||
                             key == ekCtrlReturn || key == ekDown || key == ekUp;
    int next = -1;
    if (continueKey && (!run.TreeChanged || FDisplayMode == 1) && !FBusy && target) {
        FList->SetFocusedColumn(targetColumn);
        RequestListEdit(0, targetColumn);
        next = targetColumn;
    }
    if (OnFocusList)
        OnFocusList(this);
    return next;
}

// Where the focus goes after the edit: the next or previous column of the
// display order on the same row (Ctrl+Return, Tab, Shift+Tab), else the next
// unselected row (the previous one at the end), the same row for the arrow keys.
TExplorerNode* TMP3Explorer::listEditTarget(TExplorerNode* focused, TEditEndKey key, int column,
                                            const QList<int>& order, int& targetColumn) const
{
    TExplorerNode* target = nullptr;
    if (key == ekCommand)
        return nullptr;
    if (key == ekCtrlReturn || key == ekTab || key == ekShiftTab) {
        target = focused;
        int pos = int(order.indexOf(column));
        if (pos < 0)
            pos = 0;
        if (key == ekShiftTab)
            pos = qMax(0, pos - 1);
        else
            pos = qMin(int(order.size()) - 1, pos + 1);
        targetColumn = order.at(pos);
    } else if (!FBusy && focused) {
        TExplorerNode* n = focused->NextSibling();
        while (n && n->Selected)
            n = n->NextSibling();
        if (!n) {
            n = focused->PrevSibling();
            while (n && n->Selected)
                n = n->PrevSibling();
        }
        target = n ? n : focused;
    }
    if (key == ekDown || key == ekUp)
        target = focused;
    return target;
}

// Writes the edited text to every selected row (the edited node when none
// is selected), one row's failure leaving the others to be edited.
void TMP3Explorer::applyListEdit(TExplorerNode* node, int column, TListEditRun& run)
{
    run.Value = node->Text;
    run.EditedArtist = node->Track->ArtistID;
    run.EditedAlbum = node->Track->AlbumID;
    BeginTrans();
    // The selected rows share the edit only when the edited row is one of
    // them: an editor on a row outside the selection writes that row alone,
    // never the selected titles it was not opened on.
    QList<TExplorerNode*> rows = FList->SelectedNodes();
    if (!rows.contains(node))
        rows = {node};
    run.FullRefresh = rows.size() > 1;
    int count = 0;
    for (TExplorerNode* row : rows) {
        ++count;
        progress(count, int(rows.size()));
        if (FCancelled)
            break;
        if (count % 1500 == 0 && int(rows.size()) - count > 500) {
            BeginTrans();
            run.RenewTrans = true;
        }
        TMP3Item* t = row->Track.get();
        if (!t)
            continue;
        int result = -1;
        try {
            result = applyListEditToRow(t, column, run);
        } catch (const std::exception& e) {
            // One row's failure leaves the others to be edited.
            LogException(kSender, QStringLiteral("ListEdited: title %1").arg(t->TrackID), &e);
            continue;
        }
        if (result != -1 && result != t->TrackID) {
            if (!run.FullRefresh) {
                if (FindListNodeByTrackID(result))
                    run.FullRefresh = true;
                else
                    t->TrackID = result;
            }
        }
        if (column != ColFileName)
            t->Preview = true;
        run.HandledAlbums.insert(t->AlbumID);
    }
    node->Edited = false;
}

// One row's part of the edit. Returns the title id the merge engine answers
// (-1: none), which differs from the row's when the title merged with another.
int TMP3Explorer::applyListEditToRow(TMP3Item* t, int column, TListEditRun& run)
{
    const QString& value = run.Value;
    int result = -1;
    switch (Col(column)) {
    case TListColumn::Title:
        result = merge().RenameTitle(t->TrackID, t->FolderID, value, -1, -1, QString(), QString(), -1);
        t->TrackName = value;
        break;
    case TListColumn::Artist:
        result = editRowArtist(t, value);
        run.TreeChanged = true;
        break;
    case TListColumn::Album:
        result = editRowAlbum(t, value);
        run.TreeChanged = true;
        run.FullRefresh = true;
        break;
    case TListColumn::TrackNumber:
        t->TrackNumber = toInt(value);
        result = merge().RenameTitle(t->TrackID, t->FolderID, t->TrackName, t->TrackNumber, -1, QString(), QString(),
                                     -1);
        break;
    case TListColumn::Genre: {
        int genreId = TID3AccessAG3::GenreIDOf(value);
        if (genreId == 255 || genreId == 12 || value.isEmpty())
            genreId = -1;
        t->Genre = value;
        if (genreId != -1)
            t->SetGenreID(genreId);
        const QString genre = t->Genre.isEmpty() ? QString(QChar(0)) : t->Genre;
        result = merge().RenameTitle(t->TrackID, t->FolderID, t->TrackName, -1, genreId, genre, QString(), -1);
        break;
    }
    case TListColumn::Year: {
        t->Year = toInt(value);
        const QString year = value.isEmpty() ? QString(QChar(0)) : value;
        result = merge().RenameTitle(t->TrackID, t->FolderID, t->TrackName, -1, -1, QString(), year, -1);
        break;
    }
    case TListColumn::ArtistMBID:
        t->ArtistMBID = value.toUtf8();
        TMerge::SetArtistCatalogueId(t->ArtistID, TCatalogueKey::MusicBrainz, value);
        UpdateTreeNodeTexts(t->ArtistID, -1, value.toUtf8(), column);
        run.FullRefresh = true;
        break;
    case TListColumn::AlbumMBID:
    case TListColumn::ASIN:
    case TListColumn::AlbumDiscogsID:
        editRowAlbumKey(t, column, value);
        run.FullRefresh = true;
        break;
    case TListColumn::ArtistDiscogsID:
        t->ArtistDGID = value.toUtf8();
        TMerge::SetArtistCatalogueId(t->ArtistID, TCatalogueKey::Discogs, value);
        run.FullRefresh = true;
        break;
    case TListColumn::Orchestra:
    case TListColumn::Conductor:
    case TListColumn::Composer:
    case TListColumn::Comment:
    case TListColumn::RemixArtist: {
        QVariant stored;
        merge().SetTitleProperty(t->TrackID, GetColumnFieldName(column), value, stored);
        SetColumnValue(t, column, stored.isValid() ? stored : QVariant(value));
        break;
    }
    case TListColumn::TrackGain:
    case TListColumn::AlbumGain:
        if (editRowGain(t, column, value))
            run.FullRefresh = true;
        break;
    case TListColumn::Lyrics:
    case TListColumn::Video: {
        QVariant stored;
        (Col(column) == TListColumn::Lyrics ? t->Lyrics : t->VideoURL) = value;
        merge().SetTitleProperty(t->TrackID, GetColumnFieldName(column), value, stored);
        break;
    }
    case TListColumn::AlbumArtist:
        if (!run.HandledAlbums.contains(t->AlbumID)) {
            TMerge::UpdateAlbumArtist(t->AlbumID, value);
            UpdateTreeNodeTexts(-1, t->AlbumID, value.toUtf8(), column);
        }
        t->AlbumArtist = value;
        run.FullRefresh = true;
        break;
    case TListColumn::BPM:
    case TListColumn::OriginalYear: {
        QVariant stored;
        const int number = toInt(value);
        (Col(column) == TListColumn::BPM ? t->BPM : t->OrigYear) = number;
        merge().SetTitleProperty(t->TrackID, GetColumnFieldName(column), QString::number(number), stored);
        break;
    }
    case TListColumn::ArtistComment:
    case TListColumn::AlbumComment:
        editRowComment(t, column, run);
        run.FullRefresh = true;
        break;
    default: break;
    }
    return result;
}

// The artist column: the row moves to the artist of that name (made when
// there is none), into the album of its name under that artist unless the
// album is a compilation.
int TMP3Explorer::editRowArtist(TMP3Item* t, const QString& value)
{
    const QString name = autoCorrect(value, 2);
    TMerge::DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1,
                                GetNameCI(name));
    const int artistId = GetArtistID(name, FNameMatchMode, true, false);
    QString stored;
    GetArtistName(artistId, stored);
    if (stored != name)
        merge().RenameArtist(artistId, t->FolderID, name, false);
    const int albumId = t->Sampler ? t->AlbumID
                                   : GetAlbumID(t->AlbumName, artistId, t->FolderID, t->AlbumArtist, FNameMatchMode,
                                                false, true, false, 0, 0);
    t->ArtistID = artistId;
    t->ArtistName = name;
    const int result =
        merge().ReassignTitle(t->TrackID, albumId, t->FolderID, artistId, false, t->AlbumName, name, t->Sampler, true);
    t->AlbumID = albumId;
    return result;
}

// The album column: the row moves to the album of that name of its artist
// (of the compilations when it is one), made when there is none.
int TMP3Explorer::editRowAlbum(TMP3Item* t, const QString& value)
{
    const QString name = autoCorrect(value, 4);
    const QString condition = t->Sampler ? QStringLiteral(" and (sampler=1) ")
                                         : QStringLiteral(" and ArtistID = %1 and (sampler = 0) ").arg(t->ArtistID);
    TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), condition, t->FolderID,
                                GetNameCI(name));
    const int albumId =
        GetAlbumID(name, t->ArtistID, t->FolderID, t->AlbumArtist, FNameMatchMode, t->Sampler, true, false, 0, 0);
    bool compilation = false;
    QString stored;
    GetAlbumNameAndSampler(albumId, compilation, stored);
    if (stored != name)
        merge().RenameAlbum(t->ArtistID, albumId, t->FolderID, name, t->Sampler, false, false, true);
    const int result = merge().ReassignTitle(t->TrackID, albumId, t->FolderID, t->ArtistID, false, name,
                                             t->ArtistName, t->Sampler, true);
    t->AlbumID = albumId;
    t->AlbumName = name;
    return result;
}

// The album's MusicBrainz id, ASIN or Discogs id (upper-cased), written to
// the album row after its preview copy.
void TMP3Explorer::editRowAlbumKey(TMP3Item* t, int column, const QString& value)
{
    const TListColumn c = Col(column);
    const QString v = c == TListColumn::AlbumDiscogsID ? value.toUpper() : value;
    if (c == TListColumn::AlbumMBID)
        t->AlbumMBID = v.toUtf8();
    else if (c == TListColumn::ASIN)
        t->ASIN = v;
    else
        t->AlbumDGID = v.toUtf8();
    const TCatalogueKey key = c == TListColumn::AlbumMBID ? TCatalogueKey::MusicBrainz
                              : c == TListColumn::ASIN    ? TCatalogueKey::ASIN
                                                          : TCatalogueKey::Discogs;
    TMerge::SetAlbumCatalogueId(t->AlbumID, key, v);
    if (c == TListColumn::AlbumMBID)
        UpdateTreeNodeTexts(-1, t->AlbumID, v.toUtf8(), column);
}

// A track or album gain in the locale's notation or with a point; false
// (nothing written) when the text is no number.
bool TMP3Explorer::editRowGain(TMP3Item* t, int column, const QString& value)
{
    bool ok = false;
    const double gain = QLocale().toDouble(trimmed(value), &ok);
    const double gainC = ok ? gain : QLocale::c().toDouble(trimmed(value), &ok);
    if (!ok)
        return false;
    (Col(column) == TListColumn::TrackGain ? t->TrackGain : t->AlbumGain) = float(gainC);
    QVariant stored;
    merge().SetTitleProperty(t->TrackID, GetColumnFieldName(column), gainC, stored);
    return true;
}

// The artist's or the album's comment, written to the edited row's artist
// or album.
void TMP3Explorer::editRowComment(TMP3Item* t, int column, const TListEditRun& run)
{
    const QString v = autoCorrect(run.Value, 128);
    if (Col(column) == TListColumn::ArtistComment) {
        t->ArtistComment = v;
        TMerge::SetArtistComment(run.EditedArtist, v);
        UpdateTreeNodeTexts(run.EditedArtist, -1, v.toUtf8(), column);
    } else {
        t->AlbumComment = v;
        TMerge::SetAlbumComment(run.EditedAlbum, v);
        UpdateTreeNodeTexts(-1, run.EditedAlbum, v.toUtf8(), column);
    }
}

// Focuses and selects the target row in the target column; when the row
// went with the refresh, the row of the same file. Returns the row focused
// (null when none).
TExplorerNode* TMP3Explorer::refocusListAfterEdit(TExplorerNode* target, int targetColumn, const QString& targetFile)
{
    if (target && FList->IsValid(target)) {
        FList->SetFocused(target);
        FList->SetFocusedColumn(targetColumn);
        FList->ClearSelection();
        FList->SetSelected(target, true);
    } else if (!targetFile.isEmpty()) {
        target = nullptr;
        for (TExplorerNode* n : FList->Root()->Children)
            if (n->Track && n->Track->FileName.compare(targetFile, Qt::CaseInsensitive) == 0) {
                target = n;
                break;
            }
        if (target) {
            FList->SetFocused(target);
            FList->SetFocusedColumn(targetColumn);
            FList->ClearSelection();
            FList->SetSelected(target, true);
            FList->ScrollIntoView(target, false);
        }
    } else {
        FList->ClearSelection();
    }
    return target;
}

// After an applied edit the views follow its notices, whose rebuild runs
// as soon as the edit has ended when the tree changed or the explorer shows
// anything but the coming version of the library (editing goes on in the
// focused cell afterwards), or when the edit reached beyond the edited cells
// and the list follows the tree; otherwise it runs after the change delay,
// once the user has stopped editing.
void TMP3Explorer::postListEditRefresh(const TListEditRun& run)
{
    if (run.TreeChanged || FExploreMode != 4)
        rebuildAfterEdit(0, true);
    else if (run.FullRefresh && ExplorerSettings().AutoFillTree)
        rebuildAfterEdit(0, false);
}

// ---- a tree edit ends ------------------------------------------------------------------------------

void TMP3Explorer::TreeEdited(TExplorerNode* node)
{
    SetListNode(nullptr);
    merge().SetModified(false);
    const auto finish = [this] {
        progress(-1, -1);
        if (OnFocusTree)
            OnFocusTree(this);
    };
    if (!node || !FTree->IsValid(node) || !node->Data || !node->Edited || LibraryReadOnlyMode()) {
        finish();
        return;
    }
    TExactNames exact;
    TNodeData* d = node->Data.get();
    const QString text = trimmed(node->Text);
    if (text.isEmpty()) {
        node->Edited = false;
        RequestTreeRefresh();
        finish();
        return;
    }
    if (isFolderNode(d)) {
        const int folderId = d->ID;
        const int parent = GetParentFolderID(folderId);
        const int existing = FindFolder(text, parent);
        node->Edited = false;
        if (existing == -1 || existing == folderId) {
            BeginTrans();
            TMerge::SetFolderName(folderId, text);
        } else {
            TQuestion q;
            q.Text = MmkTr("Ein Ordner mit diesem Namen existiert bereits.");
            q.Kind = TQuestionKind::Error;
            AskQuestion(q);
            node->Text = GetFolderName(folderId);
            postMessage(WM_STARTEDITING_TREE, qintptr(node->Id), -1);
        }
        const bool sort = ExplorerSettings().AutoSortFolders;
        if (sort)
            TMerge::UpdateFolderSortOrder();
        // One rebuild for the name and the order: the rename's notice's; the
        // order alone (after a refused rename) has no notice.
        if (!rebuildAfterEditNow() && sort)
            RefreshTree(-1, -1, -1, QString(), QString(), true);
        finish();
        return;
    }
    if (!isAlbumNode(d) && !isArtistNode(d)) {
        node->Edited = false;
        finish();
        return;
    }
    if (isAlbumNode(d) && d->ArtistID == -1 && !d->Sampler) {
        node->Edited = false;
        finish();
        return;
    }
    BeginTrans();
    TExplorerNode* reselect = node->Parent;
    bool groupChange = false;
    const TExplorerNode* parent = node->Parent;
    const bool letterParent = parent && parent->Data && !parent->Data->IsFolder && parent->Data->ArtistID == -1 &&
                              parent->Data->AlbumID == -1 && parent->Data->Caption.size() == 1;
    if (letterParent && (isArtistNode(d) || parent->Data->Sampler)) {
        const QString parentText = parent->Data->Caption;
        if (parentText.isEmpty() || firstCharOrSpace(parentText) != firstCharOrSpace(text)) {
            groupChange = true;
            reselect = nullptr;
            const TExplorerNode* grand = parent->Parent;
            if (grand)
                for (TExplorerNode* c : grand->Children)
                    if (c->Data && c->Data->Caption.size() == 1 && firstCharOrSpace(c->Data->Caption) == firstCharOrSpace(text))
                        reselect = c;
        }
    }
    const int folderId = d->ID;
    int artistId = d->ArtistID;
    int albumId = d->AlbumID;
    const bool album = isAlbumNode(d);
    if (album) {
        merge().RenameAlbum(d->ArtistID == -1 ? QVariant() : QVariant(d->ArtistID), d->AlbumID, folderId, text,
                            d->Sampler, true, false, true);
        if (merge().LastAlbumID != -1)
            albumId = merge().LastAlbumID;
    } else {
        merge().RenameArtist(d->ArtistID, folderId, text, true);
        if (merge().ResultArtistID != -1)
            artistId = merge().ResultArtistID;
    }
    if (FSelectNextAlbum)
        FTreeStatusFull = false;
    node->Edited = false;
    if (groupChange && parent) {
        FTree->BeginUpdate();
        auto handler = FTree->OnChange;
        FTree->OnChange = nullptr;
        RemoveTreeNodes(const_cast<TExplorerNode*>(parent), folderId, d->ArtistID, d->AlbumID, true);
        FTreeStatusFull = true;
        FTree->EndUpdate();
        FTree->OnChange = handler;
    }
    // The rename's notices rebuild the tree around the node's new place. A
    // refused rename has none: the nodes taken out of their letter group
    // come back by a refresh of the explorer's own.
    if (groupChange && followsNotices() && !m_treeRebuildPending)
        RequestTreeRefresh(reselect ? reselect->Id : 0);
    else
        rebuildAfterEdit(reselect ? reselect->Id : 0, false);
    if (!FSelectNextAlbum) {
        if (album)
            postMessage(WM_SETFOCUSTREE, albumId, -1);
        else
            postMessage(WM_SETFOCUSTREE, artistId, folderId);
    }
    finish();
}

void TMP3Explorer::TreeEditCancelled()
{
    if (OnFocusTree)
        OnFocusTree(this);
}

// ---- rating ----------------------------------------------------------------------------------------

void TMP3Explorer::SetRatingOfSelected(int rating)
{
    if (LibraryReadOnlyMode())
        return;
    EndEditNodes();
    QList<TExplorerNode*> rows = FList->SelectedNodes();
    if (rows.isEmpty() && FList->Focused())
        rows << FList->Focused();
    if (rows.isEmpty())
        return;
    BeginTrans();
    SaveListStatus();
    FList->BeginUpdate();
    const double stars = rating / 20.0;
    try {
        int count = 0;
        for (TExplorerNode* row : rows) {
            ++count;
            progress(count, int(rows.size()));
            if (!row->Track)
                continue;
            row->Track->Rating = rating;
            row->Track->Preview = true;
            TMerge::SetRating(row->Track->TrackID, stars);
        }
    } catch (...) {
        FList->EndUpdate();
        RunLogged([this] { RestoreListStatus(false); });
        progress(-1, -1);
        throw;
    }
    FList->EndUpdate();
    RestoreListStatus(false);
    progress(-1, -1);
    TExplorerNode* f = FList->Focused();
    ShowFocusedTrack(f ? f->Track.get() : nullptr, f ? f->Data.get() : nullptr);
}

// ---- sorting and incremental search ------------------------------------------------------------

int TMP3Explorer::ListCompareNodes(const TExplorerNode* a, const TExplorerNode* b, int column) const
{
    const TListColumn c = Col(column);
    if (c == TListColumn::Rating || c == TListColumn::FileSize) {
        if (!a->Track)
            return b->Track ? 1 : 0;
        if (!b->Track)
            return -1;
        const qint64 x = c == TListColumn::Rating ? a->Track->Rating : a->Track->FileSize;
        const qint64 y = c == TListColumn::Rating ? b->Track->Rating : b->Track->FileSize;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((c == TListColumn::TrackGain || c == TListColumn::AlbumGain) && a->Track && b->Track) {
        const float x = c == TListColumn::TrackGain ? a->Track->TrackGain : a->Track->AlbumGain;
        const float y = c == TListColumn::TrackGain ? b->Track->TrackGain : b->Track->AlbumGain;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QString s = FList->CellText(a, column);
    const QString u = FList->CellText(b, column);
    switch (c) {
    case TListColumn::Album: return AlbumNameCollationKey(s).compare(AlbumNameCollationKey(u), Qt::CaseInsensitive);
    case TListColumn::TrackNumber:
    case TListColumn::Bitrate:
    case TListColumn::SampleRate:
    case TListColumn::MaxFrequency:
    case TListColumn::EstimatedBitrate:
    case TListColumn::BPM: {
        const int x = toInt(s), y = toInt(u);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TListColumn::Duration: {
        // Durations are shown as m:ss or h:mm:ss.
        const auto secs = [](const QString& text) {
            qint64 total = 0;
            for (const QString& part : text.split(QLatin1Char(':')))
                total = total * 60 + part.trimmed().toLongLong();
            return total;
        };
        const qint64 x = secs(s), y = secs(u);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TListColumn::Imported:
    case TListColumn::LastPlayed:
    case TListColumn::Changed:
    case TListColumn::Replaced: {
        const double x = toDateTime(s), y = toDateTime(u);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return s.compare(u, Qt::CaseInsensitive);
    }
}

int TMP3Explorer::ListIncrementalSearch(const TExplorerNode* node, const QString& text) const
{
    if (!node || !node->Track)
        return 0;
    const QString shown = FList->CellText(node, FList->FocusedColumn());
    const int n = int(qMin(shown.size(), text.size()));
    return QStringView(text).left(n).compare(QStringView(shown).left(n), Qt::CaseSensitive);
}

int TMP3Explorer::TreeIncrementalSearch(const TExplorerNode* node, const QString& text)
{
    if (!node)
        return 0;
    QString caption = node->Text;
    if (caption.size() == 1)
        caption += QStringLiteral("     ");
    const QString a = text.toUpper();
    const QString b = caption.toUpper();
    const int n = int(qMin(a.size(), b.size()));
    return QStringView(a).left(n).compare(QStringView(b).left(n));
}
