/*
 * Turns what a drag, the clipboard or a link offers into file names and feeds them to a merge
 * engine, counting the outcome of the files it handles. GetDroppedFiles picks one source from the
 * data, in the order local files, picture, link. Pictures pass through a temporary file and
 * SaveClipboardBitmap, links through DownloadURL. ImportDroppedFiles then sets up a TMerge, whose
 * callbacks write into the counters and answers kept in Impl, and ends with ShowSummary, which
 * reads both. The summary handler and the clipboard source are process-wide and have to be
 * installed before they can have an effect.
 */
#include "FileDragDrop.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/FolderCleanup.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WebRequest.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr const char* kSender = "TFileDragDrop";

const TTranslator Tr("TFileDragDrop");

// The handler lives in a function-local static, so it is built at the first call and one copy
// serves every drop object. SetSummaryHandler assigns through the returned reference; until then
// the function is empty and ShowSummary tests for that.
TFileDragDrop::TSummaryHandler& SummaryHandler()
{
    static TFileDragDrop::TSummaryHandler handler;
    return handler;
}

TFileDragDrop::TClipboardSource& ClipboardSource()
{
    static TFileDragDrop::TClipboardSource source;
    return source;
}

// The first "image/…" format of the data with encoded bytes.
QString ImageFormat(const QMimeData* data)
{
    if (!data)
        return {};
    // The bytes are asked for as well as the name, because a source can announce a format and then
    // deliver nothing for it. Such a format is passed over and the next one tried. The name is
    // returned in the spelling of the source, so callers lower its case themselves.
    for (const QString& f : data->formats())
        if (f.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) && !data->data(f).isEmpty())
            return f;
    return {};
}

bool HasLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

QList<QUrl> Links(const QMimeData* data)
{
    QList<QUrl> links;
    if (!data)
        return links;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (!url.isLocalFile() && url.isValid())
                links << url;
    }
    if (links.isEmpty() && data->hasText()) {
        // Browsers also offer the address as plain text. Every scheme counts
        // as a link here, so that the download can refuse what it does not
        // fetch (a "file:" text is no file list).
        const QUrl url(data->text().trimmed(), QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            links << url;
    }
    return links;
}

// The extension of a picture answer from its "content-type:" header line;
// parameters after ";" are ignored. ".jpg" without such a line.
QString ExtensionFromHeaders(const QByteArray& headers)
{
    // Splitting at the line feed leaves a carriage return at the end of each line, which trimmed()
    // removes. The first content-type line decides; later ones are not looked at.
    for (const QByteArray& raw : headers.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.toLower().startsWith("content-type:"))
            continue;
        QByteArray value = line.mid(int(qstrlen("content-type:"))).trimmed();
        const int semi = value.indexOf(';');
        if (semi >= 0)
            value = value.left(semi).trimmed();
        // "Content-Type: image/JPEG; q=1" is cut to "image/JPEG", gives ".jpeg" and becomes
        // ".jpg". A value without a slash yields a lone ".", which the caller still has to put to
        // IsImageExtension.
        const int slash = value.indexOf('/');
        QString ext = QLatin1Char('.') + QString::fromLatin1(slash >= 0 ? value.mid(slash + 1) : QByteArray()).toLower();
        if (ext == QLatin1String(".jpeg"))
            ext = QStringLiteral(".jpg");
        return ext;
    }
    return QStringLiteral(".jpg");
}

// Restores a Boolean setting when it goes out of scope.
struct TSettingRestore {
    TSettings* Settings;
    bool Old;
    ~TSettingRestore()
    {
        // The pointer is null when the engine has no settings; then there is nothing to put back
        // and Old is a mere filler.
        if (Settings)
            Settings->ImportPlaylists = Old;
    }
};

} // namespace

// 20971520 bytes. The value is a changeable static shared by all drop objects, and DownloadURL
// reads it anew for each request.
qint64 TFileDragDrop::MaxDownloadSize = qint64(20) * 1024 * 1024;

struct TFileDragDrop::Impl {
    // Not owned. QPointer turns null when the mime data is destroyed, so a drop object that
    // outlives its drag sees no data instead of a dangling pointer. The helpers that read it
    // accept null.
    QPointer<const QMimeData> Data;
    // For these three ids -1 means "none given". ImportDroppedFiles derives the forced names, the
    // target folder and the place of side files from them.
    int ArtistID = -1;
    int AlbumID = -1;
    int RequestedFolderID = -1;
    int CompilationFolderID = 2;
    bool KeepTransactionOpen = false;
    TDropCounters Counters;
    TImportAnswerCounts Answers;
    // Answers holds a pointer to this list during and after an import, so the list has to live as
    // long as Answers does. Both are members of the same Impl for that reason.
    QList<TImportAnswer> AnswerList;
    QString LastError;

    void ExpandFolders(QStringList& list);
};

TFileDragDrop::TFileDragDrop(const QMimeData* data, int artistId, int albumId, int requestedFolderId)
    : d(std::make_unique<Impl>())
{
    d->Data = data;
    d->ArtistID = artistId;
    d->AlbumID = albumId;
    d->RequestedFolderID = requestedFolderId;
    // The folder lookup raises for a folder that is missing or twice there.
    if (requestedFolderId != -1 && IsSamplerFolder(requestedFolderId))
        d->CompilationFolderID = requestedFolderId;
}

TFileDragDrop::~TFileDragDrop() = default;

// Only the id changes. The check for a compilation folder runs in the constructor alone, so a
// caller who sets the folder here also has to set the compilation folder if it should differ.
void TFileDragDrop::SetRequestedFolderID(int folderId) { d->RequestedFolderID = folderId; }
void TFileDragDrop::SetTargetFolderID(int folderId) { d->CompilationFolderID = folderId; }
void TFileDragDrop::SetKeepTransactionOpen(bool v) { d->KeepTransactionOpen = v; }
const TDropCounters& TFileDragDrop::Counters() const { return d->Counters; }
const TImportAnswerCounts& TFileDragDrop::Answers() const { return d->Answers; }
const QList<TImportAnswer>& TFileDragDrop::AnswerList() const { return d->AnswerList; }
QString TFileDragDrop::LastError() const { return d->LastError; }
int TFileDragDrop::CompilationFolderID() const { return d->CompilationFolderID; }
void TFileDragDrop::SetSummaryHandler(TSummaryHandler handler) { SummaryHandler() = std::move(handler); }
void TFileDragDrop::SetClipboardSource(TClipboardSource source) { ClipboardSource() = std::move(source); }

// Asks the same two questions, in the same order, that GetDroppedFiles asks first. A view that
// accepts a drag on this answer therefore gets the files or the picture at the drop, not the link.
bool TFileDragDrop::HasFilesOrBitmap() const
{
    return HasLocalFiles(d->Data) || !ImageFormat(d->Data).isEmpty();
}

bool TFileDragDrop::HasURL() const { return !Links(d->Data).isEmpty(); }

void CollectFolderFiles(const QString& folder, QStringList& list)
{
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Subfolders are set aside until the loop has ended, so the files of this folder come before
    // anything from deeper levels. Both groups keep the name order of the listing.
    QStringList subfolders;
    for (const QFileInfo& fi : entries) {
        // A link to a folder is not followed: it may lead back up the tree.
        if (fi.isDir() && !fi.isSymLink())
            subfolders << fi.absoluteFilePath();
        else if (fi.isFile())
            list << fi.absoluteFilePath();
    }
    for (const QString& sub : subfolders)
        CollectFolderFiles(sub, list);
}

// Walks from the end because removeAt shifts the entries behind it. The files found are appended
// after the entries that stay: [A/, x.mp3, B/] becomes x.mp3, the files of B, then the files of A.
void TFileDragDrop::Impl::ExpandFolders(QStringList& list)
{
    QStringList files;
    files.reserve(1000);
    for (int i = list.size() - 1; i >= 0; --i) {
        const QFileInfo fi(list.at(i));
        if (!fi.isDir())
            continue;
        CollectFolderFiles(list.at(i), files);
        list.removeAt(i);
    }
    list << files;
}

// The first kind of data that fits wins and the others are ignored, even if it yields no file. The
// list is emptied in every case, so entries from before the call do not survive. LastError is
// reset first and tells afterwards why a picture or link gave nothing.
void TFileDragDrop::GetDroppedFiles(QStringList& list, bool expandFolders)
{
    d->LastError.clear();
    const QMimeData* data = d->Data;
    if (HasLocalFiles(data)) {
        list.clear();
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                list << url.toLocalFile();
        if (expandFolders)
            d->ExpandFolders(list);
        return;
    }
    const QString format = ImageFormat(data);
    if (!format.isEmpty()) {
        list.clear();
        // "image/" has six characters, so "image/PNG" gives ".png". The suffix names the temporary
        // file by its encoding.
        const QString ext = QLatin1Char('.') + format.mid(6).toLower();
        const QString temp = CreateTempFileName(ext == QLatin1String(".jpeg") ? QStringLiteral(".jpg") : ext);
        QFile f(temp);
        if (!temp.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(data->data(format)) == data->data(format).size()) {
            // The file has to be closed before SaveClipboardBitmap opens it by name, as buffered
            // bytes would otherwise be missing from it.
            f.close();
            if (!SaveClipboardBitmap(temp, list))
                d->LastError = Tr("Das Bild konnte nicht übernommen werden.");
        } else {
            d->LastError = Tr("Das Bild konnte nicht zwischengespeichert werden.");
            WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot write the dropped picture to \"%1\"").arg(temp));
        }
        // The temporary file is only the input of the conversion. It goes after success and
        // failure alike, since the list names the new JPEG and not this file.
        if (!temp.isEmpty())
            QFile::remove(temp);
        return;
    }
    const QList<QUrl> links = Links(data);
    if (!links.isEmpty()) {
        list.clear();
        // Only the first link is fetched, however many the data holds. The result can be ignored
        // here: on failure the list stays empty, and DownloadURL has set LastError where there is
        // a message to give.
        DownloadURL(links.first(), list);
        return;
    }
    list.clear();
}

// Checks the link, fetches it, checks that the answer is a picture, and writes it under a free
// name. A file is added to the list only after the last step, so false means that the list is
// unchanged.
bool TFileDragDrop::DownloadURL(const QUrl& url, QStringList& list)
{
    d->LastError.clear();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        d->LastError = Tr("Nur http- und https-Links können übernommen werden: %1").arg(url.toDisplayString());
        WriteLog(kSender, LOG_WARN, QStringLiteral("Link refused (scheme \"%1\")").arg(scheme));
        return false;
    }
    if (url.host().isEmpty()) {
        d->LastError = Tr("Der Link nennt keinen Server: %1").arg(url.toDisplayString());
        return false;
    }
    TWebRequest r;
    r.SetProtocol(scheme == QLatin1String("https") ? TWebProtocol::https : TWebProtocol::http);
    r.SetServerName(url.host(QUrl::FullyEncoded).toLatin1());
    // QUrl::port() returns -1 when the link names no port. The request then keeps the port it
    // would use by itself.
    if (url.port() > 0)
        r.SetServerPort(url.port());
    r.SetServerFilename(url.path(QUrl::FullyEncoded).toLatin1());
    r.SetRequestString(url.query(QUrl::FullyEncoded).toLatin1());
    r.SetMethodType(TWebMethodType::GET);
    r.SetAcceptTypes("image/*");
    r.SetUseProxyPreconfig(true);
    r.MaxResponseSize = MaxDownloadSize;
    // A drop is answered while the user waits: a silent server is given
    // seconds, not minutes, and the program's end does not wait for it.
    r.ConnectTimeoutMs = 15000;
    r.ReceiveTimeoutMs = 15000;
    r.TotalTimeoutMs = 120000;
    r.CancelCheck = [] { return IsApplicationTerminating(); };
    r.Execute();
    if (r.ErrorCode() != OKAY) {
        // What failed in the user's words: a server not reached is named with
        // the cause, any other failure by what happened.
        const QString why = r.ConnectionFailed() ? r.UnreachableText(url.host()) : r.UserErrorText();
        // This error code is read as "the answer exceeded MaxResponseSize", the limit set above.
        // The division gives the figure for the text: 20971520 becomes 20 MiB.
        d->LastError = r.ErrorCode() == ERROR_OUT_OF_MEMORY
                           ? Tr("Die Antwort von %1 ist größer als %2 MiB.").arg(url.host(), QString::number(MaxDownloadSize / (1024 * 1024)))
                           : Tr("Der Link %1 konnte nicht geladen werden: %2").arg(url.toDisplayString(), why);
        WriteLog(kSender, LOG_WARN, QStringLiteral("Download of %1 failed: %2").arg(url.host(), QString::fromLatin1(r.ErrorMessage())));
        return false;
    }
    const QByteArray body = r.ResponseString();
    // An answer of up to 1000 bytes is not taken for a picture. Like a wrong content type below,
    // this leaves LastError empty, which tells the caller that nothing failed but no picture came.
    if (body.size() <= 1000)
        return false;
    // The type the server declares decides the extension, not the path of the link, which may end
    // in a script name or in nothing at all.
    const QString ext = ExtensionFromHeaders(r.FullResponseHeader());
    if (!IsImageExtension(ext))
        return false;
    const QString folder = GetFiledataFolder();
    QDir().mkpath(folder);
    // The name is the local time down to the millisecond, so 14:07:09.042 ends in "140709042"
    // before the extension. Two downloads within one millisecond would ask for the same name,
    // hence GetUniqueFilename below.
    const QString wanted = QDir(folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy-HHmmsszzz")) + ext);
    const QString target = GetUniqueFilename(wanted, 1);
    if (target.isEmpty()) {
        d->LastError = Tr("Kein freier Dateiname für %1.").arg(wanted);
        return false;
    }
    // QSaveFile writes beside the target and renames at commit(). If writing or committing fails,
    // no half-written picture appears under the final name.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
        d->LastError = Tr("Die Datei %1 konnte nicht geschrieben werden.").arg(target);
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot write downloaded picture \"%1\": %2").arg(target, out.errorString()));
        return false;
    }
    list << target;
    return true;
}

bool SaveClipboardBitmap(const QString& pictureFile, QStringList& list)
{
    TSettings* s = GlobalSettings();
    int maxX = 2048, maxY = 2048;
    // Both limits stand at 2048 unless resizing is switched on, in which case the settings replace
    // both. Missing settings count as switched off.
    if (s && s->ResizeImages) {
        maxX = s->ResizeX;
        maxY = s->ResizeY;
    }
    const QString jpeg = CreateTempFileName(QStringLiteral(".jpg"), true);
    try {
        const QString result = TMerge::ResizePicture(pictureFile, maxX, maxY, jpeg, true);
        if (result != jpeg || !QFileInfo(jpeg).isFile()) {
            // Undecodable: the picture code hands the file back unchanged.
            QFile::remove(jpeg);
            WriteLog(kSender, LOG_WARN, QStringLiteral("\"%1\" is no picture that can be read").arg(pictureFile));
            return false;
        }
    } catch (const std::exception& e) {
        QFile::remove(jpeg);
        LogException(kSender, QStringLiteral("SaveClipboardBitmap ") + pictureFile, &e);
        return false;
    }
    list << jpeg;
    return true;
}

// The picture is looked for before the files, the other way round than in GetDroppedFiles. Data
// that carries both is thus pasted as a picture here but dropped as files there. When false is
// returned because neither was offered, the list keeps its former content.
bool GetClipboardFiles(QStringList& list, bool makePicture)
{
    const auto& source = ClipboardSource();
    const QMimeData* data = source ? source() : nullptr;
    if (!data)
        return false;
    const QString format = ImageFormat(data);
    if (!format.isEmpty()) {
        list.clear();
        // The placeholder lets a caller learn that a picture is there without the cost of
        // converting it. It names no file on disk and must not be opened.
        if (!makePicture) {
            list << QStringLiteral("???.bmp");
            return true;
        }
        const QString temp = CreateTempFileName(QLatin1Char('.') + format.mid(6).toLower());
        QFile f(temp);
        bool ok = false;
        if (!temp.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(data->data(format)) == data->data(format).size()) {
            f.close();
            ok = SaveClipboardBitmap(temp, list);
        }
        if (!temp.isEmpty())
            QFile::remove(temp);
        return ok;
    }
    if (HasLocalFiles(data)) {
        list.clear();
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                list << url.toLocalFile();
        return !list.isEmpty();
    }
    return false;
}

QString TFileDragDrop::Summary() const
{
    const TDropCounters& c = d->Counters;
    const QString eol = QStringLiteral("\r\n");
    QString text = Tr("Dateien verarbeitet: ") + QString::number(c.Processed) + eol;
    text += Tr("Erfolgreich importierte Dateien") + QStringLiteral(": ") + QString::number(c.Imported) + eol;
    // The first two lines of the text appear even at zero; the counters passed through here appear
    // only above zero.
    auto line = [&](int count, const QString& caption) {
        if (count > 0)
            text += caption + QStringLiteral(": ") + QString::number(count) + eol;
    };
    line(c.AlreadyPresent, Tr("Bereits vorhandene Dateien"));
    line(c.UnknownFormat, Tr("Unbekanntes Dateiformat"));
    line(c.NotImported, Tr("Nicht importiert"));
    line(c.NotTagged, Tr("Nicht importiert bzw. nicht vertaggte Dateien"));
    line(c.Skipped, Tr("Übersprungen"));
    // Which files those were and why, as far as a hint has room for them.
    const QStringList notImported = d->Answers.NotImportedLines(5);
    if (!notImported.isEmpty())
        text += Tr("Nicht importierte Dateien:") + eol + notImported.join(eol) + eol;
    return text;
}

// Collects the entries, sets up an engine, imports entry by entry, places the side files and
// reports. Files are imported one at a time, folders are scanned by the engine itself. Counters
// and answers are reset at the start, so they describe the latest call only.
bool TFileDragDrop::ImportDroppedFiles(bool dragDropMode, bool expandFolders, const TProgress& progress,
                                       bool recountAlbums, int libraryId, const QStringList* fileList)
{
    TSettings* s = TMerge::EngineSettings();
    // The old value has to be read before the next statement overwrites it. The destructor puts it
    // back on each way out, an exception included.
    TSettingRestore restore{s, s ? s->ImportPlaylists : true};
    if (s)
        s->ImportPlaylists = true;

    QStringList entries;
    if (fileList)
        entries = *fileList;
    else
        GetDroppedFiles(entries, expandFolders);
    QStringList sideFiles;

    TMerge m;
    d->Counters = TDropCounters();
    TDropCounters& c = d->Counters;
    d->AnswerList.clear();
    d->Answers = TImportAnswerCounts();
    // The assignment above replaced the whole object and with it the pointer to the list, so the
    // pointer has to be set again after it.
    d->Answers.Answers = &d->AnswerList;
    TImportAnswerCounts& answers = d->Answers;
    m.FileImportMode = 0;
    int compilationFolder = d->CompilationFolderID;
    // -1 stands for "no compilation folder". The engine still needs a folder number and gets 2,
    // while the detection is switched off.
    if (compilationFolder == -1) {
        m.NoSamplerDetection = true;
        compilationFolder = 2;
    }
    m.DeleteSourceFiles = false;
    if (s) {
        m.CaseConvertMode = s->CaseConvertMode;
        m.CalcMD5 = s->CalcMD5;
        m.SetMD5Check(s->CalcMD5Audio);
        m.SetCreateDupsOnDurationDiff(s->CreateDupsOnDurationDiff);
        m.SetCreateDupsOnYearDiff(s->CreateDupsOnYearDiff);
    }
    // Without a requested folder the target is 1 and AutoDetectFolder below is on. With one, that
    // folder is used and the detection is off.
    m.SetImportTargetFolder(d->RequestedFolderID == -1 ? 1 : d->RequestedFolderID);
    m.SetSamplerFolder(compilationFolder);
    const QString root = s ? s->TargetDir : QString();
    m.SetCommitTargetFolder(root.isEmpty() ? GetApplicationDataFolder() : root);
    m.CheckCompleteAlbums = m.CheckCompleteAlbums && d->AlbumID == -1;
    m.AutoDetectFolder = d->RequestedFolderID == -1;
    if (libraryId >= 0)
        m.SetUseLib(libraryId);
    m.SetDNDMode(dragDropMode);
    m.KeepTransactionOpen = d->KeepTransactionOpen;
    m.SetDuplicatesToTrash(true);
    m.NoTagMode = 1;
    m.SetImportTime(DatabaseNow());

    m.OnFile = [&c](const QString& file) {
        // The scan's closing call (an empty name) is no file.
        if (!file.isEmpty())
            ++c.Processed;
    };
    m.OnTitleImported = [&c](const QString&, const QString&, const QString&, const QString&) { ++c.Imported; };
    // This callback counts a file as already present. Imports are counted by OnTitleImported
    // alone, so the two must not be swapped by their names.
    m.OnFileImported = [&c](const QString&, const QString&) { ++c.AlreadyPresent; };
    m.OnDuplicateFile = [&c](const QString&, const QString&, bool) { ++c.Processed; };
    m.OnDuplicateReplaced = [&c](const QString&, const QString&) { ++c.AlreadyPresent; };
    m.OnNoTagInfo = [&c](const QString&) { ++c.NotTagged; };
    m.OnUnknownFormat = [&c, &m](const QString&) { ++(m.LastImportRefused ? c.NotImported : c.UnknownFormat); };
    m.OnNotImported = [&c](const QString&, const QString&) { ++c.NotImported; };
    // A refusal's reason goes with the file's answer.
    m.OnImportError = [&c](const QString&, const QString&) { ++c.NotImported; };
    m.OnSkippedFile = [&c](const QString&, const QString&) { ++c.Skipped; };
    // Moves one count instead of adding one: with UnknownFormat 3 and Skipped 0 the result is 2
    // and 1, and the sum stays. notTaken below does the same for side files left over at the end.
    m.OnSideFileDropped = [&c](const QString&) {
        --c.UnknownFormat;
        ++c.Skipped;
    };
    answers.Attach(m);
    // A side file of the drop that goes to no album or artist.
    // (A music file the tag layer refused comes with the side files too; it
    // keeps its refusal.)
    const auto notTaken = [&](const QString& file, const QString& reason) {
        if (answers.SideFileDropped(file, reason)) {
            --c.UnknownFormat;
            ++c.Skipped;
        }
    };

    if (d->ArtistID != -1) {
        QString name;
        GetArtistName(d->ArtistID, name);
        m.SetForcedArtist(name);
    }
    if (d->AlbumID != -1) {
        bool compilation = false;
        QString name;
        // An album of a single artist is forced only together with an artist id. A compilation is
        // enough by itself, since its titles may have different artists.
        if (GetAlbumNameAndSampler(d->AlbumID, compilation, name) && (d->ArtistID != -1 || compilation))
            m.SetForcedAlbum(name);
    }

    bool result = false;
    // Declared outside the try block because the handler below needs the position at which the
    // import stopped.
    int i = 0;
    try {
        for (; i < entries.size(); ++i) {
            if (progress)
                progress(i, int(entries.size()) - 1);
            const QString& entry = entries.at(i);
            const QString name = QFileInfo(entry).fileName();
            if (entry == QLatin1String(".") || entry == QLatin1String("..") || name == QLatin1String(".")
                || name == QLatin1String(".."))
                continue;
            if (QFileInfo(entry).isDir()) {
                // Within a folder the engine reports the progress itself. The callback is taken
                // away again, so single files that follow are reported by this loop only.
                m.OnProgress = progress;
                m.ScanFolder(entry, true, 4, compilationFolder, d->RequestedFolderID == -1 ? 1 : d->RequestedFolderID);
                m.OnProgress = nullptr;
                // An abort ends the loop but not the method: side files found so far are still
                // placed and the summary is still shown.
                if (m.AbortFlag != 0)
                    break;
            } else {
                m.ImportFile(entry, &sideFiles, false);
            }
        }
    } catch (const EFileNotFoundException& e) {
        // The drop ends here, and says so: the missing file is refused, the
        // side files found and the entries not reached are not taken.
        const QString reason = QString::fromUtf8(e.what());
        WriteLog(kSender, LOG_INFO, QStringLiteral("Drop ended: %1").arg(reason));
        const QString entry = entries.value(i);
        ++c.NotImported;
        // When the entry is a folder, the missing file lay somewhere in it. The reason is then
        // given in place of the folder's name.
        answers.Add(TImportAnswer::TKind::Refused, QFileInfo(entry).isDir() ? reason : entry, reason);
        const QString ended = Tr("Nicht bearbeitet: der Vorgang wurde bei einer fehlenden Datei beendet");
        for (const QString& side : std::as_const(sideFiles))
            notTaken(side, ended);
        // With five entries and a stop at index 2, entries 3 and 4 are skipped here; entry 2 was
        // counted as not imported above.
        for (int rest = i + 1; rest < entries.size(); ++rest) {
            ++c.Skipped;
            answers.Add(TImportAnswer::TKind::Skipped, entries.at(rest), ended);
        }
        ShowSummary();
        return false;
    }

    for (const QString& side : sideFiles) {
        // The album takes precedence when both ids are set, and the artist is passed along with
        // it. Without either id only playlists are kept; other side files end in notTaken and do
        // not make the result true.
        if (d->AlbumID != -1) {
            m.AppendPlaylistToMetadata(2, d->ArtistID == -1 ? QVariant() : QVariant(d->ArtistID), d->AlbumID, side,
                                       true, false, false, false);
        } else if (d->ArtistID != -1) {
            m.AppendPlaylistToMetadata(1, d->ArtistID, QVariant(), side, true, false, false, false);
        } else if (const QString ext = QFileInfo(side).suffix().toLower();
                   ext == QLatin1String("m3u") || ext == QLatin1String("m3u8") || ext == QLatin1String("pls")) {
            m.AppendPlaylistToMetadata(3, QVariant(), QVariant(), side, true, false, false, false);
        } else {
            notTaken(side, Tr("Weder einem Album noch einem Interpreten zuzuordnen"));
            continue;
        }
        result = true;
    }
    // -1, -1 is no position but the sign that the import has ended.
    if (progress)
        progress(-1, -1);

    if (c.Imported > 0 || c.NotTagged > 0 || m.Modified) {
        result = true;
        LibraryEvents().NotifyPending(true);
        if (recountAlbums)
            UpdateAlbumTrackCount(-1, -1, -1);
    }
    // One of the two ways runs at most, and the sort order goes first. A separator of a single
    // character is not used. The conditions begin with "and" because they extend a where clause,
    // and they limit the work to preview rows.
    if (s && s->AllowAutoSplitArtist) {
        const QString artistCondition = QStringLiteral(" and preview=1");
        const QString titleCondition = QStringLiteral(" and title.preview=1");
        if (s->UsePerformerSortOrder)
            m.ApplyPerformerSortOrder(artistCondition, titleCondition);
        else if (s->UseUserdefinedSeparator && s->ID3ArtistSeparator.size() > 1)
            m.SplitArtistsBySeparator(s->ID3ArtistSeparator, artistCondition, titleCondition);
    }

    ShowSummary();
    return result;
}

void TFileDragDrop::ShowSummary() const
{
    const QString summary = Summary();
    // replace() changes the string it is called on, so it works on a copy. The log gets one line,
    // while the handler receives the text with its line breaks.
    WriteLog(kSender, LOG_INFO, QStringLiteral("Drop: %1").arg(QString(summary).replace(QStringLiteral("\r\n"), QStringLiteral("; "))));
    // Every file's answer is logged, also those the hint has no room for.
    for (const TImportAnswer& a : std::as_const(d->AnswerList))
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Drop answer %1: %2%3")
                                         .arg(TImportAnswerCounts::KindName(a.Kind), a.File,
                                              a.Detail.isEmpty() ? QString() : QStringLiteral(" (") + a.Detail + QLatin1Char(')')));
    // RunLogged shields the import from an error in the handler. The hint is asked to stay for
    // 10000 ms, ten seconds.
    if (const auto& handler = SummaryHandler())
        RunLogged([&] { handler(QStringLiteral("Drag&Drop"), summary, 10000); });
}
