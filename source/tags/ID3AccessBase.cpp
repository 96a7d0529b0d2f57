/*
 * Holds the common ground of the tag readers and writers: number and comma text conversion, artist
 * splitting, a process-wide re-entrant lock, and an object that collects tag values and tracks
 * changes. The assigning setters raise Modified when a value differs, and Clear lowers it. Once a
 * tag is read, KeepReadArtist and KeepValuesAsRead take snapshots, and ArtistsChanged and
 * UnchangedArtistText compare the present artists with theirs. The splitter runs a cheap test
 * first and cuts the text pass by pass only when a separator may be present. Each lock level must
 * be left with the ticket its entry gave.
 */
#include "tags/ID3AccessBase.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "tags/TagSettings.h"

#include <QRegularExpression>

#include <cmath>
#include <typeindex>
#include <unordered_map>

TCriticalSection TagLock;
// Counts the open levels of TagLock across all objects. EnterTagLock changes it after acquiring
// the lock and LeaveTagLock before releasing it, so the steps of one thread do not mix with those
// of another.
std::atomic<int> TagLockDepth{0};

// ---- integer conversion and comma text ----------------------------------------

int VorbisTotal(const std::function<QString(const QString&)>& item, bool disc)
{
    // The order within a row is the order of preference: with both present and valid, TRACKTOTAL
    // wins over TOTALTRACKS.
    static const char* const names[2][2] = {{"TRACKTOTAL", "TOTALTRACKS"}, {"DISCTOTAL", "TOTALDISCS"}};
    for (const char* name : names[disc ? 1 : 0]) {
        int n = 0;
        // An empty, unreadable, zero or negative entry does not end the search, so the second name
        // still gets its chance. A result of 0 therefore means that no usable total exists.
        if (TagStrToInt(item(QString::fromLatin1(name)).trimmed(), n) && n > 0)
            return n;
    }
    return 0;
}

// Reads the whole text as one number: leading blanks, an optional sign, then an optional "$", "0x"
// or "x" for hexadecimal. "0x1F" gives 31 and "-$10" gives -16, while "12 " fails because trailing
// blanks are not skipped. On failure value stays untouched, so callers can preset their default.
bool TagStrToInt(const QString& text, int& value)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    }
    // Nothing is left to read when the text is empty, or is a bare sign or prefix such as "-" or
    // "$".
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        // digitValue also knows the digits of other scripts, so the limit to ASCII keeps those
        // out.
        const int d = text[i].unicode() < 128 ? QChar(text[i]).digitValue() : -1;
        int digit = -1;
        if (d >= 0 && d <= 9)
            digit = d;
        else if (base == 16) {
            const char16_t c = text[i].toLower().unicode();
            if (c >= u'a' && c <= u'f')
                digit = 10 + int(c - u'a');
        }
        if (digit < 0)
            return false;
        v = v * base + digit;
        // Stopping just above 32 bits keeps the 64-bit sum from overflowing on long digit strings.
        // The exact limits follow below, as they differ between decimal and hexadecimal.
        if (v > qint64(0xFFFFFFFFLL) + 1)
            return false;
    }
    if (base == 10) {
        // The sign is applied in 64 bits before the range test, so "-2147483648" passes while
        // "2147483648" fails.
        if (negative)
            v = -v;
        if (v < INT_MIN || v > INT_MAX)
            return false;
        value = int(v);
    } else {
        // Hexadecimal numbers fill the 32 bits, as "$FFFFFFFF" gives -1.
        if (v > 0xFFFFFFFFLL)
            return false;
        qint32 w = qint32(quint32(v));
        value = negative ? -w : w;
    }
    return true;
}

// Joins items so that commas and quotes inside them survive: an item with a blank, control
// character, comma or quote is put in quotes and its own quotes are doubled. AC/DC and Anna Berg
// become AC/DC,"Anna Berg". CommaTextItems reads this form back, though it trims blanks at the
// ends of an item.
QString TagCommaText(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items) {
        bool quote = false;
        for (const QChar c : item)
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
                quote = true;
                break;
            }
        if (quote) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            out.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            out.append(item);
        }
    }
    return out.join(QLatin1Char(','));
}

// ---- SplitArtists ---------------------------------------------------------------

namespace {

// These stand in for the album and the album artist while a text is being cut, so that a separator
// inside either name does not split it.
const QString kAlbumMarker = QStringLiteral("\u00FF1\u00FF");
const QString kAlbumArtistMarker = QStringLiteral("\u00FF2\u00FF");

QStringList LinesOf(const QString& text)
{
    if (text.isEmpty())
        return QStringList();
    QString t = text;
    // The pair must go first. Were single carriage returns replaced before it, each "\r\n" would
    // turn into two breaks and leave an empty line between names.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A trailing line break does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty() && t.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

// Runs one pass: cuts each of the parts at sep, replaces parts with the result, and appends sep to
// seps once for each part gained. Passes build on each other, since the next one cuts what this
// one left.
void SplitArtistsAtSeparator(const QString& sep, QStringList& parts, const QString& album,
                             const QString& albumArtist, QStringList& seps)
{
    const int before = int(parts.size());
    // The trimming lets callers pass " feat." with its leading blank: the pattern becomes " feat.
    // ", so the word must have blanks on both sides to count.
    const QString pattern = sep.size() == 1 ? sep : QLatin1Char(' ') + sep.trimmed() + QLatin1Char(' ');
    // A separator of one character stands bare between names, as in "AC/DC":
    // there short neighbours stay one name. A worded separator stands between
    // blanks and always parts two names ("A feat. Anna Berg").
    const bool bare = sep.size() == 1;
    QStringList result;
    for (int p = 0; p < parts.size(); ++p) {
        QString w = parts.at(p);
        // The tests for empty are needed because replacing an empty string would insert the marker
        // between all characters.
        if (!album.isEmpty())
            w.replace(album, kAlbumMarker);
        if (!albumArtist.isEmpty())
            w.replace(albumArtist, kAlbumArtistMarker);
        // Separators at the very end of the last part have no name after them and would otherwise
        // stay attached to the last name.
        if (p == parts.size() - 1)
            while (!sep.isEmpty() && w.endsWith(sep, Qt::CaseInsensitive))
                w.chop(sep.size());
        // Found in the text itself, compared character by character without
        // regard to case: positions found in an upper-cased copy would not fit
        // the text, as "ß" upper-cases to "SS". The pieces keep their blanks
        // and every separator the text it had, so that names joined again
        // read exactly as before.
        QStringList pieces, between;
        // Each match adds one piece and one separator, and the rest of the text adds a last piece.
        // So between.at(i - 1) is the text that stood just before pieces.at(i), which the joining
        // below relies on.
        qsizetype from = 0;
        for (qsizetype at = pattern.isEmpty() ? -1 : w.indexOf(pattern, 0, Qt::CaseInsensitive); at >= 0;
             at = w.indexOf(pattern, from, Qt::CaseInsensitive)) {
            pieces << w.mid(from, at - from);
            between << w.mid(at, pattern.size());
            from = at + pattern.size();
        }
        pieces << w.mid(from);
        // The names come back before lengths are measured, so that the limit of four characters
        // applies to real text and not to the three-character markers.
        for (QString& piece : pieces) {
            piece.replace(kAlbumMarker, album);
            piece.replace(kAlbumArtistMarker, albumArtist);
        }
        // Runs from the end so that removing a piece leaves the lower indexes, and their match
        // with between, intact.
        for (int i = int(pieces.size()) - 1; i >= 1; --i) {
            // Joins a piece to the one before it when either has fewer than four characters.
            // "AC/DC" becomes whole again. In "Anna Berg/Bo/Some Choir" the last two join first to
            // "Bo/Some Choir", which is then long enough to stay apart from "Anna Berg".
            if (bare && (pieces.at(i).trimmed().size() < 4 || pieces.at(i - 1).trimmed().size() < 4)) {
                pieces[i - 1] += between.at(i - 1) + pieces.at(i);
                pieces[i].clear();
            }
            if (pieces.at(i).trimmed().isEmpty())
                pieces.removeAt(i);
        }
        for (const QString& piece : std::as_const(pieces))
            result << piece.trimmed();
    }
    // The first part is kept even when empty, so that the place of the main artist does not pass
    // to a later name.
    for (int i = int(result.size()) - 1; i >= 1; --i)
        if (result.at(i).isEmpty())
            result.removeAt(i);
    parts = result;
    // Only growth counts here: one part that became three adds the separator twice, and a pass
    // that cut nothing adds none.
    for (int i = before; i < parts.size(); ++i)
        seps.append(sep);
}

// Runs the passes in a fixed order: lines, the user's separator, worded separators, then signs.
// The flag applied records that a stronger separator was seen, which holds back the weak ones at
// the end.
void CollectArtistParts(const QString& artist, const QString& album, const QString& albumArtist, QStringList& seps,
                        QStringList& parts)
{
    const TTagSettings& s = TagSettings();
    parts = LinesOf(artist);
    bool applied = false;
    // The upper-case copy only decides whether a pass is worth running. The cutting itself
    // searches the parts without regard to case.
    const QString upperArtist = artist.toUpper();
    const QString userSep = s.ID3ArtistSeparator.size() == 1
        ? s.ID3ArtistSeparator
        : QLatin1Char(' ') + s.ID3ArtistSeparator + QLatin1Char(' ');
    if (s.UseUserdefinedSeparator && !s.ID3ArtistSeparator.isEmpty() && upperArtist.contains(userSep.toUpper())) {
        SplitArtistsAtSeparator(s.ID3ArtistSeparator, parts, album, albumArtist, seps);
        applied = true;
    }
    // With UsePerformerSortOrder on, the worded separators are left alone and such a text stays
    // one artist, unless another separator cuts it.
    if (!s.UsePerformerSortOrder) {
        static const char* const pairs[][2] = {{"FEATURING", "featuring"}, {" FEAT.", " feat."}, {" FT.", " ft."},
                                               {" VS ", " vs "}, {" VS.", " vs."}};
        for (const auto& p : pairs) {
            if (upperArtist.contains(QLatin1String(p[0]))) {
                SplitArtistsAtSeparator(QLatin1String(p[1]), parts, album, albumArtist, seps);
                applied = true;
            }
        }
    }
    if (artist.contains(QLatin1String("//"))) {
        SplitArtistsAtSeparator(QStringLiteral("//"), parts, album, albumArtist, seps);
        applied = true;
    }
    if (artist.contains(QLatin1String("\\\\"))) {
        SplitArtistsAtSeparator(QStringLiteral("\\\\"), parts, album, albumArtist, seps);
        applied = true;
    }
    // A semicolon does not set applied, so a text holding both ";" and "||" or "/" can still be
    // cut at the latter.
    if (artist.contains(QLatin1Char(';')))
        SplitArtistsAtSeparator(QStringLiteral(";"), parts, album, albumArtist, seps);
    // The double bar is tried before the single one, and when it is taken the single bar gets no
    // pass of its own.
    if (!applied && artist.contains(QLatin1String("||"))) {
        SplitArtistsAtSeparator(QStringLiteral("||"), parts, album, albumArtist, seps);
        applied = true;
    } else if (artist.contains(QLatin1Char('|'))) {
        SplitArtistsAtSeparator(QStringLiteral("|"), parts, album, albumArtist, seps);
    }
    // The slash comes last because it is often part of a name. Once a worded separator was seen,
    // as in "AC/DC feat. Anna Berg", the slash is not tried at all.
    if (!applied && artist.contains(QLatin1Char('/')))
        SplitArtistsAtSeparator(QStringLiteral("/"), parts, album, albumArtist, seps);
}

// True when none of the splits of CollectArtistParts can apply, so that the
// artist comes back as the only part; most artists of a library are such.
// Whether the upper-case form of an ASCII text holds an upper-case ASCII
// pattern; the same answer as upper-casing the text first.
bool AsciiUpperContains(const QString& text, QLatin1String pattern)
{
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    const QChar* t = text.constData();
    // A pattern longer than the text never enters the loop. Only the text is folded here, so the
    // pattern must already be in upper case.
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        for (; j < m; ++j) {
            char16_t u = t[i + j].unicode();
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - 32);
            if (u != char16_t(uchar(pattern.data()[j])))
                break;
        }
        if (j == m)
            return true;
    }
    return false;
}

bool IsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Must stay in step with CollectArtistParts: a separator added there but not here would have no
// effect, because SplitArtists returns early when this answers true. A false answer is harmless,
// as the full split then decides.
bool NothingToSplit(const QString& artist, const TTagSettings& s)
{
    bool ascii = true;
    for (const QChar c : artist) {
        const char16_t u = c.unicode();
        // Line breaks count too, since CollectArtistParts starts by cutting the text into lines.
        // Testing the single signs also covers their doubled forms.
        if (u == '\r' || u == '\n' || u == '/' || u == '\\' || u == ';' || u == '|')
            return false;
        if (u >= 0x80)
            ascii = false;
    }
    // Most artists are plain ASCII: no upper-case copy for them (beyond
    // ASCII, upper-casing may change a text's letters and length).
    if (ascii && (!s.UseUserdefinedSeparator || s.ID3ArtistSeparator.isEmpty() || IsAscii(s.ID3ArtistSeparator))) {
        if (s.UseUserdefinedSeparator && !s.ID3ArtistSeparator.isEmpty()) {
            const QString userSep = s.ID3ArtistSeparator.size() == 1
                ? s.ID3ArtistSeparator
                : QLatin1Char(' ') + s.ID3ArtistSeparator + QLatin1Char(' ');
            // Kept in a named variable because QLatin1String only points into these bytes and does
            // not own them.
            const QByteArray upperSep = userSep.toUpper().toLatin1();
            if (AsciiUpperContains(artist, QLatin1String(upperSep)))
                return false;
        }
        if (!s.UsePerformerSortOrder)
            for (const char* p : {"FEATURING", " FEAT.", " FT.", " VS ", " VS."})
                if (AsciiUpperContains(artist, QLatin1String(p)))
                    return false;
        return true;
    }
    // From here on the test uses the same full upper-casing as CollectArtistParts, so both agree
    // on letters beyond ASCII.
    const QString upperArtist = artist.toUpper();
    if (s.UseUserdefinedSeparator && !s.ID3ArtistSeparator.isEmpty()) {
        const QString userSep = s.ID3ArtistSeparator.size() == 1
            ? s.ID3ArtistSeparator
            : QLatin1Char(' ') + s.ID3ArtistSeparator + QLatin1Char(' ');
        if (upperArtist.contains(userSep.toUpper()))
            return false;
    }
    if (!s.UsePerformerSortOrder)
        for (const char* p : {"FEATURING", " FEAT.", " FT.", " VS ", " VS."})
            if (upperArtist.contains(QLatin1String(p)))
                return false;
    return true;
}

} // namespace

// Yields the first name as main artist, the others as comma text and the separators as comma text.
// With the worded separators active, "Anna Berg feat. Some Choir" gives the main artist Anna Berg,
// moreArtists "Some Choir" and attributes " feat.", the last two with their quotes. When nothing
// is split, both lists come back empty.
void SplitArtists(const QString& artist, const QString& album, const QString& albumArtist, QString& attributes,
                  QString& moreArtists, QString& mainArtist)
{
    const TTagSettings& settings = TagSettings();
    // With splitting switched off the artist is taken over as it is, even when empty, unlike in
    // the branch below.
    if (!settings.AllowAutoSplitArtist) {
        mainArtist = artist;
        moreArtists.clear();
        attributes.clear();
        return;
    }
    if (NothingToSplit(artist, settings)) {
        // An empty artist leaves the main artist as it was.
        if (!artist.isEmpty())
            mainArtist = artist;
        moreArtists.clear();
        attributes.clear();
        return;
    }
    QStringList parts, seps;
    CollectArtistParts(artist, album, albumArtist, seps, parts);
    if (parts.isEmpty()) {
        moreArtists.clear();
        attributes.clear();
        return;
    }
    // Drops repeated names regardless of case and keeps the first occurrence. Going from the end
    // means a removal does not move the parts still to be checked, and the break is needed because
    // the part at i is then gone.
    for (int i = int(parts.size()) - 1; i >= 1; --i) {
        for (int j = 0; j < i; ++j) {
            if (parts[i].compare(parts[j], Qt::CaseInsensitive) == 0) {
                parts.removeAt(i);
                break;
            }
        }
    }
    mainArtist = parts.first();
    if (parts.size() < 2) {
        moreArtists.clear();
        attributes.clear();
        return;
    }
    parts.removeFirst();
    moreArtists = TagCommaText(parts);
    attributes = TagCommaText(seps);
}

// ---- the shared lock ------------------------------------------------------------

const QString& TagOwnerClassName(const std::type_info& type)
{
    // One map per thread needs no locking. The returned reference stays valid while the map grows,
    // since its elements do not move, but it ends with the thread.
    thread_local std::unordered_map<std::type_index, QString> names;
    auto it = names.find(std::type_index(type));
    if (it == names.end())
        it = names.emplace(std::type_index(type), ClassNameOf(type)).first;
    return it->second;
}

// A thread that already holds TagLock cannot wait for it, so nested levels
// skip the lock manager's bookkeeping (its history ring and time-out watch):
// reading a folder nests two levels per file under the scan's own lock.
static const QString kNestedTicket = QStringLiteral("NESTED");

bool TagLockHeldByCurrentThread()
{
    return TagLock.HeldByCurrentThread();
}

bool IsNestedTagTicket(const QString& ticket)
{
    return ticket == kNestedTicket;
}

// Takes the lock, then counts the level for the calling object and for the process. The caller
// must keep the ticket and pass it to LeaveTagLock, which reads from it how to release the level.
void EnterTagLock(int& lockCount, const QString& label, const QString& ownerClass, QString& ticket)
{
    if (TagLock.HeldByCurrentThread()) {
        TagLock.Enter();
        ticket = kNestedTicket;
    } else {
        LockManager().Enter(LOCK_KIND_AG, TagLock, ticket, label, ownerClass);
    }
    // When no level is open, both counters start again at 1, whatever lockCount held before. If
    // one object locks and a second locks inside it, the depth is 2 while each object counts its
    // own level.
    if (TagLockDepth.load() > 0) {
        ++lockCount;
        ++TagLockDepth;
    } else {
        lockCount = 1;
        TagLockDepth = 1;
    }
}

void LeaveTagLock(int& lockCount, const QString& ticket, const QString& label, const QString& ownerClass)
{
    // The counters change while the lock is still held. Releasing first would let another thread
    // enter and set the depth before this one lowers it. Both are kept from going below zero.
    if (--TagLockDepth < 0)
        TagLockDepth = 0;
    if (--lockCount < 0)
        lockCount = 0;
    // The way out must match the way in: a nested level never went through the lock manager, so it
    // must not be reported there as left.
    if (ticket == kNestedTicket && TagLock.HeldByCurrentThread())
        TagLock.Leave();
    else
        LockManager().Leave(TagLock, ticket, label, ownerClass);
}

// ---- TID3AccessBase ---------------------------------------------------------------

TID3AccessBase::TID3AccessBase() = default;

TID3AccessBase::~TID3AccessBase()
{
    // Gives back the levels this object still counts when it is destroyed. The comparison with the
    // earlier count rules out an endless loop should a pass not lower it.
    while (LockCount > 0) {
        const int before = LockCount;
        LeaveTagLock(LockCount, QString(), QStringLiteral("TID3AccessBase.unlock"), QStringLiteral("TID3AccessBase"));
        if (LockCount >= before)
            break;
    }
}

void TID3AccessBase::lock(const QString& ownerClass, const QByteArray& name, QString& ticket)
{
    // The label is only built for an outermost entry, because EnterTagLock does not use it for
    // nested levels and these are frequent.
    EnterTagLock(LockCount, TagLockHeldByCurrentThread() ? QString() : QStringLiteral("ID3AccessBase.lock: ") + QString::fromUtf8(name),
                 ownerClass, ticket);
}

void TID3AccessBase::unlock(const QString& ticket, const QString& ownerClass)
{
    LeaveTagLock(LockCount, ticket, QStringLiteral("TID3AccessBase.unlock"), ownerClass);
}

// Raises Modified only on a real difference, so writing back an equal value does not mark the tag
// as changed. It does not lower the flag, even when a value returns to its earlier state.
void TID3AccessBase::AssignText(QString& field, const QString& value)
{
    if (field != value) {
        field = value;
        Modified = true;
    }
}

void TID3AccessBase::AssignInt(int& field, int value)
{
    if (field != value) {
        field = value;
        Modified = true;
    }
}

void TID3AccessBase::SetAlbum(const QString& v) { AssignText(Album, v); }
// The comparison uses the text as cut, so a new value that differs only in the part cut off does
// not count as a change.
void TID3AccessBase::SetArtist(const QString& v) { AssignText(Artist, CutAtDoubleColon(v)); }
void TID3AccessBase::SetAlbumArtist(const QString& v) { AssignText(AlbumArtist, v); }
// This setter and the others that assign directly leave Modified alone: filling in such values
// does not mark the tag as changed.
void TID3AccessBase::SetBitrate(int v) { Bitrate = v; }
void TID3AccessBase::SetChannelMode(int v) { ChannelMode = v; }
void TID3AccessBase::SetComment(const QString& v) { AssignText(Comment, v); }
void TID3AccessBase::SetComposer(const QString& v) { AssignText(Composer, v); }
void TID3AccessBase::SetConductor(const QString& v) { AssignText(Conductor, v); }
void TID3AccessBase::SetDiscCount(int v) { AssignInt(DiscCount, v); }
void TID3AccessBase::SetDiscNumber(int v) { AssignInt(DiscNumber, v); }
void TID3AccessBase::SetDuration(double v) { Duration = v; }
void TID3AccessBase::SetFileDate(double v) { FileDate = v; }
void TID3AccessBase::SetFileSize(qint64 v) { FileSize = v; }
void TID3AccessBase::SetGenreID(int v) { GenreID = v; }
void TID3AccessBase::SetID3V2Encoding(int v) { ID3V2Encoding = v; }
void TID3AccessBase::SetID3V2Format(int v) { ID3V2Format = v; }
void TID3AccessBase::SetIsVBR(bool v) { IsVBR = v; }
void TID3AccessBase::SetOrchestra(const QString& v) { AssignText(Orchestra, v); }
void TID3AccessBase::SetMoreArtistsStorage(const QString& v) { AssignText(MoreArtistsStorage, v); }
void TID3AccessBase::SetMoreArtists(const QString& v) { AssignText(MoreArtists, v); }
void TID3AccessBase::SetMoreArtistsCaption(const QString& v) { AssignText(MoreArtistsCaption, v); }
void TID3AccessBase::SetRemixArtist(const QString& v) { AssignText(RemixArtist, v); }
void TID3AccessBase::SetLyrics(const QString& v) { AssignText(Lyrics, v); }
void TID3AccessBase::SetSampleRate(int v) { SampleRate = v; }
void TID3AccessBase::SetTitle(const QString& v) { AssignText(Title, v); }
void TID3AccessBase::SetTrackNumber(int v) { AssignInt(TrackNumber, v); }
void TID3AccessBase::SetYear(int v) { AssignInt(Year, v); }
void TID3AccessBase::SetOrigYear(int v) { AssignInt(OrigYear, v); }
void TID3AccessBase::SetBPM(int v) { AssignInt(BPM, v); }

void TID3AccessBase::SetCompilation(bool v)
{
    if (Compilation != v) {
        Compilation = v;
        Modified = true;
    }
}

void TID3AccessBase::SetGenre(const QString& v)
{
    QString g = v.trimmed();
    // "(17)Rock" and "[17]Rock": a short numeric reference in front goes.
    auto stripLeading = [&g](QChar open, QChar close) {
        if (g.startsWith(open)) {
            const qsizetype p = g.indexOf(close);
            // At most six characters go, brackets included, and what stands between them is not
            // examined. "(1234)Rock" becomes "Rock", but "(12345)Rock" stays as it is. A genre
            // that is just "(17)" becomes empty.
            if (p >= 0 && p + 1 <= 6)
                g = g.mid(p + 1);
        }
    };
    // Each form is stripped once and in this order: "(17)[3]Rock" loses both references, while
    // "(17)(18)Rock" keeps the second.
    stripLeading(QLatin1Char('('), QLatin1Char(')'));
    stripLeading(QLatin1Char('['), QLatin1Char(']'));
    AssignText(Genre, g);
}

bool TID3AccessBase::SetRating(int v)
{
    const int value = v < 0 ? 0 : v;
    // Ratings are stored in steps of ten. In the default rounding mode a half goes to the even
    // step, so 25 becomes 20 and 35 becomes 40.
    const int rounded = int(std::nearbyint(double(value) / 10.0)) * 10;
    // A negative stored rating counts as 0, so setting 0 over it is no change, although the stored
    // value does become 0.
    const int old = Rating < 0 ? 0 : Rating;
    if (rounded != old)
        Modified = true;
    Rating = rounded;
    // Returns the flag of the whole object, which is also true when an earlier setter changed
    // something else.
    return Modified;
}

void TID3AccessBase::SetTrackGain(float gain)
{
    if (TrackGain != gain) {
        TrackGain = gain;
        Modified = true;
    }
}

void TID3AccessBase::SetAlbumGain(float gain)
{
    if (AlbumGain != gain) {
        AlbumGain = gain;
        Modified = true;
    }
}

double TID3AccessBase::GetMP3GainUndo()
{
    // This value lies below the range that IsValidGain accepts, so it can be told from a real
    // gain.
    return -100;
}

// Assigns the fields directly rather than through the setters, which would raise Modified. The
// flag is false afterwards, so values set next are measured against the emptied state.
void TID3AccessBase::Clear()
{
    Artist.clear();
    MoreArtists.clear();
    MoreArtistsStorage.clear();
    AlbumArtist.clear();
    Title.clear();
    Album.clear();
    Genre.clear();
    Composer.clear();
    Orchestra.clear();
    TrackNumber = 0;
    Year = 0;
    DiscNumber = 0;
    DiscCount = 0;
    Rating = 0;
    ChannelMode = 0;
    SampleRate = 0;
    Bitrate = 0;
    FileSize = 0;
    Duration = 0;
    StatedDuration = 0;
    OrigYear = -1;
    GenreID = 255;
    Compilation = false;
    IsVBR = false;
    Valid = false;
    Modified = false;
    FileMD5.clear();
    AudioMD5.clear();
}

// ---- parsers and formatters --------------------------------------------------------

namespace {

double ParseVersionPart(const QString& version, int first)
{
    QString t = version;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    QStringList items = t.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
    // Four zeros are enough for an empty text as well: the low part reads the items at 2 and 3.
    // For "2.3.1" the high part is 2.3 and the low part 1.0.
    for (int i = 0; i < 4; ++i)
        items.append(QStringLiteral("0"));
    bool ok = false;
    const double v = (items[first] + QLatin1Char('.') + items[first + 1]).toDouble(&ok);
    return ok ? v : 0.0;
}

// Gives the earliest position at which one of the chars occurs, whatever their order in the list,
// or -1 when none does.
int FirstOf(const QString& s, const QString& chars)
{
    int best = -1;
    for (const QChar c : chars) {
        const int p = int(s.indexOf(c));
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    }
    return best;
}

} // namespace

double TID3AccessBase::ParseVersionHigh(const QString& version)
{
    return ParseVersionPart(version, 0);
}

double TID3AccessBase::ParseVersionLow(const QString& version)
{
    return ParseVersionPart(version, 2);
}

int TID3AccessBase::ParseTrackNumber(const QString& text)
{
    // Reset first so that a text without a count does not leave that of an earlier call. The count
    // is a second result: "7/12" returns 7 and sets TrackCount to 12.
    TrackCount = 0;
    QString s;
    // Drops letters and other signs, so "A7/12" is read like "7/12". The separators must stay, or
    // number and count would run together.
    for (const QChar c : text.trimmed())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('\\'))
            s.append(c);
    if (s.isEmpty())
        return 0;
    int p = FirstOf(s, QStringLiteral(" /\\:-."));
    if (p < 0)
        p = int(s.size());
    int result = 0;
    if (!TagStrToInt(s.left(p), result))
        return 0;
    // Without a separator p equals the length, and mid then yields an empty string, so TrackCount
    // remains 0.
    s = s.mid(p + 1);
    int count = 0;
    if (!s.isEmpty() && TagStrToInt(s, count))
        TrackCount = count;
    return result;
}

int TID3AccessBase::ParseDiscNumber(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // What follows the first slash, blank or backslash is ignored here: "2/3" gives 2.
    // ParseDiscCount reads the other half.
    const int p = FirstOf(text, QStringLiteral("/ \\"));
    int v = 0;
    return TagStrToInt(p < 0 ? text : text.left(p), v) ? v : 0;
}

// Gives at least 1, also for empty or unreadable text. "2/3" gives 3, while a plain "3" gives 3
// only when wholeTextIsCount is set and 1 otherwise, since it may be the disc's own number.
int TID3AccessBase::ParseDiscCount(const QString& text, bool wholeTextIsCount)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return 1;
    const int p = FirstOf(s, QStringLiteral("/ \\"));
    if (p >= 0)
        s = s.mid(p + 1);
    else if (wholeTextIsCount)
        s = text;
    else
        return 1;
    int v = 0;
    if (!TagStrToInt(s, v) || v <= 0)
        return 1;
    return v;
}

int TID3AccessBase::StrToIntSafe(const QString& text)
{
    int v = 0;
    return TagStrToInt(text, v) ? v : 0;
}

int TID3AccessBase::GetYearFromDate(const QString& date)
{
    if (date.isEmpty())
        return 0;
    int v = 0;
    // Takes the year from the front: "2004-05-01" gives 2004. A date with a shorter first part, as
    // "04-05", fails because the four characters then include the dash.
    return TagStrToInt(date.left(4), v) ? v : 0;
}

QByteArray TID3AccessBase::FormatTrackNumber(int number, int count) const
{
    QString result = QString::number(number);
    // A user format replaces the usual form completely. "%Track% of %TrackCount%" with 3 and 12
    // gives "3 of 12", where the plain form with count gives "3/12".
    if (UserTrackFormatOn) {
        QString t = QString::fromUtf8(UserTrackFormat);
        t.replace(QLatin1String("%Track%"), QString::number(number), Qt::CaseInsensitive);
        t.replace(QLatin1String("%Nummer%"), QString::number(number), Qt::CaseInsensitive);
        t.replace(QLatin1String("%Track#%"), QString::number(number), Qt::CaseInsensitive);
        t.replace(QLatin1String("%TrackCount%"), QString::number(count), Qt::CaseInsensitive);
        t.replace(QLatin1String("%AnzahlTitel%"), QString::number(count), Qt::CaseInsensitive);
        result = t;
    } else if (IncludeTrackCount && count > 0) {
        result += QLatin1Char('/') + QString::number(count);
    }
    // Checked last so that it overrides a user format too: track 0 then yields an empty text, even
    // if the format holds other words.
    if (SupressZeroValues && number == 0)
        return QByteArray();
    return result.toUtf8();
}

QByteArray TID3AccessBase::FormatDiscNumber(int number, int count) const
{
    QByteArray result = QByteArray::number(number);
    // A count of 1 is left out, which is also what ParseDiscCount returns when it finds none.
    if (IncludeDiscCount && count > 1)
        result += '/' + QByteArray::number(count);
    if (SupressZeroValues && number == 0)
        return QByteArray();
    return result;
}

bool TID3AccessBase::IsValidGain(float gain)
{
    // Both limits are included. A gain that is not a number fails both comparisons and is
    // rejected.
    return gain >= -95.0f && gain <= 100.0f;
}

void TID3AccessBase::ApplyNumberSettings()
{
    const TTagSettings& s = TagSettings();
    IncludeTrackCount = s.ID_IncludeTrackCount;
    // The order matters: this call may switch IncludeTrackCount off again, and IncludeDiscCount
    // below copies the outcome. With a user format on, neither count is appended.
    SetUserTrackFormat(s.ID_UserDefTrackCount);
    UserTrackFormat = s.ID_UserDefTrackCountFmt.toUtf8();
    IncludeDiscCount = IncludeTrackCount;
    SupressZeroValues = s.ID_SupressZeroValues;
}

void TID3AccessBase::SetUserTrackFormat(bool on)
{
    UserTrackFormatOn = on;
    // Switching the format off does not bring IncludeTrackCount back; ApplyNumberSettings sets it
    // anew.
    if (on)
        IncludeTrackCount = false;
}

void TID3AccessBase::KeepReadArtist(const QString& text)
{
    // Call this once the artist fields hold what was read from text. The snapshot ties that text
    // to its split form, and later comparisons rely on the two belonging together.
    m_readArtist = {text, Artist, MoreArtists, MoreArtistsAttributes};
}

void TID3AccessBase::ForgetReadArtist()
{
    // With the text empty, UnchangedArtistText has nothing to offer and ArtistsChanged reports
    // whether any artist is set now.
    m_readArtist = {};
}

namespace {

// The items of a comma text, each unquoted and trimmed.
QStringList CommaTextItems(const QString& text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote stands for one, and the extra step skips its twin. Any
            // other quote opens or closes a quoted stretch, in which commas are plain text.
            if (quoted && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            items << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no comma after it. "A," gives A and an empty item, while an empty text
    // gives no items at all.
    if (!current.isEmpty() || !items.isEmpty())
        items << current.trimmed();
    return items;
}

} // namespace

// The artist fields are absent because KeepReadArtist holds them with their source text. Call this
// after reading and before edits, or the edited values would pass for those read.
void TID3AccessBase::KeepValuesAsRead()
{
    m_asRead.Title = Title;
    m_asRead.Album = Album;
    m_asRead.AlbumArtist = AlbumArtist;
    m_asRead.Genre = Genre;
    m_asRead.Comment = Comment;
    m_asRead.Composer = Composer;
    m_asRead.Conductor = Conductor;
    m_asRead.Orchestra = Orchestra;
    m_asRead.RemixArtist = RemixArtist;
    m_asRead.Lyrics = Lyrics;
    m_asRead.Year = Year;
    m_asRead.OrigYear = OrigYear;
    m_asRead.TrackNumber = TrackNumber;
    m_asRead.TrackCount = TrackCount;
    m_asRead.DiscNumber = DiscNumber;
    m_asRead.DiscCount = DiscCount;
    m_asRead.Rating = Rating;
    m_asRead.BPM = BPM;
    m_asRead.Compilation = Compilation;
    m_asRead.TrackGain = TrackGain;
    m_asRead.AlbumGain = AlbumGain;
    m_asRead.MBArtistID = MBArtistID;
    m_asRead.MBAlbumID = MBAlbumID;
    m_asRead.MBAlbumType = MBAlbumType;
    m_asRead.MBReleaseTrackID = MBReleaseTrackID;
    m_asRead.AcoustID = AcoustID;
}

bool TID3AccessBase::ArtistsChanged() const
{
    const TReadArtist& r = m_readArtist;
    // Nothing was read, so any artist present now is new. The additional artists are parsed first
    // because a comma text can be non-empty and still hold no items.
    if (r.Text.isEmpty())
        return !Artist.isEmpty() || !CommaTextItems(MoreArtists).isEmpty();
    return UnchangedArtistText().isNull();
}

// Returns the artist text exactly as read, so that it can be used again letter for letter, or a
// null string when the artists differ or none were read.
QString TID3AccessBase::UnchangedArtistText() const
{
    // The artists count as unchanged while the main artist and the names of
    // the additional artists with their joining words are those read, in
    // their order. Their spelling as comma text and the caption are not
    // compared: a caller that hands back the artists it stored (the commit
    // does) writes them in its own form, which means the same artists.
    const TReadArtist& r = m_readArtist;
    if (r.Text.isEmpty() || r.Artist != Artist)
        return QString();
    const QStringList names = CommaTextItems(MoreArtists);
    if (names != CommaTextItems(r.MoreArtists))
        return QString();
    const QStringList words = CommaTextItems(MoreArtistsAttributes);
    const QStringList readWords = CommaTextItems(r.Attributes);
    // Joining words are compared for the names present, and value gives an empty string past the
    // end of a list. A missing word thus equals an empty one, and words beyond the names do not
    // matter.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (words.value(i) != readWords.value(i))
            return QString();
    return r.Text;
}
