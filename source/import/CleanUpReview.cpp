/*
 * Pairs each set-aside file with the library title it duplicates and carries out the decision
 * taken on the pair. Fill reads the database into Rows, and the deciding methods take indexes into
 * that list, so an index is good only until the next call that removes rows or refills. Before
 * writing, those methods call beginChange, which opens the savepoint once; Undo rolls it back and
 * fills again. TMerge does the importing, moving and renaming, while this code chooses its targets
 * and forced values and writes the decision column. Final commit is left to the caller, but long
 * runs of Accept and ImportAsDuplicate commit in between and then clear UndoEnabled.
 */
#include "import/CleanUpReview.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The translation context is the window's name, so the missing-file question is looked up among
// that window's texts.
const TTranslator Tr("TCleanUpForm");

// Folder id that the trash mode of Fill selects by.
constexpr int kTrashFolder = 3;
// Length in characters of an id list at which Accept sends its statement, which keeps a single SQL
// text from growing with the selection.
constexpr int kBatchChars = 30000;

// Common head of the title queries. It ends in a blank so that callers can append their where
// clause directly. The inner joins drop a title whose artist or album has no current main row, so
// such a title appears neither left nor right. CleanUpRecordFromRow reads these columns by name
// and Fill also needs refid: a column removed here breaks them.
const QString& SelectColumns()
{
    static const QString s = QStringLiteral(
        "select t.row_id, t.trackid, t.artistid, t.albumid, t.TrackName, t.filename, t.sourcefilename, t.bitrate, "
        "t.estimatedbitrate, t.frequency, t.quality, t.isvbr, t.genre, t.filesize, t.duration, t.channelmode, t.ID3Year, "
        "t.ID3OrigYear, t.FileDate, t.refid, a.ArtistName as artistname, b.AlbumName as albumname, b.albumartist as albumartist, "
        "b.folderid as folderid from title t join artist a on a.artistid = t.artistid and a.main = 1 and a.deleted = 0 "
        "join album b on b.albumid = t.albumid and b.main = 1 and b.deleted = 0 ");
    return s;
}

// Runs one writing statement with its values bound to the question marks in order. It opens no
// savepoint itself; a caller whose change must be undoable calls beginChange first.
void Exec(const QString& statement, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = statement;
    q->Params = params;
    q->ExecSQL();
}

// Paths that differ only in case count as one file.
bool SameFile(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The result is seen from the left value: Compare(320, 128) gives cmGreater. These are image
// numbers, not an ordering, so cmSmaller is the larger number of the two.
int Compare(double l, double r) { return l > r ? cmGreater : l < r ? cmSmaller : cmEqual; }

} // namespace

// The query must stand on a row and carry the columns of SelectColumns. A row without a library
// file name is a preview, and its File is then the source path; otherwise File is the library
// path. Comparing, searching and importing use File and need not tell the two cases apart.
TCleanUpRecord CleanUpRecordFromRow(TMP3UniDACQuery& q)
{
    auto s = [&q](const char* n) { return q.FieldByName(QLatin1String(n))->AsString(); };
    auto i = [&q](const char* n) { return q.FieldByName(QLatin1String(n))->AsInteger(); };
    TCleanUpRecord r;
    r.RowId = q.FieldByName(QStringLiteral("row_id"))->AsLargeInt();
    r.TrackId = i("trackid");
    r.ArtistId = i("artistid");
    r.AlbumId = i("albumid");
    r.FolderId = i("folderid");
    r.FileName = s("filename");
    r.Preview = r.FileName.isEmpty();
    r.File = r.Preview ? s("sourcefilename") : r.FileName;
    r.Track = s("TrackName");
    r.Artist = s("artistname");
    r.AlbumArtist = s("albumartist");
    r.Album = s("albumname");
    r.Genre = s("genre");
    r.Bitrate = i("bitrate");
    r.EstimatedBitrate = i("estimatedbitrate");
    r.Frequency = i("frequency");
    r.Quality = i("quality");
    r.IsVbr = i("isvbr") != 0;
    r.FileSize = q.FieldByName(QStringLiteral("filesize"))->AsLargeInt();
    r.Duration = q.FieldByName(QStringLiteral("duration"))->AsFloat();
    r.ChannelMode = i("channelmode");
    r.Year = i("ID3Year");
    r.OrigYear = i("ID3OrigYear");
    r.FileDate = q.FieldByName(QStringLiteral("FileDate"))->AsFloat();
    return r;
}

TCleanUpReview::TCleanUpReview(bool trashMode) : TrashMode(trashMode)
{
    // Milliseconds become days, and 25569 is the day number of the epoch in this count: one and a
    // half days after the epoch gives 25570.5. The time is taken once in UTC, so all imports of
    // one review carry the same import time.
    ImportTime = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 25569.0;
}

// The name goes straight into SQL text, which is possible because it is one of two fixed words.
QString TCleanUpReview::DecisionColumn() const
{
    return TrashMode ? QStringLiteral("deleted") : QStringLiteral("resolved");
}

// Safe to call before every write: only the first call opens the savepoint, later ones return at
// once. A BeginTrans callback takes precedence over the global connection, and Undo makes the same
// choice with EndTrans, so the two callbacks belong together.
void TCleanUpReview::beginChange()
{
    if (Modified)
        return;
    if (BeginTrans)
        BeginTrans();
    else if (GlobalConnection)
        GlobalConnection->BeginTrans();
    // Set after the begin call, so a begin that throws leaves the review unmodified and the next
    // change tries again.
    Modified = true;
}

// Single lookup for a key that the bulk query of Fill did not bring. A missing title comes back as
// a default record, recognised by its TrackId of -1.
TCleanUpRecord TCleanUpReview::loadRight(int key)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = SelectColumns() + QStringLiteral("where t.trackid = ? and t.main = 1 and t.deleted = 0");
    q->Params = {key};
    q->Open();
    return q->IsEmpty() ? TCleanUpRecord() : CleanUpRecordFromRow(*q);
}

// Works in two passes: the right titles are loaded into the cache with one query, then the left
// rows are walked and paired by key. Rows without a usable partner are left out, and those with
// nothing to compare are gathered and decided in one statement at the end. That statement runs
// without beginChange, so filling alone sets neither Modified nor ChangesMade.
void TCleanUpReview::Fill()
{
    m_cache.clear();
    Rows.clear();
    // The duplicated titles of all keys at once.
    const QString keys = TrashMode ? QStringLiteral("select refid from title where deleted = 0 and refid is not null")
                                   : QStringLiteral("select trackid from title where resolved = 0 and deleted = 1");
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = SelectColumns() + QStringLiteral("where t.main = 1 and t.deleted = 0 and t.trackid in (") + keys + QLatin1Char(')');
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const TCleanUpRecord r = CleanUpRecordFromRow(*q);
            m_cache.insert(QString::number(r.TrackId), r);
        }
    }
    // The order matters below, where a repeated path is recognised only against the last path
    // seen.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = SelectColumns() + (TrashMode ? QStringLiteral("where t.deleted = 0 and b.folderid = %1 ").arg(kTrashFolder)
                                          : QStringLiteral("where t.resolved = 0 and t.deleted = 1 "))
             + QStringLiteral("order by t.sourcefilename, t.filename");
    q->Open();
    QString previous;
    QList<qint64> silent;
    for (q->First(); !q->Eof(); q->Next()) {
        // Cancelling keeps the rows listed so far, and the silent decisions gathered up to here
        // are still written.
        if (Cancelled && Cancelled())
            break;
        TCleanUpRecord left = CleanUpRecordFromRow(*q);
        // In the last-import mode the set-aside row shares its track id with the title it
        // duplicates, so its own id is the key and the right side is the main, undeleted row of
        // that id. A trashed title has an id of its own and points to its partner through refid; a
        // null there becomes -1, the sign for no partner.
        const int key = TrashMode ? (q->FieldByName(QStringLiteral("refid"))->IsNull()
                                         ? -1
                                         : q->FieldByName(QStringLiteral("refid"))->AsInteger())
                                  : left.TrackId;
        const QString file = left.File.trimmed();
        if (file.isEmpty() || SameFile(file, previous)) {
            // Decided at once: nothing to compare.
            if (!TrashMode)
                silent << left.RowId;
            continue;
        }
        // Remembered before the partner is looked up, so a second row with the same path is
        // skipped even if this one finds no partner.
        previous = file;
        if (key < 0)
            continue; // moved to the trash by hand: no partner
        TCleanUpRecord right;
        const QString keyText = QString::number(key);
        if (m_cache.contains(keyText)) {
            right = m_cache.value(keyText);
        } else {
            right = loadRight(key);
            if (right.TrackId >= 0)
                m_cache.insert(keyText, right);
        }
        if (right.TrackId < 0) {
            WriteLog("TCleanUpForm", LOG_WARN,
                     QStringLiteral("Base Track with ID ") + keyText + QStringLiteral(" not found in database"));
            continue;
        }
        // Equal paths mean that both sides are the same file on disk, and importing or dropping it
        // against itself would make no sense.
        if (!SameFile(right.File, left.File)) {
            TCleanUpRow row;
            row.Number = int(Rows.size()) + 1;
            row.Key = key;
            row.Left = left;
            row.Right = right;
            Rows << row;
        } else if (!TrashMode) {
            // The same folder imported twice: the duplicate row itself is
            // decided, so it is not found again at the next fill.
            silent << left.RowId;
        }
    }
    if (!silent.isEmpty()) {
        QStringList ids;
        for (qint64 id : silent)
            ids << QString::number(id);
        Exec(QStringLiteral("update title set resolved = 1 where row_id in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

// Weighs a variable bitrate higher, so that it can be ranked against constant ones: 192 with VBR
// counts as 255, above a constant 224 but below 256.
int TCleanUpReview::EffectiveBitrate(const TCleanUpRecord& r)
{
    return r.IsVbr ? int(std::lround(r.Bitrate * 1.33)) : r.Bitrate;
}

// Every column starts as equal and is overwritten by its comparison. Marks describe the left file
// against the right one.
QList<int> TCleanUpReview::Marks(const TCleanUpRow& row)
{
    const TCleanUpRecord &l = row.Left, &r = row.Right;
    QList<int> m(mcCount, cmEqual);
    // Dates are rounded to whole seconds, since day fractions held as doubles seldom agree to the
    // last digit.
    m[mcDate] = Compare(std::round(l.FileDate * 86400.0), std::round(r.FileDate * 86400.0));
    // Sizes up to 512 bytes apart stay marked equal.
    if (std::llabs(l.FileSize - r.FileSize) > 512)
        m[mcSize] = Compare(double(l.FileSize), double(r.FileSize));
    // Durations are day fractions: compared in whole seconds, the fraction cut off.
    auto seconds = [](double days) { return std::trunc(days * 86400.0 + 1e-6); };
    m[mcDuration] = Compare(seconds(l.Duration), seconds(r.Duration));
    m[mcBitrate] = Compare(EffectiveBitrate(l), EffectiveBitrate(r));
    // Ranks are compared instead of the stored mode codes, whose numeric order need not be an
    // order of quality.
    m[mcChannel] = Compare(ChannelModeRank(l.ChannelMode), ChannelModeRank(r.ChannelMode));
    return m;
}

QString TCleanUpReview::AdditionalArtistsText(const TCleanUpRecord& r)
{
    if (r.TrackId < 0)
        return QString();
    // In force: committed rows not replaced, and pending previews.
    return GetAdditionalArtistsText(r.TrackId, 4);
}

QList<QPair<QString, QString>> TCleanUpReview::ParseAdditionalArtists(const QString& text)
{
    QList<QPair<QString, QString>> out;
    if (text.trimmed().isEmpty())
        return out;
    // The shown text lacks the main artist that splitting expects first: a
    // stand-in takes its place, so that a leading joining word (" feat. B")
    // is read as one. A plain comma between names (", C") is a separator.
    const QChar standIn(0x1);
    QString t = text;
    t.replace(QLatin1String(", "), QLatin1String("; "));
    // Catches a leading comma with no blank after it, which the replacement above misses: ",C"
    // becomes "; C".
    if (t.trimmed().startsWith(QLatin1Char(',')))
        t = QStringLiteral("; ") + t.trimmed().mid(1);
    TAdditionalArtistList list;
    TAdditionalArtistList::SplitArtistText(QString(standIn) + QLatin1Char(' ') + t.trimmed(), list, false);
    for (const TAdditionalArtistItem* item : list.Sorted()) {
        QString name = item->Name;
        if (name == standIn)
            continue;
        // Text before any joining word ("B" typed alone) is a plain name.
        if (name.startsWith(standIn))
            name = name.mid(1).trimmed();
        if (!name.isEmpty())
            out << qMakePair(name, item->Attribute);
    }
    return out;
}

QString TCleanUpReview::MarkText(int mark)
{
    return mark == cmGreater ? QStringLiteral(">") : mark == cmSmaller ? QStringLiteral("<") : QStringLiteral("=");
}

// Keeps the order of the remaining rows and does not renumber them: removing indexes 1 and 3 of
// four rows leaves the Numbers 1 and 3. Repeated indexes collapse in the set, and indexes outside
// the list match nothing.
void TCleanUpReview::removeRows(QList<int> indexes)
{
    // One pass: thousands of decided rows leave a long list at once.
    const QSet<int> gone(indexes.begin(), indexes.end());
    QList<TCleanUpRow> kept;
    kept.reserve(Rows.size() - gone.size());
    for (int i = 0; i < Rows.size(); ++i)
        if (!gone.contains(i))
            kept << std::move(Rows[i]);
    Rows = std::move(kept);
}

// Marks only the set-aside rows themselves, by row id, and touches no file. One batch sent at the
// very end stays inside the savepoint and can be undone; as soon as a batch fills up, the work is
// committed as it goes.
int TCleanUpReview::Accept(const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return 0;
    beginChange();
    ChangesMade = true;
    int batches = 0;
    QString list;
    // Sends the collected ids and empties the list. An empty list is ignored, so the closing call
    // does nothing when the last id has just completed a batch.
    auto run = [&](bool last) {
        if (list.isEmpty())
            return;
        Exec(QStringLiteral("update title set ") + DecisionColumn() + QStringLiteral(" = 1 where row_id in (") + list
             + QLatin1Char(')'));
        list.clear();
        ++batches;
        if (batches > 1 || !last) {
            // Big decisions are kept batch by batch: no undo then.
            if (GlobalConnection) {
                GlobalConnection->CommitTrans();
                GlobalConnection->BeginTrans();
            }
            UndoEnabled = false;
        }
    };
    for (int i : indexes) {
        if (i < 0 || i >= Rows.size())
            continue;
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QString::number(Rows[i].Left.RowId);
        // With six-digit ids each entry takes seven characters including its comma, so the 4286th
        // brings the list to 30001 and sends it. 5000 such rows make two batches, of 4286 and 714,
        // and the method returns 2.
        if (list.size() > kBatchChars)
            run(false);
    }
    run(true);
    removeRows(indexes);
    return batches;
}

// For each row it makes sure the file exists, writes the decision and then imports the file into
// the right title's folder. Finished rows are removed after the loop, since removing them earlier
// would shift the indexes still waiting. After an abort the rows already imported stay imported
// and leave the list, while skipped and unreached rows remain.
bool TCleanUpReview::Import(TMerge& m, const QList<int>& indexes, const QString& artist, const QString& album,
                            const QString& title, const QString& moreArtists)
{
    QList<int> order = indexes;
    // Rows are handled in list order, whatever order they were selected in.
    std::sort(order.begin(), order.end());
    m.SetImportTime(ImportTime);
    m.DeleteSourceFiles = false;
    m.NoSamplerDetection = true;
    m.AutoDetectFolder = false;
    if (TSettings* s = GlobalSettings()) {
        m.CaseConvertMode = s->CaseConvertMode;
        m.SetSamplerFolder(FolderExists(s->SamplerAlbumFolderID) ? s->SamplerAlbumFolderID : 2);
        m.SetUntaggedFolder(s->UntaggedFolderID);
    }
    m.ForcedAlbum = album;
    m.ForcedTitle = title;
    m.ForcedArtist = artist;
    // Without additional artists, or without an artist to attach them to, the artist text is
    // forced as it stands and not split.
    if (!moreArtists.isEmpty() && !artist.isEmpty()) {
        // The artist field and the additional artists (already joined by the
        // caller) split as a tag's artist would be.
        QString separators, more, main;
        SplitArtists(artist, album, QString(), separators, more, main);
        m.ForcedArtist = main;
        m.ForcedMoreArtists = more;
        m.ForcedArtistSeparators = separators;
    }
    QList<int> done;
    bool aborted = false;
    int position = 0;
    for (int i : order) {
        if (i < 0 || i >= Rows.size())
            continue;
        if (OnProgress)
            OnProgress(position++, int(order.size()));
        if (Cancelled && Cancelled()) {
            aborted = true;
            break;
        }
        const TCleanUpRow& row = Rows[i];
        bool retry = true;
        bool skip = false;
        // Repeats only while the file is missing and the answer is retry. Ignore leaves the row
        // undecided in the list; any other answer ends the whole run.
        while (retry) {
            retry = false;
            if (!QFileInfo::exists(row.Left.File)) {
                const int answer = AskMissingFile ? AskMissingFile(row.Left.File)
                                                  : MessageBoxQuestion(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(row.Left.File),
                                                                       TQuestionKind::Error, {qbAbort, qbRetry, qbIgnore});
                if (answer == qbRetry)
                    retry = true;
                else if (answer == qbIgnore)
                    skip = true;
                else
                    aborted = true;
            }
        }
        if (aborted)
            break;
        if (skip)
            continue;
        beginChange();
        ChangesMade = true;
        // Takes all rows with the left row's track id, not just the row itself as Accept does, so
        // other set-aside copies under that id are decided too. It runs before the import and
        // therefore does not reach rows the import adds.
        Exec(QStringLiteral(" update title  set ") + DecisionColumn()
                 + QStringLiteral(" = 1  where trackid = (select trackid from title where row_id = ?)"),
             {row.Left.RowId});
        // The import target is the right title's folder.
        m.SetImportTargetFolder(row.Right.FolderId > 0 ? row.Right.FolderId : 1);
        try {
            m.ImportFile(row.Left.File, nullptr, true);
        } catch (const EFileNotFoundException& e) {
            LogException("TCleanUpForm", QStringLiteral("acImport"), &e);
            aborted = true;
            break;
        }
        done << i;
    }
    // The merge object belongs to the caller, so the forced values are emptied lest they apply to
    // its next import.
    m.ForcedArtist.clear();
    m.ForcedAlbum.clear();
    m.ForcedTitle.clear();
    m.ForcedMoreArtists.clear();
    m.ForcedArtistSeparators.clear();
    removeRows(done);
    return !aborted;
}

// Unlike Import, it asks nothing about a missing file: the row is passed over, stays in the list
// and does not make the result false. Each imported row gets a unique title, and some of the
// set-aside row's stored values are carried over to the new title.
bool TCleanUpReview::ImportAsDuplicate(TMerge& m, const QList<int>& indexes, const QString& artist, const QString& album,
                                       const QString& title, int folderId)
{
    QList<int> order = indexes;
    std::sort(order.begin(), order.end());
    // Given texts and folder apply to a single row only; forced on several, they would give
    // different files the same names.
    const bool one = order.size() == 1;
    TSettings* s = GlobalSettings();
    m.SetImportTime(ImportTime);
    m.DeleteSourceFiles = false;
    m.NoSamplerDetection = true;
    m.AutoDetectFolder = false;
    if (s) {
        m.CalcMD5 = s->CalcMD5;
        m.SetMD5Check(s->CalcMD5Audio);
    }
    QList<int> done;
    bool aborted = false;
    int position = 0;
    for (int i : order) {
        if (i < 0 || i >= Rows.size())
            continue;
        if (OnProgress)
            OnProgress(position, int(order.size()));
        if (Cancelled && Cancelled()) {
            aborted = true;
            break;
        }
        // Long runs keep what they did every 5000 rows: no undo then.
        if (++position % 5000 == 0 && GlobalConnection) {
            GlobalConnection->CommitTrans();
            GlobalConnection->BeginTrans();
            UndoEnabled = false;
        }
        const TCleanUpRow& row = Rows[i];
        if (!QFileInfo::exists(row.Left.File))
            continue;
        // A given folder counts for a single row only. The trash folder, folder 4 and a missing
        // folder are replaced by folder 1, so the new title does not land in the trash.
        int folder = one && folderId > 0 ? folderId : row.Right.FolderId;
        if (folder == 3 || folder == 4 || folder <= 0)
            folder = 1;
        const QString baseTitle = one && !title.isEmpty() ? title : row.Left.Track;
        // The title is made unique within the right title's album, so that the import does not
        // meet the existing title under the same name.
        m.ForcedTitle = GetUniqueTrackName(baseTitle, row.Right.AlbumId);
        m.ForcedArtist = one && !artist.isEmpty() ? artist : row.Left.Artist;
        m.ForcedAlbum = one && !album.isEmpty() ? album : row.Left.Album;
        // All three targets get the same folder, so the file ends up there however the import
        // classifies it.
        m.SetImportTargetFolder(folder);
        m.SetSamplerFolder(folder);
        m.SetUntaggedFolder(folder);
        beginChange();
        ChangesMade = true;
        // The left row's own values go to the new title.
        QStringList names{QStringLiteral("genre"), QStringLiteral("rating"), QStringLiteral("composer"),
                          QStringLiteral("orchestra"), QStringLiteral("conductor"), QStringLiteral("remixartist"),
                          QStringLiteral("lyrics"), QStringLiteral("tracknumber")};
        QStringList values;
        {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select genre, rating, composer, orchestra, conductor, remixartist, lyrics, tracknumber "
                                    "from title where row_id = ?");
            q->Params = {row.Left.RowId};
            q->Open();
            for (const QString& n : names)
                values << (q->IsEmpty() ? QString() : q->FieldByName(n)->AsString());
        }
        Exec(QStringLiteral("update title set ") + DecisionColumn() + QStringLiteral(" = 1 where row_id = ?"), {row.Left.RowId});
        // The highest track id before and after the import shows whether a title was added: 120
        // before and 121 after means that 121 is the new one. If the number stays the same, no
        // values are carried over.
        const int before = QueryCount(QStringLiteral("select ifnull(max(trackid), 0) as anz from title"));
        // The similarity factor is a static setting shared beyond this review, so its old value is
        // kept and put back as soon as the import returns or reports a missing file.
        const double similarity = TSettings::SimilarityFactor();
        TSettings::SetSimilarityFactor(1.0);
        try {
            m.ImportFile(row.Left.File, nullptr, true);
        } catch (const EFileNotFoundException& e) {
            LogException("TCleanUpForm", QStringLiteral("acImpAsDup"), &e);
            TSettings::SetSimilarityFactor(similarity);
            aborted = true;
            break;
        }
        TSettings::SetSimilarityFactor(similarity);
        const int created = QueryCount(QStringLiteral("select ifnull(max(trackid), 0) as anz from title"));
        if (created > before) {
            QStringList n2, v2;
            // Empty values are left out, so they cannot blank what the import read from the file.
            for (int k = 0; k < names.size(); ++k)
                if (!values[k].isEmpty()) {
                    n2 << names[k];
                    v2 << values[k];
                }
            if (!n2.isEmpty())
                m.SetTitleProperties(created, n2, v2, -1, true);
        }
        m.ForcedArtist.clear();
        m.ForcedAlbum.clear();
        m.ForcedTitle.clear();
        done << i;
    }
    removeRows(done);
    return !aborted;
}

// Changes the library title and not the left file, and leaves the pair in the list. Artist and
// album are looked up first because the move needs their ids. Move and additional artists have
// separate handlers, so a failure in the first does not keep the second from running.
void TCleanUpReview::RenameExisting(TMerge& m, int index, const QString& artist, const QString& album, const QString& title,
                                    int folderId, const QString& moreArtists)
{
    if (index < 0 || index >= Rows.size())
        return;
    TCleanUpRow& row = Rows[index];
    int folder = folderId > 0 ? folderId : row.Right.FolderId;
    if (folder == 3 || folder == 4 || folder <= 0)
        folder = 1;
    beginChange();
    ChangesMade = true;
    const int artistId = GetArtistID(artist, TSettings::GetNameMatchMode(), true, true);
    const bool compilation = IsSamplerFolder(folder);
    // A compilation album belongs to no single artist, hence -1 in place of the artist id.
    const int albumId = GetAlbumID(album, compilation ? -1 : artistId, folder, QString(), TSettings::GetNameMatchMode(), compilation, true, false, 0, 0);
    try {
        m.ReassignTitle(row.Right.TrackId, albumId, folder, artistId, true, album, artist, compilation, true);
        m.RenameTitle(row.Right.TrackId, folder, title, -1, -1, QString(), QString(), -1);
    } catch (const std::exception& e) {
        // The move and the rename are best effort.
        LogException("TCleanUpForm", QStringLiteral("acRenameExisting"), &e);
    }
    // The kept title's additional artists follow the left field; an empty
    // field removes them.
    try {
        TAdditionalArtistList list(row.Right.TrackId);
        const QList<QPair<QString, QString>> more = ParseAdditionalArtists(moreArtists);
        if (!more.isEmpty()) {
            for (int k = 0; k < more.size(); ++k) {
                // Positions count from 1 in the order typed.
                auto* item = new TAdditionalArtistItem(row.Right.TrackId, -1, k + 1, more[k].second);
                item->Name = more[k].first;
                list.Add(item);
            }
            SaveAdditionalArtists(row.Right.TrackId, list);
        } else {
            // The stored artists are loaded just to see whether there are any: saving the empty
            // list removes them, and a title that has none is not written to.
            TAdditionalArtistList existing(row.Right.TrackId);
            LoadAdditionalArtists(row.Right.TrackId, existing, 0);
            if (existing.Count() > 0)
                SaveAdditionalArtists(row.Right.TrackId, list);
        }
    } catch (const std::exception& e) {
        LogException("TCleanUpForm", QStringLiteral("acRenameExisting.AdditionalArtists"), &e);
    }
    // The pair stays on show, and later decisions read the folder and album id from it, so the
    // record is brought up to date without a new fill.
    row.Right.ArtistId = artistId;
    row.Right.AlbumId = albumId;
    row.Right.FolderId = folder;
    row.Right.Artist = artist;
    row.Right.Album = album;
    row.Right.Track = title;
    if (TrashMode)
        m.DeleteTitle(row.Left.TrackId, true);
}

// Reaches back only to the last commit, so callers have to look at UndoEnabled first. Clearing
// Modified before the fill lets the next change open a new savepoint. ChangesMade keeps its value.
void TCleanUpReview::Undo()
{
    if (!Modified)
        return;
    if (EndTrans)
        EndTrans(false);
    else if (GlobalConnection)
        GlobalConnection->Rollback();
    RolledBack = true;
    Modified = false;
    Fill();
}

// Reopens all decided duplicates, including those from earlier reviews. The fill that follows at
// once decides the silent ones again, this time inside the open savepoint, so Undo takes back
// both.
void TCleanUpReview::ResetResolved()
{
    beginChange();
    ChangesMade = true;
    Exec(QStringLiteral("update title set resolved = 0"));
    Fill();
}

// A row is found when any one of the given fields matches. An empty field matches nothing, so a
// search with all fields empty finds no rows.
QList<int> TCleanUpReview::Search(const QString& fileMask, const QString& artist, const QString& album,
                                  const QString& title) const
{
    QString mask = fileMask.toUpper();
    // A plain word is searched anywhere in the path: "live" becomes "*LIVE*". Text with a
    // wildcard, drive or folder character is taken as a complete pattern and left alone.
    if (!mask.isEmpty() && !mask.contains(QLatin1Char('*')) && !mask.contains(QLatin1Char('?'))
        && !mask.contains(QLatin1Char('\\')) && !mask.contains(QLatin1Char(':')) && !mask.contains(QLatin1Char('/')))
        mask = QLatin1Char('*') + mask + QLatin1Char('*');
    auto matches = [](const QString& value, const QString& text) {
        if (text.isEmpty())
            return false;
        const QString v = value.toUpper(), t = text.toUpper();
        return v.contains(t) || MatchesMaskW(v, t);
    };
    QList<int> found;
    for (int i = 0; i < Rows.size(); ++i) {
        const TCleanUpRecord& l = Rows[i].Left;
        if ((!mask.isEmpty() && MatchesMaskW(l.File.toUpper(), mask)) || matches(l.Artist, artist) || matches(l.Album, album)
            || matches(l.Track, title))
            found << i;
    }
    return found;
}
