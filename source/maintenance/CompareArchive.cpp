// The comparison of the library with one folder tree: the database phase
// (FillFileMap), the walk (TScanFolderThread) and the sorting into the three
// result lists.
#include "maintenance/CompareArchive.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

const TTranslator Tr("TCompareArchive");

double Now() { return GetPerfSeconds(); }

// The key of the file map. Folding the case lets a row stored as "/Music/A.mp3" match
// "/music/a.mp3" on disk, so both insertion and lookup must go through this function.
QString PathKey(const QString& path) { return path.toCaseFolded(); }

// Compares without regard to case: the first four must be the whole name, while ".bak" only has to
// be the ending, as in "list.bak". The scan passes over such files before counting them.
bool IsSideFileName(const QString& name)
{
    return name.compare(QLatin1String("Melomk.inf"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("Melomk.ini"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("thumbs.db"), Qt::CaseInsensitive) == 0
           || name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

// Rows fetched by one query. readPaged also takes a page shorter than this as the last one, so the
// Limit clause and that test must use the same number.
constexpr int kPage = 200000;

// Lets the user interface react while FillFileMap works on the calling thread, for about 1 ms a
// call. Event handlers may therefore run in the middle of the reading, Cancel among them. Does
// nothing without an application object.
void PumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

// ---- TCompareArchive -------------------------------------------------------------

TCompareArchive::TCompareArchive(const QString& baseFolder, const TProgress& progress, const TStatus& status,
                                 const TFinished& finished)
    : OnProgress(progress), OnStatus(status), OnFinished(finished)
{
    // The count only sizes the map and the memory estimate, so a failure is logged and the
    // comparison can still be set up.
    try {
        m_titleCount = GetNumberOfTracks();
    } catch (...) {
        LogCaught();
    }
    // Today as a whole number of days since 30 December 1899: 1 January 1900 gives 2 and 1 January
    // 2000 gives 36526.
    ReferenceDate = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    SetBaseFolder(baseFolder);
}

// A thread that was never started is deleted here. A running one frees itself, but it works on the
// map, the lists and the items of this object, so its end has to come before anything is released.
TCompareArchive::~TCompareArchive()
{
    if (m_thread && !m_thread->Started()) {
        DiscardThread();
    } else if (m_thread && !m_finished) {
        // A scan still running reads our lists: stop it and wait for its end.
        m_thread->Cancel();
        // m_finished is set by ScanFinished, the thread's OnTerminate handler. The wait goes
        // through WaitForSynchronize so that synchronised calls can still get through; a plain
        // blocking wait here could leave both threads waiting for each other.
        while (!m_finished)
            TMkThread::WaitForSynchronize(20);
    }
    // The result lists and the map hold bare pointers to these items, so whatever a caller copied
    // out of them is invalid from here on.
    qDeleteAll(m_items);
    m_items.clear();
    m_map.clear();
    if (OnProgress)
        RunLogged([&] { OnProgress(-1, -1); });
}

// Stores the folder with a trailing "/", on which IsInsideBase and the comparison in scanFolder
// rely. An empty path or the bare root would mean the whole file system; a subfolder of the
// application data takes its place, so library rows elsewhere count as outside the base.
void TCompareArchive::SetBaseFolder(const QString& folder)
{
    QString f = folder.trimmed();
    if (f.isEmpty() || f == QLatin1String("/") || f == QLatin1String("\\")) {
        m_base = GetApplicationDataFolder();
        if (!m_base.endsWith(QLatin1Char('/')))
            m_base += QLatin1Char('/');
        m_base += QStringLiteral("$$none$$/");
        return;
    }
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    m_base = f;
}

// Counts at least 30000 titles at 1000 bytes each, or 3000 with tags, plus a fixed 25 or 50 MB.
// 100000 titles with tags give 286.1 + 50 = 336.1 MB, without tags 95.4 + 25 = 120.4 MB; 10 titles
// without tags are reckoned as 30000 and give 53.6 MB.
double TCompareArchive::EstimateMemoryMB(int titles, bool compareTags)
{
    const double n = std::max(titles, 30000);
    return n * (compareTags ? 3000.0 : 1000.0) / 1048576.0 + (compareTags ? 50.0 : 25.0);
}

// Uses the title count taken in the constructor and the present CompareTags, so that option has to
// be set before the call.
bool TCompareArchive::CheckMemory() const
{
    double total = 0, available = 0;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    if (available <= 0)
        return true; // nothing known: do not refuse on a guess
    return EstimateMemoryMB(m_titleCount, CompareTags) <= available;
}

bool TCompareArchive::IsInsideBase(const QString& path) const
{
    // Whole components: the base carries its trailing "/", so "/music2/x"
    // does not lie inside "/music/".
    return path.startsWith(m_base, Qt::CaseInsensitive);
}

// Trims the text and brings its line breaks to "\r\n", so that two texts differing only in the
// kind of break compare equal. Text without a break is returned after trimming.
QString TCompareArchive::NormaliseText(const QString& text)
{
    QString t = text.trimmed();
    if (!t.contains(QLatin1Char('\r')) && !t.contains(QLatin1Char('\n')))
        return t;
    // The pairs must shrink to one "\n" before single "\r" are replaced, or each pair would count
    // as two breaks. "a\r\nb\rc" becomes "a\nb\rc", then "a\nb\nc" and at last "a\r\nb\r\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t;
}

// Creates an item owned by m_items until this object is destroyed; the map and the lists only
// borrow it. The scan thread calls this too, without a lock, so the main thread must leave m_items
// alone while a scan runs.
TFileItem* TCompareArchive::NewItem()
{
    auto* item = new TFileItem;
    m_items << item;
    return item;
}

// Keeps one item per path and gathers the row ids of the others in it. The first live row holds
// the place, and a deleted one gives way to a live one. With row 7 deleted and row 9 live the map
// ends up with the item of 9 and the ids 9, 7; a further live row 12 only adds its id.
void TCompareArchive::AddToMap(TFileItem* item)
{
    const QString k = PathKey(item->Path);
    auto it = m_map.find(k);
    if (it == m_map.end()) {
        m_map.insert(k, item);
        return;
    }
    TFileItem* existing = it.value();
    // A deleted row never displaces a live one.
    if (!existing->Deleted || item->Deleted) {
        existing->TrackIds << item->TrackIds;
        return;
    }
    item->TrackIds << existing->TrackIds;
    // The displaced item leaves the map but stays in m_items, which frees it later.
    it.value() = item;
}

void TCompareArchive::progress(int p, int m)
{
    if (OnProgress)
        RunLogged([&] { OnProgress(p, m); });
}

// Reads titles, then metadata, then with CompareTags the artist and album data of the titles, and
// builds one map item per path. It runs on the caller's thread and must be through before the scan
// starts, because the scan looks up each file in this map.
void TCompareArchive::FillFileMap()
{
    WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("FillFileMap..."));
    if (OnStatus)
        RunLogged([&] { OnStatus(Tr("Vorhandene Dateien werden eingelesen...")); });
    // The title queries already have a where clause, so their filter is added with "and"; the
    // brackets keep an "or" inside it from undoing the conditions before it. The metadata queries
    // have none, so their filter brings its own "where".
    const QString titleCond = TitleFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + TitleFilter + QStringLiteral(")");
    const QString metaCond = MetadataFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + MetadataFilter;
    const int titles = QueryCount(QStringLiteral("select count(*) as anz from title where title.main=1") + titleCond);
    const int metas = QueryCount(QStringLiteral("select count(*) as anz from metadata") + metaCond);
    // With CompareTags the titles are read twice: 1000 titles and 200 metadata rows make 2200. The
    // second pass leaves out deleted rows, so the progress may end below this number.
    const int maxCount = titles + metas + (CompareTags ? titles : 0);
    WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("MaxCount=%1").arg(maxCount));
    m_map.reserve(std::max(m_titleCount, 50000));
    int rows = 0;

    // Runs a query page by page, at offsets 0, 200000, 400000 and so on. A return in perRow skips
    // just that row, and an exception is logged and costs just that row. The row counter runs on
    // through all reads, which keeps the progress rising from one query to the next.
    auto readPaged = [&](const QString& sql, const std::function<void(TDebugAdoQuery&)>& perRow) {
        for (int offset = 0;; offset += kPage) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = sql + QStringLiteral(" Limit %1,%2").arg(offset).arg(kPage);
            q->Open();
            int n = 0;
            for (; !q->Eof() && !m_cancelled; q->Next(), ++n) {
                if (++rows % 50 == 0) {
                    PumpMessages();
                    progress(rows, maxCount);
                }
                try {
                    perRow(*q);
                } catch (...) {
                    LogCaught();
                }
            }
            // A short page is the last one. Exactly 200000 rows lead to a second query that
            // returns nothing and ends the loop.
            if (n < kPage || m_cancelled)
                break;
        }
    };

    // Falls back to the source file name when the row has no file name. A row with neither has no
    // place in the map and is passed over by the readers.
    auto pathOf = [](TDebugAdoQuery& q) {
        QString p = q.FieldByName(QStringLiteral("filename"))->AsString();
        if (p.isEmpty())
            p = q.FieldByName(QStringLiteral("sourcefilename"))->AsString();
        return p;
    };

    WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("Read q1..."));
    readPaged(QStringLiteral("select trackid, filename, sourcefilename, md5sum, trackname, tracknumber, rating, genre, preview, "
                             "artistid, albumid, deleted, ID3Year, ID3OrigYear, conductor, composer, orchestra, bpm, comment, "
                             "trackgain, albumgain, filesize, bitrate, samplerate, channelmode, picCount, remixartist, lyrics, "
                             "puid from title where main=1")
                  + titleCond,
              [&](TDebugAdoQuery& q) {
                  const QString path = pathOf(q);
                  if (path.isEmpty())
                      return;
                  TFileItem* it = NewItem();
                  it->Path = path;
                  // Rows outside the base stay in the map. The walk does not look for them, so
                  // classifyItem has to ask the disk about each one.
                  it->OutsideBase = !IsInsideBase(path);
                  it->TrackId = q.FieldByName(QStringLiteral("trackid"))->AsInteger();
                  it->TrackIds << QString::number(it->TrackId);
                  it->Preview = q.FieldByName(QStringLiteral("preview"))->AsInteger() != 0;
                  it->Deleted = q.FieldByName(QStringLiteral("deleted"))->AsInteger() != 0;
                  it->MD5 = q.FieldByName(QStringLiteral("md5sum"))->AsString().toLatin1();
                  it->FileSize = int(q.FieldByName(QStringLiteral("filesize"))->AsLargeInt());
                  if (CompareTags) {
                      auto s = [&](const char* c) { return q.FieldByName(QLatin1String(c))->AsString(); };
                      auto i = [&](const char* c, int def) {
                          TField* f = q.FieldByName(QLatin1String(c));
                          return f->IsNull() ? def : f->AsInteger();
                      };
                      // A missing gain becomes -100 and not 0, since 0 dB is a valid gain;
                      // TakeOverChanges tells the two apart by this value.
                      auto g = [&](const char* c) {
                          TField* f = q.FieldByName(QLatin1String(c));
                          return f->IsNull() ? -100.0f : float(f->AsFloat());
                      };
                      it->Title = s("trackname");
                      it->Genre = s("genre");
                      it->TrackNumber = i("tracknumber", 0);
                      it->Year = i("ID3Year", 0);
                      it->FirstReleaseYear = i("ID3OrigYear", -1);
                      it->Rating = i("rating", 0);
                      it->ArtistId = i("artistid", -1);
                      it->AlbumId = i("albumid", -1);
                      it->Conductor = s("conductor");
                      it->Composer = s("composer");
                      it->Orchestra = s("orchestra");
                      it->BPM = i("bpm", 0);
                      it->Comment = s("comment");
                      it->TrackGain = g("trackgain");
                      it->AlbumGain = g("albumgain");
                      it->Bitrate = i("bitrate", 0);
                      it->SampleRate = i("samplerate", 0);
                      it->ChannelMode = i("channelmode", 0);
                      it->PictureCount = i("picCount", 0);
                      it->RemixArtist = s("remixartist");
                      it->Lyrics = s("lyrics");
                      it->PUID = s("puid").toLatin1();
                      it->TagsLoaded = true;
                  }
                  AddToMap(it);
              });
    WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("Read q2..."));
    // dataid is read under the name trackid, so for an item with Metadata set, TrackId and
    // TrackIds refer to the metadata table. RemoveMissing picks the table to delete from by that
    // flag.
    readPaged(QStringLiteral("select dataid as trackid, filename, filesize, sourcefilename, md5sum, isPlaylist, preview, deleted "
                             "from metadata")
                  + metaCond,
              [&](TDebugAdoQuery& q) {
                  const QString path = pathOf(q);
                  if (path.isEmpty())
                      return;
                  TFileItem* it = NewItem();
                  it->Path = path;
                  it->Metadata = true;
                  it->OutsideBase = !IsInsideBase(path);
                  it->TrackId = q.FieldByName(QStringLiteral("trackid"))->AsInteger();
                  it->TrackIds << QString::number(it->TrackId);
                  it->Preview = q.FieldByName(QStringLiteral("preview"))->AsInteger() != 0;
                  it->Deleted = q.FieldByName(QStringLiteral("deleted"))->AsInteger() != 0;
                  it->Playlist = q.FieldByName(QStringLiteral("isPlaylist"))->AsInteger() != 0;
                  it->MD5 = q.FieldByName(QStringLiteral("md5sum"))->AsString().toLatin1();
                  it->FileSize = int(q.FieldByName(QStringLiteral("filesize"))->AsLargeInt());
                  AddToMap(it);
              });
    if (CompareTags && !m_cancelled) {
        WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("compare tags..."));
        // Adds artist and album data to items the first read has put into the map, and creates
        // none. The inner joins drop titles whose artist or album row is absent or deleted; those
        // keep the values from the first read.
        readPaged(QStringLiteral("select title.trackid, title.filename, title.sourcefilename, album.albumname, album.discnumber, "
                                 "album.disccount, album.folderid, album.sampler, album.albumartist, album.mbid as albummbid, "
                                 "album.mbtype as albummbtype, artist.artistname, artist.mbid as artistmbid, title.comment, "
                                 "title.composer from artist, album, title where title.main=1 and title.deleted=0 and "
                                 "artist.main=1 and artist.deleted=0 and album.main=1 and album.deleted=0 and "
                                 "artist.artistid = title.artistid and album.albumid = title.albumid")
                      + titleCond,
                  [&](TDebugAdoQuery& q) {
                      const QString path = pathOf(q);
                      auto found = m_map.constFind(PathKey(path));
                      if (found == m_map.constEnd())
                          return;
                      TFileItem* it = found.value();
                      if (it->Metadata)
                          return;
                      auto s = [&](const char* c) { return q.FieldByName(QLatin1String(c))->AsString(); };
                      auto i = [&](const char* c, int def) {
                          TField* f = q.FieldByName(QLatin1String(c));
                          return f->IsNull() ? def : f->AsInteger();
                      };
                      it->Artist = s("artistname");
                      it->Album = s("albumname");
                      it->AlbumArtist = s("albumartist");
                      it->DiscNumber = i("discnumber", 0);
                      it->DiscCount = i("disccount", 0);
                      it->FolderId = i("folderid", -1);
                      it->Compilation = i("sampler", 0) != 0;
                      it->AlbumMBID = s("albummbid").toLatin1();
                      it->AlbumMBType = s("albummbtype").toLatin1();
                      it->ArtistMBID = s("artistmbid").toLatin1();
                      // An album without a stored album artist gets one worked out from its name
                      // without the disc part, by different rules for compilations and for normal
                      // albums.
                      if (it->AlbumArtist.isEmpty()) {
                          const QString album = TMerge::GetAlbumNameWithoutDisc(it->Album);
                          if (it->Compilation)
                              TMerge::ResolveAlbumArtistCompilation(album, it->Artist, it->AlbumArtist, it->Comment, it->Composer);
                          else
                              TMerge::ResolveAlbumArtistAlbum(album, it->Artist, it->AlbumArtist, it->Comment, it->Composer);
                      }
                      it->TagsLoaded = true;
                  });
    }
    progress(-1, -1);
    WriteLog("TCompareArchive", LOG_DEBUG, QStringLiteral("FillFileMap done."));
}

// Empties the result lists, fills the map on the calling thread and returns a scan thread that is
// not started here. The items of earlier runs stay allocated until this object is destroyed.
TScanFolderThread* TCompareArchive::Run()
{
    m_cancelled = false;
    m_finished = false;
    NewFiles.clear();
    EmptyFiles.clear();
    MissingFiles.clear();
    ChangedFiles.clear();
    FillFileMap();
    auto* t = new TScanFolderThread(this);
    // The thread gets its own copies of the options, so changing them on this object after Run
    // does not affect the scan under way.
    t->m_base = m_base;
    t->m_compareTags = CompareTags;
    t->m_comparePreviews = ComparePreviews;
    t->m_checkModTime = CheckModificationTime;
    t->m_referenceDate = ReferenceDate;
    t->SetOnStatus(OnStatus);
    t->SetOnProgress(OnProgress);
    // Once started, the thread frees itself at its end, so m_thread may be used only until
    // ScanFinished sets it to null.
    t->FreeOnTerminate = true;
    t->OnTerminate = [this](TMkThread*) { ScanFinished(); };
    m_thread = t;
    return t;
}

// The flag ends the reading in FillFileMap, during which no new thread exists yet; the call to the
// thread ends the walk and the sorting. Returns without waiting for either.
void TCompareArchive::Cancel()
{
    m_cancelled = true;
    if (m_thread)
        m_thread->Cancel();
}

// For a thread that Run returned and nobody started; a started one is left alone because it frees
// itself. The handler is removed first so that deleting the thread cannot report a finished scan.
void TCompareArchive::DiscardThread()
{
    if (!m_thread || m_thread->Started())
        return;
    m_thread->OnTerminate = nullptr;
    delete m_thread;
    m_thread = nullptr;
}

// The pointer, the map and m_finished are settled before OnFinished is called, so a Cancel or
// DiscardThread from that callback finds no thread. The result lists and their items remain for
// the caller.
void TCompareArchive::ScanFinished()
{
    m_thread = nullptr;
    m_map.clear();
    m_finished = true;
    if (OnFinished)
        RunLogged([&] { OnFinished(this); });
}

// ---- TScanFolderThread ---------------------------------------------------------------

TScanFolderThread::TScanFolderThread(TCompareArchive* owner) : m_owner(owner) {}

TScanFolderThread::~TScanFolderThread() = default;

// First walks the tree and marks the rows whose files turn up, then sorts every map item by those
// marks. The sorting must not start after a cancelled walk: rows whose folders had not been
// reached would look missing.
void TScanFolderThread::executeInternal()
{
    if (!Terminated()) {
        DoStatus(Tr("Verzeichnis wird durchsucht..."));
        try {
            scanFolder(m_base);
        } catch (...) {
            LogCaught(LOG_ERROR);
        }
    }
    if (!Terminated()) {
        DoStatus(Tr("Suche nach Titeln läuft..."));
        // The walk adds new files to the item list and not to the map, so this total covers just
        // the library's rows and the iteration is not disturbed.
        m_total = int(m_owner->m_map.size());
        for (auto it = m_owner->m_map.cbegin(); it != m_owner->m_map.cend() && !Terminated(); ++it)
            classifyItem(it.value());
    }
    m_access.reset();
    if (!Terminated())
        DoStatus(Tr("Ergebnisse werden zusammengefasst..."));
    RunLogged([&] { DoProgress(-1, -1); });
}

// Handles the files of one folder, then goes into its subfolders. A file known to the map marks
// its item as found and may be compared by tags; an unknown one becomes a new item.
void TScanFolderThread::scanFolder(const QString& folderIn)
{
    QString folder = folderIn;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        // Saved at once, because the calls made for logging can change errno.
        const int err = errno;
        // A base that does not exist is an empty tree; anything else that
        // cannot be listed keeps its rows out of the missing list.
        if (err != ENOENT || folder != m_base)
            WriteLog("TScanFolderThread", LOG_ERROR,
                     QStringLiteral("Failed to scan folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(err))));
        // A folder that has vanished really has no files, so its rows may count as missing. With
        // any other error, such as denied access, nothing is known about the contents and the
        // folder is remembered for classifyItem.
        if (err != ENOENT) {
            std::lock_guard<std::mutex> g(m_unreadableLock);
            m_unreadable << folder;
        }
        return;
    }
    QStringList subfolders;
    while (!Terminated()) {
        errno = 0;
        dirent* e = ::readdir(dir);
        if (!e)
            break;
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString name = QFile::decodeName(QByteArray(n));
        const QString path = folder + name;
        unsigned char type = e->d_type;
        // Some file systems do not supply the type with the entry. lstat does not follow links, so
        // a link to a folder is not taken for a folder here and a link back to a parent cannot
        // send the walk in circles. If lstat fails, the type stays unknown and the entry is
        // skipped below.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_LNK);
        }
        if (type == DT_DIR) {
            if (name.compare(QLatin1String(".Melomk.tag"), Qt::CaseInsensitive) != 0)
                subfolders << path;
            continue;
        }
        if (type != DT_REG && type != DT_LNK)
            continue;
        if (IsSideFileName(name))
            continue;
        ++m_filesSeen;
        const double now = Now();
        // A status text is synchronised with the main thread, so sending one per file would slow
        // the scan down; one every 0.2 seconds is enough.
        if (now - m_lastStatus > 0.2) {
            m_lastStatus = now;
            DoStatus(Tr("Dateien verarbeitet: ") + QLocale().toString(m_filesSeen));
        }
        auto found = m_owner->m_map.constFind(PathKey(path));
        if (found != m_owner->m_map.constEnd()) {
            TFileItem* item = found.value();
            // Set before the size is checked, so that an empty file does not land in the missing
            // list as well.
            item->Found = true;
            if (GetFileSize64(path) <= 0) {
                // An empty file is no music any more, but it is no proof
                // that the row is wrong either: the user decides.
                item->Differences = Tr("Leere Datei");
                // Two names that differ only in case lead to the same item; clearing the flag
                // keeps it from entering the list twice.
                if (item->Listed) {
                    item->Listed = false;
                    m_owner->EmptyFiles << item;
                }
            } else if (item->Deleted) {
                item->Differences = Tr("Bereits als gelöscht markiert: ");
            } else if (m_compareTags && !item->Metadata && (m_comparePreviews || !item->Preview)) {
                // Reads the file's tags, the costly part of the scan, so it is limited to live
                // titles, and to previews only if they are asked for.
                compIDTags(path, item);
            }
            continue;
        }
        // An unknown file that is empty is ignored, and so is one whose size comes back negative.
        const qint64 size = GetFileSize64(path);
        if (size <= 0)
            continue;
        TFileItem* item = m_owner->NewItem();
        item->Path = path;
        item->Found = true;
        item->Playlist = IsPlaylistFile(path);
        // A playlist counts as metadata even if its name would also pass as audio. ImportNew uses
        // both flags to decide what it takes.
        item->Metadata = !IsAudioFile(path) || item->Playlist;
        item->TrackId = -1;
        // The field is an int, so a file of 3 GB is entered with 2147483647 bytes and not with a
        // wrapped, negative size.
        item->FileSize = int(std::min<qint64>(size, INT_MAX));
        item->Listed = false;
        m_owner->NewFiles << item;
    }
    ::closedir(dir);
    // Subfolders are entered only after closedir, so a deep tree does not hold one open directory
    // handle per level.
    for (const QString& sub : subfolders) {
        if (Terminated())
            break;
        scanFolder(sub);
    }
}

// True for the unreadable folder itself and all below it, since the walk could not get there
// either. The stored names end in "/", so "/m/a/" does not cover "/m/ab/x.mp3".
bool TScanFolderThread::inUnreadableFolder(const QString& path)
{
    std::lock_guard<std::mutex> g(m_unreadableLock);
    for (const QString& f : m_unreadable)
        if (path.startsWith(f, Qt::CaseInsensitive))
            return true;
    return false;
}

// Puts a map item into the missing or the changed list, or into neither. Inside the base the marks
// of the walk decide; an item outside it can only be reported as missing.
void TScanFolderThread::classifyItem(TFileItem* item)
{
    ++m_sorted;
    const double now = Now();
    // Progress is synchronised too, so it goes out at most about ten times a second, however many
    // items there are.
    if (now - m_lastProgress > 0.1) {
        m_lastProgress = now;
        DoProgress(m_sorted, m_total);
    }
    try {
        if (!item->OutsideBase) {
            if (!item->Found) {
                // Not found means nothing if the folder could not be listed. Reporting the item
                // would offer rows of existing files for removal.
                if (inUnreadableFolder(item->Path)) {
                    WriteLog("TScanFolderThread", LOG_INFO,
                             QStringLiteral("Not reported missing, its folder cannot be read: ") + item->Path);
                    return;
                }
                item->Listed = false;
                m_owner->MissingFiles << item;
            } else if (item->Changed && item->TagsLoaded) {
                item->Listed = false;
                m_owner->ChangedFiles << item;
            }
        } else if (!item->Found && !SafeFileExists(item->Path)) {
            // The walk has not looked outside the base, so only the check on disk just made allows
            // the item to be called missing.
            item->Listed = false;
            m_owner->MissingFiles << item;
        }
    } catch (const std::exception& e) {
        LogException("TScanFolderThread", QStringLiteral("Error processing file ") + item->Path, &e);
    }
}
