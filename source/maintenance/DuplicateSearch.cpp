/*
 * Finds groups of library titles that share a key and decides which title of a group to keep. One
 * SQL statement picks the keys that occur more than once and returns their titles sorted by key; a
 * single pass over the rows then cuts them into groups, which a duration filter may thin out.
 * Refreshing reads the same columns again by title id and leaves the grouping alone. Marking, the
 * text masks and the captions work on records already in memory. The functions share no state
 * beyond the database and the global settings.
 */
#include "maintenance/DuplicateSearch.h"

#include "core/Errors.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct TFolderInfo {
    QString Name;
    bool Sampler = false;
};

// Reads the whole folder table once, so that building a title costs a hash lookup and not another
// query per row.
QHash<int, TFolderInfo> LoadFolders()
{
    QHash<int, TFolderInfo> map;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select folderid, foldername, SamplerFolder from folders");
    q->Open();
    for (; !q->Eof(); q->Next())
        map.insert(q->Fields(0)->AsInteger(), {q->Fields(1)->AsString(), q->Fields(2)->AsInteger() != 0});
    return map;
}

bool TableHasColumn(const QString& table, const QString& column)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select count(*) from pragma_table_info(?) where lower(name) = lower(?)");
    q->Params = {table, column};
    q->Open();
    return !q->Eof() && q->Fields(0)->AsInteger() > 0;
}

bool TableExists(const QString& table)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select count(*) from sqlite_master where type = 'table' and lower(name) = lower(?)");
    q->Params = {table};
    q->Open();
    return !q->Eof() && q->Fields(0)->AsInteger() > 0;
}

// What the window shows of a title: its row, its artist's and its album's columns.
constexpr const char* kTitleColumns = " title.*, artist.artistname, album.albumname, album.albumartist, album.folderid, album.trackcount, "
                                      " album.discnumber, album.disccount, album.mbid as albummbid, album.complete, album.reviewed as AlbumReviewed ";

// One title row of the search's statement (title.*, the artist's and the
// album's columns) as the window shows it.
TDupTitle TitleFromRow(TDebugAdoQuery* q, const QString& acceptedColumn, const QHash<int, TFolderInfo>& folders)
{
    // The fields are looked up by name, so a column renamed in kTitleColumns must be renamed here
    // too.
    auto s = [&](const char* name) { return q->FieldByName(QLatin1String(name))->AsString(); };
    auto i = [&](const char* name) { return q->FieldByName(QLatin1String(name))->AsInteger(); };
    auto f = [&](const char* name) { return q->FieldByName(QLatin1String(name))->AsFloat(); };
    TDupTitle t;
    t.TrackId = i("trackid");
    t.RowId = q->FieldByName(QStringLiteral("row_id"))->AsLargeInt();
    t.FileName = s("filename");
    // The same fallback as in ReadRow of the edits: a row without a file name is shown under its
    // source file name.
    if (t.FileName.isEmpty())
        t.FileName = s("sourcefilename");
    t.Title = s("TrackName");
    t.ArtistName = s("artistname");
    t.AlbumArtist = s("albumartist");
    t.AlbumName = s("albumname");
    t.DiscNumber = i("discnumber");
    t.DiscCount = i("disccount");
    t.ArtistId = i("artistid");
    t.AlbumId = i("albumid");
    t.AlbumTrackCount = i("trackcount");
    t.TrackNumber = i("tracknumber");
    t.FolderId = i("folderid");
    t.Bitrate = i("bitrate");
    t.EstimatedBitrate = i("estimatedbitrate");
    t.SampleRate = i("samplerate");
    t.IsVBR = i("isvbr") != 0;
    t.Genre = s("genre");
    t.Comment = s("comment");
    t.Conductor = s("conductor");
    t.Composer = s("composer");
    t.Orchestra = s("orchestra");
    t.Rating = i("rating");
    t.FileSize = q->FieldByName(QStringLiteral("filesize"))->AsLargeInt();
    t.Duration = f("duration");
    t.ChannelMode = i("channelmode");
    t.FileType = s("filetype");
    t.Year = i("ID3Year");
    t.OrigYear = i("ID3OrigYear");
    t.FileDate = f("FileDate");
    // The column depends on the search mode. Checksum searches have their own, while fingerprint
    // and name searches share one, so a title accepted in either of those two is accepted in the
    // other.
    t.Accepted = q->FieldByName(acceptedColumn)->AsInteger() != 0;
    t.Puid = s("puid").toUtf8();
    t.AlbumMbId = s("albummbid");
    t.AlbumComplete = i("complete") != 0;
    t.AlbumReviewed = i("AlbumReviewed") != 0;
    t.PicCount = i("piccount");
    t.Frequency = i("frequency");
    t.Md5Sum = s("md5sum").toUtf8();
    t.TrackGain = f("trackgain");
    t.AlbumGain = f("albumgain");
    t.HasReplayGain = i("hasReplayGain") != 0;
    t.Quality = i("quality");
    // A folder id that is not in the table leaves the name empty and Compilation false.
    const auto it = folders.constFind(t.FolderId);
    if (it != folders.constEnd()) {
        t.Compilation = it->Sampler;
        t.FolderName = it->Name;
    }
    return t;
}

// Whether two reads of a title differ in a value the window shows or acts on.
bool SameShownValues(const TDupTitle& a, const TDupTitle& b)
{
    // Marked is left out because it belongs to the window and not to the library. Values not
    // compared here, such as the gains and Quality, are still refreshed by RefreshTitles but do
    // not make it report a change.
    return a.RowId == b.RowId && a.Title == b.Title && a.ArtistName == b.ArtistName && a.AlbumName == b.AlbumName
        && a.AlbumArtist == b.AlbumArtist && a.FileName == b.FileName && a.FolderId == b.FolderId && a.FolderName == b.FolderName
        && a.Genre == b.Genre && a.Year == b.Year && a.TrackNumber == b.TrackNumber && a.AlbumTrackCount == b.AlbumTrackCount
        && a.Duration == b.Duration && a.Bitrate == b.Bitrate && a.EstimatedBitrate == b.EstimatedBitrate
        && a.SampleRate == b.SampleRate && a.ChannelMode == b.ChannelMode && a.IsVBR == b.IsVBR && a.FileType == b.FileType
        && a.FileSize == b.FileSize && a.Accepted == b.Accepted && a.Rating == b.Rating && a.ArtistId == b.ArtistId
        && a.AlbumId == b.AlbumId && a.Compilation == b.Compilation && a.Comment == b.Comment && a.Composer == b.Composer
        && a.Conductor == b.Conductor && a.Orchestra == b.Orchestra && a.DiscNumber == b.DiscNumber && a.DiscCount == b.DiscCount
        && a.Puid == b.Puid && a.Md5Sum == b.Md5Sum && a.PicCount == b.PicCount;
}

} // namespace

// A non-null reason is overwritten in both cases: it receives the message on failure and an empty
// text on success.
bool TDupSearch::FingerprintModeAvailable(QString* reason)
{
    QString why;
    if (!TableExists(QStringLiteral("puidcache")))
        why = QObject::tr("Die Fingerabdruck-Datenbank fehlt in dieser Bibliothek.");
    else if (!TableHasColumn(QStringLiteral("title"), QStringLiteral("puid")))
        why = QObject::tr("Die Bibliothek speichert keine Fingerabdrücke.");
    if (reason)
        *reason = why;
    return why.isEmpty();
}

QList<TDupGroup> TDupSearch::Read(const TDupSearchOptions& o, const std::function<void(int, int)>& progress)
{
    // Checked first, so that the caller gets a readable reason and not a database error about a
    // missing table or column.
    if (o.Mode == TDupMode::Fingerprint) {
        QString why;
        if (!FingerprintModeAvailable(&why))
            throw EMelomark(why);
    }
    // The same key is built for two aliases: x in the subquery that finds repeated keys, title in
    // the outer query that fetches their rows.
    const QString xk = KeyExpr(o.Mode, QStringLiteral("x"));
    const QString tk = KeyExpr(o.Mode, QStringLiteral("title"));
    const QString acc = AcceptedColumn(o.Mode);
    // Titles count as accepted when their accepted column holds a non-zero
    // value; the schema's default is 0, so NULL and 0 both mean "not accepted".
    const QString innerAcc = o.HideAccepted ? QStringLiteral(" and coalesce(x.%1, 0) = 0 ").arg(acc) : QString();
    // The filter has to stand in both queries. The inner one counts only titles not yet accepted,
    // so a key with three titles of which two are accepted counts 1 and forms no group; the outer
    // one keeps accepted titles out of the groups that remain.
    const QString outerAcc = o.HideAccepted ? QStringLiteral(" and coalesce(title.%1, 0) = 0 ").arg(acc) : QString();
    QStringList excluded;
    QList<int> ids = o.ExcludedFolders.values();
    // A QSet has no fixed order; sorting gives the same statement text for the same set of
    // folders.
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        excluded << QString::number(id); // integers only: no outside text
    // The placeholder id keeps the "not in" list from being empty when no folder is excluded.
    const QString excl = excluded.isEmpty() ? QStringLiteral("-9999") : excluded.join(QLatin1Char(','));
    QVariantList params;
    QString restriction;
    // The restriction narrows the keys, not the titles. If album 5 holds a title whose copy lies
    // in album 9, restricting to album 5 still lists both, because the outer query does not repeat
    // the condition.
    if (o.Restriction.IsSet()) {
        restriction = QStringLiteral(" intersect select %1 from title xx join album aa on aa.albumid = xx.albumid "
                                     "where xx.main = 1 and xx.deleted = 0 and aa.main = 1 and aa.deleted = 0 ").arg(KeyExpr(o.Mode, QStringLiteral("xx")));
        if (o.Restriction.AlbumId >= 0) {
            restriction += QStringLiteral(" and xx.albumid = ? ");
            // The placeholders are positional, so each value must be appended in the same order as
            // its "?" enters the text.
            params << o.Restriction.AlbumId;
        }
        if (o.Restriction.ArtistId >= 0) {
            restriction += QStringLiteral(" and xx.artistid = ? ");
            params << o.Restriction.ArtistId;
        }
        if (o.Restriction.FolderId >= 0) {
            restriction += QStringLiteral(" and aa.folderid = ? ");
            params << o.Restriction.FolderId;
        }
    }
    // The inner select groups by key and keeps those with more than one row; the optional
    // "intersect" follows its "having" and so applies to the finished key list. Folder, sampler
    // and main/deleted conditions appear in both selects and must be changed together, or groups
    // could appear with a single title. The ordering by dupkey is what the loop below depends on.
    const QString sql =
        QStringLiteral(" select ") + QLatin1String(kTitleColumns)
        + QStringLiteral(" , %1 as dupkey from title, album, artist where %1 in ( select %2 from title x, artist y, album z "
                         " where %2 is not null and %2 <> '' ").arg(tk, xk)
        + innerAcc
        + QStringLiteral(" and ((x.main=1) and (x.deleted = 0)) and y.main=1 and y.deleted = 0 and z.main=1 and z.deleted = 0 "
                         " and z.folderid not in (%1) ").arg(excl)
        + (o.SuppressSampler ? QStringLiteral(" and z.sampler = 0 ") : QString())
        + QStringLiteral(" and y.artistid = x.artistid and z.albumid = x.albumid group by %1 having count(*) > 1 ").arg(xk)
        + restriction
        + QStringLiteral(" ) and ((title.main=1) and (title.deleted = 0)) ") + outerAcc
        + QStringLiteral(" and artist.main=1 and artist.deleted = 0 and album.main=1 and album.deleted = 0 "
                         " and album.folderid not in (%1) ").arg(excl)
        + (o.SuppressSampler ? QStringLiteral(" and album.sampler = 0 ") : QString())
        + QStringLiteral(" and artist.artistid = title.artistid and album.albumid = title.albumid "
                         " order by dupkey, album.folderid, title.trackid ");
    const QHash<int, TFolderInfo> folders = LoadFolders();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QList<TDupGroup> groups;
    const int rows = q->RecordCount();
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n) {
        // Reports every tenth row. The call after the loop reports the end value, also for an
        // empty result or a count that is no multiple of ten.
        if (progress && n % 10 == 0)
            progress(n, rows);
        const QByteArray k = q->FieldByName(QStringLiteral("dupkey"))->AsString().toUtf8();
        // Only the last group is compared, which works because rows with equal keys arrive next to
        // each other.
        if (groups.isEmpty() || groups.last().Key != k)
            groups.append(TDupGroup{k, {}});
        groups.last().Titles.append(TitleFromRow(q.get(), acc, folders));
    }
    if (progress)
        progress(rows, rows);
    // Equal checksums need no duration check. Equal names can belong to different recordings, so
    // there the filter does not depend on the option.
    if ((o.Mode == TDupMode::Fingerprint && o.HideDurationDiff) || o.Mode == TDupMode::Names)
        RemoveDurationOutliers(groups);
    return groups;
}

// Group keys are not checked again: a title whose checksum has changed since the search stays in
// its group and is only reported as changed.
bool TDupSearch::RefreshTitles(QList<TDupGroup>& groups, TDupMode mode)
{
    QStringList ids;
    for (const TDupGroup& g : groups)
        for (const TDupTitle& t : g.Titles)
            ids << QString::number(t.TrackId); // integers only: no outside text
    // Without ids there is nothing to read, and the groups are left as they are.
    if (ids.isEmpty())
        return false;
    const QString acc = AcceptedColumn(mode);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select ") + QLatin1String(kTitleColumns)
        + QStringLiteral(" from title, album, artist where title.trackid in (%1) and title.main = 1 and title.deleted = 0 "
                         " and artist.artistid = title.artistid and album.albumid = title.albumid "
                         " and artist.main = 1 and artist.deleted = 0 and album.main = 1 and album.deleted = 0 ")
              .arg(ids.join(QLatin1Char(',')));
    q->Open();
    const QHash<int, TFolderInfo> folders = LoadFolders();
    QHash<int, TDupTitle> now;
    for (; !q->Eof(); q->Next()) {
        TDupTitle t = TitleFromRow(q.get(), acc, folders);
        now.insert(t.TrackId, t);
    }
    bool changed = false;
    for (TDupGroup& g : groups) {
        // Walks backwards so that removing an entry does not shift the ones still to be visited.
        // The reference t is not used after removeAt.
        for (qsizetype i = g.Titles.size() - 1; i >= 0; --i) {
            TDupTitle& t = g.Titles[i];
            const auto it = now.constFind(t.TrackId);
            if (it == now.constEnd()) {
                g.Titles.removeAt(i);
                changed = true;
                continue;
            }
            TDupTitle fresh = *it;
            // A freshly read title is unmarked, so the user's mark has to be carried over before
            // the record is replaced.
            fresh.Marked = t.Marked;
            changed = changed || !SameShownValues(t, fresh);
            t = fresh;
        }
    }
    const auto before = groups.size();
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const TDupGroup& g) { return g.Titles.size() < 2; }), groups.end());
    return changed || groups.size() != before;
}

// Takes the most common length of a group as its reference. With 170, 200 and 400 seconds the
// buckets are 180 (two titles) and 360 (one); the mean of the first is 185, so the title of 400
// seconds is dropped.
void TDupSearch::RemoveDurationOutliers(QList<TDupGroup>& groups)
{
    for (TDupGroup& g : groups) {
        QMap<qint64, QList<double>> buckets; // bucket seconds -> durations
        for (const TDupTitle& t : g.Titles) {
            // Rounds to the nearest multiple of 180 seconds: 200 goes to 180, and 270, exactly
            // halfway at 1.5, goes to 360.
            const double b = std::nearbyint(t.Seconds() / 180.0) * 180.0; // ties to even
            buckets[qint64(b)].append(t.Duration);
        }
        qint64 best = -1;
        qsizetype bestCount = 0;
        for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
            // Ascending walk: ">=" lets the greater bucket win a tie.
            if (it.value().size() >= bestCount) {
                bestCount = it.value().size();
                best = it.key();
            }
        }
        // best stays -1 for a group without titles; leaving here also avoids a division by zero
        // below.
        if (best < 0)
            continue;
        double sum = 0;
        for (double d : buckets.value(best))
            sum += d;
        const double reference = sum / double(bestCount);
        // Durations are fractions of a day, and 1/960 of a day is 90 seconds. The test runs on all
        // titles, whatever their bucket: with a mean of 200 seconds, one of 280 stays although it
        // falls into bucket 360, while 95, 95, 95 and 265 share bucket 180 with a mean of 137.5,
        // and the last one goes.
        g.Titles.erase(std::remove_if(g.Titles.begin(), g.Titles.end(),
                                      [&](const TDupTitle& t) { return std::fabs(t.Duration - reference) > 1.0 / 960.0; }),
                       g.Titles.end());
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const TDupGroup& g) { return g.Titles.size() < 2; }),
                 groups.end());
}

// In name mode the "|" keeps id and name apart: artist 1 with "2x" gives "1|2x" and artist 12 with
// "x" gives "12|x", which would otherwise be equal. The alias goes into the SQL text as it is, so
// it must be a fixed name from the code.
QString TDupSearch::KeyExpr(TDupMode mode, const QString& alias)
{
    switch (mode) {
    case TDupMode::Fingerprint:
        return alias + QStringLiteral(".PUID");
    case TDupMode::Names:
        // Artist id and the case-folded name; NULL while the name is empty.
        return QStringLiteral("(case when coalesce(%1.TrackNameCI, '') = '' then null else %1.artistid || '|' || %1.TrackNameCI end)")
            .arg(alias);
    case TDupMode::Checksum:
        break;
    }
    return alias + QStringLiteral(".MD5Sum");
}

// With preferVBR 33, a VBR file of 192 counts as 255 (192 * 1.33 = 255.36, rounded). It beats a
// constant 224 but loses to a constant 256.
int TDupSearch::EffectiveBitrate(const TDupTitle& t, double preferVBR)
{
    if (!t.IsVBR)
        return t.Bitrate;
    const float factor = float(preferVBR / 100.0);
    return int(std::lround(double(t.Bitrate) * double(1.0f + factor)));
}

// Sets the mark of every title anew, so earlier marks are lost. The first pass finds the highest
// effective bitrate, the second keeps the first title that reaches it: of 128, 256 and 256 the
// second stays. On a tie the group's order therefore decides.
void TDupSearch::MarkDuplicates(TDupGroup& group, double preferVBR)
{
    int best = -1;
    for (const TDupTitle& t : group.Titles)
        best = std::max(best, EffectiveBitrate(t, preferVBR));
    bool kept = false;
    for (TDupTitle& t : group.Titles) {
        if (!kept && EffectiveBitrate(t, preferVBR) >= best) {
            kept = true;
            t.Marked = false;
        } else {
            t.Marked = true;
        }
    }
}

double TDupSearch::PreferVBRSetting()
{
    // Falls back to 33 when no settings object exists.
    TSettings* s = GlobalSettings();
    return s ? double(s->PreferVBR) : 33.0;
}

TDupStatusCounts TDupSearch::CountStatus(TDupMode mode)
{
    TDupStatusCounts c;
    auto count = [](const QString& sql) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Open();
        return q->Eof() ? qint64(0) : q->Fields(0)->AsLargeInt();
    };
    // Ends in "and", so each condition can be appended directly. In name and checksum mode the two
    // conditions exclude each other and together cover all live main rows, so Total is their
    // number.
    const QString base = QStringLiteral("select count(*) from title where main = 1 and deleted = 0 and ");
    if (mode == TDupMode::Names) {
        c.WithKey = count(base + QStringLiteral("coalesce(TrackNameCI, '') <> ''"));
        c.Missing = count(base + QStringLiteral("coalesce(TrackNameCI, '') = ''"));
    } else if (mode == TDupMode::Checksum) {
        c.WithKey = count(base + QStringLiteral("coalesce(md5sum, '') <> ''"));
        c.Missing = count(base + QStringLiteral("coalesce(md5sum, '') = ''"));
    } else {
        c.WithKey = count(base + QStringLiteral("coalesce(puid, '') <> ''"));
        c.Unidentifiable = count(base + QStringLiteral("puid = '' and puidstate = 0"));
        // NULL in either column counts as missing, in contrast to the empty puid with state 0
        // counted above.
        c.Missing = count(base + QStringLiteral("(puid is null or puidstate is null)"));
    }
    return c;
}

TDupSearchMasks TDupSearchMasks::FromInput(const QString& fileName, const QString& artist, const QString& album, const QString& title)
{
    TDupSearchMasks m;
    m.FileName = fileName.trimmed().toUpper();
    m.Artist = artist.trimmed().toUpper();
    m.Album = album.trimmed().toUpper();
    m.Title = title.trimmed().toUpper();
    static const QString special = QStringLiteral("*?/\\:");
    // An empty text is not plain, so it stays empty and lets all titles pass. "love" becomes
    // "*LOVE*" and is found anywhere in the path, while "*.mp3" becomes "*.MP3" and must match the
    // whole path.
    bool plain = !m.FileName.isEmpty();
    for (const QChar c : special)
        plain = plain && !m.FileName.contains(c);
    if (plain)
        m.FileName = QLatin1Char('*') + m.FileName + QLatin1Char('*');
    return m;
}

namespace {

// "*" any run of characters (separators included, as in a shell's path
// pattern), "?" one character, everything else literal; the whole value.
bool WildcardMatch(const QString& pattern, const QString& value)
{
    // Builds the expression character by character, so that dots, brackets and the like in a file
    // name stay literal: "A?C*" becomes "A.C.*".
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.isValid() && re.match(value).hasMatch();
}

bool TextMatch(const QString& mask, const QString& value)
{
    // Expects a mask already in upper case, as FromInput makes it, because contains() is
    // case-sensitive. "LOVE" matches anywhere in the value, but "L*E" has to cover all of it.
    if (mask.isEmpty())
        return true;
    const QString upper = value.toUpper();
    return upper.contains(mask) || WildcardMatch(mask, upper);
}

} // namespace

bool TDupSearchMasks::Matches(const TDupTitle& t) const
{
    // File names get no "contains" test; FromInput has already put "*" around plain texts. The
    // path needs no upper-casing because the wildcard match ignores case.
    if (!FileName.isEmpty() && !WildcardMatch(FileName, t.FileName))
        return false;
    return TextMatch(Artist, t.ArtistName) && TextMatch(Album, t.AlbumName) && TextMatch(Title, t.Title);
}

QString TDupSearch::CandidateCaption(const TDupCandidate& c)
{
    // Up to 41 characters stay whole; a text of 42 becomes 37 plus three dots.
    auto cut = [](const QString& s) { return s.size() > 41 ? s.left(37) + QStringLiteral("...") : s; };
    QString caption = cut(c.Title);
    if (c.TrackNumber > 0)
        caption += QStringLiteral(" (#%1)").arg(c.TrackNumber);
    caption += QStringLiteral(", ") + QObject::tr("Interpret") + QStringLiteral(": ") + cut(c.Artist);
    caption += QStringLiteral(", ") + QObject::tr("Album") + QStringLiteral(": ") + cut(c.Album);
    if (c.Year > 0)
        caption += QStringLiteral(" (%1)").arg(c.Year);
    if (!c.Genre.isEmpty())
        caption += QStringLiteral(", ") + QObject::tr("Genre") + QStringLiteral(": ") + cut(c.Genre);
    // A single "&" in a Qt menu or button text marks a shortcut key, and "&&" shows one "&".
    // Doubling comes last, so the cut cannot split a pair.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QList<TDupCandidate> TDupSearch::RecognitionCandidates(const QByteArray& puid)
{
    QList<TDupCandidate> list;
    // Without the store the query below would raise, so a library that lacks it yields an empty
    // list.
    if (puid.isEmpty() || !FingerprintModeAvailable())
        return list;
    // The id comes from a file's tags: it reaches the statement bound.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from puidcache where puid = ?");
    q->Params = {QString::fromUtf8(puid)};
    q->Open();
    // The statement selects all columns, and one that the table lacks reads as empty text.
    auto text = [&](const char* name) {
        auto* f = q->FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    // Goes through the text, so that missing, empty or non-numeric values become 0; the caption
    // then leaves out the track number or the year.
    auto number = [&](const char* name) {
        bool ok = false;
        const double v = text(name).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    };
    QSet<QString> seen;
    for (; !q->Eof(); q->Next()) {
        TDupCandidate c;
        c.Artist = text("Artistname");
        c.Album = text("AlbumName");
        c.Title = text("TrackName");
        c.Genre = text("Genre");
        c.TrackNumber = int(number("TrackNumber"));
        c.Duration = number("Duration");
        c.Year = int(number("id3year"));
        c.Caption = CandidateCaption(c);
        // The caption is the identity of a candidate, and the first row wins. Rows that differ
        // only in duration, which the caption does not show, become one entry.
        if (seen.contains(c.Caption))
            continue;
        seen.insert(c.Caption);
        list << c;
    }
    return list;
}
