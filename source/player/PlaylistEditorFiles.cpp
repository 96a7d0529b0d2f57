// TPlaylistEditor: opening and saving playlist files, the save question, the
// dump and undo files, and the background read of bare entries.
#include "player/PlaylistEditor.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "player/BackgroundScanner.h"
#include "player/PlaylistTool.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QVariant>

#include <cmath>

namespace {

// Moves the playlist between the editor and the disk, and fills in entries of which only the path
// is known. OpenPlaylist and SavePlaylist handle real playlist files and their library rows, while
// writeDump and readDump keep the editor state in a private text format used for both the running
// state and undo. QuerySave stands before operations that would replace the list, and a false
// result means the caller must stop. After a load, StartScanner begins a background read whose
// callbacks fetch the next entry, store the result and, at the end, save the state and retry what
// is still unread. ScanCursor and ScanRetries carry the progress between these callbacks.
const char* const kSender = "TPlaylistEditor";
// Lines per entry in the dump. writeDump must produce exactly this many and readDump steps by it,
// so both change together.
constexpr int kDumpBlock = 15;

const TTranslator Tr("TPlaylistEditor");

// A value on one dump line: line breaks would shift every block after it.
QString OneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString Flag(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

double FileTime(const QString& fileName) { return GetFileDateTimeSafe(fileName); }

} // namespace

QString TPlaylistEditor::DumpFileName() const
{
    return GetApplicationDataFolder() + QString::fromUtf8(DumpPrefix) + QStringLiteral("LastPlaylist.dmp");
}

QString TPlaylistEditor::UndoFileName() const
{
    return GetApplicationDataFolder() + QString::fromUtf8(DumpPrefix) + QStringLiteral("tmpplaylist.$$$");
}

void TPlaylistEditor::SetPlaylistName(const QString& name)
{
    // The name is stored as given, and an empty one means an unsaved list. Only the callback
    // receives the substitute text, so it never serves as a path.
    PlaylistFileName = name;
    if (OnPlaylistName)
        OnPlaylistName(name.isEmpty() ? Tr("Ungespeicherte Playliste") : name);
}

// ---- The dump and undo files ------------------------------------------------------------

void TPlaylistEditor::writeDump(const QString& fileName)
{
    QString text;
    const QString eol = QStringLiteral("\r\n");
    // A list without a name of its own still records the last one, which is how Undo gets the name
    // back after LoadDump has blanked it.
    text += OneLine(PlaylistFileName.isEmpty() ? LastPlaylistFileName : PlaylistFileName) + eol;
    for (const auto& n : m_nodes) {
        const RPENodeData& d = n->Data;
        // One number holds three marks as bits: 1 for CurrentNode, 2 for the focused entry, 4 for
        // m_top. An entry that is both focused and top gets 6.
        const int marks = (n.get() == CurrentNode ? 1 : 0) | (n.get() == m_focused ? 2 : 0) | (n.get() == m_top ? 4 : 0);
        // Duration is a fraction of a day, and a day has 864000 tenths of a second. 1/1024 day is
        // 84.375 seconds, gives 843.75 and is stored as 843. A value that is not finite becomes 0,
        // since converting it to an integer would be undefined.
        const double tenths = std::isfinite(d.Duration) ? std::trunc(d.Duration * 864000.0) : 0;
        // The position in this list is the format: readDump fetches each value by its index. The
        // two empty strings at the end fill the block up to kDumpBlock lines.
        const QStringList block{OneLine(d.DisplayText), OneLine(d.FileName), OneLine(d.Artist), OneLine(d.Album),
                                OneLine(d.Title), QString::number(qint64(tenths)), Flag(d.Exists), Flag(d.Scanned),
                                Flag(d.FromLibrary), OneLine(d.Genre), OneLine(d.Year), QString::number(d.TrackNumber),
                                QString::number(marks), QString(), QString()};
        for (const QString& line : block)
            text += line + eol;
    }
    // The file starts with the UTF-16 little-endian byte order mark, which readDump insists on. On
    // a little-endian machine the string memory already has that layout; otherwise the low byte of
    // each character is written first.
    QByteArray bytes("\xFF\xFE");
    bytes.reserve(2 + text.size() * 2);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        for (QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
    }
    // A state file: renamed whole over the old one, no wait for the disk.
    TPlaylistTool::ReplaceFile(fileName, bytes, false, false);
}

// False means the file is not a complete dump. The output lists may then already hold some
// entries, so the caller must not use them.
bool TPlaylistEditor::readDump(const QString& fileName, QList<RPENodeData>& entries, QList<int>& marks, QString& listName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray raw = f.readAll();
    if (!raw.startsWith("\xFF\xFE") || raw.size() % 2 != 0)
        return false;
    QStringDecoder d(QStringConverter::Utf16LE);
    QString text = d.decode(QByteArrayView(raw).sliced(2));
    if (d.hasError() || !text.endsWith(QStringLiteral("\r\n")))
        return false;
    // The final line break goes first, as split would otherwise yield an extra empty line and
    // upset the count.
    text.chop(2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // One name line plus whole blocks is required: two entries make 31 lines, and (31 - 1) % 15 is
    // 0. A lone empty line is valid too and stands for an empty, unnamed list.
    if (lines.isEmpty() || (lines.size() - 1) % kDumpBlock != 0)
        return false;
    listName = lines.first();
    for (int b = 1; b + kDumpBlock <= lines.size(); b += kDumpBlock) {
        auto at = [&](int i) { return lines.at(b + i); };
        RPENodeData e;
        e.DisplayText = at(0);
        e.FileName = at(1);
        e.Artist = at(2);
        e.Album = at(3);
        e.Title = at(4);
        bool ok = false;
        const qint64 tenths = at(5).toLongLong(&ok);
        if (!ok)
            return false;
        e.Duration = double(tenths) / 864000.0;
        e.Exists = true;
        const int scanned = at(7).toInt(&ok);
        if (!ok)
            return false;
        const int fromLibrary = at(8).toInt(&ok);
        if (!ok)
            return false;
        e.Scanned = scanned != 0;
        e.FromLibrary = fromLibrary != 0;
        e.Genre = at(9);
        e.Year = at(10);
        e.TrackNumber = at(11).toInt();
        // An entry with a gap in its data counts as unread, so that the scanner started by
        // LoadDump fetches it again.
        if (e.Artist.isEmpty() || e.Album.isEmpty() || e.Title.isEmpty() || e.TrackNumber == 0 || e.Duration == 0)
            e.Scanned = e.FromLibrary = false;
        entries << e;
        marks << at(12).toInt();
    }
    return true;
}

// An empty name selects the regular dump file. Neither failure reaches the caller: an edit goes
// through even if its state could not be written, and the registry flag is attempted even after
// the dump failed.
void TPlaylistEditor::SaveState(const QString& fileName)
{
    try {
        writeDump(fileName.isEmpty() ? DumpFileName() : fileName);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveState ") + (fileName.isEmpty() ? DumpFileName() : fileName), &e);
    }
    try {
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("PlaylistChanged"), Changed);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveState.PlaylistChanged"), &e);
    }
}

void TPlaylistEditor::LoadDump(const QString& fileName)
{
    if (!SafeFileExists(fileName))
        return;
    // The reader's callbacks walk the entries through ScanCursor, so it must be stopped before
    // they are dropped.
    StopScanner();
    QList<RPENodeData> entries;
    QList<int> marks;
    QString listName;
    // The file is read in full before the model reset begins, so the outcome is known before an
    // entry is shown.
    const bool valid = readDump(fileName, entries, marks, listName);
    beginResetModel();
    dropEntries();
    if (valid) {
        for (int i = 0; i < entries.size(); ++i) {
            appendLoaded(entries.at(i));
            PPENode n = Last();
            if (marks.at(i) & 1)
                CurrentNode = n;
            if (marks.at(i) & 2) {
                m_focused = n;
                n->Selected = true;
            }
            if (marks.at(i) & 4)
                m_top = n;
        }
    }
    endResetModel();
    if (!valid) {
        // A damaged or foreign dump starts an empty editor; half a list
        // would pass for the whole one.
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Invalid PlaylistDumpFile ") + fileName);
        LastPlaylistFileName.clear();
        SetPlaylistName(QString());
        return;
    }
    // The restored list counts as unsaved: its old name is kept only as the last one, and
    // PlaylistFileName becomes empty.
    LastPlaylistFileName = listName;
    SetPlaylistName(QString());
    // A dump without a focus mark focuses the first entry; an empty list keeps none.
    if (!m_focused && First()) {
        m_focused = First();
        m_focused->Selected = true;
    }
    scrollTo(m_focused);
    ScanRetries = 0;
    StartScanner(First());
    // The mark serves only to load the entry that was current, and is dropped again right after.
    LoadItem(CurrentNode);
    CurrentNode = nullptr;
}

void TPlaylistEditor::SaveUndo()
{
    SaveState(UndoFileName());
    if (OnUndoAvailable)
        OnUndoAvailable(true);
}

void TPlaylistEditor::Undo()
{
    if (OnUndoAvailable)
        OnUndoAvailable(false);
    if (!SafeFileExists(UndoFileName()))
        return;
    LoadDump(UndoFileName());
    // LoadDump leaves the list unnamed and puts the stored name into LastPlaylistFileName; this
    // makes it the list's own name again.
    SetPlaylistName(LastPlaylistFileName);
    repaintAll();
}

// ---- Playlist files -------------------------------------------------------------------------

void TPlaylistEditor::registerPlaylist(const QString& fileName, bool committed)
{
    // Without a library the playlist file is still opened or saved, just not recorded. Errors
    // below are logged for the same reason and do not stop the caller.
    if (!Merge || !GlobalConnection)
        return;
    try {
        // A file opened is where it is already; a file written waits for the
        // commit like every other change.
        const int dataId = Merge->AppendPlaylistToMetadata(3, QVariant(), QVariant(), fileName, true, false, false, committed);
        if (dataId != -1 && !committed)
            LibraryEvents().NotifyPending(true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AppendPlaylistToMetadata ") + fileName, &e);
    }
}

bool TPlaylistEditor::OpenPlaylist(const QString& fileName, bool keepPosition)
{
    if (!SafeFileExists(fileName)) {
        ShowError(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(fileName));
        return false;
    }
    // This must come before the focus is read below, because answering No in QuerySave can itself
    // reload a list and replace the entries.
    if (!QuerySave(false))
        return false;
    if (OnBeforeOpen)
        OnBeforeOpen(this);
    // Row and path are copied now, as dropEntries destroys the focused entry.
    const int keptRow = keepPosition && m_focused ? m_focused->Row : -1;
    const QString keptFile = keepPosition && m_focused ? m_focused->Data.FileName : QString();
    StopScanner();
    TPlaylistTool tool(-1, QString(), fileName);
    if (!tool.ReadError.isEmpty()) {
        // The list in the editor stays: the file could not be read at all.
        ShowError(tool.ReadError);
        return false;
    }
    registerPlaylist(fileName, true);
    beginResetModel();
    dropEntries();
    for (int i = 0; i < tool.Entries.size(); ++i) {
        RPENodeData d;
        d.FileName = tool.Entries.at(i);
        // An entry without a title in the file shows its file name. PlaylistLines compares with
        // exactly this text to tell a real title from the substitute.
        d.DisplayText = tool.EntryTitles.at(i).isEmpty() ? TPlaylistTool::NameOfPath(d.FileName) : tool.EntryTitles.at(i);
        // The file gives seconds and Duration holds days: 216 seconds become 0.0025.
        d.Duration = tool.EntryDurations.at(i) / 86400.0;
        appendLoaded(d);
    }
    endResetModel();
    ScanRetries = 0;
    StartScanner(First());
    CurrentNode = nullptr;
    ShuffleHistory.clear();
    ShuffleHistory.reserve(500);
    // QuerySave and CheckFileChanged pass LastPlaylistFileName or PlaylistFileName itself as the
    // reference fileName. Clearing either member earlier in this method would empty the parameter
    // as well.
    LastPlaylistFileName = fileName;
    SetPlaylistName(fileName);
    PlaylistFileTime = FileTime(fileName);
    SetChanged(false);
    PPENode focus = nullptr;
    // The kept row is tried first, so that a file listed twice keeps the right occurrence. If
    // another path stands there now, the first entry with the kept path is taken, and failing that
    // the first entry of the list.
    if (keptRow >= 0) {
        PPENode same = NodeAt(keptRow);
        if (same && same->Data.FileName.compare(keptFile, Qt::CaseInsensitive) == 0) {
            focus = same;
        } else {
            for (const auto& n : m_nodes)
                if (n->Data.FileName.compare(keptFile, Qt::CaseInsensitive) == 0) {
                    focus = n.get();
                    break;
                }
        }
    }
    if (!focus)
        focus = First();
    if (focus) {
        SetFocusedNode(focus);
        SetSelected(focus, true);
        scrollTo(focus);
        LoadItem(focus);
    }
    CurrentNode = nullptr;
    return true;
}

bool TPlaylistEditor::OpenPlaylistDialog(QString& fileName)
{
    if (!QuerySave(false) || !AskOpenFileName)
        return false;
    const QString chosen = AskOpenFileName();
    if (chosen.isEmpty())
        return false;
    if (!OpenPlaylist(chosen, false))
        return false;
    fileName = chosen;
    return true;
}

QStringList TPlaylistEditor::PlaylistLines() const
{
    const TPlaylistOptions o = TPlaylistOptions::Current();
    const QString ext = QFileInfo(PlaylistFileName).suffix().toLower();
    const bool pls = ext == QLatin1String("pls");
    // A .pls name always gets the extended lines, .m3u and .m3u8 only with the option on. Any
    // other extension yields bare paths, one per line.
    const bool extended = pls || (o.ExtendedM3U && (ext == QLatin1String("m3u") || ext == QLatin1String("m3u8")));
    QStringList lines;
    if (!extended) {
        for (const auto& n : m_nodes)
            lines << n->Data.FileName;
        return lines;
    }
    if (o.UseExtTrackCountInPlaylist && !pls)
        lines << QStringLiteral("#CURTRACK ") + QString::number(Count());
    lines << QStringLiteral("#EXTM3U");
    for (const auto& n : m_nodes) {
        const RPENodeData& d = n->Data;
        if (o.UseExtUrlInPlaylist && !pls)
            lines << TPlaylistTool::ExtUrlLine(d.FileName, o);
        // An entry known only by its #EXTINF title keeps that title.
        QString title;
        // A text equal to the file name is only the substitute set on opening, so it is not
        // written out as a title.
        if (d.Artist.isEmpty() && d.Title.isEmpty())
            title = d.DisplayText == TPlaylistTool::NameOfPath(d.FileName) ? QString() : d.DisplayText;
        else
            title = TPlaylistTool::FormatPlaylistTitle(d.Artist, d.Album, d.Title, QString::number(d.TrackNumber));
        lines << TPlaylistTool::ExtInfLine(d.Duration, title) << d.FileName;
    }
    return lines;
}

// Records a saved list in the library as a pending change. An unknown list is registered, a row
// already in preview stays as it is, and a committed row is marked deleted beside a preview copy.
void TPlaylistEditor::markPreview(const QString& previousName, const QString& writtenName)
{
    if (!GlobalConnection)
        return;
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("Select * from metadata  where ((filename = ? collate unicode_ci)      or (sourcefilename = ?"
                                " collate unicode_ci))    and deleted = 0");
        q->Params = {previousName, previousName};
        q->Open();
        if (q->Eof()) {
            registerPlaylist(writtenName, false);
            return;
        }
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() != 0)
            return;
        // The next commit replaces the committed list by the saved one.
        auto copy = CreateQuery(TQueryMode::Editable);
        // The condition matches no row; the query only supplies an empty, editable set of the same
        // columns for the copy.
        copy->SQL = QStringLiteral("select * from metadata where 1=0");
        copy->Open();
        copy->Append();
        // The values are copied while the original row is untouched, so the copy does not inherit
        // the deleted mark set below.
        CopyFieldValues(*q, *copy);
        copy->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        copy->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(writtenName);
        copy->Post();
        q->Edit();
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
        q->Post();
        // A playlist is no row of the views: only the commit state changes.
        LibraryEvents().NotifyPending(true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Failed to set preview mode for playlist"), &e);
    }
}

bool TPlaylistEditor::SavePlaylist(bool askForM3U8)
{
    // Without a name there is nowhere to write: the hosts ask for one first.
    if (PlaylistFileName.isEmpty())
        return false;
    // The name written can differ from the one asked for, while the library still knows the list
    // under the old one; markPreview needs both.
    const QString previous = PlaylistFileName;
    QString written;
    TPlaylistTool::SavePlaylistFile(PlaylistLines(), PlaylistFileName, written, askForM3U8);
    markPreview(previous, written);
    PlaylistFileName = written;
    // Taken after writing, so that FileChangedOnDisk does not mistake this save for a change from
    // outside. If writing throws, neither this time nor the changed flag is touched.
    PlaylistFileTime = FileTime(written);
    SetChanged(false);
    return true;
}

bool TPlaylistEditor::SavePlaylistAs()
{
    if (!AskSaveFileName)
        return false;
    const QString chosen = AskSaveFileName(PlaylistFileName.isEmpty() ? LastPlaylistFileName : PlaylistFileName);
    if (chosen.isEmpty())
        return false;
    SetPlaylistName(chosen);
    return SavePlaylist(true);
}

// True means the caller may go on and replace the list; false follows a cancelled question or a
// save that did not happen.
bool TPlaylistEditor::QuerySave(bool automatic)
{
    const TSettings* settings = GlobalSettings();
    // With the question switched off in the settings, an automatic call only stores the dump. The
    // list stays marked as changed.
    if (automatic && settings && !settings->QuerySavePlaylist) {
        SaveState();
        return true;
    }
    if (!Changed)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die geänderte Playliste speichern?"), TQuestionKind::Confirmation,
                                          {qbYes, qbNo, qbCancel});
    if (answer == qbCancel)
        return false;
    if (answer == qbNo) {
        // The flag is cleared before the reload, because OpenPlaylist calls QuerySave again and
        // would otherwise repeat the question.
        SetChanged(false);
        if (!LastPlaylistFileName.isEmpty() && SafeFileExists(LastPlaylistFileName))
            OpenPlaylist(LastPlaylistFileName, false);
        return true;
    }
    try {
        return PlaylistFileName.isEmpty() ? SavePlaylistAs() : SavePlaylist(true);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TPlaylistEditor::FileChangedOnDisk() const
{
    if (PlaylistFileName.isEmpty() || !SafeFileExists(PlaylistFileName))
        return false;
    return FileTime(PlaylistFileName) > PlaylistFileTime;
}

// False is returned only on Cancel. The file time then stays old, so the next call asks again.
bool TPlaylistEditor::CheckFileChanged()
{
    // The flag keeps a second call from opening another question while the first is still on
    // screen.
    if (m_checkingFile || !FileChangedOnDisk())
        return true;
    m_checkingFile = true;
    // The destructor resets the flag on every way out, including an exception from the question or
    // the reload.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_checkingFile};
    QString text = Tr("Die Playliste wurde zwischenzeitlich im Dateisystem geändert. Möchten Sie die Playliste neu laden?");
    if (Changed)
        text += QStringLiteral("\n") + Tr("Hinweis: Alle in Melomark vorgenommenen Änderungen gehen hierdurch verloren.");
    const int answer = MessageBoxQuestion(text, TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
    if (answer == qbCancel)
        return false;
    if (answer == qbYes) {
        // Otherwise OpenPlaylist would ask whether to save the very changes the user has just
        // agreed to lose.
        SetChanged(false);
        OpenPlaylist(PlaylistFileName, true);
    } else {
        // After No, the present file time becomes the reference, so only a later change asks
        // again.
        PlaylistFileTime = FileTime(PlaylistFileName);
    }
    return true;
}

void TPlaylistEditor::OpenWithTextEditor()
{
    // The temporary .txt name serves to look up the program for text files; the playlist's own
    // extension could lead to a player instead.
    const QString temp = CreateTempFileName(QStringLiteral(".txt"), false);
    const QString program = temp.isEmpty() ? QString() : GetAssociatedExecutable(temp);
    if (!temp.isEmpty())
        QFile::remove(temp);
    if (program.isEmpty() || PlaylistFileName.isEmpty())
        return;
    if (!QProcess::startDetached(program, {PlaylistFileName}))
        ShowMessage(GetOSErrorText(errno) + QStringLiteral("\n\n") + program);
}

// ---- The background read ----------------------------------------------------------------------

void TPlaylistEditor::StartScanner(PPENode node)
{
    StopScanner();
    if (!node)
        return;
    // The cursor must be set before the reader is created, since scannerNextItem starts from it.
    ScanCursor = node;
    if (IsApplicationTerminating())
        return;
    Scanner = TBackGroundScanner::Create([this](TBackGroundScanner*) { scannerDone(); },
                                         [this](TBackGroundScanner* r) { scannerItemDone(r); },
                                         [this](TBackGroundScanner* r) { scannerNextItem(r); });
}

void TPlaylistEditor::StopScanner()
{
    if (!Scanner)
        return;
    try {
        Scanner->StopSilently();
    } catch (...) {
        LogCaught();
    }
    // The pointer is cleared even if stopping threw, so a later StartScanner is not held up by the
    // old reader.
    Scanner = nullptr;
}

bool TPlaylistEditor::AllScanned() const
{
    for (const auto& n : m_nodes)
        if (!n->Data.Scanned)
            return false;
    return true;
}

void TPlaylistEditor::scannerNextItem(TBackGroundScanner* reader)
{
    // Entries already read are skipped, and the cursor moves past the one handed out so that it is
    // not given twice in a pass. The entry travels as a key, not a pointer. At the end of the list
    // the reader is told to finish.
    for (PPENode n = ScanCursor; n; n = Next(n))
        if (!n->Data.Scanned) {
            reader->SetNode(n->Key);
            reader->SetFileName(n->Data.FileName);
            ScanCursor = Next(n);
            return;
        }
    reader->Terminate();
    ScanCursor = nullptr;
}

void TPlaylistEditor::scannerItemDone(TBackGroundScanner* reader)
{
    if (IsApplicationTerminating())
        return;
    if (reader->FirstResult) {
        if (!m_focused && First()) {
            SetFocusedNode(First());
            SetSelected(First(), true);
        }
        scrollTo(m_focused);
    }
    // The entry may have been removed while its file was being read. The key then finds nothing
    // and the result is dropped.
    const PPENode n = NodeByKey(reader->Node);
    if (!n)
        return;
    RPENodeData& d = n->Data;
    d.Exists = reader->FileExists;
    // Set even for a missing or unreadable file; otherwise AllScanned would stay false and each
    // pass would read it again.
    d.Scanned = true;
    if (reader->Duration != 0 && reader->FileExists) {
        d.Duration = reader->Duration;
        // Tags already present win over those from the file; only gaps are filled. The duration is
        // always replaced.
        if (d.Artist.isEmpty())
            d.Artist = reader->Artist;
        if (d.Album.isEmpty())
            d.Album = reader->Album;
        if (d.Title.isEmpty())
            d.Title = reader->Title;
        if (d.Genre.isEmpty())
            d.Genre = reader->Genre;
        if (d.Year.isEmpty() && reader->Year != "0")
            d.Year = QString::fromLatin1(reader->Year);
        if (d.TrackNumber <= 0)
            d.TrackNumber = reader->TrackNumber;
        d.DisplayText = FormatEntry(reader->FileName, d.Artist, d.Album, d.Title);
        // An id of -1 does not overwrite a known one: 12 stays 12 when the reader reports -1, but
        // becomes 15 when it reports 15. The album id below follows the same rule.
        if (!(d.ArtistID > 0 && reader->ArtistID == -1))
            d.ArtistID = reader->ArtistID;
        if (!(d.AlbumID > 0 && reader->AlbumID == -1))
            d.AlbumID = reader->AlbumID;
    }
    repaint(n);
}

void TPlaylistEditor::scannerDone()
{
    // Cleared first, because StartScanner below calls StopScanner, which would otherwise try to
    // stop the reader that has just finished.
    Scanner = nullptr;
    SaveState();
    if (!AllScanned()) {
        ++ScanRetries;
        // With the counter starting at 0, the list gets at most three passes: after the first and
        // second it rises to 1 and 2 and reading restarts, after the third it is 3 and the rest
        // stays unread.
        if (ScanRetries < 3)
            StartScanner(First());
    }
    if (!m_focused && First()) {
        SetFocusedNode(First());
        SetSelected(First(), true);
    }
    scrollTo(m_focused);
    if (OnPosition)
        NotifyPosition();
}
