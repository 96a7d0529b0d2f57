#include "database/RowLookup.h"

#include "core/CaseMapping.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/FuzzyLookupCache.h"
#include "database/LibraryLists.h"
#include "database/MergeServices.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/SimilarityLetters.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

// The pre-update hook is declared only with this switch.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>

namespace {

const char* const kSender = "RowLookup";

std::atomic<double> g_similarityFactor{1.0};

QString Cut255(const QString& s) { return StoredNameForm(s); }

// Penalised similarity of two names that carry different numbers ("Symphony
// No. 5" against "No. 6", numbering similarity n), so numbered albums and
// titles stay apart.
int ApplyNumberingPenalty(int score, int n)
{
    if (n > 95)
        return score / 2;
    if (n > 85)
        return int(std::nearbyint(score - score * 0.1));
    if (n > 75)
        return int(std::nearbyint(score - score * 0.05));
    return score;
}

int ApplyNumberingPenalty(int score, const QString& a, const QString& b)
{
    return ApplyNumberingPenalty(score, GetNumberingSimilarity(a, b));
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
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select ArtistName from artist where artistid = ? and main=1 and deleted=0");
    q->Params = {artistId};
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

QString MainAlbumName(int albumId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select AlbumName from album where albumid = ? and main=1 and deleted=0");
    q->Params = {albumId};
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
// switch to another library never continues the previous file's ids, and
// when another program wrote to the library before this one writes again.
const bool g_listenerInstalled = [] {
    AddOpenConnectionListener([] { ResetIdCounters(); });
    TMP3UNIDacConnection::AddChangedElsewhereListener([] { ResetIdCounters(); });
    return true;
}();

int ReadMaxPlusOne(const QString& sql, const char* what)
{
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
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

// What one look-up judges its candidates against.
struct TFuzzyReference {
    QString name;
    TSimilarityForm form;
    QString albumKey; // the album collation key, for albums only
    bool album = false;
    bool isArtistTable = false;
    int threshold = 0;
};

// Judges candidate names one after the other in the order of their rows: the
// first exact match ends the walk; otherwise the first of the candidates with
// the best score above the threshold is the similar one. A candidate's score
// is its name similarity, lowered by the numbering penalty (not for artists).
class TCandidateJudge {
public:
    explicit TCandidateJudge(const TFuzzyReference& reference) : m_ref(reference) {}

    // The candidate of row recNo (1-based), trimmed; false when it is an
    // exact match, which ends the walk.
    bool Judge(const QString& candidate, int recNo)
    {
        const int cmp = m_ref.album ? CompareTextWide(AlbumNameCollationKey(candidate), m_ref.albumKey)
                                    : CompareTextWide(candidate, m_ref.name);
        if (cmp == 0) {
            m_exactRecNo = recNo;
            return false;
        }
        // Most candidates of a large library are far off: their letters alone
        // show it, before any score is worked out.
        if (NameSimilarityAtMost(candidate, m_ref.form, m_ref.threshold))
            return true;
        // A candidate at or below the threshold can never be the answer, and
        // the numbering penalty only lowers a score: such candidates are
        // passed over before the penalty is worked out (the outcome stays the
        // same).
        TNameScores& scores = NameScoresOf(candidate, m_ref.name);
        int score = scores.raw;
        if (score <= m_ref.threshold)
            return true;
        if (score > m_best && !m_ref.isArtistTable) {
            if (scores.penalised == kNoScore)
                scores.penalised = ApplyNumberingPenalty(score, candidate, m_ref.name);
            score = scores.penalised;
        }
        if (score > m_best) {
            m_best = score;
            m_bestRecNo = recNo;
        }
        return true;
    }

    TFuzzyOutcome Outcome() const
    {
        if (m_exactRecNo > 0)
            return {LocateExact, m_exactRecNo};
        if (m_bestRecNo > 0 && m_ref.threshold < m_best)
            return {LocateSimilar, m_bestRecNo};
        return {};
    }

private:
    const TFuzzyReference& m_ref;
    int m_best = -1;
    int m_bestRecNo = 0;
    int m_exactRecNo = 0;
};

TFuzzyOutcome JudgeCandidates(TMP3UniDACQuery& rows, TField* nameField, const TFuzzyReference& reference)
{
    TCandidateJudge judge(reference);
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!judge.Judge(nameField->AsString().trimmed(), rows.RecNo()))
            break;
    return judge.Outcome();
}

// ---- The kept candidate names of TFuzzyLookupCache ----
//
// Whether a look-up finds nothing does not depend on the order of its
// candidates: it finds nothing exactly when no candidate is an exact match
// and none scores above the threshold after the penalty (the best score is
// the highest penalised score of the candidates above the threshold, in any
// order). So the kept names of a statement are a set, keyed by row id, and
// only a look-up that may find something reads its rows as before.

// What GetNumberingSimilarity reads of a name (NumberingPartsOf), in the
// forms its comparisons take: a look-up compares one name with thousands.
struct TNumberingKeys {
    QString numbers;
    QString upperTrimmed; // CompareTextWide is 0 exactly when these are equal
    // Hashes of the two: texts with different hashes differ, told without
    // reading them.
    size_t numbersHash = 0;
    size_t upperTrimmedHash = 0;
    bool coreDiffers = false;
    TSimilarityForm coreForm;
};

TNumberingKeys NumberingKeysOf(const QString& name)
{
    const TNumberingParts parts = NumberingPartsOf(name);
    TNumberingKeys keys;
    keys.numbers = parts.Numbers;
    keys.upperTrimmed = UpperCaseText(parts.Trimmed);
    keys.numbersHash = qHash(keys.numbers);
    keys.upperTrimmedHash = qHash(keys.upperTrimmed);
    keys.coreDiffers = parts.CoreDiffers;
    keys.coreForm = SimilarityFormFor(parts.Core);
    return keys;
}

// NumberingSimilarityOfParts from the keys (the same answer: its first two
// tests both answer 0, the cheaper goes first; GetNameSimilarity of the
// cores is the score of their compared forms).
int NumberingSimilarityOfKeys(const TNumberingKeys& a, const TNumberingKeys& b)
{
    if ((a.numbersHash == b.numbersHash && a.numbers == b.numbers)
        || (a.upperTrimmedHash == b.upperTrimmedHash && a.upperTrimmed == b.upperTrimmed))
        return 0;
    if (a.coreDiffers || b.coreDiffers)
        return NameSimilarityOfForms(a.coreForm, b.coreForm);
    return 0;
}

// One kept candidate: its name as the names walk reads it (trimmed), the form
// its exact match compares (upper-cased), and its letters for the bound.
struct TKeptCandidate {
    qint64 rowId = 0;
    QString name;
    // The name key's first and last two characters, ASCII letters folded as
    // LIKE folds them; empty when the key is shorter than four (or NULL).
    QString ends;
    QString exactKey;
    TSimilarityForm form;
    TSimilarityLetters letters;
    TNumberingKeys numbering;
    // Whether it is in a group of TKeptStatement::groups (a name key too
    // short for a pattern leaves it out), and its place in the group's
    // bucket of its form's length.
    bool grouped = false;
    size_t slot = 0;
    // No letter count above 255: its letter bytes are its counts.
    bool bytesExact = false;
};

// A name's letter counts of TSimilarityLetters, each at most 255: a count
// can only come closer to the other name's, so the sum of their differences
// is at most that of the full counts.
struct alignas(16) TLetterBytes {
    quint8 Counts[64];
};

TLetterBytes LetterBytesOf(const TSimilarityLetters& letters)
{
    TLetterBytes b;
    for (int i = 0; i < 64; ++i)
        b.Counts[i] = quint8(std::min<int>(letters.Counts[i], 255));
    return b;
}

bool LetterBytesExact(const TSimilarityLetters& letters)
{
    for (int i = 0; i < 64; ++i)
        if (letters.Counts[i] > 255)
            return false;
    return true;
}

// The sum of the differences of two names' letter bytes.
int LetterDifferences(const TLetterBytes& a, const TLetterBytes& b)
{
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(a.Counts + i));
        const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(b.Counts + i));
        sum = _mm_add_epi64(sum, _mm_sad_epu8(x, y));
    }
    return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum));
#else
    int sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += std::abs(int(a.Counts[i]) - int(b.Counts[i]));
    return sum;
#endif
}

// The candidates of one form length, their letters side by side: a look-up
// passes over most of them in one sweep through memory.
struct TLengthBucket {
    std::vector<TLetterBytes> letters;
    std::vector<size_t> rowIndex; // of each in TKeptStatement::rows
};

// The candidates a look-up may judge: how many have each exact key, and the
// candidates by the length of their compared form.
struct TCandidateGroup {
    QHash<QString, int> exactKeys;
    std::map<int, TLengthBucket> byLength;
};

// The score NameSimilarityAtMost's bound leaves two names of which the longer
// form is longest units long and the larger letter surplus is surplus (the
// same expression; it never grows with the surplus).
int LetterBound(int surplus, int longest)
{
    return int(std::nearbyint(double(longest - surplus) / double(longest) * 100.0));
}

// True when two names whose compared forms are m and n units long cannot
// score above limit, whatever their letters: NameSimilarityAtMost of their
// letters then says so too. Its bound is that of the larger surplus of the
// two letter counts, which is at least the difference of the lengths (the
// surpluses differ by it and neither is negative), and a larger surplus
// never gives a higher bound; the cases of an empty form are its own.
bool LengthsRuleOut(int m, int n, int limit)
{
    if (m == 0 && n == 0)
        return 100 <= limit;
    if (m == 0 || n == 0)
        return 0 <= limit;
    return LetterBound(std::abs(m - n), std::max(m, n)) <= limit;
}

// The largest sum of letter byte differences (LetterDifferences) that a
// candidate of form length m may show against a name of form length n and
// still score above limit; m and n not 0, and LengthsRuleOut(m, n, limit)
// false. With full counts the differences d and the lengths' difference l
// have the same parity, and NameSimilarityAtMost bounds the score by the
// larger surplus s = (d + l) / 2. A candidate with more byte differences has
// d above that sum as well, so s beyond the largest surplus whose bound is
// above limit: NameSimilarityAtMost passes it over.
int MostLetterDifferences(int m, int n, int limit)
{
    const int longest = std::max(m, n);
    const int l = std::abs(m - n);
    int most = l;
    while (most < longest && LetterBound(most + 1, longest) > limit)
        ++most;
    return 2 * most + 1 - l;
}

QString ExactKeyOf(const QString& candidate, bool album)
{
    // CompareTextWide is 0 exactly when both upper-cased texts are equal.
    return UpperCaseText(album ? AlbumNameCollationKey(candidate) : candidate);
}

// What LIKE 'he%ta' (no wildcard in "he" and "ta", no escape) asks of a key
// of at least four characters, as a text to compare: its ends with the ASCII
// letters folded, as SQLite's LIKE compares them.
QString KeyEnds(const QString& key)
{
    if (key.size() < 4)
        return QString();
    QString e = key.left(2) + key.right(2);
    for (QChar& c : e)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return e;
}

// The candidates of one statement with its bound values. A statement kept by
// the key's ends (keyColumn set) holds every row of its condition, and a
// look-up takes those whose key fits its pattern from the index by ends:
// the candidates of an album are read once for all the patterns its look-ups
// ask for.
struct TKeptStatement {
    QString table;     // lower case, as the change log holds it
    QString condition; // the statement's condition, without " where "
    QString column;
    QString keyColumn;
    QVariantList params;
    bool album = false;
    std::vector<TKeptCandidate> rows;
    QHash<qint64, size_t> indexOf;
    // The rows by their key's ends (for a statement kept by them), else all
    // rows in the group of the empty text.
    QHash<QString, TCandidateGroup> groups;
    size_t logPosition = 0;        // the change log read up to here

    QString GroupOf(const TKeptCandidate& c) const { return keyColumn.isEmpty() ? QString() : c.ends; }

    void Add(qint64 rowId, const QString& readName, const QVariant& key = QVariant())
    {
        TKeptCandidate c;
        c.rowId = rowId;
        c.name = readName.trimmed();
        if (!keyColumn.isEmpty() && !key.isNull())
            c.ends = KeyEnds(key.toString());
        c.exactKey = ExactKeyOf(c.name, album);
        c.form = SimilarityFormFor(c.name);
        c.letters = SimilarityLettersOf(c.form);
        c.bytesExact = LetterBytesExact(c.letters);
        c.numbering = NumberingKeysOf(c.name);
        c.grouped = keyColumn.isEmpty() || !c.ends.isEmpty();
        if (c.grouped) {
            TCandidateGroup& group = groups[GroupOf(c)];
            ++group.exactKeys[c.exactKey];
            TLengthBucket& bucket = group.byLength[int(c.form.size())];
            c.slot = bucket.rowIndex.size();
            bucket.rowIndex.push_back(rows.size());
            bucket.letters.push_back(LetterBytesOf(c.letters));
        }
        indexOf.insert(rowId, rows.size());
        rows.push_back(std::move(c));
    }

    void Remove(qint64 rowId)
    {
        const auto it = indexOf.find(rowId);
        if (it == indexOf.end())
            return;
        const size_t i = it.value();
        indexOf.erase(it);
        if (rows[i].grouped)
            Ungroup(rows[i]);
        if (i + 1 != rows.size()) {
            rows[i] = std::move(rows.back());
            indexOf[rows[i].rowId] = i;
            if (rows[i].grouped)
                groups[GroupOf(rows[i])].byLength[int(rows[i].form.size())].rowIndex[rows[i].slot] = i;
        }
        rows.pop_back();
    }

    void Ungroup(const TKeptCandidate& c)
    {
        const auto g = groups.find(GroupOf(c));
        if (g == groups.end())
            return;
        auto e = g->exactKeys.find(c.exactKey);
        if (e != g->exactKeys.end() && --e.value() <= 0)
            g->exactKeys.erase(e);
        const auto b = g->byLength.find(int(c.form.size()));
        if (b != g->byLength.end()) {
            TLengthBucket& bucket = b->second;
            const size_t last = bucket.rowIndex.size() - 1;
            if (c.slot != last) {
                // The last one of the bucket takes the freed place.
                bucket.rowIndex[c.slot] = bucket.rowIndex[last];
                bucket.letters[c.slot] = bucket.letters[last];
                rows[bucket.rowIndex[c.slot]].slot = c.slot;
            }
            bucket.rowIndex.pop_back();
            bucket.letters.pop_back();
            if (bucket.rowIndex.empty())
                g->byLength.erase(b);
        }
        if (g->byLength.empty())
            groups.erase(g);
    }

    // Reads the rows (all, or those of rowIds) that the statement selects.
    void Read(TMP3UNIDacConnection* connection, const QList<qint64>& rowIds, bool all)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly, connection);
        const QString columns = keyColumn.isEmpty() ? column : column + QStringLiteral(", ") + keyColumn;
        if (all) {
            q->SQL = QStringLiteral("Select rowid, %1 from %2 where %3").arg(columns, table, condition);
            q->Params = params;
        } else {
            // The row ids as one bound value: the text stays the same.
            QStringList ids;
            ids.reserve(rowIds.size());
            for (qint64 id : rowIds)
                ids << QString::number(id);
            // "not indexed": each row is sought by its id. An index of the
            // condition's columns (the album's, for a title) would be walked
            // for every id instead, over all the rows the condition selects.
            q->SQL = QStringLiteral("Select rowid, %1 from %2 not indexed where rowid in (select value from json_each(?)) and (%3)")
                         .arg(columns, table, condition);
            q->Params = QVariantList{QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')} + params;
        }
        q->Open();
        for (; !q->Eof(); q->Next())
            Add(q->Fields(0)->AsLargeInt(), q->Fields(1)->AsString(), keyColumn.isEmpty() ? QVariant() : q->Fields(2)->Value());
    }
};

struct TChange {
    int table; // index into TLookupCacheState::tables
    qint64 rowId;
};

struct TLookupCacheState {
    TMP3UNIDacConnection* connection = nullptr;
    sqlite3* db = nullptr;
    Qt::HANDLE thread = nullptr;
    // Rows changed by this connection while the cache lives, in order.
    std::vector<TChange> log;
    QStringList tables;
    // A rollback undoes changes without reporting the rows again.
    bool rolledBack = false;
    qint64 dataVersion = -1;
    QHash<QString, std::shared_ptr<TKeptStatement>> statements;
    int answered = 0;

    int TableIndex(const char* name)
    {
        const QString t = QString::fromUtf8(name).toLower();
        int i = int(tables.indexOf(t));
        if (i < 0) {
            tables << t;
            i = int(tables.size()) - 1;
        }
        return i;
    }

    void Forget()
    {
        statements.clear();
        log.clear();
        rolledBack = false;
    }
};

// The live cache of this process (one at a time, on one thread).
TLookupCacheState* g_lookupCache = nullptr;
std::atomic<int> g_lookupCacheAnswered{0};

// Called before every row a statement of the connection inserts, changes or
// deletes (also rows deleted all at once or replaced on a conflict, which the
// plain update hook leaves out): the row ids before and after.
void OnRowChanging(void* arg, sqlite3*, int op, const char*, const char* table, sqlite3_int64 before, sqlite3_int64 after)
{
    auto* state = static_cast<TLookupCacheState*>(arg);
    const int t = state->TableIndex(table);
    if (op != SQLITE_INSERT)
        state->log.push_back({t, before});
    if (op != SQLITE_DELETE && (op == SQLITE_INSERT || after != before))
        state->log.push_back({t, after});
}

void OnRollback(void* arg) { static_cast<TLookupCacheState*>(arg)->rolledBack = true; }

int OnStatement(unsigned, void* arg, void*, void* text)
{
    // "rollback to" a savepoint reverts rows without a report (a full
    // rollback also reaches OnRollback).
    const char* p = static_cast<const char*>(text);
    while (p && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    if (p && qstrnicmp(p, "rollback", 8) == 0)
        static_cast<TLookupCacheState*>(arg)->rolledBack = true;
    return 0;
}

qint64 DataVersion(TMP3UNIDacConnection* connection)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = QStringLiteral("pragma data_version");
    q->Open();
    return q->IsEmpty() ? -1 : q->Fields(0)->AsLargeInt();
}

// The kept candidates of a statement, brought up to date, or nullptr when no
// cache serves this look-up.
TKeptStatement* KeptCandidates(TMP3UNIDacConnection* connection, const QString& table, const QString& column,
                               const QString& condition, const QVariantList& params, bool album, const QString& keyColumn = QString())
{
    TLookupCacheState* state = g_lookupCache;
    if (!state || state->connection != connection || state->thread != QThread::currentThreadId()
        || connection->Handle() != state->db)
        return nullptr;
    // A commit of another connection changes rows unseen.
    const qint64 version = DataVersion(connection);
    if (state->rolledBack || version != state->dataVersion) {
        state->Forget();
        state->dataVersion = version;
    }
    // A bound on memory: the names are read again when needed.
    if (state->log.size() > 4000000 || state->statements.size() > 512)
        state->Forget();
    QString key = table + QLatin1Char('\x1f') + column + QLatin1Char('\x1f') + keyColumn + QLatin1Char('\x1f') + condition;
    for (const QVariant& v : params)
        key += QLatin1Char('\x1f') + QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
    std::shared_ptr<TKeptStatement> kept = state->statements.value(key);
    if (!kept) {
        // Kept only once read in full (a failed read keeps nothing).
        kept = std::make_shared<TKeptStatement>();
        kept->table = table.toLower();
        kept->column = column;
        kept->keyColumn = keyColumn;
        kept->condition = condition;
        kept->params = params;
        kept->album = album;
        kept->logPosition = state->log.size();
        kept->Read(connection, {}, true);
        state->statements.insert(key, kept);
        return kept.get();
    }
    const int tableIndex = int(state->tables.indexOf(kept->table));
    QList<qint64> changed;
    if (tableIndex >= 0) {
        QSet<qint64> seen;
        for (size_t i = kept->logPosition; i < state->log.size(); ++i) {
            const TChange& c = state->log[i];
            if (c.table == tableIndex && !seen.contains(c.rowId)) {
                seen.insert(c.rowId);
                changed << c.rowId;
            }
        }
    }
    if (!changed.isEmpty()) {
        // A failed read forgets the statement's names: they are read anew.
        state->statements.remove(key);
        for (qint64 id : changed)
            kept->Remove(id);
        constexpr qsizetype kChunk = 500;
        for (qsizetype i = 0; i < changed.size(); i += kChunk)
            kept->Read(connection, changed.mid(i, kChunk), false);
        state->statements.insert(key, kept);
    }
    kept->logPosition = state->log.size();
    return kept.get();
}

// Whether the kept candidates hold one that the look-up could settle on: an
// exact match, or one whose score is above the threshold also after the
// numbering penalty (what TCandidateJudge finds, in any order).
// ends: for a statement kept by the key's ends, the ends the pattern asks for;
// only the candidates with those are judged.
bool KeptCandidatesMayMatch(const TKeptStatement& kept, const TFuzzyReference& reference, const QString& ends = QString())
{
    const auto group = kept.groups.constFind(kept.keyColumn.isEmpty() ? QString() : ends);
    if (group == kept.groups.constEnd())
        return false;
    if (group->exactKeys.contains(ExactKeyOf(reference.name, reference.album)))
        return true;
    const TSimilarityLetters letters = SimilarityLettersOf(reference.form);
    const TNumberingKeys numbering = NumberingKeysOf(reference.name);
    const int threshold = reference.threshold;
    // Only the candidates whose form length leaves a score above the
    // threshold possible are judged, and of those only the ones whose
    // letters do: the others are passed over by the letters' bound anyway.
    const TLetterBytes bytes = LetterBytesOf(letters);
    const bool bytesExact = LetterBytesExact(letters);
    for (const auto& [length, bucket] : group->byLength) {
        if (LengthsRuleOut(length, letters.Length, threshold))
            continue;
        // (With an empty form the length alone decides, as it does for
        // NameSimilarityAtMost: every candidate of the bucket goes on.)
        const int most = length == 0 || letters.Length == 0 ? std::numeric_limits<int>::max()
                                                            : MostLetterDifferences(length, letters.Length, threshold);
        for (size_t k = 0; k < bucket.rowIndex.size(); ++k) {
            if (LetterDifferences(bucket.letters[k], bytes) > most)
                continue;
            const TKeptCandidate& c = kept.rows[bucket.rowIndex[k]];
            // With both names' bytes their counts, the test above was that
            // of NameSimilarityAtMost (see MostLetterDifferences).
            if (!(c.bytesExact && bytesExact) && NameSimilarityAtMost(c.letters, letters, threshold))
                continue;
            const int raw = NameSimilarityOfForms(c.form, reference.form);
            if (raw <= threshold)
                continue;
            if (reference.isArtistTable
                || ApplyNumberingPenalty(raw, NumberingSimilarityOfKeys(c.numbering, numbering)) > threshold)
                return true;
        }
    }
    return false;
}

} // namespace

TFuzzyLookupCache::TFuzzyLookupCache()
{
    // The row reports need SQLite's pre-update hook (Debian's library has it).
    if (g_lookupCache || !GlobalConnection || !GlobalConnection->Connected()
        || !sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK"))
        return;
    auto* state = new TLookupCacheState;
    state->connection = GlobalConnection;
    state->db = GlobalConnection->Handle();
    state->thread = QThread::currentThreadId();
    sqlite3_preupdate_hook(state->db, &OnRowChanging, state);
    sqlite3_rollback_hook(state->db, &OnRollback, state);
    sqlite3_trace_v2(state->db, SQLITE_TRACE_STMT, &OnStatement, state);
    g_lookupCache = state;
    m_owner = true;
}

TFuzzyLookupCache::~TFuzzyLookupCache()
{
    if (!m_owner)
        return;
    TLookupCacheState* state = g_lookupCache;
    g_lookupCache = nullptr;
    // The handle is the same unless the connection was opened anew (then the
    // hooks went with the old one).
    if (state->connection == GlobalConnection && state->connection->Handle() == state->db) {
        sqlite3_preupdate_hook(state->db, nullptr, nullptr);
        sqlite3_rollback_hook(state->db, nullptr, nullptr);
        sqlite3_trace_v2(state->db, 0, nullptr, nullptr);
    }
    g_lookupCacheAnswered += state->answered;
    delete state;
}

int TFuzzyLookupCache::Answered() { return g_lookupCacheAnswered.load(); }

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
    // For a pattern of plain characters: the condition without it and the
    // key's ends it asks for, so that the kept candidates serve every
    // pattern under the same condition.
    QString patternEnds;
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
        static const QRegularExpression kSpecial(QStringLiteral("[%_\\[\\^!']"));
        // The condition without the pattern must mean the same with the
        // pattern's test taken apart from it: no "or" of its own at its top.
        static const QRegularExpression kOr(QStringLiteral("\\bor\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!kSpecial.match(key.left(2) + key.right(2)).hasMatch() && !kOr.match(extraCondition).hasMatch())
            patternEnds = KeyEnds(key);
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

    TFuzzyReference reference;
    reference.name = Cut255(Cut255(name));
    reference.album = album;
    reference.albumKey = album ? AlbumNameCollationKey(reference.name) : QString();
    reference.form = SimilarityFormFor(reference.name);
    reference.isArtistTable = table.compare(QLatin1String("artist"), Qt::CaseInsensitive) == 0;
    reference.threshold = GetSimilarityThreshold(reference.name, GetActiveSimilarityFactor());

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
        bool mayMatch = true;
        TKeptStatement* kept = nullptr;
        if (!patternEnds.isEmpty()) {
            QString condition = QStringLiteral("deleted = 0 ");
            if (!extraCondition.isEmpty())
                condition += QLatin1Char(' ') + extraCondition;
            kept = KeptCandidates(query.Connection, table, ciColumn, condition, extraParams, album, keyColumn);
        } else {
            kept = KeptCandidates(query.Connection, table, ciColumn, where.mid(7), params, album);
        }
        if (kept) {
            mayMatch = KeptCandidatesMayMatch(*kept, reference, patternEnds);
            ++g_lookupCache->answered;
        } else {
            auto names = CreateQuery(TQueryMode::ReadOnly, query.Connection);
            names->SQL = QStringLiteral("Select %1 from %2").arg(ciColumn, table) + where;
            names->Params = params;
            names->Open();
            mayMatch = !names->IsEmpty() && JudgeCandidates(*names, names->Fields(0), reference).result != LocateNotFound;
        }
        if (!mayMatch) {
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
    const TFuzzyOutcome outcome = JudgeCandidates(query, nameField, reference);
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
    auto q = CreateQuery(TQueryMode::Editable);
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
    auto q = CreateQuery(TQueryMode::Editable);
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
        auto m = CreateQuery(TQueryMode::Editable);
        m->SQL = QStringLiteral("select * from album where albumid = ? and main=1 and deleted=0");
        m->Params = {id};
        m->Open();
        if (!m->IsEmpty() && m->FieldByName(QStringLiteral("trackcount"))->AsInteger() < 1) {
            if (!m->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
                // Keep the committed state as a deleted copy, so a rollback or
                // the commit can still tell what the album was.
                auto copy = CreateQuery(TQueryMode::Editable);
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
    auto q = CreateQuery(TQueryMode::Editable);
    const int r = LocateByName(QStringLiteral("Title"), n, *q, QStringLiteral("TrackNameCI"),
                               QStringLiteral("TrackNameKey"), keyMode, QStringLiteral(" and albumid = ?"), {albumId});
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
    auto q = CreateQuery(TQueryMode::ReadOnly);
    const int r = LocateByName(QStringLiteral("Title"), name.trimmed(), *q, QStringLiteral("TrackNameCI"),
                               QStringLiteral("TrackNameKey"), keyMode, QStringLiteral(" and artistid = ?"), {artistId});
    return r != LocateNotFound ? q->FieldByName(QStringLiteral("TrackID"))->AsInteger() : -1;
}

bool FindAlbumByName(int artistId, const QString& name, int& folderId, int& albumId)
{
    const QString extra = artistId == -1 ? QStringLiteral(" and (Sampler=1) ")
                                         : QStringLiteral(" and ArtistID = %1 and (Sampler = 0) ").arg(artistId);
    auto q = CreateQuery(TQueryMode::ReadOnly);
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
    auto q = CreateQuery(TQueryMode::ReadOnly);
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
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select sortorder from folders where deleted = 0 order by sortorder");
        q->Open();
        if (!q->IsEmpty()) {
            q->Last();
            int l1, l2, l3;
            DecodeFolderSortOrder(q->Fields(0)->AsInteger(), l1, l2, l3);
            level1 = l1 + 1;
        }
    }
    auto q = CreateQuery(TQueryMode::Editable);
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
    auto q = CreateQuery(TQueryMode::ReadOnly);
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
