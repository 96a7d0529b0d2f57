/*
 * Keeps the list of files to burn and mirrors it in two places: the burn object, if there is one,
 * and the registry. Files, play lists, tracks and track ids are first turned into TBurnEntry
 * values, then go through AddEntries. Whatever changes the list ends in Save, which rewrites both
 * mirrors in full, so an edit of m_entries without it leaves them behind. The methods take and
 * return row indexes, so that a view can restore its selection after a change.
 */
#include "media/BurnCompilation.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "media/CDBurn.h"
#include "tags/ID3Access.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <mutex>

// Load deletes this whole key before it writes the list back, so nothing else may keep values
// under it.
const QString TBurnCompilation::RegistryKey = QStringLiteral("Settings\\CD\\Compilation");

namespace {

const char* const kSender = "TCDBurnEditor";

const TTranslator Tr("TCDBurnEditor");

// Guards g_playlistReader, which is shared by all compilations.
std::mutex g_readerLock;
std::function<QStringList(const QString&)> g_playlistReader;

// The least of a play-list reader (M3U, M3U8, PLS): entries as absolute file
// names in file order; relative ones are taken from the list's folder.
QStringList ReadPlaylistDefault(const QString& playlist)
{
    QFile f(playlist);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot read the play list %1: %2").arg(playlist, f.errorString()));
        return {};
    }
    const QByteArray bytes = f.readAll();
    // UTF-8 is tried first; bytes that are not valid UTF-8 are read as Latin-1 instead, which
    // accepts any byte. The check comes after the decoding, as hasError() is known only then.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    const QDir base = QFileInfo(playlist).absoluteDir();
    const bool pls = playlist.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive);
    QStringList entries;
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        // A byte order mark would hide the "#" or "File" that the tests below look for at the
        // start of the line.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (pls) {
            if (!line.startsWith(QLatin1String("File"), Qt::CaseInsensitive) || !line.contains(QLatin1Char('=')))
                continue;
            // Takes all that follows the first "=", so names containing one stay whole:
            // "File1=a=b.mp3" gives "a=b.mp3". Title and length lines were skipped above.
            line = line.section(QLatin1Char('='), 1).trimmed();
        } else if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            line = QUrl(line).toLocalFile();
        // Lists written on Windows use backslashes. In "/m/lists/x.m3u" the line "..\a.mp3"
        // becomes "/m/a.mp3"; an absolute name keeps its own folder.
        line.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // An empty name would resolve to the list's folder itself.
        if (!line.isEmpty())
            entries << QDir::cleanPath(base.absoluteFilePath(line));
    }
    return entries;
}

} // namespace

// An empty reader brings back the built-in one. An expansion already running keeps the reader it
// copied.
void TBurnCompilation::SetPlaylistReader(std::function<QStringList(const QString&)> reader)
{
    std::lock_guard<std::mutex> g(g_readerLock);
    g_playlistReader = std::move(reader);
}

QStringList TBurnCompilation::ExpandPlaylists(const QStringList& files)
{
    std::function<QStringList(const QString&)> reader;
    {
        // Copies the reader under the lock and calls it outside, so that reading files does not
        // block other threads and a reader may itself call SetPlaylistReader.
        std::lock_guard<std::mutex> g(g_readerLock);
        reader = g_playlistReader ? g_playlistReader : ReadPlaylistDefault;
    }
    QStringList out = files;
    // Runs from the back, so replacing a list by its entries does not shift the rows still to be
    // visited. With a.mp3, l.m3u, b.mp3 and a list holding x and y, the result is a, x, y, b.
    // Inserted entries are not visited again: a play list inside a play list stays as an entry.
    for (int i = int(out.size()) - 1; i >= 0; --i) {
        if (!IsPlaylistFile(out.at(i)))
            continue;
        const QStringList entries = reader(out.at(i));
        out.removeAt(i);
        for (int k = 0; k < entries.size(); ++k)
            out.insert(i + k, entries.at(k));
    }
    return out;
}

// Answers an entry in any case: a file without valid tags, or one whose reading throws, still gets
// its name and size. IsAudio is set here only when the tag access is valid.
TBurnEntry TBurnCompilation::ReadFile(const QString& file)
{
    TBurnEntry e;
    e.FileName = file;
    e.Size = GetFileSize64(file);
    try {
        TID3Access tags;
        tags.SetFileName(file);
        if (TID3AccessBase* a = tags.GetAccess(); a && a->Valid) {
            e.IsAudio = true;
            e.Duration = a->Duration;
            e.Artist = a->Artist;
            e.Album = a->Album;
            e.Title = a->Title;
        }
        tags.Setactive(false);
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("Cannot read %1").arg(file), &ex);
    }
    return e;
}

// With 5 entries, row 2 gives 3 for below and 2 for above. A row outside the list, such as -1 for
// none, means the end in either mode.
int TBurnCompilation::InsertIndex(int ref, int mode) const
{
    if (ref < 0 || ref >= Count())
        return Count();
    return mode == BurnInsertBelow ? ref + 1 : ref;
}

// Inserts the block in its given order and answers the new rows. Saving once after the loop spares
// a registry write per entry.
QList<int> TBurnCompilation::AddEntries(const QList<TBurnEntry>& entries, int ref, int mode)
{
    int at = InsertIndex(ref, mode);
    QList<int> added;
    for (const TBurnEntry& e : entries) {
        m_entries.insert(at, e);
        added << at++;
    }
    Save();
    return added;
}

QList<int> TBurnCompilation::AddFiles(const QStringList& files, int ref, int mode)
{
    QList<TBurnEntry> entries;
    for (const QString& f : ExpandPlaylists(files))
        entries << ReadFile(f);
    return AddEntries(entries, ref, mode);
}

// Takes the data from the library's items without opening the files and treats them as audio. Null
// items are skipped, so fewer rows may come back than were passed.
QList<int> TBurnCompilation::AddTracks(const QList<const TMP3Item*>& tracks, int ref, int mode)
{
    QList<TBurnEntry> entries;
    for (const TMP3Item* t : tracks) {
        if (!t)
            continue;
        TBurnEntry e;
        e.FileName = t->FileName;
        e.Duration = t->Duration;
        e.Size = t->FileSize;
        e.Artist = t->ArtistName;
        e.Album = t->AlbumName;
        e.Title = t->TrackName;
        e.IsAudio = true;
        entries << e;
    }
    return AddEntries(entries, ref, mode);
}

QList<int> TBurnCompilation::AddTrackIDs(const QList<int>& ids, int ref, int mode)
{
    QStringList idTexts;
    // At most the first 1001 ids go into the query.
    for (int i = 0; i < ids.size() && i < 1001; ++i)
        idTexts << QString::number(ids.at(i));
    QList<TBurnEntry> entries;
    if (!idTexts.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The rows follow the query's order by artist, album and track number, not the order of
        // ids, and an id given twice yields one row. Tracks marked as deleted, or whose artist or
        // album is, drop out.
        q->SQL = QStringLiteral(
                     "select artist.artistname, artist.artistid, album.albumname, album.albumid, title.trackname, "
                     "title.duration, title.filename, title.sourcefilename, title.genre, title.ID3Year, title.tracknumber, "
                     "title.filesize from title, artist, album where title.artistid = artist.artistid "
                     "and title.albumid = album.albumid and artist.main = 1 and artist.deleted = 0 and album.main = 1 "
                     "and album.deleted = 0 and title.deleted = 0 and title.trackid in (%1) "
                     "order by artist.artistname, album.albumname, title.tracknumber")
                     .arg(idTexts.join(QLatin1Char(',')));
        q->Open();
        for (; !q->Eof(); q->Next()) {
            TBurnEntry e;
            e.FileName = q->FieldByName(QStringLiteral("filename"))->AsString();
            // The source file name stands in for a track that has no file name of its own.
            if (e.FileName.isEmpty())
                e.FileName = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
            e.Artist = q->FieldByName(QStringLiteral("artistname"))->AsString();
            e.Album = q->FieldByName(QStringLiteral("albumname"))->AsString();
            e.Title = q->FieldByName(QStringLiteral("trackname"))->AsString();
            e.Duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
            e.Size = q->FieldByName(QStringLiteral("filesize"))->AsLargeInt();
            e.IsAudio = true;
            entries << e;
        }
    }
    return AddEntries(entries, ref, mode);
}

// Moves the selected rows as one block next to ref and answers their new rows. Sorting keeps their
// relative order whatever order the view reports; duplicates and rows outside the list are
// dropped. When nothing is to move, the cleaned selection comes back and nothing is saved.
QList<int> TBurnCompilation::MoveEntries(const QList<int>& selectedIn, int ref, int mode)
{
    QList<int> selected = selectedIn;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(), [this](int i) { return i < 0 || i >= Count(); }),
                   selected.end());
    if (selected.isEmpty() || selected.contains(ref))
        return selected;
    // A target outside the list means the end: below the last entry. If that entry is itself
    // selected, there is no fixed row to move next to, and the list stays as it is.
    if (ref < 0 || ref >= Count()) {
        ref = Count() - 1;
        mode = BurnInsertBelow;
        if (selected.contains(ref))
            return selected;
    }
    QList<TBurnEntry> moving;
    for (int i : selected)
        moving << m_entries.at(i);
    // Take them out from the back, then find the reference again.
    int refAfter = ref;
    // Removing from the back keeps the smaller indexes valid. Take A B C D E with rows 0 and 2
    // going below row 3: two removals lie before D, so refAfter falls from 3 to 1, the block is
    // inserted at 2, and B D A C E results with rows 2 and 3.
    for (int k = int(selected.size()) - 1; k >= 0; --k) {
        m_entries.removeAt(selected.at(k));
        if (selected.at(k) < ref)
            --refAfter;
    }
    int at = mode == BurnInsertBelow ? refAfter + 1 : refAfter;
    QList<int> moved;
    for (const TBurnEntry& e : moving) {
        m_entries.insert(at, e);
        moved << at++;
    }
    Save();
    return moved;
}

// A selection with gaps closes up: in A B C D, rows 1 and 3 moved up give B D A C. At the edge of
// the list nothing moves.
QList<int> TBurnCompilation::MoveSelected(const QList<int>& selectedIn, bool up)
{
    QList<int> selected = selectedIn;
    std::sort(selected.begin(), selected.end());
    if (selected.isEmpty())
        return selected;
    if (up) {
        const int target = selected.first() - 1;
        if (target < 0)
            return selected;
        return MoveEntries(selected, target, BurnInsertAbove);
    }
    // Down: after the entry that follows the last selected one.
    const int target = selected.last() + 1;
    if (target >= Count())
        return selected;
    return MoveEntries(selected, target, BurnInsertBelow);
}

// Answers the row that should have the focus afterwards, -1 when no entry is left. An empty
// selection changes nothing and returns focused as it came.
int TBurnCompilation::DeleteEntries(const QList<int>& selectedIn, int focused)
{
    QList<int> selected = selectedIn;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.isEmpty())
        return focused;
    int keep = -1;
    // Looks for the next remaining row from the focus on, and only then backwards. With 5 entries,
    // focus 2 and rows 2 and 3 deleted, row 4 is kept.
    for (int i = qMax(focused, 0); i < Count() && keep < 0; ++i)
        if (!selected.contains(i))
            keep = i;
    for (int i = qMin(focused, Count() - 1); i >= 0 && keep < 0; --i)
        if (!selected.contains(i))
            keep = i;
    for (int k = int(selected.size()) - 1; k >= 0; --k)
        if (selected.at(k) >= 0 && selected.at(k) < Count())
            m_entries.removeAt(selected.at(k));
    if (keep >= 0) {
        // keep was found in the old numbering. In that example two deleted rows lie before row 4,
        // so the focus lands on row 2.
        int removedBefore = 0;
        for (int i : selected)
            if (i < keep)
                ++removedBefore;
        keep -= removedBefore;
    }
    Save();
    return keep;
}

void TBurnCompilation::Clear()
{
    m_entries.clear();
    Save();
}

// Tab-separated text with a header line, ready for a spreadsheet; rows count from 1. An empty list
// gives an empty string, not a lone header.
QString TBurnCompilation::ClipboardText() const
{
    if (m_entries.isEmpty())
        return QString();
    QStringList lines{Tr("Nr.") + QLatin1Char('\t') + Tr("Titel") + QLatin1Char('\t') + Tr("Interpret") + QLatin1Char('\t') +
                      Tr("Dauer") + QLatin1Char('\t')};
    for (int i = 0; i < m_entries.size(); ++i) {
        const TBurnEntry& e = m_entries.at(i);
        // A negative duration, which Save treats as unknown, is shown as zero.
        lines << QString::number(i + 1) + QLatin1Char('\t') + e.Title + QLatin1Char('\t') + e.Artist + QLatin1Char('\t') +
                     QString::fromLatin1(FormatDuration(qMax(0.0, e.Duration)));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The burn object is emptied and filled again rather than patched, so its order always matches the
// list.
void TBurnCompilation::Save()
{
    if (m_burn)
        m_burn->ClearFiles();
    QList<QPair<QString, QString>> values;
    for (int n = 0; n < m_entries.size(); ++n) {
        const TBurnEntry& e = m_entries.at(n);
        // Duration is a fraction of a day and the burn object gets seconds: 0.0025 becomes 216.
        // Entries that are not audio, or have a negative duration, pass -1.
        if (m_burn)
            m_burn->AddFile(e.FileName, e.IsAudio, e.IsAudio && e.Duration >= 0 ? e.Duration * 86400.0 : -1, e.Size);
        const QString item = QStringLiteral("Item%1").arg(n);
        values << qMakePair(item + QStringLiteral("Name"), e.FileName) << qMakePair(item + QStringLiteral("Artist"), e.Artist)
               << qMakePair(item + QStringLiteral("Title"), e.Title)
               // The whole size: files of 4 GiB and more keep theirs.
               << qMakePair(item + QStringLiteral("Size"), QString::number(e.Size))
               << qMakePair(item + QStringLiteral("Duration"), QString::number(e.Duration, 'g', 17))
               << qMakePair(item + QStringLiteral("IsAudio"), e.IsAudio ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Load reads exactly as many items as this says, so it has to match the numbering from 0
    // above.
    values << qMakePair(QStringLiteral("Count"), QString::number(m_entries.size()));
    try {
        // One write for the whole list: it follows every change.
        RegistryWriteStrings(RegistryKey, values);
    } catch (const std::exception& e) {
        // The list on the screen and in the burn object stays right; only the
        // next start would lack it.
        LogException(kSender, QStringLiteral("SaveCompilation"), &e);
    }
}

// Replaces the list with the stored one; missing values fall back to defaults, and no stored count
// gives an empty list.
void TBurnCompilation::Load()
{
    m_entries.clear();
    const int count = RegistryReadIntegerDefault(RegistryKey, QStringLiteral("Count"), 0);
    for (int n = 0; n < count; ++n) {
        const QString item = QStringLiteral("Item%1").arg(n);
        TBurnEntry e;
        e.FileName = RegistryReadStringDefault(RegistryKey, item + QStringLiteral("Name"), QString());
        e.Artist = RegistryReadStringDefault(RegistryKey, item + QStringLiteral("Artist"), QString());
        e.Title = RegistryReadStringDefault(RegistryKey, item + QStringLiteral("Title"), QString());
        e.Size = RegistryReadStringDefault(RegistryKey, item + QStringLiteral("Size"), QStringLiteral("0")).toLongLong();
        bool ok = false;
        e.Duration = RegistryReadStringDefault(RegistryKey, item + QStringLiteral("Duration"), QString()).toDouble(&ok);
        if (!ok)
            e.Duration = 0;
        e.IsAudio = RegistryReadBoolDefault(RegistryKey, item + QStringLiteral("IsAudio"), false);
        m_entries << e;
    }
    try {
        // Clears items left over from a longer list. This must follow the reading loop, and Save
        // then writes the list back and fills the burn object. If the deletion fails, Save still
        // runs.
        RegistryDeleteKey(RegistryKey);
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("LoadCompilation"), &ex);
    }
    Save();
}
