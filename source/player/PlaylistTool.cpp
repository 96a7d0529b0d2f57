// TPlaylistTool as an object: one playlist file read into memory, its entries
// resolved to library titles, PlaylistInfo written and the file rewritten
// with the names the titles get.
#include "player/PlaylistTool.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "tags/MP3List.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kSender = "TPlaylistTool";

// Windows names are returned untouched: on a system with "/" paths, QFileInfo would take
// "C:\lists\a.m3u" for a relative name and put the current directory in front of it.
QString AbsoluteName(const QString& fileName)
{
    if (fileName.isEmpty() || TPlaylistTool::IsWindowsPathForm(fileName))
        return fileName;
    return QFileInfo(fileName).absoluteFilePath();
}

// The key lines of the first section of that name: lower-cased key -> value
// (first occurrence wins), and the line each key stands on.
struct TIniSection {
    // Index of the header line, -1 while the section has not been found.
    int Header = -1;
    // One past the section's last line: the index of the next header, or the number of lines.
    int End = -1;
    QHash<QString, QString> Values;
    QHash<QString, int> LineOf;
};

TIniSection ReadIniSection(const QStringList& lines, const QString& name)
{
    TIniSection sec;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            if (sec.Header >= 0) {
                sec.End = i;
                break;
            }
            if (line.mid(1, line.size() - 2).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                sec.Header = i;
            continue;
        }
        if (sec.Header < 0 || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Only the first "=" separates, so "File1=a=b.mp3" keeps the value "a=b.mp3". Lines
        // without "=" or with nothing before it are passed over.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (!sec.Values.contains(key)) {
            sec.Values.insert(key, line.mid(eq + 1).trimmed());
            sec.LineOf.insert(key, i);
        }
    }
    // The last section of a file has no header after it; End then points behind the last line,
    // where UpdatePLS can still insert keys.
    if (sec.Header >= 0 && sec.End < 0)
        sec.End = int(lines.size());
    return sec;
}

// The entry numbers 1..n that have a File key, in order. Only keys that are
// there are looked at, so a count of a billion costs nothing.
QList<int> PlsEntryNumbers(const TIniSection& sec, int n)
{
    // Keys arrive lower-cased, so lower case is enough here. One space before the number is
    // accepted, a leading zero is not, and ten digits at most fit a qint64 with ease.
    static const QRegularExpression re(QStringLiteral("^file ?([1-9][0-9]{0,9})$"));
    QList<int> numbers;
    for (auto it = sec.Values.constBegin(); it != sec.Values.constEnd(); ++it) {
        const QRegularExpressionMatch m = re.match(it.key());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 k = m.captured(1).toLongLong(&ok);
        // n never exceeds INT_MAX (see PlsCount), which makes the cast to int lossless.
        if (ok && k >= 1 && k <= n)
            numbers << int(k);
    }
    // A hash yields its keys in no useful order, hence the sort. A number shows up twice when both
    // "file3" and "file 3" are present, and unique drops the second one.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The File value of entry k under "File" k, else under "File " k (suffix:
// the one in use); empty when neither holds one.
QString PlsEntryValue(const TIniSection& sec, int k, QString& suffix)
{
    // The suffix found here is also the one for the entry's Title and Length keys: "File 3" goes
    // with "Title 3", "File3" with "Title3".
    suffix = QString::number(k);
    const QString value = sec.Values.value(QStringLiteral("file") + suffix);
    if (!value.isEmpty())
        return value;
    suffix = QStringLiteral(" ") + suffix;
    return sec.Values.value(QStringLiteral("file") + suffix);
}

// A missing, unreadable, zero or negative count gives 0, and then no entry is read. The count is
// also an upper bound: with NumberOfEntries=2, a File3 key is ignored. Larger values are clamped
// to INT_MAX before the cast.
int PlsCount(const TIniSection& sec)
{
    bool ok = false;
    const qint64 n = sec.Values.value(QStringLiteral("numberofentries")).toLongLong(&ok);
    return ok && n > 0 ? int(qMin<qint64>(n, INT_MAX)) : 0;
}

} // namespace

// Works on the given lines alone and returns the values as written, in the order of their numbers:
// no server prefix is added and nothing is expanded against a folder.
QStringList TPlaylistTool::PlsFileEntries(const QStringList& lines)
{
    const TIniSection sec = ReadIniSection(lines, QStringLiteral("playlist"));
    QStringList entries;
    for (int k : PlsEntryNumbers(sec, PlsCount(sec))) {
        QString suffix;
        const QString value = PlsEntryValue(sec, k, suffix);
        if (!value.isEmpty())
            entries << value;
    }
    return entries;
}

namespace {

QString Field(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsString(); }
int IntField(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsInteger(); }
bool BoolField(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsBoolean(); }

} // namespace

// Reads the source list at once, so Kind, Entries and ReadError can be checked right after
// construction. The target is only remembered; its folder is made absolute the same way as Folder,
// because the update methods compare the two as text.
TPlaylistTool::TPlaylistTool(int dataId, const QString& targetFileName, const QString& sourceFileName) : DataID(dataId)
{
    SetFileName(sourceFileName);
    TargetFileName = targetFileName;
    TargetFolder = FolderOfPath(AbsoluteName(targetFileName));
}

TPlaylistTool::~TPlaylistTool() = default;

// A borrowed engine takes precedence. Otherwise an own one is created at the first call and kept,
// so the path settings are loaded once per tool. An empty sampler mask is filled from the album
// mask.
TMerge& TPlaylistTool::GetMerge()
{
    if (m_engine)
        return *m_engine;
    if (!Merge) {
        Merge = std::make_unique<TMerge>();
        Merge->LoadTargetPathSettings();
        if (Merge->MaskAlbumSampler.isEmpty())
            Merge->MaskAlbumSampler = Merge->MaskAlbum;
    }
    return *Merge;
}

// Entries, EntryTitles, EntryDurations and Tracks are matched by index, so what is left of the
// previous list is cleared before the new one is read. An empty name ends here with Kind unknown.
void TPlaylistTool::SetFileName(const QString& fileName)
{
    Tracks.clear();
    Entries.clear();
    EntryTitles.clear();
    EntryDurations.clear();
    m_plsSuffix.clear();
    ReadError.clear();
    FileName = fileName;
    Folder.clear();
    Kind = plkUnknown;
    if (!fileName.isEmpty()) {
        Folder = FolderOfPath(AbsoluteName(fileName));
        Kind = ReadPlaylist();
    }
}

int TPlaylistTool::ReadPlaylist()
{
    Entries.clear();
    EntryDurations.clear();
    EntryTitles.clear();
    m_plsSuffix.clear();
    // The extension alone decides the format, not the content. With another extension nothing is
    // read and Kind stays unknown, which makes UpdateFile refuse to write.
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    int kind = plkUnknown;
    if (ext == QLatin1String("M3U") || ext == QLatin1String("M3U8"))
        kind = ReadM3U();
    else if (ext == QLatin1String("PLS"))
        kind = ReadPLS();
    // From here on Entries hold full names, as the library lookup and the index in the update
    // methods need them.
    ExpandEntries();
    return kind;
}

// Turns a failed read into state: the message goes to ReadError and the log, lines is emptied and
// the caller gets false instead of an exception.
bool TPlaylistTool::readText(QStringList& lines, const char* what)
{
    try {
        ReadPlaylistText(FileName, lines);
        return true;
    } catch (const std::exception& e) {
        ReadError = QString::fromUtf8(e.what());
        LogException(kSender, QString::fromLatin1(what), &e);
        lines.clear();
        return false;
    }
}

int TPlaylistTool::ReadM3U()
{
    QStringList lines;
    // The result is not needed: after a failure lines is empty, so the list comes out as a plain
    // M3U without entries, and ReadError tells it from a list that really is empty.
    readText(lines, "Exception in ReadM3U.LoadFromFile");
    const QString server = TPlaylistOptions::Current().NASPlaylistServerName;
    // The prefix has to be there before the entries are parsed and expanded. It only touches lines
    // starting with a single "\": with the server "\\nas", "\music\a.mp3" becomes
    // "\\nas\music\a.mp3", while "#" lines stay as they are.
    if (!server.isEmpty())
        for (QString& line : lines)
            line = AddServerPrefix(line, server);
    // Blank lines at the top would hide the header from the test that follows.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    const int kind = !lines.isEmpty() && lines.first().toUpper() == QLatin1String("#EXTM3U") ? plkExtendedM3U : plkPlainM3U;
    ParseM3ULines(lines, Entries, EntryTitles, EntryDurations);
    return kind;
}

int TPlaylistTool::ReadPLS()
{
    QStringList lines;
    // Even an unreadable file reports plkPLS; the failure shows only in ReadError.
    if (!readText(lines, "Exception in ReadPLS"))
        return plkPLS;
    const QString server = TPlaylistOptions::Current().NASPlaylistServerName;
    const TIniSection sec = ReadIniSection(lines, QStringLiteral("playlist"));
    for (int k : PlsEntryNumbers(sec, PlsCount(sec))) {
        QString suffix;
        const QString value = PlsEntryValue(sec, k, suffix);
        if (value.isEmpty())
            continue;
        // A skipped entry adds to none of the lists, so they stay in step. UpdatePLS later finds
        // no index for it and leaves its keys as they stand.
        if (HasControlChars(value)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Entry with control characters skipped in ") + FileName);
            continue;
        }
        // The four lists grow together, one element each per accepted entry.
        Entries << AddServerPrefix(value, server);
        m_plsSuffix << suffix;
        // Title and length are read too, so that a list written here keeps
        // them when it is read again.
        EntryTitles << sec.Values.value(QStringLiteral("title") + suffix);
        EntryDurations << LengthSecondsOf(sec.Values.value(QStringLiteral("length") + suffix));
    }
    return plkPLS;
}

void TPlaylistTool::ExpandEntries()
{
    // Entries of one folder share its expansion: worked out once per folder part.
    QHash<QString, QString> folders;
    for (QString& e : Entries) {
        // Addresses and Windows names split by other rules than the "/" and "\" cut below, so each
        // is expanded on its own.
        if (IsUrl(e) || IsWindowsPathForm(e) || IsWindowsPathForm(Folder)) {
            e = ExpandPlaylistEntry(Folder, e);
            continue;
        }
        const qsizetype cut = qMax(e.lastIndexOf(QLatin1Char('/')), e.lastIndexOf(QLatin1Char('\\'))) + 1;
        const QString part = e.left(cut);
        auto it = folders.find(part);
        // The "x" stands in for a file name, so that the expansion sees a complete entry, and
        // FolderOfPath takes it off again. In "/home/u/lists/" the entry "../mp3/a.mp3" has the
        // part "../mp3/", which expands to "/home/u/mp3/x"; the folder kept is "/home/u/mp3/" and
        // the entry becomes "/home/u/mp3/a.mp3". An entry without a folder has an empty part and
        // lands in the list's own folder.
        if (it == folders.end())
            it = folders.insert(part, FolderOfPath(ExpandPlaylistEntry(Folder, part + QStringLiteral("x"))));
        e = it.value() + e.mid(cut);
    }
}

// Gives the track id for a full name, or false with -1 in trackId. When a cache is set its answer
// is final: a miss there does not fall back to the database.
bool TPlaylistTool::resolveOne(const QString& entry, int& trackId)
{
    trackId = -1;
    if (FilenameCache) {
        int count = 0;
        trackId = FilenameCache->Find(entry, -1, count);
        return trackId != -1;
    }
    // The name at import is tried before the current one.
    for (const char* column : {"sourcefilename", "filename"}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select title.trackid, title.refid from title where (%1 = ? collate unicode_ci)")
                     .arg(QLatin1String(column));
        q->Params = {entry};
        q->Open();
        // The first hit ends the search, so a match on sourcefilename keeps the filename column
        // from being asked at all.
        if (!q->Eof()) {
            // A row with a refid stands for another title, and that title's id is returned:
            // trackid 12 with refid 7 gives 7.
            trackId = q->Fields(1)->IsNull() ? q->Fields(0)->AsInteger() : q->Fields(1)->AsInteger();
            return true;
        }
    }
    return false;
}

// Fills Tracks with exactly one element per entry, null where no title was found. Update relies on
// this to pair Entries, Tracks and NewPaths by index, so a path that adds nothing or adds twice
// would give entries the names of other titles.
void TPlaylistTool::UpdateTitles()
{
    Tracks.clear();
    if (Entries.isEmpty())
        return;
    Tracks.reserve(size_t(Entries.size()));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The tables are inner-joined: a title whose album, artist or folder row is missing, or whose
    // album or artist is deleted or not main, yields no row and counts as unresolved. The
    // statement is set once and only its parameter changes from entry to entry.
    q->SQL = QStringLiteral(
        "select    title.*,    album.albumname, album.folderid, album.discnumber, album.disccount, album.trackcount,"
        "    album.sampler, album.albumartist, album.mbid as albummbid, album.dgid as albumdgid, album.reviewed,"
        " album.complete,    artist.artistname, artist.mbid as artistmbid, artist.dgid as artistdgid,"
        "    folders.foldername, folders.includeartist, folders.includealbum, folders.usegenre, folders.subcategories,"
        " folders.samplerfolder, folders.OverrideMask,    folders.Userdefined, folders.MaskPath"
        "  from title, album, artist, folders  where     title.deleted = 0    and title.main=1    and album.deleted = 0"
        "    and album.main=1    and artist.deleted = 0    and artist.main=1    and album.albumid = title.albumid "
        "    and artist.artistid = title.artistid    and folders.folderid = album.folderid    and title.trackid = ?");
    for (const QString& entry : Entries) {
        int id = -1;
        if (!resolveOne(entry, id) || id == -1) {
            Tracks.emplace_back();
            continue;
        }
        q->Close();
        q->Params = {id};
        q->Open();
        // The id was found, but the joined query rejects the title; it gets the same null as an
        // unknown file.
        if (q->Eof()) {
            Tracks.emplace_back();
            continue;
        }
        auto t = std::make_unique<TMP3Item>();
        t->FolderID = IntField(*q, "folderid");
        t->TrackID = IntField(*q, "trackid");
        t->Deleted = BoolField(*q, "deleted");
        t->Preview = BoolField(*q, "preview");
        t->ArtistID = IntField(*q, "artistid");
        t->AlbumID = IntField(*q, "albumid");
        t->Duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
        t->TrackNumber = IntField(*q, "tracknumber");
        t->AlbumName = Field(*q, "albumname");
        t->ArtistName = Field(*q, "artistname");
        t->Conductor = Field(*q, "conductor");
        t->RemixArtist = Field(*q, "remixartist");
        t->Composer = Field(*q, "composer");
        t->Orchestra = Field(*q, "orchestra");
        t->TrackName = Field(*q, "trackname");
        t->DiscNumber = IntField(*q, "discnumber");
        t->DiscCount = IntField(*q, "disccount");
        t->Genre = Field(*q, "genre");
        t->Year = IntField(*q, "ID3Year");
        t->TrackCount = IntField(*q, "trackcount");
        t->OverrideMask = Field(*q, "OverrideMask");
        // The folder's own mask path counts only when the folder is marked user-defined; otherwise
        // the item's MaskPath keeps its initial value.
        if (BoolField(*q, "Userdefined"))
            t->MaskPath = Field(*q, "MaskPath");
        t->UseGenre = BoolField(*q, "usegenre");
        t->IncludeArtist = BoolField(*q, "includeartist");
        t->IncludeAlbum = BoolField(*q, "includealbum");
        t->Subcategories = BoolField(*q, "subcategories");
        t->Sampler = BoolField(*q, "sampler");
        t->FolderName = Field(*q, "foldername");
        t->AlbumArtist = Field(*q, "albumartist");
        t->AlbumMBID = Field(*q, "albummbid").toLatin1();
        t->ArtistMBID = Field(*q, "artistmbid").toLatin1();
        t->AlbumDGID = Field(*q, "albumdgid").toLatin1();
        t->ArtistDGID = Field(*q, "artistdgid").toLatin1();
        t->AlbumReviewed = BoolField(*q, "reviewed");
        t->AlbumComplete = BoolField(*q, "complete");
        t->Bitrate = IntField(*q, "bitrate");
        t->EstimatedBitrate = IntField(*q, "estimatedbitrate");
        t->Comment = Field(*q, "comment");
        const QString file = Field(*q, "filename");
        // A title without a current name is represented by its name at import.
        t->FileName = file.isEmpty() ? Field(*q, "sourcefilename") : file;
        Tracks.push_back(std::move(t));
    }
}

// Runs in a fixed order: resolve the titles, renew PlaylistInfo, work out NewPaths, then write the
// file. A failure while resolving returns false before any row is touched. Database errors after
// that point are not caught here and reach the caller as exceptions.
bool TPlaylistTool::Update()
{
    try {
        UpdateTitles();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Update.UpdateTitles"), &e);
        return false;
    }
    // The old rows go first because the loop below inserts one for each resolved entry again.
    if (WritePlaylistInfo)
        GlobalConnection->Execute(QStringLiteral("delete from PlaylistInfo where DataID = %1").arg(DataID));
    auto insert = CreateQuery(TQueryMode::Editable);
    insert->SQL = QStringLiteral("insert into PlaylistInfo (DataID, TrackID) values (?, ?)");
    // A commit of part of the previews moves only those titles: the others
    // keep their names until a commit of their own.
    const TMerge* run = m_engine;
    QSet<int> selection;
    // The selection is a comma-separated list of track ids: "3, 7" gives the set {3, 7}.
    if (run && run->CommitSelectionOnly)
        for (const QString& id : run->CommitSelection.split(QLatin1Char(','), Qt::SkipEmptyParts))
            selection.insert(id.trimmed().toInt());
    // True for a preview that the running commit does not move: its id is outside the selection,
    // or its album is unreviewed while only reviewed ones are processed. This applies only with a
    // borrowed engine; an engine made by GetMerge has no commit running.
    auto leftOut = [&](const TMP3Item& t) {
        return run && !RenameCommitted && t.Preview
            && ((run->CommitSelectionOnly && !selection.contains(t.TrackID)) || (run->OnlyProcessReviewedAlbums && !t.AlbumReviewed));
    };
    NewPaths.clear();
    for (int i = 0; i < Entries.size(); ++i) {
        TMP3Item* t = i < int(Tracks.size()) ? Tracks[size_t(i)].get() : nullptr;
        if (!t) {
            // The empty string keeps NewPaths in step with Entries and tells the update methods to
            // leave that line alone.
            NewPaths << QString();
            continue;
        }
        bool add = WritePlaylistInfo;
        // Without a full renewal, a row is added only if this list has none yet for the title. In
        // a full renewal the count is not asked, so a title named by two entries is inserted
        // twice.
        if (!add && AddMissingPlaylistInfo)
            add = QueryCount(QStringLiteral("select count(*) as anz from playlistinfo where dataid=%1 and trackid=%2")
                                 .arg(DataID)
                                 .arg(t->TrackID))
                == 0;
        if (add) {
            insert->Params = {DataID, t->TrackID};
            insert->ExecSQL();
        }
        // Preview and RenameCommitted together pick the titles to rename. With RenameCommitted
        // false, previews get a new path and committed titles keep theirs; with true it is the
        // other way round. RenameAll lifts this distinction, but neither ComputeNewPaths being off
        // nor leftOut.
        if (!ComputeNewPaths || (!RenameAll && t->Preview == RenameCommitted) || leftOut(*t)) {
            // The entry's own path means "unchanged", unlike an empty one: if the list itself
            // changes folder, its line is still written anew.
            NewPaths << Entries.at(i);
        } else if (OnGetTargetFileName) {
            // A handler replaces the engine's naming entirely. If it leaves target empty, the
            // entry's line stays as it is.
            QString target;
            OnGetTargetFileName(*t, t->FileName, target, true);
            NewPaths << target;
        } else {
            TMerge& m = GetMerge();
            QString artist = t->ArtistName.isEmpty() ? m.UnknownArtistText : t->ArtistName;
            QString album = t->AlbumName.isEmpty() ? m.UnknownAlbumText : t->AlbumName;
            // The disc suffix is cut from the album name only if it is recognised as a disc token;
            // other endings remain part of the name.
            if (m.ConvertAlbumToDiscNumber && TMerge::IsDiscToken(TMerge::GetDiscSuffix(album, false)))
                album = TMerge::GetAlbumNameWithoutDisc(album);
            // The extension is taken from the last part of the name, so a dot in a folder cannot
            // be mistaken for it: "/m.x/a.b.mp3" gives ".mp3". A name whose only dot comes first,
            // such as ".mp3", counts as having no extension.
            const QString name = t->FileName.mid(t->FileName.lastIndexOf(QLatin1Char('/')) + 1);
            const int dot = int(name.lastIndexOf(QLatin1Char('.')));
            // A year of 0 or less is passed as empty text, so that "0" does not end up in a file
            // name.
            const TMerge::TFilenameParams p = TMerge::FillFilenameParams(
                t->FolderID, t->TrackID, artist, album, t->AlbumArtist, t->TrackName, t->UseGenre, t->Subcategories,
                t->IncludeArtist, t->IncludeAlbum, t->Sampler, t->TrackNumber, t->TrackCount, 1, t->DiscNumber,
                t->DiscCount, t->Bitrate, t->EstimatedBitrate, t->Genre, t->Year > 0 ? QString::number(t->Year) : QString(),
                t->Conductor, t->Composer, t->Orchestra, t->RemixArtist, t->Comment, QString::fromLatin1(t->ArtistMBID),
                QString::fromLatin1(t->AlbumMBID), QString::fromLatin1(t->ArtistDGID), QString::fromLatin1(t->AlbumDGID),
                t->AlbumReviewed, t->AlbumComplete, t->FileName, dot > 0 ? name.mid(dot) : QString(), t->OverrideMask,
                t->MaskPath);
            NewPaths << m.BuildTargetFileName(p);
        }
    }
    return UpdateFile();
}

// An unknown kind returns false without writing anything.
bool TPlaylistTool::UpdateFile()
{
    if (Kind == plkPlainM3U || Kind == plkExtendedM3U)
        return UpdateM3U();
    if (Kind == plkPLS)
        return UpdatePLS();
    return false;
}

// Reads the file again and replaces single lines instead of building the list from Entries. That
// way comments, unresolved entries and the text format found on reading are carried over to the
// target.
bool TPlaylistTool::UpdateM3U()
{
    QStringList lines;
    TPlaylistTextFormat format;
    try {
        ReadPlaylistText(FileName, lines, &format);
    } catch (const std::exception& e) {
        // A list that cannot be read is left alone: writing it from nothing
        // would lose it.
        LogException(kSender, QStringLiteral("Exception in UpdateM3U.LoadFromFile"), &e);
        return false;
    }
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    // Going backwards lets the first of several equal entries win, since insert overwrites: if
    // entries 0 and 3 have the same name, the index ends with 0. Keys are upper-cased, so the
    // lookup ignores case.
    QHash<QString, int> index;
    for (int i = int(Entries.size()) - 1; i >= 0; --i)
        index.insert(Entries.at(i).toUpper(), i);
    const TPlaylistOptions o = TPlaylistOptions::Current();
    bool changed = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The raw line must go through the same prefix and expansion as when the list was read;
        // any difference would make the lookup miss and the line would keep its old path.
        const QString entry = ExpandPlaylistEntry(Folder, AddServerPrefix(line, o.NASPlaylistServerName));
        const int a = index.value(entry.toUpper(), -1);
        if (a < 0 || a >= NewPaths.size() || NewPaths.at(a).isEmpty())
            continue;
        // An entry whose title keeps its name keeps its lines as they are.
        if (NewPaths.at(a) == Entries.at(a) && Folder == TargetFolder)
            continue;
        lines[i] = PathLineFor(NewPaths.at(a), TargetFileName, o);
        changed = true;
        const TMP3Item* t = a < int(Tracks.size()) ? Tracks[size_t(a)].get() : nullptr;
        if (Kind == plkExtendedM3U && i > 1 && t
            && lines.at(i - 1).left(8).compare(QLatin1String("#EXTINF:"), Qt::CaseInsensitive) == 0)
            lines[i - 1] = ExtInfLine(t->Duration, FormatPlaylistTitle(t->ArtistName, t->AlbumName, t->TrackName,
                                                                       QString::number(qMax(0, t->TrackNumber))));
    }
    // An unchanged list is still written when the target has another name, otherwise the new file
    // would not exist.
    if (!changed && FileName == TargetFileName)
        return true;
    try {
        WritePlaylistLines(lines, TargetFileName, format);
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Cannot save ") + TargetFileName);
        LogException(kSender, QStringLiteral("Exception in UpdateMp3.SaveToFile"), &e);
        return false;
    }
    // Set only after a successful write, so after a failure FileName still names the source.
    // Folder and Entries go on describing the source until SetFileName is called again.
    FileName = TargetFileName;
    return true;
}

// Works like UpdateM3U, but on keys instead of lines: the file is read again, existing keys are
// replaced where they stand and absent ones are added at the end of the section. An exception from
// reading or writing is logged and returned as false.
bool TPlaylistTool::UpdatePLS()
{
    try {
        QStringList lines;
        TPlaylistTextFormat format;
        ReadPlaylistText(FileName, lines, &format);
        // The line numbers in sec hold only as long as no line is inserted or removed, which is
        // why new keys are collected in appended until the loop is done.
        const TIniSection sec = ReadIniSection(lines, QStringLiteral("playlist"));
        QHash<QString, int> index;
        for (int i = int(Entries.size()) - 1; i >= 0; --i)
            index.insert(Entries.at(i).toUpper(), i);
        const TPlaylistOptions o = TPlaylistOptions::Current();
        QStringList appended;
        bool changed = false;
        // Only a key whose value differs makes a change (a list whose keys
        // all stand as they should is not written again).
        auto setKey = [&](const QString& key, const QString& value) {
            const QString line = key + QLatin1Char('=') + value;
            const int at = sec.LineOf.value(key.toLower(), -1);
            if (at >= 0) {
                // The whole line is compared, key included, so "file1=a.mp3" is replaced by
                // "File1=a.mp3" and counts as a change.
                if (lines.at(at) == line)
                    return;
                lines[at] = line;
            } else {
                appended << line;
            }
            changed = true;
        };
        for (int k : PlsEntryNumbers(sec, PlsCount(sec))) {
            QString suffix;
            const QString value = PlsEntryValue(sec, k, suffix);
            if (value.isEmpty())
                continue;
            // Numbers in the file and positions in Entries can differ, because skipped entries and
            // gaps leave no element behind. The expanded name therefore leads to the index, not k.
            const int a = index.value(ExpandPlaylistEntry(Folder, AddServerPrefix(value, o.NASPlaylistServerName)).toUpper(), -1);
            if (a < 0 || a >= NewPaths.size() || NewPaths.at(a).isEmpty())
                continue;
            // Every resolved entry gets its length and title from the
            // library, also when its path stays (no new paths computed).
            const TMP3Item* t = a < int(Tracks.size()) ? Tracks[size_t(a)].get() : nullptr;
            if (NewPaths.at(a) != Entries.at(a) || Folder != TargetFolder)
                setKey(QStringLiteral("File") + suffix, PathLineFor(NewPaths.at(a), TargetFileName, o));
            if (t) {
                setKey(QStringLiteral("Length") + suffix, QString::number(DurationToSeconds(t->Duration)));
                // A line break inside a track name would split the key's line in two, hence the
                // pass through OneLine.
                setKey(QStringLiteral("Title") + suffix, OneLine(t->TrackName));
            }
        }
        if (!changed && FileName == TargetFileName)
            return true;
        if (!appended.isEmpty() && sec.Header >= 0)
            for (int i = 0; i < appended.size(); ++i)
                lines.insert(sec.End + i, appended.at(i));
        WritePlaylistLines(lines, TargetFileName, format);
        FileName = TargetFileName;
        return true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in UpdatePLS"), &e);
        return false;
    }
}
