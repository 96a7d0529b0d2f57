// The iTunes library XML file: loading it, the persistent-id cache, and the
// two XML runs (import into the library, write-back of library values).
#include "sync/ITunesAccess.h"
#include "core/Translator.h"
#include "sync/ITunesAccessInternal.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "sync/ITunesIdentity.h"
#include "sync/PlistDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace itunes;

namespace {

const TTranslator Tr("TiTunesAccess");

// Compares plist key names without regard to case, so "rating" and "Rating" are the same key.
bool Is(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Leaves the value as it was when the text is no whole number, so a damaged entry keeps the
// field's default. " 12 " gives 12, while "abc" or an empty text changes nothing.
void SetInt(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
}

// Walks the dict as a flat row of siblings in which a key is followed by its value. Beside most
// texts it records the value's node, so that writeBackDict can later change that very element
// without searching again.
void ReadDict(const TPlistDocument& doc, TPlistNode dict, TDictValues& d)
{
    for (TPlistNode k = doc.FirstChild(dict); k >= 0; k = doc.Next(k)) {
        if (doc.Kind(k) != TPlistDocument::pkKey)
            continue;
        const TPlistNode v = doc.Next(k);
        if (v < 0)
            break;
        const QString& key = doc.Text(k);
        // A key that directly follows another key is not a value: the text stays empty, and the
        // step at the end of the loop does not jump over it, so it is read as a key in its own
        // right.
        const QString text = doc.Kind(v) == TPlistDocument::pkKey ? QString() : DecodeUTF8IfValid(doc.Text(v));
        if (Is(key, "Persistent ID")) {
            d.PersistentID = text;
        } else if (Is(key, "Location")) {
            d.Location = text;
            d.LocationNode = v;
        } else if (Is(key, "Name")) {
            d.Name = text;
            d.NameNode = v;
        } else if (Is(key, "Artist")) {
            d.Artist = text;
            d.ArtistNode = v;
        } else if (Is(key, "Album")) {
            d.Album = text;
            d.AlbumNode = v;
        } else if (Is(key, "Album Artist")) {
            d.AlbumArtist = text;
            d.AlbumArtistNode = v;
        } else if (Is(key, "Genre")) {
            d.Genre = text;
            d.GenreNode = v;
        } else if (Is(key, "Composer")) {
            d.Composer = text;
            d.ComposerNode = v;
        } else if (Is(key, "Rating")) {
            SetInt(text, d.Rating);
            d.RatingNode = v;
        } else if (Is(key, "Track Number")) {
            SetInt(text, d.TrackNumber);
            d.TrackNumberNode = v;
        } else if (Is(key, "Disc Number")) {
            SetInt(text, d.DiscNumber);
        } else if (Is(key, "Play Count")) {
            SetInt(text, d.PlayCount);
        } else if (Is(key, "Compilation")) {
            // A plist boolean is the element itself and has no text, so the node's kind is tested.
            // Anything but a true element counts as no compilation.
            d.Compilation = doc.Kind(v) == TPlistDocument::pkTrue;
        }
        // Jumps over the value just used; the loop's own step then lands on the following key.
        if (doc.Kind(v) != TPlistDocument::pkKey)
            k = v;
    }
    // The location is converted after the loop, and a failure is stored, not thrown. The other
    // fields thus stay usable, and ProcessTrackDict can report the message with the track and
    // still keep it.
    if (!d.Location.isEmpty()) {
        try {
            d.Path = RemoveLongPathPrefix(ITunesLocationToPath(d.Location));
        } catch (const EMelomark& e) {
            d.LocationError = e.message();
        }
    }
}

} // namespace

bool TiTunesAccess::LibraryXMLLoaded() const { return m_xml != nullptr; }

void TiTunesAccess::UnloadLibraryXML() { m_xml.reset(); }

// There are two ways to fail: an empty path or one that is no file throws, while a file the parser
// rejects is logged, shown to the user and answered with false. Callers have to handle both. The
// former document is dropped first, so a throw leaves none loaded.
bool TiTunesAccess::LoadLibraryXML(const QString& path)
{
    UnloadLibraryXML();
    m_xmlPath = path;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw EMelomark(path + QStringLiteral(" does not exist."));
    ShowStatus(Tr("Datei wird geöffnet..."));
    PumpEvents();
    // From here on each way out clears the status text, the failed load included.
    struct ClearStatus {
        TiTunesAccess* a;
        ~ClearStatus() { a->ShowStatus(QString()); }
    } clearStatus{this};
    m_xml = std::make_unique<TPlistDocument>();
    QString error;
    if (!m_xml->Load(path, error)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot load %1: %2").arg(Quoted(path), error), true);
        ShowRunError(Tr("Die XML-Datei kann nicht geladen werden.") + QStringLiteral("\r\n\r\n") + error);
        return false;
    }
    return true;
}

// Finds the dict under "Tracks" whose children are the track keys and dicts. It throws when no
// document is loaded, and returns -1 when the document has no usable content; callers must test
// for -1 before walking the children.
int TiTunesAccess::GetTracksNode()
{
    if (!m_xml)
        throw EMelomark(QStringLiteral("No active Library"));
    const TPlistNode root = m_xml->Root();
    if (root < 0 || m_xml->ChildCount(root) == 0) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("root.childnodes.length = 0"));
        return -1;
    }
    TPlistNode dict = m_xml->FirstChild(root);
    // The root may have other children before its dict, so the first child of that kind is
    // searched for.
    while (dict >= 0 && m_xml->Kind(dict) != TPlistDocument::pkDict)
        dict = m_xml->Next(dict);
    if (dict < 0 || m_xml->ChildCount(dict) == 0) {
        ShowRunError(Tr("Keine gültige iTunes XML Datei!") + QStringLiteral("\r\n(No valid dict-entries found)"));
        return -1;
    }
    const TPlistNode tracks = m_xml->ValueOf(dict, QStringLiteral("Tracks"));
    if (tracks < 0 || m_xml->Kind(tracks) != TPlistDocument::pkDict) {
        ShowRunError(Tr("Keine gültige iTunes XML Datei!") + QStringLiteral("\r\n") + QStringLiteral("(<Tracks> Section not found)"));
        return -1;
    }
    bool ok = false;
    // Only the first two characters are read: "12.8" gives 12 and passes, while "9.2" gives "9.",
    // which is no number and so counts as too old. A missing version warns too. The warning does
    // not end the run, and a failure to show it is only logged.
    const int version = m_xml->StringOf(dict, QStringLiteral("Application Version")).left(2).toInt(&ok);
    if (!ok || version < 10) {
        try {
            MessageBoxQuestion(Tr("iTunes Version 10 oder später wird vorausgesetzt."), TQuestionKind::Warning, {qbOK});
        } catch (...) {
            LogCaught();
        }
    }
    return tracks;
}

// Reads just the two values the id cache needs and stops as soon as both are found, which spares
// decoding the rest of each track. A location that cannot be converted throws, unlike in ReadDict;
// the caller catches that for each track.
void TiTunesAccess::ReadTrackKeys(int trackDict, QString& persistentId, QString& path)
{
    persistentId.clear();
    path.clear();
    bool haveId = false, havePath = false;
    for (TPlistNode k = m_xml->FirstChild(trackDict); k >= 0 && !(haveId && havePath); k = m_xml->Next(k)) {
        const TPlistNode v = m_xml->Next(k);
        if (m_xml->Kind(k) != TPlistDocument::pkKey || v < 0)
            continue;
        if (Is(m_xml->Text(k), "Persistent ID")) {
            persistentId = DecodeUTF8IfValid(m_xml->Text(v));
            haveId = true;
        } else if (Is(m_xml->Text(k), "Location")) {
            path = RemoveLongPathPrefix(ITunesLocationToPath(DecodeUTF8IfValid(m_xml->Text(v))));
            havePath = true;
        }
        k = v;
    }
}

// Fills PersistentIDCache, which maps an id to an index, and PersistentIDFiles, which holds the
// path at that index. It borrows m_xml for this, so that LoadLibraryXML and GetTracksNode can be
// used unchanged.
void TiTunesAccess::FillPersistendIDFilenameMap(const QString& path)
{
    // The run's own document (if any) stays loaded.
    auto saved = std::move(m_xml);
    const QString savedPath = m_xmlPath;
    // The path goes back together with the document, because UpdateLibrary saves to m_xmlPath and
    // would otherwise write its document over the file read here.
    struct Restore {
        TiTunesAccess* a;
        std::unique_ptr<TPlistDocument>& saved;
        QString savedPath;
        ~Restore()
        {
            a->m_xml = std::move(saved);
            a->m_xmlPath = savedPath;
        }
    } restore{this, saved, savedPath};
    try {
        if (!LoadLibraryXML(path)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot open iTunes XML file at %1 (1)").arg(Quoted(path)));
            return;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cannot open iTunes XML file at ") + Quoted(path), &e);
        return;
    }
    // The old cache is cleared only once the new file is loaded, so a failed load leaves the
    // earlier entries in place.
    PersistentIDCache.clear();
    PersistentIDFiles.clear();
    // Declared after Restore and therefore destroyed before it: the cache's document is released
    // first, then the run's own one returns. In the reverse order the reset would discard the
    // run's document.
    struct Finally {
        TiTunesAccess* a;
        ~Finally()
        {
            a->m_xml.reset();
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("PersistentIDCache contains %1 item(s).").arg(a->PersistentIDCache.size()));
            a->ShowStatus(QString());
            try {
                if (a->Merge().OnProgress)
                    a->Merge().OnProgress(-1, -1);
            } catch (...) {
                LogCaught();
                TiTunesAccess* access = a;
                RunLogged([access] { access->Merge().OnProgress(0, 0); });
            }
        }
    } finally{this};
    const TPlistNode tracks = GetTracksNode();
    if (tracks < 0)
        return;
    const int n = m_xml->ChildCount(tracks);
    ShowStatus(Tr("Cache initialisieren..."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1 openend, found %2 nodes").arg(path).arg(n - 1));
    PersistentIDCache.reserve(std::max(n - 1, 100));
    PersistentIDFiles.reserve(std::max((n - 1) / 2, 100));
    int position = n;
    // The walk goes from the last track to the first, with position counting down, so the reported
    // progress still rises: for 6 nodes it runs from 1 to 6. A cancel keeps the entries read so
    // far.
    for (TPlistNode node = m_xml->LastChild(tracks); node >= 0; node = m_xml->Prev(node), --position) {
        if (Merge().OnProgress)
            Merge().OnProgress(n - position + 1, n);
        PumpEvents();
        if (Cancelled())
            break;
        // Passes over the key that stands before each track's dict.
        if (!m_xml->IsNamed(node, "dict"))
            continue;
        try {
            QString id, file;
            ReadTrackKeys(node, id, file);
            if (id.isEmpty())
                continue;
            // The index is the list's size before the append below, so the two containers stay in
            // step. If an id occurs twice, the entry met first is kept, which is the later one in
            // the file; the other path is still appended, but no id points to it.
            if (!PersistentIDCache.contains(id))
                PersistentIDCache.insert(id, int(PersistentIDFiles.size()));
            PersistentIDFiles << file;
        } catch (const std::exception&) {
            // One unreadable entry costs only itself.
            LogCaught(LOG_INFO);
        }
    }
}

QString TiTunesAccess::GetFilenameByPersistentID(const QString& persistentId)
{
    if (!PersistentIDCacheFilled) {
        // The flag is set before the attempt, so a file that cannot be read is not loaded again
        // for each id asked for.
        PersistentIDCacheFilled = true;
        try {
            FillPersistendIDFilenameMap(LibraryXMLFile);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("FillPersistendIDFilenameMap: Cannot load XML ") + Quoted(LibraryXMLFile), &e);
        }
    }
    // An unknown id yields -1 and so an empty name. The upper bound guards the list access should
    // the two containers ever differ in length.
    const int index = PersistentIDCache.value(persistentId, -1);
    if (index < 0 || index >= PersistentIDFiles.size())
        return QString();
    return RemoveLongPathPrefix(PersistentIDFiles.at(index));
}

// Takes the tracks of the loaded document into the library, front to back, without changing the
// document. LoadLibraryXML has to come first. Errors inside the run are caught and shown, but a
// missing document throws to the caller.
void TiTunesAccess::ImportLibrary()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("ImportLibrary..."));
    BeginRun();
    const TImportAnswerScope answering(Answers, Merge());
    const TPlistNode tracks = GetTracksNode();
    CommitAndEnsure();
    if (tracks >= 0) {
        BeginRunLevel();
        try {
            // Mode 0 makes ProcessTrackDict call importDict and record an answer for refused
            // tracks.
            UpdateMode = 0;
            InitFilenameCaches(true);
            BeginImportBatch();
            SetStatusText(Tr("Dateien werden importiert..."));
            RunStart = Now();
            LastStatusRefresh = 0;
            if (OnTrackFile)
                Merge().OnFile = nullptr;
            // This counts keys and dicts alike and serves only the progress: 3 tracks with their
            // keys make 6 steps, while OnTrackCount below is told 3.
            const int n = m_xml->ChildCount(tracks);
            // The "Tracks" dict holds a key before each track's dict: the
            // number of tracks is that of the dicts.
            if (OnTrackCount) {
                int dicts = 0;
                for (TPlistNode node = m_xml->FirstChild(tracks); node >= 0; node = m_xml->Next(node))
                    dicts += m_xml->IsNamed(node, "dict") ? 1 : 0;
                OnTrackCount(dicts);
            }
            int i = 1;
            for (TPlistNode node = m_xml->FirstChild(tracks); node >= 0 && i <= n; node = m_xml->Next(node), ++i) {
                DoProgress(i, n);
                if (Cancelled())
                    break;
                if (m_xml->IsNamed(node, "dict"))
                    ProcessTrackDict(node);
            }
            EndProgress();
            ShowStatus(Cancelled() ? Tr("Import vom Benutzer abgebrochen") : Tr("Import abgeschlossen."));
        } catch (const std::exception& e) {
            RunCompleted = false;
            LogException(kSender, QStringLiteral("ImportLibrary"), &e);
            EndProgress();
            ShowRunError(ErrorText(e));
        }
        // Placed after the catch, so the batch and the run level are closed in that order whether
        // the loop finished, was cancelled or failed.
        EndImportBatch();
        EndRunLevel();
    }
    CommitAndEnsure();
    if (tracks >= 0) {
        WriteITunesLog();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("ImportLibrary done"));
    }
}

// Writes library values back into the loaded document and saves it. The tracks are walked from the
// end, because a track that ProcessTrackDict rejects is removed together with its key during the
// walk.
void TiTunesAccess::UpdateLibrary()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("UpdateLibrary..."));
    BeginRun();
    const TPlistNode tracks = GetTracksNode();
    if (tracks >= 0) {
        try {
            // A read-only file is left alone, and so is the library.
            const QFile::Permissions perms = QFile::permissions(m_xmlPath);
            if (!CompareOnly && (!(perms & QFileDevice::WriteOwner) || !QFileInfo(m_xmlPath).isWritable()))
                throw EMelomark(QStringLiteral("The file %1 is read-only").arg(Quoted(m_xmlPath)));
            InitFilenameCaches(true);
            CommitAndEnsure();
            BeginRunLevel();
            // Mode 1 makes ProcessTrackDict call writeBackDict.
            UpdateMode = 1;
            SetStatusText(Tr("Dateien werden importiert..."));
            RunStart = Now();
            LastStatusRefresh = 0;
            const int n = m_xml->ChildCount(tracks);
            int k = n;
            for (TPlistNode node = m_xml->LastChild(tracks); node >= 0; --k) {
                // Fetched before the track is processed, since the node may be removed and could
                // then no longer lead to its neighbour.
                const TPlistNode prev = m_xml->Prev(node);
                DoProgress(n - k + 1, n);
                if (Cancelled())
                    break;
                if (m_xml->IsNamed(node, "dict") && !ProcessTrackDict(node) && !CompareOnly) {
                    // The key before the dict names it and must go too, or the pairs after it
                    // would no longer match. Both neighbours are read before the node they hang on
                    // is removed. The extra step of k accounts for the key: with 6 nodes, removing
                    // the last pair takes the progress from 1 to 3.
                    const TPlistNode key = m_xml->Prev(node);
                    m_xml->Remove(node);
                    if (key >= 0 && m_xml->Kind(key) == TPlistDocument::pkKey) {
                        node = m_xml->Prev(key);
                        m_xml->Remove(key);
                        --k;
                        continue;
                    }
                }
                node = prev;
            }
            EndRunLevel();
            if (!CompareOnly) {
                // The write goes to a new file that replaces the old one only
                // when complete.
                const QString backup = RemoveFileExt(m_xmlPath) + QStringLiteral(".bak");
                // QFile::copy does not overwrite an existing file, so the former backup has to go
                // first. For "Library.xml" the backup is "Library.bak". A copy that fails is
                // logged and the save goes on. A cancelled run also comes through here and saves
                // what it had changed by then.
                QFile::remove(backup);
                if (!QFile::copy(m_xmlPath, backup))
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot copy %1 to %2").arg(Quoted(m_xmlPath), Quoted(backup)));
                m_xml->Save(m_xmlPath);
            }
            EndProgress();
            ShowStatus(Cancelled() ? Tr("Import vom Benutzer abgebrochen") : Tr("Import abgeschlossen."));
        } catch (const std::exception& e) {
            RunCompleted = false;
            EndRunLevel();
            LogException(kSender, QStringLiteral("UpdateLibrary"), &e);
            FailedFiles << ErrorText(e);
            EndProgress();
            ShowRunError(ErrorText(e));
        }
        WriteITunesLog();
    }
    CommitAndEnsure();
    if (tracks >= 0)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("UpdateLibrary done"));
}

// Handles one track for both runs. False means that the track should leave the XML file;
// UpdateLibrary acts on it and ImportLibrary ignores it. Failed tracks return true, so an error
// does not remove an entry.
bool TiTunesAccess::ProcessTrackDict(int trackDict)
{
    CountCommit();
    ResetCompareHeader();
    TDictValues d;
    ReadDict(*m_xml, trackDict, d);
    if (OnTrackFile)
        OnTrackFile(d.Path);
    // Reports need some name for the track: the path if there is one, else the raw location, else
    // the persistent id.
    const QString header = !d.Path.isEmpty() ? d.Path : (!d.Location.isEmpty() ? d.Location : d.PersistentID);
    ResetCompareHeader(header);

    if (!d.LocationError.isEmpty()) {
        // Streams and other addresses name no file: the track is reported and
        // kept, nothing of it reaches the library.
        ++FailedCount;
        if (CompareOnly) {
            AddCompareLine(d.LocationError);
        } else {
            FailedFiles << d.LocationError;
            if (UpdateMode == 0)
                Answers.Add(TImportAnswer::TKind::Refused, d.Location, d.LocationError);
        }
        return true;
    }

    // Each track in a savepoint of its own: a failing track leaves nothing behind.
    const qsizetype answered = AnswerList.size();
    BeginTrackLevel();
    try {
        const bool result = UpdateMode == 0 ? importDict(d) : writeBackDict(trackDict, d);
        EndTrackLevel(true);
        return result;
    } catch (const std::exception& e) {
        EndTrackLevel(false);
        LogException(kSender, QStringLiteral("ProcessTrackDict ") + header, &e);
        ++FailedCount;
        const QString line = header + QStringLiteral(": ") + ErrorText(e);
        if (CompareOnly) {
            AddCompareLine(line);
        } else {
            FailedFiles << line;
            // What the engine answered for the track went with its savepoint.
            if (UpdateMode == 0) {
                Answers.TakeBackSince(answered);
                Answers.Add(TImportAnswer::TKind::Refused, header, ErrorText(e));
            }
        }
        return true;
    }
}

// Sorts out tracks that cannot be imported and passes the others to importTrack. A track without a
// path or with a file that is not audio is skipped, whereas a missing file also raises
// FailedCount. The result is true in each case, as the import removes nothing from the document.
bool TiTunesAccess::importDict(const TDictValues& d)
{
    if (d.Path.isEmpty()) {
        // A track without a location names no file (one kept in the cloud).
        if (!CompareOnly)
            Answers.Add(TImportAnswer::TKind::Skipped, d.PersistentID, Tr("Der Titel nennt keine Datei"));
        return true;
    }
    if (!SafeFileExists(d.Path)) {
        ++FailedCount;
        if (CompareOnly) {
            AddCompareLine(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(d.Path));
        } else {
            FailedFiles << d.Path;
            answerRefused(d.Path, Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(d.Path));
        }
        return true;
    }
    if (!IsAudioFile(d.Path)) {
        answerSkipped(d.Path, QFileInfo(d.Path).suffix().toLower());
        return true;
    }
    TITunesTrack t;
    t.PersistentID = d.PersistentID;
    t.Path = d.Path;
    t.Compilation = d.Compilation;
    // A negative rating becomes 0, so -1 is passed on as unrated.
    t.Rating = std::max(0, d.Rating);
    t.DiscNumber = d.DiscNumber;
    t.TrackNumber = d.TrackNumber;
    t.Composer = d.Composer;
    t.Genre = d.Genre;
    t.Name = d.Name;
    t.Album = d.Album;
    t.Artist = d.Artist;
    t.PlayCount = d.PlayCount;
    t.Header = d.Path;
    importTrack(t);
    return true;
}

// Changes one existing element, or in compare mode only notes the difference. A missing element is
// not created. Both texts are decoded for the comparison alone; the text is stored as it was
// passed in. The flag is set in compare mode too and is not reset here, so one flag can gather the
// changes of several calls.
void TiTunesAccess::setXMLValue(const QString& label, int valueNode, const QString& text, bool& changed)
{
    if (valueNode < 0)
        return;
    const QString current = DecodeUTF8IfValid(m_xml->Text(valueNode));
    const QString value = DecodeUTF8IfValid(text);
    if (current == value)
        return;
    if (CompareOnly)
        AddCompareDifference(label, current, value);
    else
        m_xml->SetText(valueNode, text);
    changed = true;
}

// Finds the library title for the track, then updates location, tags and rating in turn. The
// result turns false only if UpdateFilenames is on, no title is found and the track's file does
// not exist.
bool TiTunesAccess::writeBackDict(int trackDict, const TDictValues& d)
{
    bool result = true;
    bool changed = false;
    int trackId = FindTrackID(d.PersistentID, d.Path);
    // A title deleted in the library counts as known: the entry stays in the XML file unchanged
    // and is not reported as missing.
    if (trackId == -1 && FindDeletedTrackID(d.PersistentID, d.Path) != -1) {
        ++UnchangedCount;
        UnchangedFiles << d.Path;
        return true;
    }
    if (UpdateFilenames) {
        // The search by tags is the second try and needs artist, album and name together, as an
        // empty one would leave the match too loose.
        if (trackId == -1 && !d.Artist.isEmpty() && !d.Album.isEmpty() && !d.Name.isEmpty()) {
            TExactNames exact;
            int artistId = -1, albumId = -1;
            trackId = FindTitleByTags(d.Artist, d.Album, d.Name, artistId, albumId);
        }
        if (trackId == -1) {
            // An unknown track stays in the file as long as its audio file exists. With an empty
            // path or a missing file the result is false, and UpdateLibrary removes the entry
            // unless it only compares.
            result = !d.Path.isEmpty() && SafeFileExists(d.Path);
        } else {
            const QString file = GetTrackFileName(trackId);
            if (!file.isEmpty()) {
                ResetCompareHeader(file);
                // Locations are compared as paths: iTunes escapes more or
                // fewer characters than this program, for the same file.
                if (d.LocationNode >= 0 && d.Path != file)
                    setXMLValue(Tr("Dateiname"), d.LocationNode, MakeITunesLocationURL(file), changed);
                // The link to the iTunes track is stored with the title even when the location was
                // already right. Compare mode must not write it.
                if (!CompareOnly) {
                    CountCommit();
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("update title set itunesref = ?, itunesid = ? where trackid = ?");
                    q->Params = {ITunesFileKey(file), d.PersistentID, trackId};
                    q->ExecSQL();
                }
            }
        }
    }
    if (trackId == -1) {
        ++FailedCount;
        if (CompareOnly)
            AddCompareLine(QStringLiteral("Nicht in Melomark Datenbank gefunden: ") + d.Path);
        else
            FailedFiles << d.Path;
        return result;
    }

    // Rating is left out here because it is handled below without this query. A track lacking an
    // artist, album or name element gets none of the tag updates.
    const bool anySync = SyncArtist || SyncAlbum || SyncTitle || SyncGenre || SyncComposer || SyncTrackNumber || SyncCompilation;
    if (anySync && d.ArtistNode >= 0 && d.AlbumNode >= 0 && d.NameNode >= 0) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The fields are read by position below: 0 artist, 1 album, 2 sampler, 3 title, 4 number,
        // 5 genre, 6 composer. A column inserted into the list shifts those after it. If one of
        // the three rows is deleted or not main, no row comes back and the tags stay as they are.
        q->SQL = QStringLiteral(
            "select artist.artistname, album.albumname, album.sampler, title.trackname, title.tracknumber, title.genre, "
            "title.composer, album.trackcount from title, album, artist where title.trackid = ? and title.main = 1 "
            "and title.deleted = 0 and album.albumid = title.albumid and album.main = 1 and album.deleted = 0 and "
            "artist.artistid = title.artistid and artist.main = 1 and artist.deleted = 0");
        q->Params = {trackId};
        q->Open();
        if (!q->Eof()) {
            const QString artist = q->Fields(0)->AsString();
            if (SyncArtist)
                setXMLValue(Tr("Interpret"), d.ArtistNode, artist, changed);
            if (SyncAlbum)
                setXMLValue(Tr("Album"), d.AlbumNode, ITunesAlbumName(q->Fields(1)->AsString()), changed);
            if (SyncTitle)
                setXMLValue(Tr("Titel"), d.NameNode, q->Fields(3)->AsString(), changed);
            if (SyncTrackNumber)
                setXMLValue(Tr("Titel-Nummer"), d.TrackNumberNode, QString::number(q->Fields(4)->AsInteger()), changed);
            if (SyncComposer)
                setXMLValue(Tr("Komponist"), d.ComposerNode, q->Fields(6)->AsString(), changed);
            if (SyncGenre)
                setXMLValue(Tr("Genre"), d.GenreNode, q->Fields(5)->AsString(), changed);
            // The album artist follows the track's artist only where iTunes already has one and
            // the album is no sampler; on a sampler the tracks' artists differ, and each would
            // claim the album.
            if (SyncArtist && !d.AlbumArtist.isEmpty() && !q->Fields(2)->AsBoolean())
                setXMLValue(QStringLiteral("AlbumArtist"), d.AlbumArtistNode, artist, changed);
        }
    }

    if (SyncRating) {
        const QString file = GetTrackFileName(trackId);
        // The live cache is asked first, by file name. A -1, from the cache or for want of one,
        // leads to the stored title property, and a null there stays -1.
        int rating = LiveTrackCache && !file.isEmpty() ? LiveTrackCache->GetRating(file) : -1;
        if (rating == -1) {
            QVariant v;
            TMerge::GetTitleProperty(trackId, QStringLiteral("rating"), v);
            rating = v.isNull() || !v.isValid() ? -1 : v.toInt();
        }
        // A library title without rating (negative) leaves iTunes' rating alone.
        if (rating >= 0) {
            // An existing element takes any rating, 0 included. Without an element a rating of 80
            // is added, but 0 adds nothing, since a missing rating already says the same.
            if (d.RatingNode >= 0) {
                setXMLValue(Tr("Rating"), d.RatingNode, QString::number(rating), changed);
            } else if (rating > 0) {
                if (CompareOnly) {
                    AddCompareDifference(Tr("Rating"), QString(), QString::number(rating));
                } else {
                    // The key has to be appended before its value, because ReadDict takes the node
                    // after a key as that key's value.
                    m_xml->Append(trackDict, TPlistDocument::pkKey, QStringLiteral("rating"));
                    m_xml->Append(trackDict, TPlistDocument::pkInteger, QString::number(rating));
                }
                changed = true;
            }
        }
    }

    // In compare mode a found difference also sets the flag, so the updated count then means
    // tracks that would change.
    if (changed) {
        ++UpdatedCount;
        UpdatedFiles << d.Path;
    } else {
        ++UnchangedCount;
        UnchangedFiles << d.Path;
    }
    return result;
}
