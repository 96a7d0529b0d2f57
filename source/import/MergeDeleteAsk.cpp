// The questions asked before titles, albums and artists leave the library,
// and what the album and artist questions do themselves: moving the titles to
// the trash folder, or deleting only an artist's empty albums.
#include "import/Merge.h"
#include "core/Translator.h"
#include "import/ConfirmDelete.h"
#include "import/MergeEndProgress.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Folder id of the trash: albums are compared with it through folderid, and moved titles are filed
// under it.
constexpr int kTrashFolder = 3;
// Bits of DeleteKeyState, tested with &, so both can be set at once. With Shift and Ctrl held the
// state is 3, and the order of the tests decides which one wins.
constexpr int kShift = 1;
constexpr int kCtrl = 2;

// Buttons of the task dialogs.
constexpr int kBtnDelete = 100;
constexpr int kBtnMove = 101;
constexpr int kBtnCancel = 102;
constexpr int kBtnEmptyAlbums = 103;
// Options of the confirmation window, offered as buttons of one question.
constexpr int kOption1 = 201;
constexpr int kOption2 = 202;
constexpr int kOption3 = 203;
constexpr int kOption4 = 204;

const TTranslator Tr("TMerge");

QString WithShortcut(const QString& note, const QString& shortcut)
{
    return note + QStringLiteral(" (") + shortcut + QLatin1Char(')');
}

// Common frame of the questions here. The standard buttons are cleared because each caller adds
// its own CustomButtons; a caller must also set DefaultButton, since nothing is preselected here.
TQuestion DeleteQuestion(const QString& instruction)
{
    TQuestion q;
    q.Caption = Tr("Löschen bestätigen");
    q.Instruction = instruction;
    q.Text = Tr("Bitte legen Sie fest, was Sie nun tun möchten:");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons.clear();
    return q;
}

// Heading, then at most ten entries and "  - ..." for the rest.
QString DetailsText(const QString& heading, const QStringList& details)
{
    QString text = heading;
    // With 12 entries the text gets ten lines and one "..." line; with exactly ten there is no
    // "..." line. An empty list leaves the bare heading.
    for (int i = 0; i < details.size() && i < 10; ++i)
        text += QStringLiteral("\n  - ") + details.at(i);
    if (details.size() > 10)
        text += QStringLiteral("\n  - ...");
    return text;
}

QString AlbumInstruction(int titles)
{
    return titles == 1 ? Tr("Das zu löschende Album enthält noch einen Titel")
                       : Tr("Das zu löschende Album enthält noch %1 Titel").arg(titles);
}

// The order of the tests matters: a single title implies a single album, so that case is settled
// first and ignores the album count. For 5 titles, 1 album gives the second wording and 3 albums
// give "5 Titel aus 3 Alben". The chained arg calls fill %1 first, so titles must come before
// albums.
QString ArtistInstruction(int titles, int albums)
{
    if (titles == 1)
        return Tr("Dem zu löschenden Interpreten ist noch ein Titel aus einem Album zugeordnet");
    if (albums == 1)
        return Tr("Dem zu löschenden Interpreten sind noch %1 Titel aus einem Album zugeordnet").arg(titles);
    return Tr("Dem zu löschenden Interpreten sind noch %1 Titel aus %2 Alben zugeordnet").arg(titles).arg(albums);
}

QString EmptyAlbumsNote(int emptyAlbums)
{
    return emptyAlbums == 1 ? Tr("Es werden nur die leeren Alben des Interpreten gelöscht (1 Album)")
                            : Tr("Es werden nur die leeren Alben des Interpreten gelöscht (%1 Alben)").arg(emptyAlbums);
}

QString AlbumDetailsHeading(int titles)
{
    return titles == 1 ? Tr("Folgender Titel ist betroffen:") : Tr("Folgende Titel sind betroffen:");
}

QString ArtistDetailsHeading(int albums)
{
    return albums == 1 ? Tr("Folgendes Album ist betroffen:") : Tr("Folgende Alben sind betroffen:");
}

// Numbers shown to the user follow the language in use (German unless English).
QLocale UserLocale()
{
    return QLocale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
}

QString CancelCaption() { return Tr("Abbrechen"); }
QString CancelNote() { return Tr("Es wird nichts gelöscht, alles bleibt beim alten"); }


// The member pointer selects which setting is read. Missing settings and an empty setting are
// treated alike: both give the fallback, which the two callers below take from the merge context.
QString SettingText(QString TSettings::*field, const QString& fallback)
{
    TSettings* s = GlobalSettings();
    const QString v = s ? s->*field : QString();
    return v.isEmpty() ? fallback : v;
}

QString UnknownAlbumSetting(const TMergeContext& m) { return SettingText(&TSettings::UnknownAlbum, m.UnknownAlbumText); }
QString UnknownArtistSetting(const TMergeContext& m) { return SettingText(&TSettings::UnknownArtist, m.UnknownArtistText); }

// FileName wins; SourceFileName is used only when FileName is empty.
QString RowFile(TMP3UniDACQuery& q)
{
    const QString f = q.FieldByName(QStringLiteral("FileName"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("SourceFileName"))->AsString() : f;
}

// One new preview row in the trash folder for the current title row.
void MoveRowToTrash(TMergeContext& m, TMP3UniDACQuery& row, const QString& albumName, const QString& artistName)
{
    const QString file = RowFile(row);
    m.LoadTitleRow(row, false, false, false);
    m.Engine().AddTitleRow(-1, -1, QString(), false, row.FieldByName(QStringLiteral("imported"))->Value(), false, true, -1,
                  row.FieldByName(QStringLiteral("iTunesID"))->AsString(), row.FieldByName(QStringLiteral("iTunesRef"))->AsString(),
                  row.FieldByName(QStringLiteral("TrackName"))->AsString(), albumName, artistName, -1, -1, kTrashFolder, file);
}

// Ends a move to the trash, also when it failed: progress off, counts
// (when asked) and the unsaved-changes mark, which the move set on its own.
struct AfterMove {
    // Held by reference, so the context must outlive this guard.
    TMergeContext& m;
    bool updateCounts;
    // Runs on normal scope exit and also while an exception from the move is unwinding. That is
    // why the move loops sit in a block of their own: the clean-up is finished before the trash
    // check after the block can throw.
    ~AfterMove()
    {
        // An exception leaving a destructor would end the program, so a failing progress callback
        // or count update is logged here instead.
        try {
            if (m.OnProgress)
                m.OnProgress(-1, -1);
            if (updateCounts) {
                if (m.OnStatus)
                    m.OnStatus(Tr("Alben aktualisieren..."));
                UpdateAlbumTrackCount(-1, -1, -1);
            }
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("MoveRowToTrash"), &e);
        }
        // Placed after the try block so that the mark is also reset when the count update failed
        // and was logged.
        m.Modified = false;
    }
};

// The highest track id so far: rows written by a move lie above it.
int LastTrackId()
{
    // The ifnull turns the null maximum of an empty table into 0, so "trackid > 0" then matches
    // whatever is added later.
    return QueryCount(QStringLiteral("select ifnull(max(trackid), 0) as anz from title"));
}

// Titles in the trash that still belong to the artist or album about to be
// deleted would go with it, and their files at the next commit, although
// the user chose to keep them in the trash: the caller must not delete then.
// What the move wrote stays as previews, so nothing is lost.
void RefuseWhenTrashTitlesWouldGo(int caught, const QString& what, int id)
{
    if (caught <= 0)
        return;
    const QString message =
        QStringLiteral("%1 title(s) in the trash still belong to %2 %3, which is to be deleted; nothing is deleted")
            .arg(QString::number(caught), what, QString::number(id));
    WriteLog("TMerge", LOG_ERROR, message);
    // Throwing, rather than returning a code, keeps the confirm methods from reaching their return
    // of 0, which tells the caller to go on deleting.
    throw EMelomark(message);
}

// The installed confirmation window; a window that fails deletes nothing.
int AskConfirmDeleteWindow(const TConfirmDeleteRequest& r)
{
    // Both callers test that a window is installed before they come here. The 2 returned on
    // failure is the same code as a cancelled question.
    try {
        return ConfirmDeleteOutcome(r, ConfirmDeleteWindow()(r));
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("AskConfirmDeleteWindow"), &e);
        return 2;
    }
}

} // namespace

// Returns 0 to delete the titles, with their files going at a later run where applicable, 1 to
// remove them from the database only, and 2 to do nothing. A held key answers at once without a
// question.
int TMergeContext::AskDeleteMode(QObject* owner, int count)
{
    Q_UNUSED(owner);
    // Ctrl is tested before Shift, so with both held the files are kept.
    if (DeleteKeyState & kCtrl)
        return 1;
    if (DeleteKeyState & kShift)
        return 0;
    // The count is formatted with no decimals and the user's digit grouping: 1234 becomes "1.234"
    // in German and "1,234" in English.
    TQuestion q = DeleteQuestion(count == 1 ? Tr("Möchten Sie die markierte Datei wirklich löschen?")
                                            : Tr("Möchten Sie die markierten %1 Dateien wirklich löschen?")
                                                  .arg(UserLocale().toString(double(count), 'f', 0)));
    q.CustomButtons = {
        {kBtnDelete, Tr("Löschen"),
         WithShortcut(Tr("Die markierten Titel werden aus der Datenbank entfernt und gegebenfalls beim nächsten "
                         "Übernahmelauf von der Festplatte gelöscht."),
                      Tr("Umsch+Entf"))},
        {kBtnMove, Tr("Aus Datenbank entfernen"),
         WithShortcut(Tr("Die markierten Titel werden nur aus der Datenbank entfernt und bleiben als Dateien erhalten. "),
                      Tr("Strg+Entf"))},
        {kBtnCancel, CancelCaption(), CancelNote()},
    };
    q.DefaultButton = kBtnDelete;
    try {
        const int b = AskQuestion(q).Button;
        // Only the two explicit buttons lead to a change; every other result counts as cancel.
        return b == kBtnDelete ? 0 : b == kBtnMove ? 1 : 2;
    } catch (const std::exception& e) {
        // Files must never go because nobody could be asked.
        LogException("TMerge", QStringLiteral("AskDeleteMode"), &e);
        return 2;
    }
}

// Returns 0 to delete the album with its titles, 1 to move the titles to the trash first, and 2 to
// cancel. If the question cannot be shown, the answer comes from AskAlbumDeleteForm, which uses
// the same codes.
int TMergeContext::AskAlbumDeleteTask(QObject* owner, bool moveAllowed, const QStringList& details, int titleCount)
{
    // Only Shift shortens this question. Ctrl has no meaning here, unlike in AskDeleteMode.
    if (DeleteKeyState & kShift)
        return 0;
    TQuestion q = DeleteQuestion(AlbumInstruction(titleCount));
    q.CustomButtons << TQuestionCustomButton{kBtnDelete, Tr("Album löschen"),
                                             WithShortcut(Tr("Das markierte Album wird mit allen zugeordneten Titeln gelöscht"),
                                                          Tr("Umsch+Entf"))};
    if (moveAllowed)
        q.CustomButtons << TQuestionCustomButton{
            kBtnMove, Tr("Album löschen, Titel verschieben"),
            Tr("Das markierte Album wird gelöscht, aber alle zugehörigen Titeln werden in den Papierkorb verschoben")};
    q.CustomButtons << TQuestionCustomButton{kBtnCancel, CancelCaption(), CancelNote()};
    q.DefaultButton = kBtnDelete;
    q.ExpandedText = DetailsText(AlbumDetailsHeading(titleCount), details);
    int b;
    try {
        b = AskQuestion(q).Button;
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("AskAlbumDeleteTask"), &e);
        // A failed question is not yet a cancel: the form gets a second try, and only when that
        // fails too does the answer become 2.
        return AskAlbumDeleteForm(owner, moveAllowed, details, titleCount);
    }
    // The move button counts only if it was offered, so a stray button number cannot start a move
    // that was ruled out.
    return b == kBtnDelete ? 0 : (b == kBtnMove && moveAllowed) ? 1 : 2;
}

// Second way to ask the album question, with the same codes as AskAlbumDeleteTask. An installed
// confirmation window takes precedence; without one, the options appear as buttons of an ordinary
// question.
int TMergeContext::AskAlbumDeleteForm(QObject* owner, bool moveAllowed, const QStringList& details, int titleCount)
{
    Q_UNUSED(owner);
    if (DeleteKeyState & kShift)
        return 0;
    // The two zeros are the album and empty-album counts, which the artist request fills in and an
    // album request has no use for.
    if (ConfirmDeleteWindow())
        return AskConfirmDeleteWindow({cdkAlbum, titleCount, 0, 0, moveAllowed, details});
    TQuestion q = DeleteQuestion(AlbumInstruction(titleCount));
    q.CustomButtons << TQuestionCustomButton{kOption1, Tr("Album löschen"),
                                             Tr("Das markierte Album wird mit allen zugeordneten Titeln gelöscht")};
    if (moveAllowed)
        q.CustomButtons << TQuestionCustomButton{
            kOption2, Tr("Album löschen, Titel verschieben"),
            Tr("Das markierte Album wird gelöscht, aber alle zugehörigen Titeln werden in den Papierkorb verschoben")};
    // Here kOption3 is cancel. In AskArtistDeleteForm the same number can mean deleting the empty
    // albums, so the two mappings must not be shared.
    q.CustomButtons << TQuestionCustomButton{kOption3, CancelCaption(), CancelNote()};
    q.DefaultButton = kOption1;
    if (!details.isEmpty())
        q.ExpandedText = DetailsText(AlbumDetailsHeading(titleCount), details);
    try {
        const int b = AskQuestion(q).Button;
        return b == kOption1 ? 0 : (b == kOption2 && moveAllowed) ? 1 : 2;
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("AskAlbumDeleteForm"), &e);
        return 2;
    }
}

// Uses the codes of the album question plus 3, which deletes only the empty albums and keeps the
// artist. The counts come in the order empty albums, albums, titles; all are int, so a swapped
// pair compiles without complaint.
int TMergeContext::AskArtistDeleteTask(QObject* owner, bool moveAllowed, const QStringList& details, int emptyAlbums, int albums,
                                int titles)
{
    if (DeleteKeyState & kShift)
        return 0;
    TQuestion q = DeleteQuestion(ArtistInstruction(titles, albums));
    q.CustomButtons << TQuestionCustomButton{
        kBtnDelete, Tr("Interpret löschen"),
        WithShortcut(Tr("Der Interpret wird mit allen ihm zugeordneten Titeln gelöscht"), Tr("Umsch+Entf"))};
    if (moveAllowed)
        q.CustomButtons << TQuestionCustomButton{
            kBtnMove, Tr("Interpret löschen, Titel verschieben"),
            Tr("Der Interpret wird gelöscht, aber alle ihm zugeordneten Titeln werden in den Papierkorb verschoben")};
    // Without empty albums this choice would do nothing, so it is left out, and the evaluation
    // below tests the same condition again.
    if (emptyAlbums > 0)
        q.CustomButtons << TQuestionCustomButton{kBtnEmptyAlbums, Tr("Nur leere Alben löschen"), EmptyAlbumsNote(emptyAlbums)};
    q.CustomButtons << TQuestionCustomButton{kBtnCancel, CancelCaption(), CancelNote()};
    q.DefaultButton = kBtnDelete;
    q.ExpandedText = DetailsText(ArtistDetailsHeading(albums), details);
    int b;
    try {
        b = AskQuestion(q).Button;
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("AskArtistDeleteTask"), &e);
        return AskArtistDeleteForm(owner, moveAllowed, details, emptyAlbums, albums, titles);
    }
    if (b == kBtnDelete)
        return 0;
    if (b == kBtnMove && moveAllowed)
        return 1;
    if (b == kBtnEmptyAlbums && emptyAlbums > 0)
        return 3;
    return 2;
}

// Fallback for AskArtistDeleteTask with the same codes, again preferring an installed confirmation
// window over a plain question.
int TMergeContext::AskArtistDeleteForm(QObject* owner, bool moveAllowed, const QStringList& details, int emptyAlbums, int albums,
                                int titles)
{
    Q_UNUSED(owner);
    if (DeleteKeyState & kShift)
        return 0;
    // The request takes titles, albums, empty albums, the reverse of this method's parameter
    // order.
    if (ConfirmDeleteWindow())
        return AskConfirmDeleteWindow({cdkArtist, titles, albums, emptyAlbums, moveAllowed, details});
    TQuestion q = DeleteQuestion(ArtistInstruction(titles, albums));
    q.CustomButtons << TQuestionCustomButton{kOption1, Tr("Interpret löschen"),
                                             Tr("Der Interpret wird mit allen ihm zugeordneten Titeln gelöscht")};
    if (moveAllowed)
        q.CustomButtons << TQuestionCustomButton{
            kOption2, Tr("Interpret löschen, Titel verschieben"),
            Tr("Der Interpret wird gelöscht, aber alle ihm zugeordneten Titeln werden in den Papierkorb verschoben")};
    // The options are numbered without a gap, so the meaning of kOption3 depends on emptyAlbums:
    // with 2 empty albums it deletes those and kOption4 cancels, with 0 it is cancel itself.
    if (emptyAlbums > 0) {
        q.CustomButtons << TQuestionCustomButton{kOption3, Tr("Nur leere Alben löschen"), EmptyAlbumsNote(emptyAlbums)};
        q.CustomButtons << TQuestionCustomButton{kOption4, CancelCaption(), CancelNote()};
    } else {
        q.CustomButtons << TQuestionCustomButton{kOption3, CancelCaption(), CancelNote()};
    }
    q.DefaultButton = kOption1;
    if (!details.isEmpty())
        q.ExpandedText = DetailsText(ArtistDetailsHeading(albums), details);
    try {
        const int b = AskQuestion(q).Button;
        if (b == kOption1)
            return 0;
        if (b == kOption2 && moveAllowed)
            return 1;
        // The test of emptyAlbums is essential: without it, cancelling when there are no empty
        // albums would return 3 instead of 2.
        if (b == kOption3 && emptyAlbums > 0)
            return 3;
        return 2;
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("AskArtistDeleteForm"), &e);
        return 2;
    }
}

// Settles what happens to an album's titles before the caller deletes the album. A result of 0
// means go on, including for an album without titles, where nothing is asked. Answer 1 is never
// passed on: the move is done here and then reported as 0. A failed move or trash check leaves by
// exception.
int TMergeContext::ConfirmAlbumDelete(QObject* owner, int albumId, bool moveAllowed, bool updateTrackCounts)
{
    // A question's run ends with progress and status cleared.
    TMergeEndProgress end{*this, true};
    auto titles = CreateQuery(TQueryMode::ReadOnly);
    // Sorting by artist keeps the titles of one artist together, so the move loop looks each name
    // up once per group.
    titles->SQL = QStringLiteral("select * from title where albumid = ? and deleted = 0 and main=1 order by artistid, row_id");
    titles->Params = {albumId};
    titles->Open();
    if (titles->IsEmpty())
        return 0;

    QStringList details;
    {
        auto d = CreateQuery(TQueryMode::ReadOnly);
        // Builds entries of the form folder\album\title for the details. The joins also require a
        // live album and folder row, so the list can be shorter than the title count, which comes
        // from the query above.
        d->SQL = QStringLiteral("select folders.foldername, album.albumname, title.trackname from title, album, folders "
                                "where title.albumid = ? and title.main=1 and title.deleted = 0 "
                                "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 "
                                "and folders.folderid = album.folderid and folders.deleted = 0 "
                                "order by title.artistid, title.row_id");
        d->Params = {albumId};
        d->Open();
        for (; !d->Eof(); d->Next())
            details << d->Fields(0)->AsString() + QLatin1Char('\\') + d->Fields(1)->AsString() + QLatin1Char('\\')
                           + d->Fields(2)->AsString();
    }

    // An album in the trash has nowhere to move its titles to: they would
    // find themselves there and go with the album.
    if (moveAllowed && QueryCount(QStringLiteral("select count(*) as anz from album where albumid = %1 and folderid = %2")
                                      .arg(albumId).arg(kTrashFolder)) > 0)
        moveAllowed = false;
    int answer = AskAlbumDeleteTask(owner, moveAllowed, details, titles->RecordCount());
    if (answer != 1)
        return answer;

    // The moved titles get the unknown-album name but keep their artist. Under their own album
    // name they could end up in the album that is about to be deleted.
    const QString album = UnknownAlbumSetting(*this);
    const int count = titles->RecordCount();
    // Must be read before the first row is written, as it separates the rows of this move from
    // older ones.
    const int lastTrackBefore = LastTrackId();
    {
        AfterMove after{*this, updateTrackCounts};
        // The name is looked up only when the artist changes: rows of artists 7, 7 and 9 cause two
        // lookups. The start value makes the first row count as a change.
        int lastArtist = -2;
        QString artist;
        int n = 0;
        for (titles->First(); !titles->Eof(); titles->Next()) {
            const int artistId = titles->FieldByName(QStringLiteral("artistid"))->AsInteger();
            if (artistId != lastArtist) {
                lastArtist = artistId;
                // A missing name must not stop the move. The name is cleared, so that the previous
                // artist's name is not carried over, and the unknown-artist name takes its place.
                try {
                    GetArtistName(artistId, artist);
                } catch (const std::exception&) {
                    LogCaught(LOG_DEBUG);
                    artist.clear();
                }
                if (artist.isEmpty())
                    artist = UnknownArtistSetting(*this);
            }
            if (OnProgress)
                OnProgress(++n, count);
            MoveRowToTrash(*this, *titles, album, artist);
        }
    }
    // Only rows written by this move count, because the album's original titles still belong to it
    // at this point. If the highest id was 500 and new row 501 carries this albumId, the count is
    // 1 and the delete is refused.
    RefuseWhenTrashTitlesWouldGo(QueryCount(QStringLiteral("select count(*) as anz from title where trackid > %1 and albumid = %2 "
                                                           "and main=1 and deleted = 0")
                                                .arg(lastTrackBefore).arg(albumId)),
                                 QStringLiteral("album"), albumId);
    return 0;
}

// Artist counterpart of ConfirmAlbumDelete: 0 tells the caller to go on deleting, also when the
// artist has no titles, and a finished move is reported as 0 too. With 3 the empty albums have
// already been handled here.
int TMergeContext::ConfirmArtistDelete(QObject* owner, int artistId, bool moveAllowed, bool updateTrackCounts)
{
    // A question's run ends with progress and status cleared.
    TMergeEndProgress end{*this, true};
    auto titles = CreateQuery(TQueryMode::ReadOnly);
    titles->SQL = QStringLiteral("select * from title where title.artistid = ? and title.deleted = 0 and title.main=1 "
                                 "order by albumid, row_id");
    titles->Params = {artistId};
    titles->Open();
    if (titles->IsEmpty())
        return 0;

    QStringList details;
    QList<int> albumIds;
    int emptyAlbums = 0;
    {
        auto a = CreateQuery(TQueryMode::ReadOnly);
        // Collects the artist's own albums and also albums of others that hold at least one of his
        // titles, such as compilations. That is why artistId is bound twice.
        a->SQL = QStringLiteral("select album.albumid, folders.foldername, album.albumname, album.trackcount from album, folders "
                                "where album.main=1 and album.deleted = 0 and folders.folderid = album.folderid "
                                "and folders.deleted = 0 and (album.artistid = ? or album.albumid in "
                                "(select albumid from title where artistid = ? and deleted = 0 and main=1)) "
                                "order by album.albumid");
        a->Params = {artistId, artistId};
        a->Open();
        for (; !a->Eof(); a->Next()) {
            albumIds << a->Fields(0)->AsInteger();
            details << a->Fields(1)->AsString() + QLatin1Char('\\') + a->Fields(2)->AsString();
            // This relies on the stored track count and serves the question only; the deletion
            // itself counts the titles anew.
            if (a->Fields(3)->AsInteger() == 0)
                ++emptyAlbums;
        }
    }

    // The moved titles are filed under the unknown-artist name: for the
    // artist of that very name they would stay its titles and be deleted.
    const QString unknownArtist = UnknownArtistSetting(*this);
    if (moveAllowed) {
        QString ownName;
        // If the name cannot be read, the move stays allowed; the trash check after the move still
        // stops the deletion when titles ended up with this artist.
        try {
            GetArtistName(artistId, ownName);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            ownName.clear();
        }
        // Case is ignored, so an artist whose name differs from the unknown-artist name only in
        // capitals is caught as well.
        if (!ownName.isEmpty() && ownName.compare(unknownArtist, Qt::CaseInsensitive) == 0) {
            WriteLog("TMerge", LOG_INFO,
                     QStringLiteral("ConfirmArtistDelete(%1): no move to the trash for the artist named like unknown artists")
                         .arg(artistId));
            moveAllowed = false;
        }
    }
    int answer = AskArtistDeleteTask(owner, moveAllowed, details, emptyAlbums, int(albumIds.size()), titles->RecordCount());
    if (answer == 1) {
        // The reverse of the album move: titles keep their album name and lose the artist, so that
        // they no longer hang on the one being deleted.
        const QString artist = unknownArtist;
        const int count = titles->RecordCount();
        int lastAlbum = -2;
        QString album;
        int n = 0;
        {
            AfterMove after{*this, updateTrackCounts};
            for (titles->First(); !titles->Eof(); titles->Next()) {
                const int albumId = titles->FieldByName(QStringLiteral("albumid"))->AsInteger();
                // The rows are sorted by albumid, so the name is fetched once per run of equal ids
                // and reused for the rest.
                if (albumId != lastAlbum) {
                    lastAlbum = albumId;
                    bool compilation = false;
                    bool ok = false;
                    try {
                        ok = GetAlbumNameAndSampler(albumId, compilation, album);
                    } catch (const std::exception&) {
                        LogCaught(LOG_DEBUG);
                        ok = false;
                    }
                    // A lookup that fails, reports false or yields an empty name ends in the
                    // unknown-album name, so a title is never filed under the previous album's
                    // name.
                    if (!ok || album.isEmpty())
                        album = UnknownAlbumSetting(*this);
                }
                if (OnProgress)
                    OnProgress(++n, count);
                MoveRowToTrash(*this, *titles, album, artist);
            }
        }
        // Unlike the album check, this has no lower track id: any live title of the artist in a
        // trash album counts, including one that lay there before the move, since it would go with
        // the artist too.
        RefuseWhenTrashTitlesWouldGo(QueryCount(QStringLiteral("select count(*) as anz from title, album where album.albumid = "
                                                               "title.albumid and album.folderid = %1 and title.artistid = %2 "
                                                               "and title.main=1 and title.deleted = 0")
                                                    .arg(kTrashFolder).arg(artistId)),
                                     QStringLiteral("artist"), artistId);
        // The titles are in the trash, so the caller may now delete the artist as after a plain
        // delete answer.
        answer = 0;
    } else if (answer == 3) {
        for (int albumId : albumIds) {
            // The list also holds albums with titles, including those of other artists. Counting
            // the live titles here spares them, even where the stored track count says 0.
            if (QueryCount(QStringLiteral("Select count(*) as anz from title where albumid = %1 and main=1 and deleted = 0")
                               .arg(albumId))
                != 0)
                continue;
            auto row = CreateQuery(TQueryMode::Editable);
            row->SQL = QStringLiteral("Select * from album where albumid = ? and main=1 and deleted = 0");
            row->Params = {albumId};
            row->Open();
            // Exactly one live main row is expected for the id. None or several raises an error
            // instead of changing a row that may be the wrong one.
            if (row->RecordCount() != 1) {
                WriteLog("MergeMain", LOG_ERROR, QStringLiteral("Albumid not found (%1)").arg(albumId));
                throw EMelomark(QStringLiteral("Albumid not found"));
            }
            // Preview rows are removed outright, while other albums are only marked as deleted,
            // which hides them from the queries here that ask for deleted = 0.
            if (row->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
                row->Delete();
                continue;
            }
            row->Edit();
            row->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            try {
                row->Post();
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("ConfirmArtistDelete"), &e);
                // The row is still being edited after the failed Post, so the edit is dropped
                // first and the row then deleted outright. An error from that delete goes on to
                // the caller.
                row->Cancel();
                row->Delete();
            }
        }
    }
    return answer;
}
