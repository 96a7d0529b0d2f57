#include "database/RowLookup.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/MergeServices.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

const char* const kSender = "RowLookup";

std::atomic<double> g_similarityFactor{1.0};

QString Cut255(const QString& s) { return s.left(255).trimmed(); }

// Penalised similarity of two names that carry different numbers ("Symphony
// No. 5" against "No. 6"), so numbered albums and titles stay apart.
int ApplyNumberingPenalty(int score, const QString& a, const QString& b)
{
    const int n = GetNumberingSimilarity(a, b);
    if (n > 95)
        return score / 2;
    if (n > 85)
        return int(std::nearbyint(score - score * 0.1));
    if (n > 75)
        return int(std::nearbyint(score - score * 0.05));
    return score;
}

// Scores of one candidate name against one wanted name. A new album is looked
// up twice in a row (without and with creating it) against the same
// candidates; the scores are pure functions of the two names, so they are
// kept for a while instead of being worked out again.
constexpr int kNoScore = std::numeric_limits<int>::min();
struct TNameScores {
    int raw = kNoScore;
    int penalised = kNoScore;
};

TNameScores& NameScoresOf(const QString& candidate, const QString& reference)
{
    // Kept for the last wanted name only: the same name is looked up again
    // right away (a second look-up that creates the row, the full rows after
    // the names), never much later.
    thread_local QString lastReference;
    thread_local QHash<QString, TNameScores> kept;
    if (reference != lastReference) {
        kept.clear();
        lastReference = reference;
    }
    auto it = kept.find(candidate);
    if (it == kept.end()) {
        if (kept.size() >= 65536)
            kept.clear(); // a bound on memory; the scores are worked out again if needed
        it = kept.insert(candidate, TNameScores{GetNameSimilarity(candidate, reference), kNoScore});
    }
    return it.value();
}

QString MainArtistName(int artistId)
{
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select ArtistName from artist where artistid = %1 and main=1 and deleted=0").arg(artistId);
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

QString MainAlbumName(int albumId)
{
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select AlbumName from album where albumid = %1 and main=1 and deleted=0").arg(albumId);
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

// Rolls a failed append back out of the query; a main row's failure is the
// caller's to handle.
void CancelAppend(TDebugAdoQuery& q)
{
    try {
        if (q.State() == TDataSetState::Insert || q.State() == TDataSetState::Edit)
            q.Cancel();
    } catch (...) {
        LogCaught();
    }
}

struct IdCounters {
    std::mutex lock;
    int artist = 0;
    int album = 0;
    int track = 0;
};

IdCounters& Counters()
{
    static IdCounters c;
    return c;
}

// The counters start afresh whenever the main connection is opened, so a
// switch to another library never continues the previous file's ids.
const bool g_listenerInstalled = [] {
    AddOpenConnectionListener([] { ResetIdCounters(); });
    return true;
}();

int ReadMaxPlusOne(const QString& sql, const char* what)
{
    try {
        auto q = CreateQuery(1);
        q->SQL = sql;
        q->Open();
        if (q->IsEmpty() || q->Fields(0)->IsNull())
            return 1;
        return q->Fields(0)->AsInteger() + 1;
    } catch (const std::exception& e) {
        // Handing out 1 here would give a new row the id of an existing one
        // and merge unrelated rows; refuse instead.
        LogException(kSender, QStringLiteral("Get new %1 failed").arg(QLatin1String(what)), &e);
        throw EMelomark(QStringLiteral("Error while creating new %1: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
    }
}

int NextId(int& counter, const QString& sql, const char* what)
{
    IdCounters& c = Counters();
    std::lock_guard<std::mutex> guard(c.lock);
    if (counter != 0)
        return ++counter;
    counter = ReadMaxPlusOne(sql, what);
    return counter;
}

} // namespace

double GetActiveSimilarityFactor() { return g_similarityFactor.load(); }
void SetActiveSimilarityFactor(double factor) { g_similarityFactor.store(factor); }

QString GetNameCollation(const QString& column)
{
    if (column.compare(QLatin1String("ArtistNameCI"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("TrackNameCI"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" collate unicode_ci ");
    if (column.compare(QLatin1String("AlbumNameCI"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" collate unicode_ciAlb ");
    return QString();
}

int LocateByName(const QString& table, const QString& name, TDebugAdoQuery& query, const QString& ciColumn,
                 const QString& keyColumn, int keyMode, const QString& extraCondition, const QVariantList& extraParams)
{
    (void)g_listenerInstalled;
    if (GetActiveSimilarityFactor() <= 0.98)
        return LocateByNameFuzzy(table, name, query, ciColumn, keyColumn, keyMode, extraCondition, extraParams);
    QString value, collation;
    if (ciColumn.endsWith(QLatin1String("ci"), Qt::CaseInsensitive)) {
        value = GetNameCI(name);
        collation = GetNameCollation(ciColumn);
    } else {
        value = name;
    }
    value = Cut255(value);
    query.Close();
    // The name is a bound value: the statement text repeats and is prepared once.
    query.SQL = QStringLiteral("Select * from %1 where %2 = ? %3  %4").arg(table, ciColumn, collation, extraCondition)
        + QStringLiteral(" and deleted = 0 ");
    query.Params = QVariantList{value} + extraParams;
    query.Open();
    if (query.IsEmpty())
        return LocateNotFound;
    if (query.RecordCount() > 1) {
        const QString wanted = Cut255(name);
        for (; !query.Eof(); query.Next())
            if (CompareTextWide(query.FieldByName(ciColumn)->AsString().trimmed(), wanted) == 0)
                return LocateExact;
        query.First();
    }
    return LocateExact;
}

namespace {

// The outcome of a fuzzy look-up over the candidate names in the order
// given, and the 1-based number of the row it settles on (0 when none).
struct TFuzzyOutcome {
    int result = LocateNotFound;
    int recNo = 0;
};

TFuzzyOutcome JudgeCandidates(TMP3UniDACQuery& rows, TField* nameField, const QString& reference,
                              const TSimilarityForm& referenceForm, const QString& referenceKey, bool album,
                              bool isArtistTable, int threshold)
{
    // A candidate at or below the threshold can never be the answer, and the
    // numbering penalty only lowers a score: such candidates are passed over
    // before the penalty is worked out (the outcome stays the same).
    int best = -1;
    int bestRecNo = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString candidate = nameField->AsString().trimmed();
        const int cmp = album ? CompareTextWide(AlbumNameCollationKey(candidate), referenceKey)
                              : CompareTextWide(candidate, reference);
        if (cmp == 0)
            return {LocateExact, rows.RecNo()};
        // Most candidates of a large library are far off: their letters alone
        // show it, before any score is worked out.
        if (NameSimilarityAtMost(candidate, referenceForm, threshold))
            continue;
        TNameScores& scores = NameScoresOf(candidate, reference);
        int score = scores.raw;
        if (score <= threshold)
            continue;
        if (score > best && !isArtistTable) {
            if (scores.penalised == kNoScore)
                scores.penalised = ApplyNumberingPenalty(score, candidate, reference);
            score = scores.penalised;
        }
        if (score > best) {
            best = score;
            bestRecNo = rows.RecNo();
        }
    }
    if (bestRecNo > 0 && threshold < best)
        return {LocateSimilar, bestRecNo};
    return {};
}

} // namespace

int LocateByNameFuzzy(const QString& table, const QString& name, TDebugAdoQuery& query, const QString& ciColumn,
                      const QString& keyColumn, int keyMode, const QString& extraCondition,
                      const QVariantList& extraParams)
{
    query.Close();
    QString value, collation;
    if (ciColumn.endsWith(QLatin1String("ci"), Qt::CaseInsensitive)) {
        value = GetNameCI(name.trimmed());
        collation = GetNameCollation(ciColumn);
    } else {
        value = name.trimmed();
    }
    value = Cut255(value);
    const bool album = ciColumn.compare(QLatin1String("AlbumNameCI"), Qt::CaseInsensitive) == 0;
    const QString key = GetNameKey(value, keyMode);
    bool wide = false;
    for (QChar c : key)
        if (c.unicode() > 255)
            wide = true;
    // Names and patterns are bound values: the statement text repeats for the
    // files of one album and is prepared once.
    QString where;
    QVariantList params;
    if (keyMode == 0 || key.size() < 5 || wide) {
        where = QStringLiteral(" where ((%1 = ?) or (%2 = ? %3))  ").arg(keyColumn, ciColumn, collation)
            + QStringLiteral(" and deleted = 0 ");
        params = {key, value};
    } else {
        const QString head = EscapeSQLText(key.left(2), false, true);
        const bool headEscaped = !LikeEscapeClause().isEmpty();
        const QString tail = EscapeSQLText(key.right(2), false, true);
        const bool tailEscaped = !LikeEscapeClause().isEmpty();
        // EscapeSQLText doubled the quotes for a literal; a bound value keeps them single.
        QString pattern = head + QLatin1Char('%') + tail;
        pattern.replace(QLatin1String("''"), QLatin1String("'"));
        // "? || ''" keeps SQLite from preparing the statement again for each
        // new pattern (a bare bound pattern of LIKE is looked at by its query
        // planner); the key column's index cannot serve a case-blind LIKE, so
        // the plan is the same scan either way.
        where = QStringLiteral(" where %1 like ? || '' ").arg(keyColumn);
        if (headEscaped || tailEscaped)
            where += QStringLiteral("  ESCAPE '!' ");
        params = {pattern};
        // Digits have no case, so a pattern that starts with two of them only
        // fits keys that start with exactly these two: the same rows, found
        // through the key's index instead of a walk over the whole table.
        const QString rawHead = key.left(2);
        auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        if (rawHead.size() == 2 && digit(rawHead[0]) && digit(rawHead[1])) {
            where += QStringLiteral(" and %1 >= ? and %1 < ? ").arg(keyColumn);
            QString next = rawHead;
            next[1] = QChar(char16_t(next[1].unicode() + 1));
            params << rawHead << next;
        }
        where += QStringLiteral(" and deleted = 0 ");
    }
    if (!extraCondition.isEmpty())
        where += QLatin1Char(' ') + extraCondition;
    params += extraParams;

    const QString reference = Cut255(Cut255(name));
    const QString referenceKey = album ? AlbumNameCollationKey(reference) : QString();
    const TSimilarityForm referenceForm = SimilarityFormFor(reference);
    const bool isArtistTable = table.compare(QLatin1String("artist"), Qt::CaseInsensitive) == 0;
    const int threshold = GetSimilarityThreshold(reference, GetActiveSimilarityFactor());

    // The candidates are judged by their names first, read alone: most
    // look-ups of an import find none that fits, and then the whole rows of
    // the candidates (a title row has some hundred columns) are never read.
    // A look-up that finds one reads them as before, in the same order, and
    // is judged again on them. A miss leaves the query open on the table with
    // no rows, ready for the new row the callers append.
    // Only a caller's condition could order or limit the rows.
    static const QRegularExpression kOrdering(QStringLiteral("\\b(order|limit|group)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!kOrdering.match(extraCondition).hasMatch()) {
        auto names = CreateQuery(1, query.Connection);
        names->SQL = QStringLiteral("Select %1 from %2").arg(ciColumn, table) + where;
        names->Params = params;
        names->Open();
        if (names->IsEmpty() || JudgeCandidates(*names, names->Fields(0), reference, referenceForm, referenceKey, album,
                                                isArtistTable, threshold)
                                        .result == LocateNotFound) {
            query.SQL = QStringLiteral("Select * from %1").arg(table) + where + QStringLiteral(" and 0 = 1");
            query.Params = params;
            query.Open();
            return LocateNotFound;
        }
    }

    query.SQL = QStringLiteral("Select * from %1").arg(table) + where;
    query.Params = params;
    query.Open();
    TField* const nameField = query.IsEmpty() ? nullptr : query.FieldByName(ciColumn);
    if (!nameField)
        return LocateNotFound;
    // An exact match leaves the query on its row, a miss past the last row,
    // as the walk over the candidates left it.
    const TFuzzyOutcome outcome =
        JudgeCandidates(query, nameField, reference, referenceForm, referenceKey, album, isArtistTable, threshold);
    if (outcome.result == LocateSimilar)
        query.SetRecNo(outcome.recNo);
    return outcome.result;
}

void AppendArtist(TDebugAdoQuery& query, const QString& name, int artistId, int keyMode, bool mainRow, bool preview)
{
    const QString display = Cut255(name);
    MergeDeleteSecondaryRows(QStringLiteral("artist"), QStringLiteral("ArtistNameCI"), QString(), -1, GetNameCI(display));
    query.Append();
    query.FieldByName(QStringLiteral("ArtistName"))->SetAsString(display);
    query.FieldByName(QStringLiteral("ArtistNameCI"))->SetAsString(GetNameCI(display));
    query.FieldByName(QStringLiteral("ArtistNameKey"))->SetAsString(GetNameKey(display, keyMode));
    query.FieldByName(QStringLiteral("ArtistNameKeyEx"))->SetAsString(GetNameKeyList(display, keyMode));
    query.FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(artistId);
    query.FieldByName(QStringLiteral("Preview"))->SetAsBoolean(preview);
    query.FieldByName(QStringLiteral("Deleted"))->SetAsInteger(0);
    query.FieldByName(QStringLiteral("Main"))->SetAsBoolean(mainRow);
    query.Post();
}

int GetArtistID(const QString& name, int keyMode, bool create, bool mainRowsOnly)
{
    const QString n = name.trimmed();
    const QString extra = mainRowsOnly ? QStringLiteral(" and main=1 ") : QString();
    auto q = CreateQuery(3);
    const int r = LocateByName(QStringLiteral("Artist"), n, *q, QStringLiteral("ArtistNameCI"),
                               QStringLiteral("ArtistNameKey"), keyMode, extra);
    int id = r != LocateNotFound ? q->FieldByName(QStringLiteral("ArtistID"))->AsInteger() : -1;
    if (r == LocateExact || !create)
        return id;
    if (r == LocateNotFound)
        id = GetNewArtistID();
    for (; !q->Eof(); q->Next())
        if (CompareTextWide(q->FieldByName(QStringLiteral("ArtistName"))->AsString(), n) == 0)
            return id;
    const bool mainRow = r == LocateNotFound;
    try {
        AppendArtist(*q, n, id, keyMode, mainRow, true);
        if (r == LocateSimilar && LeadingDigits(n).isEmpty() && !LeadingDigits(MainArtistName(id)).isEmpty())
            MergeRenameArtist(id, -1, true, n);
    } catch (const std::exception& e) {
        if (mainRow)
            throw;
        LogException(kSender, QStringLiteral("GetArtistID: name variant not added: %1").arg(n), &e);
        CancelAppend(*q);
    }
    return id;
}

void AppendAlbum(TDebugAdoQuery& query, const QString& name, const QString& albumArtist, int folderId, int artistId,
                 int albumId, int keyMode, bool mainRow, bool preview, bool compilation, bool countTitle,
                 int discNumber, int discCount)
{
    const QString display = Cut255(name);
    if (artistId == -1 && !compilation)
        throw EMelomark(QStringLiteral("Artist must not be null for non-sampler albums"));
    const QString extra = compilation ? QStringLiteral(" and (Sampler=1) ") : QStringLiteral(" and ArtistID = ? and (Sampler = 0) ");
    MergeDeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), extra, folderId, GetNameCI(display),
                             compilation ? QVariantList() : QVariantList{artistId});
    query.Append();
    query.FieldByName(QStringLiteral("AlbumName"))->SetAsString(display);
    query.FieldByName(QStringLiteral("AlbumNameCI"))->SetAsString(GetNameCI(display));
    query.FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(compilation ? -1 : artistId);
    query.FieldByName(QStringLiteral("FolderID"))->SetAsInteger(folderId);
    query.FieldByName(QStringLiteral("AlbumNameKey"))->SetAsString(GetNameKey(display, keyMode));
    query.FieldByName(QStringLiteral("AlbumNameKeyEx"))->SetAsString(GetNameKeyList(display, keyMode));
    query.FieldByName(QStringLiteral("AlbumID"))->SetAsInteger(albumId);
    query.FieldByName(QStringLiteral("AlbumArtist"))->SetAsString(albumArtist);
    query.FieldByName(QStringLiteral("Main"))->SetAsBoolean(mainRow);
    query.FieldByName(QStringLiteral("Preview"))->SetAsBoolean(preview);
    query.FieldByName(QStringLiteral("Deleted"))->SetAsInteger(0);
    query.FieldByName(QStringLiteral("Sampler"))->SetAsBoolean(compilation);
    query.FieldByName(QStringLiteral("Reviewed"))->SetAsInteger(0);
    query.FieldByName(QStringLiteral("DiscNumber"))->SetAsInteger(discNumber > 0 ? discNumber : 1);
    query.FieldByName(QStringLiteral("DiscCount"))->SetAsInteger(discCount > 0 ? discCount : 1);
    if (countTitle)
        query.FieldByName(QStringLiteral("TrackCount"))->SetAsInteger(1);
    query.Post();
}

namespace {

void ApplyAlbumArtistRule(TDebugAdoQuery& q, const QString& albumArtist)
{
    if (q.FieldByName(QStringLiteral("albumartist"))->AsString().isEmpty()
        || q.FieldByName(QStringLiteral("trackcount"))->AsInteger() == 0)
        q.FieldByName(QStringLiteral("albumartist"))->SetAsString(albumArtist);
}

} // namespace

int GetAlbumID(const QString& name, int artistId, int folderId, const QString& albumArtist, int keyMode,
               bool compilation, bool create, bool countTitle, int discNumber, int discCount)
{
    const QString n = name.trimmed();
    if (artistId == -1 && !compilation)
        throw EMelomark(QStringLiteral("Artist must not be null for non-sampler albums"));
    // The ids are bound: the look-up's text repeats from album to album and
    // is prepared once.
    QString extra = compilation ? QStringLiteral(" and (Sampler=1) ") : QStringLiteral(" and ArtistID = ? and (Sampler = 0) ");
    QVariantList extraParams;
    if (!compilation)
        extraParams << artistId;
    if (folderId != -1) {
        // An artist's albums are few, a folder's can be thousands: "+" keeps
        // SQLite from walking the folder's index when the artist's can serve
        // (before the first ANALYZE it cannot tell them apart).
        extra += compilation ? QStringLiteral(" and folderid = ?") : QStringLiteral(" and +folderid = ?");
        extraParams << folderId;
    }
    auto q = CreateQuery(3);
    const int r = LocateByName(QStringLiteral("Album"), n, *q, QStringLiteral("AlbumNameCI"),
                               QStringLiteral("AlbumNameKey"), keyMode, extra, extraParams);
    int id = r != LocateNotFound ? q->FieldByName(QStringLiteral("AlbumID"))->AsInteger() : -1;
    if (r != LocateExact) {
        if (!create)
            return id;
        QString artistOfRow = albumArtist;
        if (r == LocateNotFound) {
            id = GetNewAlbumID();
        } else {
            const QString found = q->FieldByName(QStringLiteral("AlbumArtist"))->AsString();
            if (!found.isEmpty() && q->FieldByName(QStringLiteral("trackcount"))->AsInteger() != 0)
                artistOfRow = found;
        }
        const bool mainRow = r == LocateNotFound;
        try {
            AppendAlbum(*q, n, artistOfRow, folderId, artistId, id, keyMode, mainRow, true, compilation, countTitle,
                        discNumber, discCount);
            if (r == LocateSimilar && LeadingDigits(n).isEmpty() && !LeadingDigits(MainAlbumName(id)).isEmpty())
                MergeRenameAlbum(compilation ? -1 : artistId, id, false, false, true, compilation, n, folderId);
        } catch (const std::exception& e) {
            if (mainRow)
                throw;
            LogException(kSender, QStringLiteral("GetAlbumID: name variant not added: %1").arg(n), &e);
            CancelAppend(*q);
        }
        return id;
    }
    const bool isMain = q->FieldByName(QStringLiteral("main"))->AsBoolean();
    if (isMain || !create || !LeadingDigits(n).isEmpty()) {
        if (countTitle) {
            q->Edit();
            ApplyAlbumArtistRule(*q, albumArtist);
            const int tc = q->FieldByName(QStringLiteral("TrackCount"))->AsInteger();
            q->FieldByName(QStringLiteral("TrackCount"))->SetAsInteger(tc > 1 ? tc : 1);
            q->Post();
        }
    } else if (countTitle) {
        auto m = CreateQuery(3);
        m->SQL = QStringLiteral("select * from album where albumid = %1 and main=1 and deleted=0").arg(id);
        m->Open();
        if (!m->IsEmpty() && m->FieldByName(QStringLiteral("trackcount"))->AsInteger() < 1) {
            if (!m->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
                // Keep the committed state as a deleted copy, so a rollback or
                // the commit can still tell what the album was.
                auto copy = CreateQuery(3);
                copy->SQL = QStringLiteral("select * from album where 1=0");
                copy->Open();
                copy->Append();
                CopyFieldValues(*m, *copy);
                copy->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                copy->Post();
                m->Edit();
                m->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            } else {
                m->Edit();
            }
            ApplyAlbumArtistRule(*m, albumArtist);
            m->FieldByName(QStringLiteral("trackcount"))->SetAsInteger(1);
            m->Post();
        }
    }
    return id;
}

int GetTitleID(const QString& name, int artistId, int albumId, int keyMode, bool create)
{
    const QString n = name.trimmed();
    auto q = CreateQuery(3);
    const int r = LocateByName(QStringLiteral("Title"), n, *q, QStringLiteral("TrackNameCI"),
                               QStringLiteral("TrackNameKey"), keyMode, QStringLiteral(" and albumid = %1").arg(albumId));
    int id = r != LocateNotFound ? q->FieldByName(QStringLiteral("TrackID"))->AsInteger() : -1;
    if (r == LocateExact || !create)
        return id;
    if (r == LocateNotFound)
        id = GetNewTrackID();
    const bool mainRow = r == LocateNotFound;
    try {
        const QString display = Cut255(n);
        q->Append();
        q->FieldByName(QStringLiteral("TrackName"))->SetAsString(display);
        // Filled here so that the exact lookup finds the title before its commit.
        q->FieldByName(QStringLiteral("TrackNameCI"))->SetAsString(GetNameCI(display));
        q->FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(artistId);
        q->FieldByName(QStringLiteral("AlbumID"))->SetAsInteger(albumId);
        q->FieldByName(QStringLiteral("TrackNameKey"))->SetAsString(GetNameKey(display, keyMode));
        q->FieldByName(QStringLiteral("TrackNameKeyEx"))->SetAsString(GetNameKeyList(display, keyMode));
        q->FieldByName(QStringLiteral("TrackID"))->SetAsInteger(id);
        q->FieldByName(QStringLiteral("Main"))->SetAsBoolean(mainRow);
        q->FieldByName(QStringLiteral("Preview"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("Deleted"))->SetAsInteger(0);
        q->Post();
    } catch (const std::exception& e) {
        if (mainRow)
            throw;
        LogException(kSender, QStringLiteral("GetTitleID: name variant not added: %1").arg(n), &e);
        CancelAppend(*q);
    }
    return id;
}

int GetTrackIDByName(const QString& name, int artistId, int keyMode)
{
    auto q = CreateQuery(1);
    const int r = LocateByName(QStringLiteral("Title"), name.trimmed(), *q, QStringLiteral("TrackNameCI"),
                               QStringLiteral("TrackNameKey"), keyMode, QStringLiteral(" and artistid = %1").arg(artistId));
    return r != LocateNotFound ? q->FieldByName(QStringLiteral("TrackID"))->AsInteger() : -1;
}

bool FindAlbumByName(int artistId, const QString& name, int& folderId, int& albumId)
{
    const QString extra = artistId == -1 ? QStringLiteral(" and (Sampler=1) ")
                                         : QStringLiteral(" and ArtistID = %1 and (Sampler = 0) ").arg(artistId);
    auto q = CreateQuery(1);
    if (LocateByName(QStringLiteral("Album"), name.trimmed(), *q, QStringLiteral("AlbumNameCI"),
                     QStringLiteral("AlbumNameKey"), 1, extra)
        != LocateExact)
        return false;
    folderId = q->FieldByName(QStringLiteral("FolderID"))->AsInteger();
    albumId = q->FieldByName(QStringLiteral("AlbumID"))->AsInteger();
    return true;
}

int FindAlbumOfSameName(int artistId, int albumId, int folderId)
{
    const QString base = QStringLiteral("select distinct albumid from album where artistid = %1 and folderid = %2 "
                                        "and deleted = 0 and ")
                             .arg(artistId)
                             .arg(folderId);
    const QString statements[3] = {
        base + QStringLiteral("AlbumNameCI = (select AlbumNameCI from album where albumid = %1 and main=1 and deleted=0 "
                              "limit 1) collate unicode_ciAlb").arg(albumId),
        base + QStringLiteral("AlbumNameCI = (select AlbumNameCI from album where albumid = %1 and main=1 "
                              "order by deleted limit 1) collate unicode_ciAlb").arg(albumId),
        base + QStringLiteral("AlbumNameCI in (select AlbumNameCI from album where albumid = %1)").arg(albumId),
    };
    auto q = CreateQuery(1);
    for (const QString& s : statements) {
        q->Close();
        q->SQL = s;
        q->Open();
        if (!q->IsEmpty())
            break;
    }
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("Recordcount = %1, expected: 1").arg(q->RecordCount()));
    return q->Fields(0)->AsInteger();
}

int GetTopFolderID(const QString& name, bool includeArtist, bool subcategories, bool compilation)
{
    const QString n = name.trimmed();
    int level1 = 1;
    {
        auto q = CreateQuery(1);
        q->SQL = QStringLiteral("select sortorder from folders where deleted = 0 order by sortorder");
        q->Open();
        if (!q->IsEmpty()) {
            q->Last();
            int l1, l2, l3;
            DecodeFolderSortOrder(q->Fields(0)->AsInteger(), l1, l2, l3);
            level1 = l1 + 1;
        }
    }
    auto q = CreateQuery(3);
    const QString pattern = EscapeSQLText(n, false, true);
    q->SQL = QStringLiteral("select * from folders where deleted = 0    and foldername like '%1' %2")
                 .arg(pattern, LikeEscapeClause());
    q->Open();
    if (!q->IsEmpty()) {
        if (q->FieldByName(QStringLiteral("Samplerfolder"))->AsBoolean() != compilation)
            throw EMelomark(QCoreApplication::translate("RowLookup", "Ein Ordner mit diesem Namen existiert bereits."));
        return q->FieldByName(QStringLiteral("folderid"))->AsInteger();
    }
    const int id = GetNewFolderID();
    q->Append();
    q->FieldByName(QStringLiteral("ParentFolderID"))->SetAsInteger(0);
    q->FieldByName(QStringLiteral("FolderID"))->SetAsInteger(id);
    q->FieldByName(QStringLiteral("FolderName"))->SetAsString(n);
    q->FieldByName(QStringLiteral("SortOrder"))->SetAsInteger(qint64(level1) * 1000000);
    q->FieldByName(QStringLiteral("UseGenre"))->SetAsInteger(0);
    q->FieldByName(QStringLiteral("IncludeArtist"))->SetAsBoolean(includeArtist);
    q->FieldByName(QStringLiteral("Subcategories"))->SetAsBoolean(subcategories);
    q->FieldByName(QStringLiteral("Samplerfolder"))->SetAsBoolean(compilation);
    q->Post();
    return id;
}

int FindFolder(const QString& name, int parentFolderId)
{
    // Compared under unicode_ci: SQLite's own upper() knows only ASCII, so
    // folder names with umlauts would never be found.
    QString sql = QStringLiteral("select * from folders where ");
    if (parentFolderId != -1)
        sql += QStringLiteral(" parentfolderid = %1 and ").arg(parentFolderId);
    sql += QStringLiteral("foldername = %1 collate unicode_ci and deleted = 0").arg(SQLQuoted(name.trimmed()));
    auto q = CreateQuery(1);
    q->SQL = sql;
    q->Open();
    return q->IsEmpty() ? -1 : q->FieldByName(QStringLiteral("folderid"))->AsInteger();
}

int GetNewArtistID()
{
    return NextId(Counters().artist, QStringLiteral("Select max(ArtistID) as maxid from Artist"), "artistid");
}

int GetNewAlbumID()
{
    return NextId(Counters().album, QStringLiteral("Select max(AlbumID) as maxid from Album"), "albumid");
}

int GetNewTrackID()
{
    return NextId(Counters().track, QStringLiteral("Select max(TrackID) as max_id from Title"), "trackid");
}

int GetNewDataID() { return ReadMaxPlusOne(QStringLiteral("Select max(DataID) as maxid from MetaData"), "dataid"); }

int GetNewFolderID() { return ReadMaxPlusOne(QStringLiteral("select max(folderid) as fid from folders"), "folderid"); }

void ResetIdCounters()
{
    IdCounters& c = Counters();
    std::lock_guard<std::mutex> guard(c.lock);
    c.artist = c.album = c.track = 0;
}
