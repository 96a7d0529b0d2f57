#include "core/ZipArchive.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <sys/stat.h>

#include <cmath>
#include <new>

const QString TMiniZip::MemoryDestination = QStringLiteral("WriteToMemStream");

namespace {

constexpr int kBufSize = 8192;
constexpr char kSender[] = "TMiniZip";

zipFile Z(void* p) { return static_cast<zipFile>(p); }
unzFile U(void* p) { return static_cast<unzFile>(p); }

QByteArray NativeName(const QString& path)
{
    return QFile::encodeName(path);
}

void SetZipDate(zip_fileinfo& zi, const QDateTime& dt)
{
    const QDateTime l = dt.toLocalTime();
    zi.tmz_date.tm_sec = uInt(l.time().second());
    zi.tmz_date.tm_min = uInt(l.time().minute());
    zi.tmz_date.tm_hour = uInt(l.time().hour());
    zi.tmz_date.tm_mday = uInt(l.date().day());
    zi.tmz_date.tm_mon = uInt(l.date().month() - 1);
    zi.tmz_date.tm_year = uInt(l.date().year());
}

QDateTime EntryDate(const unz_file_info64& info)
{
    const tm_unz& t = info.tmu_date;
    const QDate d(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday));
    const QTime tm(int(t.tm_hour), int(t.tm_min), int(t.tm_sec));
    if (!d.isValid() || !tm.isValid())
        return {};
    return QDateTime(d, tm);
}

int OpenEntry(zipFile zf, const QByteArray& name, const zip_fileinfo& zi, bool zip64)
{
    bool ascii = true;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    // Bit 11 tells readers that the name is UTF-8.
    const uLong flags = ascii ? 0 : (1u << 11);
    return zipOpenNewFileInZip4_64(zf, name.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                                   -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags, zip64 ? 1 : 0);
}

// An entry name that, once joined to the destination folder, stays inside it.
bool IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

TMiniZip::TMiniZip()
{
    m_buffer.resize(kBufSize);
}

TMiniZip::~TMiniZip()
{
    CloseRead();
    CloseWrite();
}

void TMiniZip::Progress(PrgsType type, const QString& fileName, qint64 size)
{
    if (OnProgress)
        OnProgress(this, type, fileName, size);
}

bool TMiniZip::CloseWrite()
{
    bool ok = true;
    if (m_zip) {
        if (zipClose(Z(m_zip), nullptr) != ZIP_OK) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not complete the zip archive %1").arg(m_zipFileName));
            ok = false;
        }
        m_zip = nullptr;
    }
    return ok;
}

void TMiniZip::CloseRead()
{
    if (m_unzip) {
        unzClose(U(m_unzip));
        m_unzip = nullptr;
    }
}

bool TMiniZip::CloseArchives()
{
    CloseRead();
    return CloseWrite();
}

void TMiniZip::SetZipFileName(const QString& name)
{
    if (name == m_zipFileName)
        return;
    CloseWrite();
    m_zipFileName = name;
}

void TMiniZip::SetUnzipFileName(const QString& name)
{
    if (name == m_unzipFileName)
        return;
    CloseRead();
    m_unzipFileName = name;
}

bool TMiniZip::OpenWrite()
{
    if (m_zip)
        return true;
    if (m_zipFileName.isEmpty())
        return false;
    m_zip = zipOpen64(NativeName(m_zipFileName).constData(), APPEND_STATUS_CREATE);
    if (!m_zip)
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create the zip archive %1").arg(m_zipFileName));
    return m_zip != nullptr;
}

bool TMiniZip::OpenRead()
{
    if (m_unzip)
        return true;
    if (m_unzipFileName.isEmpty() || !QFileInfo(m_unzipFileName).isFile())
        return false;
    m_unzip = unzOpen64(NativeName(m_unzipFileName).constData());
    if (!m_unzip)
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Not a readable zip archive: %1").arg(m_unzipFileName));
    return m_unzip != nullptr;
}

int TMiniZip::AddString(const QByteArray& content, const QString& entryName)
{
    OpenWrite();
    if (content.isEmpty() || entryName.isEmpty() || !m_zip)
        return -1;
    zip_fileinfo zi{};
    int rc = OpenEntry(Z(m_zip), entryName.toUtf8(), zi, false);
    if (rc != ZIP_OK)
        return rc;
    for (qsizetype pos = 0; pos < content.size();) {
        // zipWriteInFileInZip counts in unsigned int.
        const qsizetype chunk = qMin<qsizetype>(content.size() - pos, qsizetype(1) << 30);
        if (zipWriteInFileInZip(Z(m_zip), content.constData() + pos, unsigned(chunk)) < 0) {
            zipCloseFileInZip(Z(m_zip));
            return -1;
        }
        pos += chunk;
    }
    return zipCloseFileInZip(Z(m_zip));
}

int TMiniZip::AddFile(const QString& fileName, const QString& entryName)
{
    OpenWrite();
    const QFileInfo fi(fileName);
    if (!fi.isFile() || entryName.isEmpty() || !m_zip)
        return -1;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not read %1: %2").arg(fileName, f.errorString()));
        return -1;
    }
    zip_fileinfo zi{};
    SetZipDate(zi, fi.lastModified());
    int rc = OpenEntry(Z(m_zip), entryName.toUtf8(), zi, fi.size() >= 0xffffffffLL);
    if (rc != ZIP_OK)
        return rc;
    Progress(ptZipStart, fileName, fi.size());
    for (;;) {
        const qint64 n = f.read(m_buffer.data(), kBufSize);
        if (n < 0) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Read error in %1: %2").arg(fileName, f.errorString()));
            zipCloseFileInZip(Z(m_zip));
            return -1;
        }
        if (n == 0)
            break;
        Progress(ptZipping, fileName, n);
        if (zipWriteInFileInZip(Z(m_zip), m_buffer.constData(), unsigned(n)) < 0) {
            zipCloseFileInZip(Z(m_zip));
            return -1;
        }
    }
    f.close();
    return zipCloseFileInZip(Z(m_zip));
}

bool TMiniZip::ExtractFile(const QString& entryName, const QString& destFolder)
{
    if (!OpenRead())
        return false;
    if (unzLocateFile(U(m_unzip), entryName.toUtf8().constData(), 2) != UNZ_OK)
        return false;
    return ExtractCurrent(destFolder) == 0;
}

bool TMiniZip::ExtractToMemory(const QString& entryName)
{
    if (!OpenRead())
        return false;
    if (unzLocateFile(U(m_unzip), entryName.toUtf8().constData(), 2) != UNZ_OK)
        return false;
    const QByteArray keep = m_memory;
    m_memory.clear();
    if (ExtractCurrent(MemoryDestination) != 0) {
        m_memory = keep;
        return false;
    }
    return true;
}

int TMiniZip::ExtractCurrent(const QString& destination)
{
    if (!m_unzip)
        return UNZ_PARAMERROR;
    unz_file_info64 info{};
    char nameBuf[1024];
    int rc = unzGetCurrentFileInfo64(U(m_unzip), &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    const bool utf8 = (info.flag & (1u << 11)) != 0;
    QString name = utf8 ? QString::fromUtf8(nameBuf) : QString::fromLatin1(nameBuf);
    // Archives made on Windows may separate folders with backslashes.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool memoryMode = destination == MemoryDestination;

    const bool isLink = (info.version >> 8) == 3 && (((info.external_fa >> 16) & S_IFMT) == S_IFLNK);
    if (isLink || !IsSafeEntryName(name)) {
        WriteLog(kSender, LOG_ERROR,
                 QStringLiteral("Refused zip entry \"%1\" of %2: %3")
                     .arg(name, m_unzipFileName, isLink ? QStringLiteral("a link") : QStringLiteral("leaves the target folder")));
        return UNSAFE_ENTRY;
    }
    const bool isFolder = name.endsWith(QLatin1Char('/'));
    if (UzWithoutPath)
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);

    QString target;
    if (!memoryMode) {
        QString dest = destination;
        if (!dest.isEmpty() && !dest.endsWith(QLatin1Char('/')))
            dest += QLatin1Char('/');
        target = dest + name;
        if (isFolder || name.isEmpty()) {
            if (!QDir().mkpath(target.isEmpty() ? QStringLiteral(".") : target))
                return -1;
            return 0;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create the folder of %1").arg(target));
            return -1;
        }
    }

    bool canOverwrite = UzOverwrite;
    if (OnUnzipFile)
        OnUnzipFile(this, EntryDate(info), qint64(info.uncompressed_size), qint64(info.compressed_size), target, canOverwrite);
    if (!memoryMode && !canOverwrite && QFileInfo::exists(target))
        return 1;

    rc = unzOpenCurrentFile(U(m_unzip));
    if (rc != UNZ_OK)
        return rc;

    // A partly written file never replaces a good one: the data goes to a
    // temporary file that is renamed over the target at the end.
    QSaveFile out(target);
    if (!memoryMode && !out.open(QIODevice::WriteOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
        unzCloseCurrentFile(U(m_unzip));
        return -1;
    }
    int result = 0;
    try {
        for (;;) {
            const int n = unzReadCurrentFile(U(m_unzip), m_buffer.data(), kBufSize);
            if (n < 0) {
                result = n;
                break;
            }
            if (n == 0)
                break;
            Progress(ptUnzip, name, n);
            if (memoryMode)
                m_memory.append(m_buffer.constData(), n);
            else if (out.write(m_buffer.constData(), n) != n) {
                result = -1;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Out of memory extracting %1 from %2").arg(name, m_unzipFileName));
        result = -1;
    }
    const int closeRc = unzCloseCurrentFile(U(m_unzip)); // reports a CRC mismatch
    if (result == 0 && closeRc != UNZ_OK)
        result = closeRc;
    if (result != 0) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not extract \"%1\" from %2 (code %3)").arg(name, m_unzipFileName, QString::number(result)));
        if (!memoryMode)
            out.cancelWriting();
        return result;
    }
    if (!memoryMode) {
        if (!out.commit()) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not write %1: %2").arg(target, out.errorString()));
            return -1;
        }
        const QDateTime dt = EntryDate(info);
        if (dt.isValid()) {
            QFile f(target);
            if (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                f.setFileTime(dt, QFileDevice::FileModificationTime);
        }
    }
    return 0;
}

QStringList TMiniZip::EntryNames()
{
    QStringList names;
    if (!OpenRead())
        return names;
    for (int rc = unzGoToFirstFile(U(m_unzip)); rc == UNZ_OK; rc = unzGoToNextFile(U(m_unzip))) {
        unz_file_info64 info{};
        char nameBuf[1024];
        if (unzGetCurrentFileInfo64(U(m_unzip), &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names << ((info.flag & (1u << 11)) ? QString::fromUtf8(nameBuf) : QString::fromLatin1(nameBuf));
    }
    return names;
}

// ---- TCASMiniZip ----

TCASMiniZip::TCASMiniZip()
{
    OnProgress = [this](TMiniZip*, PrgsType type, const QString& fileName, qint64 size) { HandleProgress(type, fileName, size); };
}

void TCASMiniZip::HandleProgress(PrgsType type, const QString& fileName, qint64 size)
{
    if (type == ptZipStart) {
        m_currentFile = fileName;
        m_currentDone = 0;
        const qint64 s = QFileInfo(fileName).size() & 0xffffffffLL;
        m_currentSize = s < 2 ? 1 : s;
    } else if (type == ptZipping) {
        m_currentDone += size;
        if (OnFileProgress) {
            bool cancel = false;
            const int percent = int(std::nearbyint(double(m_currentDone) * 100.0 / double(m_currentSize)));
            OnFileProgress(this, m_currentFile, percent, cancel);
        }
    }
}

bool TCASMiniZip::CompressFiles(const QStringList& list)
{
    bool cancel = false;
    if (OnStatus)
        OnStatus(this, QCoreApplication::translate("TCASMiniZip", "Preparing compress"), 0, cancel);

    struct Item { QString path; QString entry; };
    QList<Item> items;
    auto baseOf = [this](const QString& folder) {
        QDir d(folder);
        if (KeepLastFolderLevel)
            d.cdUp();
        return d.absolutePath();
    };
    auto entryOf = [](const QString& base, const QString& file) {
        QString rel = QDir(base).relativeFilePath(file);
        return rel;
    };
    for (const QString& item : list) {
        const QFileInfo fi(item);
        if (fi.isFile()) {
            items.append({fi.absoluteFilePath(), entryOf(baseOf(fi.absolutePath()), fi.absoluteFilePath())});
            continue;
        }
        const QString folder = fi.absolutePath();
        const QString mask = fi.fileName();
        const QString base = baseOf(folder);
        QDirIterator it(folder, QStringList{mask}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext())
            found << it.next();
        found.sort();
        for (const QString& f : found)
            items.append({f, entryOf(base, f)});
    }
    if (cancel)
        return false;

    bool ok = true;
    const qsizetype n = items.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (OnStatus) {
            OnStatus(this, items[i].path, int((i + 1) * 100 / n), cancel);
            if (cancel)
                return false;
        }
        const int rc = AddFile(items[i].path, items[i].entry);
        if (rc != 0) {
            WriteLog("TCASMiniZip", LOG_ERROR, QStringLiteral("Could not add %1 to %2 (code %3)").arg(items[i].path, ZipFileName(), QString::number(rc)));
            ok = false;
        }
    }
    // Sources go only once the archive is complete on disk.
    if (DeleteSources && ok && CloseArchives()) {
        for (const Item& it : items) {
            QFile::setPermissions(it.path, QFile::permissions(it.path) | QFileDevice::WriteOwner);
            if (!QFile::remove(it.path))
                WriteLog("TCASMiniZip", LOG_WARN, QStringLiteral("Could not delete %1 after zipping").arg(it.path));
        }
    }
    return ok;
}
