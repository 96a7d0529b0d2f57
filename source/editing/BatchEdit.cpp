/*
 * Converts the names of a chosen set of titles, albums and artists in one batch, and renumbers
 * tracks by the same route. Execute runs the scope's query and walks its rows up to three times:
 * titles, then albums, then artists. Each pass compares the stored text with ConvertText and
 * passes differences to TMerge or, for mere case changes of titles, to a chunk of preview rows.
 * Derived steps replace ConvertText, CheckCanRun or ProcessTitle and keep the rest. Pending
 * previews are flushed before merge calls from the title pass and before each periodic commit, so
 * writes keep their order.
 */
#include "editing/BatchEdit.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/TitleCase.h"
#include "core/LibraryEvents.h"
#include "editing/CodePages.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "import/TitlePreviewRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

namespace {

const TTranslator Tr("TUnifyWordingForm");

// A LIKE pattern for names that begin with the text: the wildcards of the
// text itself are escaped with "!".
QString PrefixPattern(const QString& text)
{
    // For "50%" the pattern is "50!%%": the escaped sign is literal and only the last one is a
    // wildcard.
    return EscapeLike(text) + QLatin1Char('%');
}

QString Str(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsString(); }
int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }

} // namespace

TUnifyWordingStep::TUnifyWordingStep() = default;
TUnifyWordingStep::~TUnifyWordingStep() = default;

// Returns SQL that continues an existing where clause, hence the leading " and"; its aliases a, b
// and c are those of BuildTitleQuery. Folder 3 with album 7 gives " and b.folderid = 3 and
// b.albumid = 7", and -1 leaves a filter out. A list of track ids overrides all other filters.
QString TBatchScope::Condition(int limit) const
{
    if (!TrackIds.isEmpty()) {
        QStringList ids;
        // A limit shortens the id list itself: limit 51 with 200 ids keeps the first 51 in list
        // order, before any sorting by the query.
        const qsizetype n = limit > 0 ? qMin<qsizetype>(limit, TrackIds.size()) : TrackIds.size();
        for (qsizetype i = 0; i < n; ++i)
            ids << QString::number(TrackIds.at(i));
        return QStringLiteral(" and c.trackid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
    }
    QString cond;
    if (FolderId != -1)
        cond += QStringLiteral(" and b.folderid = ") + QString::number(FolderId);
    if (ArtistId != -1)
        cond += QStringLiteral(" and a.artistid = ") + QString::number(ArtistId);
    if (AlbumId != -1)
        cond += QStringLiteral(" and b.albumid = ") + QString::number(AlbumId);
    if (TrackId != -1)
        cond += QStringLiteral(" and c.trackid = ") + QString::number(TrackId);
    if (!FolderPath.isEmpty() && FolderId != -1) {
        // A letter group of the tree: the names that begin with its letters,
        // bound as the one parameter (Params).
        cond += IsSamplerFolder(FolderId) ? QStringLiteral(" and b.AlbumNameCI") : QStringLiteral(" and a.ArtistNameCI");
        cond += QStringLiteral(" like ? ESCAPE '!' ");
    }
    return cond;
}

QVariantList TBatchScope::Params() const
{
    // Must test the same conditions as the placeholder in Condition, or the number of bound values
    // no longer fits the SQL. The text goes through GetNameCI because it is compared with the
    // case-insensitive name columns.
    if (TrackIds.isEmpty() && !FolderPath.isEmpty() && FolderId != -1)
        return {PrefixPattern(GetNameCI(FolderPath))};
    return {};
}

// A limit of 0 means all rows. OrderClause goes in as it stands, and the passes of Execute rely on
// it: the album pass expects the rows of one album next to each other.
QString TUnifyWordingStep::BuildTitleQuery(int limit) const
{
    const QString cond = Scope.Condition(limit);
    QString sql = QStringLiteral(
        "select   a.artistid, a.artistname,   b.albumid, b.albumname,   b.folderid, b.sampler,   c.row_id, c.trackid, "
        "c.trackname, c.genre, c.tracknumber, c.preview, c.orchestra,   c.conductor, c.composer, c.remixartist  from    "
        "artist a,   album b,   title c  where       a.artistid = c.artistid   and b.albumid = c.albumid   and a.deleted = 0 "
        "and a.main=1   and b.deleted = 0 and b.main=1   and c.deleted = 0 and c.main=1 ");
    sql += cond + QStringLiteral(" order by ") + OrderClause;
    if (limit > 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    return sql;
}

// execMode decides whether a text is touched at all: 1 takes lower-case texts, 2 upper-case ones,
// 3 either of these, other values every text. A text that is turned away comes back unchanged,
// without even the UTF-8 decoding. A text that passes is decoded first, also when the convert mode
// then leaves its case alone.
QString TUnifyWordingStep::ConvertCaseText(const QString& text, int convertMode, int execMode, const TTitleCase* titleCase)
{
    switch (execMode) {
    case 1:
        if (!IsLowerCase(text))
            return text;
        break;
    case 2:
        if (!IsUpperCase(text))
            return text;
        break;
    case 3:
        if (!IsLowerCase(text) && !IsUpperCase(text))
            return text;
        break;
    default:
        break;
    }
    const QString t = DecodeUTF8IfValid(text);
    // The wording tool has no mode 5: any other mode keeps the text.
    if (convertMode < 1 || convertMode > 4)
        return t;
    // Stands in when the caller gives no title-case rules; it is built once and shared by later
    // calls.
    static const TTitleCase plain;
    return ConvertToCaseMode(t, convertMode, titleCase ? *titleCase : plain);
}

QString TUnifyWordingStep::ConvertText(const QString& text)
{
    // m_titleCase is set only while Execute runs with mode 4, so other calls pass null and get the
    // plain rules.
    return ConvertCaseText(text, ConvertMode, ExecMode, m_titleCase.get());
}

void TUnifyWordingStep::Report(int id, const QString& field, const QString& oldText, const QString& newText)
{
    if (OnChange)
        OnChange({id, field, oldText, newText});
}

// Adds a column and its value together, so both lists stay parallel for SetTitleProperties;
// unchanged texts add nothing.
void TUnifyWordingStep::CollectFieldChange(QStringList& names, QStringList& values, const QString& column, TDebugAdoQuery& row)
{
    const QString stored = row.FieldByName(column)->AsString();
    const QString converted = ConvertText(stored);
    if (converted != stored) {
        names << column;
        values << converted;
        Report(Int(row, "trackid"), column.toLower(), stored, converted);
    }
}

// Handles title and genre first, then the remaining text columns. A title that differs in more
// than letter case goes through RenameTitle, while "hello world" to "Hello World" is a change of
// the existing row only. The genre is converted along with the title, even without Fields.Genre.
void TUnifyWordingStep::ProcessTitle(TMerge& merge, TDebugAdoQuery& row)
{
    const int trackId = Int(row, "trackid");
    const QString title = Str(row, "trackname");
    const QString genre = Str(row, "genre");
    const QString newTitle = Fields.Title ? ConvertText(title) : title;
    const QString newGenre = Fields.Title ? ConvertText(genre) : genre;
    if (newTitle != title || newGenre != genre) {
        if (newTitle != title)
            Report(trackId, QStringLiteral("trackname"), title, newTitle);
        if (newGenre != genre)
            Report(trackId, QStringLiteral("genre"), genre, newGenre);
        if (CompareTextWide(newTitle, title) != 0) {
            // The collected previews go out first, so that the merge works on rows that already
            // hold the earlier changes.
            FlushPreviews();
            merge.RenameTitle(trackId, Int(row, "folderid"), newTitle, -1, -1, newGenre, QString(), -1);
        } else {
            // Letter case alone (or the genre): the row is edited in place and
            // keeps its track id; a committed row becomes its preview.
            QStringList columns;
            QVariantList values;
            // An empty title is never written; the column is then left out of the update.
            if (!newTitle.isEmpty()) {
                columns << QStringLiteral("trackname");
                values << newTitle;
            }
            // Written even if only the title changed; newGenre then equals the stored value.
            columns << QStringLiteral("genre");
            values << newGenre;
            const qint64 rowId = row.FieldByName(QStringLiteral("row_id"))->AsLargeInt();
            // The chunk exists only during the title pass of Execute. Without it the row is
            // written and announced at once.
            if (m_previews) {
                m_previews->Add(rowId, trackId, columns, values);
            } else {
                SetTitleColumnsInPreview(rowId, columns, values);
                LibraryEvents().PreviewTitles({trackId});
            }
        }
    }
    if (Fields.Orchestra || Fields.Conductor || Fields.Composer || Fields.RemixArtist || Fields.Genre) {
        QStringList names, values;
        if (Fields.Orchestra)
            CollectFieldChange(names, values, QStringLiteral("Orchestra"), row);
        if (Fields.Conductor)
            CollectFieldChange(names, values, QStringLiteral("Conductor"), row);
        if (Fields.Composer)
            CollectFieldChange(names, values, QStringLiteral("Composer"), row);
        if (Fields.RemixArtist)
            CollectFieldChange(names, values, QStringLiteral("Remixartist"), row);
        if (Fields.Genre)
            CollectFieldChange(names, values, QStringLiteral("Genre"), row);
        if (!names.isEmpty()) {
            // All changed columns of the title go into a single call, again after the pending
            // previews.
            FlushPreviews();
            merge.SetTitleProperties(trackId, names, values, -1, false);
        }
    }
}

// Hook for derived steps: raising here stops Execute before it has changed anything.
void TUnifyWordingStep::CheckCanRun() const {}

// Opens the transaction at most once per step object. The flag is set after BeginTrans, so a
// failed attempt can be repeated. m_changed is set even without an explorer.
void TUnifyWordingStep::OpenExplorerTransaction()
{
    if (m_explorerTransaction)
        return;
    if (Explorer)
        Explorer->BeginTrans();
    m_explorerTransaction = true;
    m_changed = true;
}

void TUnifyWordingStep::FlushPreviews()
{
    if (m_previews)
        m_previews->Flush();
}

void TUnifyWordingStep::PeriodicCommit(bool reopen)
{
    // Buffered rows must be written before the commit to belong to it.
    FlushPreviews();
    ++m_commits;
    if (GlobalConnection->SavepointDepth > 0) {
        // Inside the explorer's transaction: the level is renewed, which
        // frees what it journalled, and the user's rollback point stays.
        GlobalConnection->RenewSavepoint();
        return;
    }
    // With reopen false no new transaction is started here; the title pass asks for one because it
    // goes on writing in chunks.
    GlobalConnection->CommitTrans();
    if (reopen)
        GlobalConnection->EnsureTransaction();
}

void TUnifyWordingStep::Execute()
{
    if (!GlobalConnection || !GlobalConnection->Connected())
        throw EMelomark(Tr("Die Bibliothek ist nicht geöffnet."));
    if (LibraryReadOnlyMode() || GlobalConnection->ReadOnly)
        throw EMelomark(Tr("Die Bibliothek ist schreibgeschützt."));
    // All checks come before the explorer is put into its update state, so a refusal leaves
    // nothing to restore.
    CheckCanRun();

    m_titleCase.reset();
    m_commits = 0;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    QHash<int, int> artists;
    artists.reserve(500);
    TMerge merge;
    m_running = true;
    if (Explorer) {
        Explorer->SaveListStatus();
        Explorer->BeginListUpdate();
        Explorer->SaveTreeStatus();
        Explorer->BeginTreeUpdate();
    }
    bool committed = false;
    // Runs on success and on failure alike. Each restoring call is wrapped on its own, so one that
    // raises cannot keep the others from releasing the explorer's list and tree.
    auto finish = [&]() {
        if (Explorer) {
            RunLogged([&] { Explorer->EndListUpdate(); });
            RunLogged([&] { Explorer->RestoreListStatus(false); });
            RunLogged([&] { Explorer->EndTreeUpdate(); });
            RunLogged([&] { Explorer->RestoreTreeStatus(false, false); });
        }
        m_running = false;
        m_titleCase.reset();
        // Only a run that has already committed in between commits its remainder here.
        if (committed)
            RunLogged([&] { PeriodicCommit(false); });
    };
    try {
        BeforeExecute();
        if (ConvertMode == 4)
            m_titleCase = std::make_unique<TTitleCase>();
        if (ProcessEvents)
            ProcessEvents();
        // Reset after the first event processing, so a cancel that arrived before the rows are
        // read does not stop the run.
        Cancelled = false;

        q->SQL = BuildTitleQuery(0);
        q->Params = Scope.Params();
        q->Open();
        const int rows = q->RecordCount();
        const int passes = (Fields.Album ? 1 : 0) + (Fields.Artist ? 1 : 0) + (Fields.AnyTitleColumn() ? 1 : 0);
        // The step counter runs on across the passes, so the maximum covers them all: 200 rows
        // with titles and artists give 400.
        const int maximum = passes * rows;
        // An empty result opens no transaction and does not mark the step as changed.
        if (rows > 0)
            OpenExplorerTransaction();
        int step = 1;
        auto beforeRow = [&]() {
            if (ProcessEvents)
                ProcessEvents();
            // The flag stays set after a cancel, so later passes end at their first row as well.
            // Changes made up to then are kept.
            return !Cancelled;
        };
        auto progress = [&]() {
            if (OnProgress)
                OnProgress(step, maximum);
        };

        if (Fields.AnyTitleColumn()) {
            m_previews = std::make_unique<TTitlePreviewChunk>();
            for (q->First(); !q->Eof() && beforeRow(); q->Next()) {
                ++step;
                // The commit comes before the row is processed. As step starts at 1, an interval
                // of 100 would first be reached at the 99th row, with 98 titles done.
                if (step % TitleCommitEvery == 0) {
                    committed = true;
                    PeriodicCommit(true);
                }
                progress();
                ProcessTitle(merge, *q);
            }
            m_previews->Flush();
            // Dropping the chunk ends the buffering, so the flushes of later commits find nothing
            // to do.
            m_previews.reset();
        }
        if (Fields.Album) {
            int previous = -1;
            for (q->First(); !q->Eof() && beforeRow(); q->Next()) {
                ++step;
                // Commits here only if the title pass has committed before; otherwise the whole
                // run stays in the transaction it started in.
                if (committed && step % AlbumCommitEvery == 0)
                    PeriodicCommit(false);
                const int albumId = Int(*q, "albumid");
                // Rows of the same album follow each other, so ids 7, 7, 7, 9 lead to two
                // conversions instead of four.
                if (albumId != previous) {
                    progress();
                    const QString name = Str(*q, "albumname");
                    const QString converted = ConvertText(name);
                    if (converted != name) {
                        Report(albumId, QStringLiteral("albumname"), name, converted);
                        const bool sampler = Int(*q, "sampler") != 0;
                        // A sampler belongs to no single artist, so an empty value takes the place
                        // of the artist id.
                        merge.RenameAlbum(sampler ? QVariant() : QVariant(Int(*q, "artistid")), albumId, Int(*q, "folderid"),
                                          converted, sampler, true, false, false);
                    }
                }
                previous = albumId;
            }
        }
        // Artists come last because a rename can end in another artist id, while the album pass
        // still uses the ids read from the rows.
        if (Fields.Artist) {
            int previous = -1;
            for (q->First(); !q->Eof() && beforeRow(); q->Next()) {
                ++step;
                if (committed && step % ArtistCommitEvery == 0)
                    PeriodicCommit(false);
                const int artistId = Int(*q, "artistid");
                // An artist can return after other rows, for example as 4, 9, 4, which comparing
                // with the previous row alone would miss. The hash also remembers artists whose
                // name needed no change, so they are not converted again.
                if (artistId != previous && !artists.contains(artistId)) {
                    progress();
                    const QString name = Str(*q, "artistname");
                    const QString converted = ConvertText(name);
                    if (converted != name) {
                        Report(artistId, QStringLiteral("artistname"), name, converted);
                        merge.RenameArtist(artistId, Int(*q, "folderid"), converted, true);
                        artists.insert(artistId, merge.ResultArtistID);
                    } else {
                        artists.insert(artistId, artistId);
                    }
                }
                previous = artistId;
            }
        }
    } catch (...) {
        // What the title pass had changed before the failure stays, as when
        // every row is written at once.
        if (m_previews)
            RunLogged([&] { m_previews->Flush(); });
        m_previews.reset();
        // The explorer is released and earlier commits are completed before the error travels on
        // to the caller.
        finish();
        throw;
    }
    finish();
}

// ---- code pages, UTF-8, clean-up ------------------------------------------------------

TCodepageConversionStep::TCodepageConversionStep()
{
    // Mode 0 keeps Execute from building title-case rules, which this ConvertText does not use.
    ConvertMode = 0;
}

// Takes the place of the case conversion in all three passes and in the preview.
QString TCodepageConversionStep::ConvertText(const QString& text)
{
    return ConvertFromCodePage(text, CodePage);
}

void TCodepageConversionStep::CheckCanRun() const
{
    if (!CodePageAvailable(CodePage))
        throw EMelomark(QCoreApplication::translate("TCodepageConversionForm",
                                                    "Die Codepage %1 ist auf diesem System nicht verfügbar.")
                            .arg(CodePage));
}

// Asks for one row more than it shows. If no row is skipped, a 51st row is still unread when the
// loop stops at 50, so reachedEnd is false; with 50 rows or fewer it is true.
QList<TPreviewRow> TCodepageConversionStep::FillPreview(bool& reachedEnd) const
{
    QList<TPreviewRow> rows;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildTitleQuery(51);
    q->Params = Scope.Params();
    q->Open();
    for (; !q->Eof() && rows.size() < 50; q->Next()) {
        TPreviewRow r;
        r.Artist = Str(*q, "artistname");
        r.Album = GetAlbumNameWithoutDisc(Str(*q, "albumname"));
        r.Title = Str(*q, "trackname");
        // A row is left out only if artist, album and title all contain wide characters; one text
        // without them is enough to keep it.
        if (!ShowAllRows && HasWideChars(r.Artist) && HasWideChars(r.Album) && HasWideChars(r.Title))
            continue;
        rows << r;
    }
    reachedEnd = q->Eof();
    return rows;
}

// Computes the new texts from the untouched originals each time, so it can be called again after a
// change of code page without converting twice. Fields that are switched off show the original.
void TCodepageConversionStep::UpdatePreview(QList<TPreviewRow>& rows)
{
    for (TPreviewRow& r : rows) {
        r.NewArtist = Fields.Artist ? ConvertText(r.Artist) : r.Artist;
        r.NewAlbum = Fields.Album ? ConvertText(r.Album) : r.Album;
        r.NewTitle = Fields.Title ? ConvertText(r.Title) : r.Title;
    }
}

TConvertTitlesUTF8Step::TConvertTitlesUTF8Step()
{
    ShowAllRows = true;
    // This turns off only the separate genre column; ProcessTitle still converts the genre
    // whenever Fields.Title is set.
    Fields.Genre = false;
}

QString TConvertTitlesUTF8Step::ConvertText(const QString& text)
{
    return DecodeUTF8IfValid(text);
}

TCleanUpTitlesStep::TCleanUpTitlesStep()
{
    ShowAllRows = true;
}

QString TCleanUpTitlesStep::ConvertText(const QString& text)
{
    const QString r = Cleaner.Clean(text);
    // A text that the clean-up would empty completely is kept as it was, so no name turns blank.
    return r.isEmpty() ? text : r;
}

// ---- renumbering -------------------------------------------------------------------------

TRenumTracksStep::TRenumTracksStep()
{
    ConvertMode = 0;
    Fields = TBatchFields();
    Fields.Artist = false;
    Fields.Album = false;
    // The title field is switched on for the title pass, which calls ProcessTitle for each row;
    // the album and artist passes stay off.
    Fields.Title = true;
    // The album has to come first in the order, because ProcessTitle restarts its count whenever
    // the album id changes.
    OrderClause = QStringLiteral(" b.albumid, b.discnumber, c.tracknumber, c.trackname ");
}

const QList<TRenumTracksStep::TSortKey>& TRenumTracksStep::SortKeys()
{
    // "%0:s" marks the place of the sort direction. The file name entry has it twice, so both of
    // its columns follow the same direction. The captions are only marked for translation here and
    // translated in SortKeyCaption at each call, so the static table does not fix a language.
    static const QList<TSortKey> kKeys = {
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Titel-Nummer"), "c.tracknumber %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Titel"), "c.trackname %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Jahr"), "c.ID3Year %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Rating"), "c.rating %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Dateiname"), "c.filename %0:s, c.sourcefilename %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Genre"), "c.genre %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Geändert am"), "c.changed %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Importiert am"), "c.imported %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Kommentar"), "c.comment %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Remix von"), "c.remixartist %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Dauer"), "c.duration %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Bitrate"), "c.bitrate %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Korrigierte Bitrate"), "c.estimatedbitrate %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Samplerate"), "c.samplerate %0:s"},
        {QT_TRANSLATE_NOOP("TRenumTracksForm", "Interpret"), "a.artistname %0:s"},
    };
    return kKeys;
}

QString TRenumTracksStep::SortKeyCaption(int index)
{
    if (index < 0 || index >= SortKeys().size())
        return QString();
    return QCoreApplication::translate("TRenumTracksForm", SortKeys().at(index).Caption);
}

QString TRenumTracksStep::DirectionText(int direction)
{
    // 0 sorts upwards; every other value sorts downwards.
    return direction == 0 ? QStringLiteral(" ASC ") : QStringLiteral(" DESC ");
}

QString TRenumTracksStep::BuildSortTerm(int key, int direction)
{
    if (key < 0 || key >= SortKeys().size())
        return QString();
    return QStringLiteral(", ") +
           QString::fromLatin1(SortKeys().at(key).Expression).replace(QLatin1String("%0:s"), DirectionText(direction));
}

// The fixed album and disc terms come first, so the comma in front of each sort term always has
// something before it. Changed keys or directions take effect once this has been called, as the
// query reads OrderClause.
void TRenumTracksStep::BuildOrderClause()
{
    QString clause = QStringLiteral(" b.albumid, b.discnumber ");
    for (int i = 0; i < 3; ++i)
        clause += BuildSortTerm(SortBy[i], Direction[i]);
    OrderClause = clause;
}

// Replaces the text conversion by counting. With StartNumber "5", rows of the albums 7, 7, 9 get
// the numbers 5, 6, 5. It depends on rows arriving grouped by album and in the wanted order.
void TRenumTracksStep::ProcessTitle(TMerge& merge, TDebugAdoQuery& row)
{
    const int albumId = Int(row, "albumid");
    if (albumId == m_previousAlbum) {
        ++m_number;
    } else {
        bool ok = false;
        m_number = StartNumber.trimmed().toInt(&ok);
        // An empty or non-numeric start text counts from 1.
        if (!ok)
            m_number = 1;
        m_previousAlbum = albumId;
    }
    const int stored = Int(row, "tracknumber");
    // Numbers that already fit are not written. A missing number is written even if its integer
    // reading equals the new one.
    if (stored != m_number || row.FieldByName(QStringLiteral("tracknumber"))->IsNull()) {
        const int trackId = Int(row, "trackid");
        Report(trackId, QStringLiteral("tracknumber"), Str(row, "tracknumber"), QString::number(m_number));
        QVariant storedValue;
        merge.SetTitleProperty(trackId, QStringLiteral("tracknumber"), m_number, storedValue);
    }
}
