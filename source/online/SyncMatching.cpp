/*
 * Matches library albums with online albums, and their tracks with each other. MatchAlbumList
 * gives each library album its candidates, picks one and hands the assignment text from
 * ScoreAlbumMatch to ApplyAssignment, which turns it into track candidates; RematchAlbum repeats
 * this for the chosen album alone. TAlbumRows comes after that, since it reads the chosen
 * candidates to find online tracks without a partner. Scores are shared through one process-wide
 * cache. Candidates point into the online list, which therefore has to outlive them.
 */
#include "online/SyncMatching.h"

#include "database/NameForms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kSecondsPerDay = 86400.0;

int RoundScore(double v) { return int(std::lround(v)); }

// Keys of one local track's candidates: lower is better, 0..1000.
struct TCandidateKey {
    int Key;
    int Index;
};

// Rates one pair from 0 to 1 with weights that add up to 1. albumSimilarity comes in as a
// fraction, not as a percentage.
double TrackPairScore(double albumSimilarity, const TTrackItem& local, const TTrackItem& online)
{
    // Weak titles are pushed down further than in proportion: 0.6 counts as 0.3, and 0.4 as only
    // 0.08.
    double n = GetNameSimilarity(local.Title, online.Title) / 100.0;
    if (n < 0.5)
        n /= 5.0;
    else if (n < 0.7)
        n /= 2.0;
    double t;
    // An unknown number neither proves nor rules out the pair, so it gets 0.7 in place of 1 or 0.
    if (local.TrackNumber <= 0 || online.TrackNumber == 0)
        t = 0.7;
    else
        t = local.TrackNumber == online.TrackNumber ? 1.0 : 0.0;
    const double onlineSeconds = online.Duration * kSecondsPerDay;
    double f;
    if (online.Duration == 0) {
        f = 1.0;
    } else {
        const double d = std::fabs(local.Duration - online.Duration) * kSecondsPerDay;
        // An online track of 200 s allows 10 s: a gap of 5 s gives 1 - 25/100/3 = 0.92, a gap of
        // 10 s still 0.67, anything beyond 0. Gaps up to about 3.8 s come out above 0.95 and count
        // as equal.
        const double tolerance = std::max(4.0, 0.05 * onlineSeconds);
        if (d > tolerance)
            f = 0.0;
        else
            f = 1.0 - d * d / (tolerance * tolerance) / 3.0;
        if (f > 0.95)
            f = 1.0;
    }
    return 0.03 * albumSimilarity + 0.35 * f + 0.22 * t + 0.4 * n;
}

} // namespace

// ---- Cache ----

TMatchCache::TMatchCache() { m_items.reserve(5000); }

TMatchCache& TMatchCache::Instance()
{
    static TMatchCache cache;
    return cache;
}

// The album ID and its tab come first because Purge searches by that prefix. Track titles, numbers
// and durations are not in the key, so after a change to them the old result is found until it is
// purged or scored again with useCache off.
QString TMatchCache::Key(const TAlbumItem& local, const TAlbumItem& online)
{
    const QChar tab(QLatin1Char('\t'));
    QString key = QString::number(local.LibraryAlbumID) + tab + local.Title + tab + QString::number(local.Tracks->Count()) + tab + online.ID + tab
                  + online.Title + tab + QString::number(online.Tracks->Count()) + tab;
    for (const TTrackItem* t : *local.Tracks)
        key += QString::number(t->LibraryTrackID) + tab;
    return key;
}

// The pointer leads into m_items, so copy what is needed before the next Store, Purge or Clear.
const TCacheItem* TMatchCache::Find(const QString& key) const
{
    const auto it = m_items.constFind(key.toUpper());
    return it == m_items.constEnd() ? nullptr : &it.value();
}

void TMatchCache::Store(const QString& key, const TCacheItem& item) { m_items.insert(key.toUpper(), item); }

void TMatchCache::Clear() { m_items.clear(); }

void TMatchCache::Purge(int libraryAlbumId)
{
    // The tab closes the number, so purging album 12 leaves album 123 alone.
    const QString prefix = QString::number(libraryAlbumId) + QLatin1Char('\t');
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it.key().startsWith(prefix))
            it = m_items.erase(it);
        else
            ++it;
    }
}

// ---- Scores ----

double ScoreTrackMatch(const TTrackItem& local, const TTrackItem& online)
{
    double n = GetNameSimilarity(local.Title, online.Title) / 100.0;
    if (n < 0.7)
        n /= 2.0;
    const double g = (local.TrackNumber == 0 || online.TrackNumber == 0 || local.TrackNumber == online.TrackNumber) ? 1.0 : 0.0;
    double w = 1.0;
    if (local.Duration != 0 || online.Duration != 0) {
        const double a = local.Duration * kSecondsPerDay;
        const double b = online.Duration * kSecondsPerDay;
        // Whole seconds are compared, and the squared gap is set against the longer track: 200 s
        // and 205 s give 1 - 25/205 = 0.88, while 200 s and 215 s give 0 because 225 exceeds 215.
        const double d = std::fabs(std::trunc(a) - std::trunc(b));
        const double longer = std::max(a, b);
        const double q = std::min(d * d, longer);
        w = longer > 0 ? 1.0 - q / longer : 1.0;
        if (w > 0.98)
            w = 1.0;
    }
    // A nearly equal title outweighs a wrong length: n = 1, w = 0 and g = 1 give 0.8, while n =
    // 0.9 gives only 0.5 in the same case.
    if (n > 0.95)
        return 0.75 * n + 0.2 * w + 0.05 * g;
    return 0.5 * n + 0.45 * w + 0.05 * g;
}

// Switching useCache off skips only the lookup; the fresh result still replaces the stored one. An
// album without tracks returns the initial result uncached. pump runs once per track pair and must
// not change the two track lists, whose counts and indexes are in use.
TAlbumMatch ScoreAlbumMatch(const TAlbumItem& local, const TAlbumItem& online, bool useCache, const std::function<void()>& pump)
{
    TAlbumMatch result;
    if (local.Tracks->IsEmpty() || online.Tracks->IsEmpty())
        return result;
    const QString key = TMatchCache::Key(local, online);
    if (useCache) {
        if (const TCacheItem* hit = TMatchCache::Instance().Find(key)) {
            result.Score = hit->Score;
            result.Assigned = hit->Assigned;
            result.Unassigned = hit->Unassigned;
            result.Assignment = hit->Assignment;
            return result;
        }
    }
    const double a = GetNameSimilarity(local.Title, online.Title) / 100.0;
    const int localCount = local.Tracks->Count();
    const int onlineCount = online.Tracks->Count();

    // Per local track its candidates, best first. The sort is stable, so
    // among equal keys the catalogue order stays and the outcome never
    // depends on the sort.
    std::vector<std::vector<TCandidateKey>> lists(static_cast<size_t>(localCount));
    for (int i = 0; i < localCount; ++i) {
        auto& list = lists[size_t(i)];
        list.reserve(size_t(std::max(onlineCount, 100)));
        const TTrackItem& lt = *local.Tracks->GetItem(i);
        for (int j = 0; j < onlineCount; ++j) {
            const double s = TrackPairScore(a, lt, *online.Tracks->GetItem(j));
            // Turned round so that an ascending sort puts the best first: a score of 0.92 becomes
            // key 80.
            list.push_back({1000 - RoundScore(1000.0 * s), j});
            if (pump)
                pump();
        }
        std::stable_sort(list.begin(), list.end(), [](const TCandidateKey& x, const TCandidateKey& y) { return x.Key < y.Key; });
    }
    // The key of catalogue track j in a local track's list (-1 once taken).
    std::vector<std::vector<int>> keyOf(size_t(localCount), std::vector<int>(size_t(onlineCount), -1));
    for (int i = 0; i < localCount; ++i)
        for (const TCandidateKey& c : lists[size_t(i)])
            keyOf[size_t(i)][size_t(c.Index)] = c.Key;
    std::vector<char> taken(size_t(onlineCount), 0);

    double total = 0;
    for (int i = 0; i < localCount; ++i) {
        int chosen = -1;
        int chosenKey = 0;
        for (const TCandidateKey& c : lists[size_t(i)]) {
            // The list is sorted, so the first candidate below 25 percent (key above 750) ends the
            // search.
            if ((1000 - c.Key) / 10.0 < 25.0)
                break;
            if (taken[size_t(c.Index)])
                continue;
            // Leaves the online track to a later local track that fits it strictly better: with
            // key 100 here and 40 further down, this track moves on to its next candidate. On
            // equal keys the earlier local track keeps it.
            bool laterBetter = false;
            for (int k = i + 1; k < localCount && !laterBetter; ++k) {
                const int other = keyOf[size_t(k)][size_t(c.Index)];
                laterBetter = other >= 0 && other < c.Key;
            }
            if (laterBetter)
                continue;
            chosen = c.Index;
            chosenKey = c.Key;
            break;
        }
        if (chosen < 0) {
            // Each local track writes one field, hit or not, because ApplyAssignment pairs fields
            // and tracks by position. Key 80 on online track 3 writes "3:92,".
            result.Assignment += QStringLiteral("-1,");
            ++result.Unassigned;
            continue;
        }
        const double percent = (1000 - chosenKey) / 10.0;
        ++result.Assigned;
        total += percent;
        result.Assignment += QString::number(chosen) + QLatin1Char(':') + QString::number(RoundScore(percent)) + QLatin1Char(',');
        taken[size_t(chosen)] = 1;
        for (int k = i + 1; k < localCount; ++k)
            keyOf[size_t(k)][size_t(chosen)] = -1;
    }
    result.Score = result.Assigned > 0 ? total / result.Assigned : 0.0;

    int highest = 0;
    for (const TTrackItem* t : *local.Tracks)
        highest = std::max(highest, t->TrackNumber);
    // Estimates the full length of the local album: eight tracks numbered up to 12 count as 12. A
    // number more than 30 above the track count is disregarded.
    int g = std::max(localCount, highest);
    if (std::abs(g - localCount) > 30)
        g = localCount;
    // With g = 12 against 16 online tracks the score is multiplied by 1 - 4/16 = 0.75, and the
    // factor stops at 0.5. Up to seven local tracks against six or more online ones are exempt, so
    // a few songs from a long album are not marked down.
    if (localCount > 7 || onlineCount < 6)
        result.Score *= std::max(0.5, 1.0 - double(std::abs(g - onlineCount)) / double(std::max(g, onlineCount)));

    TCacheItem item;
    item.Assigned = result.Assigned;
    item.Unassigned = result.Unassigned;
    item.Assignment = result.Assignment;
    item.Score = result.Score;
    TMatchCache::Instance().Store(key, item);
    return result;
}

// "3:92,-1," gives two valid fields, index 3 with score 92 and index -1. An unreadable field stays
// in the list with Valid false, which keeps the later fields on their tracks.
QList<TAssignmentField> ParseAssignment(const QString& assignment)
{
    QList<TAssignmentField> fields;
    QStringList parts = assignment.split(QLatin1Char(','));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        TAssignmentField f;
        const int colon = part.indexOf(QLatin1Char(':'));
        bool ok = false;
        f.Index = (colon < 0 ? part : part.left(colon)).trimmed().toInt(&ok);
        f.Valid = ok;
        if (ok && colon >= 0) {
            bool scoreOk = false;
            f.Score = part.mid(colon + 1).trimmed().toInt(&scoreOk);
            if (!scoreOk)
                f.Score = 0; // an unreadable score counts as none
        }
        fields << f;
    }
    return fields;
}

// The ID alone is not enough: a multi-disc album needs the online part with its own disc number, a
// single disc an online album that is not split.
bool IsStoredMatch(const TAlbumItem& local, const TAlbumItem& online)
{
    if (local.StoredID.isEmpty() || online.ID.compare(local.StoredID, Qt::CaseInsensitive) != 0)
        return false;
    if (local.DiscCount <= 1)
        return !online.IsDiscPart;
    return local.DiscNumber == online.DiscNumber && online.IsDiscPart;
}

TAlbumItem* ChosenOnlineAlbum(const TAlbumItem& local)
{
    const TAmbiguousItem* c = local.Candidates->GetItem(local.ChosenCandidate);
    return c ? c->Album : nullptr;
}

TTrackItem* AssignedOnlineTrack(const TTrackItem& local)
{
    const TAmbiguousItem* c = local.Candidates->GetItem(local.ChosenCandidate);
    return c ? c->Track : nullptr;
}

void ApplyAssignment(TAlbumItem& local, const TAlbumItem& online, const QString& assignment, bool setMarks, bool clearInvalid)
{
    const QList<TAssignmentField> fields = ParseAssignment(assignment);
    for (int k = 0; k < local.Tracks->Count() && k < fields.size(); ++k) {
        TTrackItem* t = local.Tracks->GetItem(k);
        const TAssignmentField& f = fields[k];
        TTrackItem* target = f.Valid ? online.Tracks->GetItem(f.Index) : nullptr;
        if (!target) {
            // An explicit -1 leaves the track untouched even with clearInvalid; only an unreadable
            // field or an index past the end resets it.
            if (clearInvalid && !(f.Valid && f.Index < 0)) {
                t->Candidates->Clear();
                t->ChosenCandidate = -1;
                t->Accepted = false;
            }
            continue;
        }
        t->Candidates->Clear();
        t->Candidates->Add(new TAmbiguousItem(f.Score, target, const_cast<TAlbumItem*>(&online), f.Index));
        t->ChosenCandidate = 0;
        // 46 is the lowest score that sets the mark, and a locked track keeps the mark it has.
        if (setMarks && !t->Locked)
            t->Accepted = f.Score > 45;
    }
}

void MatchAlbumList(TAlbumList& local, const TAlbumList& online, const TMatchControl& control)
{
    // A score has to exceed this, so 13 or 26 is the lowest that gets chosen.
    const int threshold = control.AlbumMode ? 12 : 25;
    auto cancelled = [&] { return control.Cancelled && control.Cancelled(); };
    for (int li = 0; li < local.Count(); ++li) {
        if (control.Pump)
            control.Pump();
        // Asked before the album is reset, so albums not reached keep their earlier candidates.
        if (cancelled())
            return;
        if (control.Progress)
            control.Progress(li);
        TAlbumItem* album = local.GetItem(li);
        album->Candidates->Clear();
        album->ChosenCandidate = -1;
        album->FirstCandidate = -1;
        album->Applied = false;
        album->Unconfirmed = true;
        for (TTrackItem* t : *album->Tracks) {
            t->Candidates->Clear();
            t->ChosenCandidate = -1;
        }

        int stored = -1;
        for (int oi = 0; oi < online.Count() && !cancelled(); ++oi)
            if (IsStoredMatch(*album, *online.GetItem(oi))) {
                stored = oi;
                break;
            }
        QString assignment;
        if (stored >= 0) {
            const TAlbumMatch m = ScoreAlbumMatch(*album, *online.GetItem(stored), true, control.Pump);
            assignment = m.Assignment;
            // Candidate n has to be online album n, since ChosenCandidate indexes both lists;
            // albums that were not scored therefore get an entry with 0.
            for (int oi = 0; oi < online.Count(); ++oi)
                album->Candidates->Add(new TAmbiguousItem(oi == stored ? RoundScore(m.Score) : 0, nullptr, online.GetItem(oi), oi));
            album->ChosenCandidate = stored;
        } else {
            QList<QString> assignments;
            int best = threshold;
            for (int oi = 0; oi < online.Count(); ++oi) {
                TAlbumItem* o = online.GetItem(oi);
                int score;
                // A stored match turns up here only when cancelling cut the search above short.
                // 999 beats any percentage, and the empty assignment tells the code below that the
                // tracks are still to be scored.
                if (IsStoredMatch(*album, *o)) {
                    score = 999;
                    assignments << QString();
                } else {
                    const TAlbumMatch m = ScoreAlbumMatch(*album, *o, true, control.Pump);
                    score = RoundScore(m.Score);
                    assignments << m.Assignment;
                }
                album->Candidates->Add(new TAmbiguousItem(score, nullptr, o, oi));
                if (score > best) {
                    best = score;
                    album->ChosenCandidate = oi;
                }
            }
            if (album->ChosenCandidate >= 0) {
                assignment = assignments[album->ChosenCandidate];
                if (assignment.isEmpty())
                    assignment = ScoreAlbumMatch(*album, *online.GetItem(album->ChosenCandidate), true, control.Pump).Assignment;
            }
        }
        album->FirstCandidate = album->ChosenCandidate;
        if (album->ChosenCandidate >= 0)
            ApplyAssignment(*album, *online.GetItem(album->ChosenCandidate), assignment, true, false);
    }
}

// Returns false before touching anything when no online album is chosen. The cache lookup is
// skipped so that tracks changed since the last run are scored afresh.
bool RematchAlbum(TAlbumItem& local, bool autoCheck)
{
    TAmbiguousItem* chosen = local.Candidates->GetItem(local.ChosenCandidate);
    if (!chosen || !chosen->Album)
        return false;
    for (TTrackItem* t : *local.Tracks) {
        t->Candidates->Clear();
        t->ChosenCandidate = -1;
    }
    const TAlbumMatch m = ScoreAlbumMatch(local, *chosen->Album, false);
    chosen->Score = RoundScore(m.Score);
    ApplyAssignment(local, *chosen->Album, m.Assignment, autoCheck, true);
    return true;
}

// ---- Placeholder rows ----

QString TAlbumRows::PlaceholderID() { return QString(QChar(0)); }

// The ID is one null character, which differs from an empty ID, so a track without an ID is not
// taken for a placeholder.
bool TAlbumRows::IsPlaceholder(const TTrackItem& t) { return t.ID == PlaceholderID(); }

TAlbumRows::TAlbumRows(const TAlbumItem& local)
{
    for (TTrackItem* t : *local.Tracks)
        m_rows << t;
    TAlbumItem* online = ChosenOnlineAlbum(local);
    if (!online)
        return;
    for (int i = 0; i < online->Tracks->Count(); ++i) {
        TTrackItem* ot = online->Tracks->GetItem(i);
        bool taken = false;
        for (const TTrackItem* t : *local.Tracks) {
            const TTrackItem* assigned = AssignedOnlineTrack(*t);
            // Equal IDs count as the same track even for different objects. Empty IDs are left
            // out, or two tracks without one would match.
            if (assigned && (assigned == ot || (!ot->ID.isEmpty() && assigned->ID.compare(ot->ID, Qt::CaseInsensitive) == 0))) {
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        auto placeholder = std::make_unique<TTrackItem>(PlaceholderID());
        // Gives the placeholder the shape of a matched track, so AssignedOnlineTrack finds its
        // online track too.
        placeholder->Candidates->Add(new TAmbiguousItem(100, ot, online, i));
        placeholder->ChosenCandidate = 0;
        // i rises, so rows already inserted stay in place: with online tracks 0 and 2 assigned in
        // order, the placeholder for 1 lands between the two local rows.
        if (i < m_rows.size())
            m_rows.insert(i, placeholder.get());
        else
            m_rows.append(placeholder.get());
        // m_placeholders owns the object and m_rows only points to it; moving the unique_ptr
        // leaves its address unchanged.
        m_placeholders.push_back(std::move(placeholder));
    }
}
