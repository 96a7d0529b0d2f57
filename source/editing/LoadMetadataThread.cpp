/*
 * Reads a title's tags, pictures and lyrics on a worker thread and delivers them through a
 * callback run by Synchronize. Load starts a thread with a fresh cancel flag, executeInternal
 * fills a work folder, and the loader's callback copies the values and adopts that folder, which
 * is otherwise deleted when the work ends. The callback holds only the flag and a weak reference
 * to Core, so loader and thread may go in either order. Load belongs on the thread that runs the
 * callbacks, since the loader's fields have no lock.
 */
#include "editing/LoadMetadataThread.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr const char* kSender = "TLoadMetadataThread";

std::atomic<int> g_loadsUnderWay{0};

// A folder only the user can enter: the pictures and lyrics of what the user
// plays are nobody else's business. Made in one step with its mode, so it is
// never open to others for a moment.
bool MakePrivateFolder(const QString& folder, QString& error)
{
    // mkdir also fails when the path exists, so a folder that is already there is never taken
    // over.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (::mkdir(path.constData(), 0700) == 0)
        return true;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

void RemoveMetadataFolder(const QString& folder)
{
    // QDir reads an empty path as the current directory, so without this test that directory would
    // be removed.
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        WriteLog(kSender, LOG_WARN, QStringLiteral("Work folder %1 could not be removed").arg(folder));
}

// ---- TLoadMetadataThread ----------------------------------------------------------

TLoadMetadataThread::TLoadMetadataThread(const QString& fileName, TResultCallback callback,
                                         std::shared_ptr<std::atomic<bool>> cancelled)
    : m_fileName(fileName)
    , m_callback(std::move(callback))
    , m_cancelled(std::move(cancelled))
{
}

TLoadMetadataThread* TLoadMetadataThread::Create(const QString& fileName, TResultCallback callback,
                                                 std::shared_ptr<std::atomic<bool>> cancelled)
{
    auto* t = new TLoadMetadataThread(fileName, std::move(callback), std::move(cancelled));
    t->FreeOnTerminate = true;
    // Counted before Start, or LoadsUnderWay could miss a thread already running. After Start the
    // thread may finish and free itself at once, so the returned pointer must not be relied on.
    ++g_loadsUnderWay;
    t->Start();
    return t;
}

int TLoadMetadataThread::LoadsUnderWay() { return g_loadsUnderWay.load(); }

bool TLoadMetadataThread::Cancelled() const
{
    return Terminated() || (m_cancelled && m_cancelled->load()) || IsApplicationTerminating();
}

TID3AccessBase* TLoadMetadataThread::Access() const
{
    return m_access && m_readOk ? m_access->GetAccess() : nullptr;
}

QString TLoadMetadataThread::AdoptFolder()
{
    m_adopted = true;
    return m_folder;
}

void TLoadMetadataThread::RunCallback(bool withData)
{
    // Checked again here, on the callback's thread, so a load cancelled while it waited for its
    // turn is dropped silently.
    if (Cancelled() || !m_callback)
        return;
    if (!withData)
        m_readOk = false;
    try {
        m_callback(this);
    } catch (...) {
        // The window's display of the result must not take the thread down.
        LogCaught();
    }
}

void TLoadMetadataThread::executeInternal()
{
    // Counted down last, after the folder is gone or handed over.
    struct Ended {
        ~Ended() { --g_loadsUnderWay; }
    } ended;
    const QString file = AddLongPathPrefix(m_fileName);
    if (Cancelled())
        return;
    if (!SafeFileExists(file)) {
        Synchronize([this] { RunCallback(false); });
        return;
    }
    struct Cleanup {
        TLoadMetadataThread* t;
        // Locals are destroyed in reverse order, so this runs before Ended counts down, on a
        // return and on a caught exception alike.
        ~Cleanup()
        {
            if (!t->m_adopted)
                RemoveMetadataFolder(t->m_folder);
            t->m_access.reset();
            t->m_pictures.clear();
        }
    } cleanup{this};
    try {
        m_access = std::make_unique<TID3Access>();
        const QString folder = AddLongPathPrefix(GetTempFolder() + QStringLiteral("$Mk.") + QString::fromLatin1(CreateGUIDHex()) + QLatin1Char('/'));
        QString error;
        if (!MakePrivateFolder(folder, error)) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Execute: work folder %1 cannot be made: %2").arg(folder, error));
            Synchronize([this] { RunCallback(false); });
            return;
        }
        // Set only once the folder exists, so after a failed mkdir Cleanup finds an empty name and
        // removes nothing.
        m_folder = folder;
        QString ticket;
        m_access->lock(this, "Execute", ticket);
        try {
            if (!Cancelled()) {
                m_access->SetFileName(file);
                if (TID3AccessBase* b = m_access->GetAccess(); b && b->Valid) {
                    b->ExtractPictures(m_folder, m_pictures);
                    if (!b->Lyrics.trimmed().isEmpty()) {
                        QFile f(m_folder + QStringLiteral("Lyrics.txt"));
                        if (f.open(QIODevice::WriteOnly) && f.write(b->Lyrics.toUtf8()) >= 0)
                            m_lyricsFile = f.fileName();
                    }
                    m_readOk = true;
                }
            }
        } catch (...) {
            m_access->unlock(ticket, this);
            throw;
        }
        // Unlocked before Synchronize, so the callback reads the tags with the lock released.
        m_access->unlock(ticket, this);
        Synchronize([this] { RunCallback(m_readOk); });
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Execute"), &e);
    }
}

// ---- TBackgroundMetadataLoader -------------------------------------------------------

struct TBackgroundMetadataLoader::Core {
    // Callbacks reach the loader through a weak reference to this struct, so resetting m_core in
    // the destructor turns a late result into nothing instead of a call on a dead object.
    TBackgroundMetadataLoader* owner;
    TLoadedCallback onLoaded;
};

TBackgroundMetadataLoader::TBackgroundMetadataLoader(TLoadedCallback onLoaded)
    : m_core(std::make_shared<Core>(Core{this, std::move(onLoaded)}))
{
}

TBackgroundMetadataLoader::~TBackgroundMetadataLoader()
{
    if (m_cancel)
        m_cancel->store(true);
    m_waiting = false;
    m_core.reset();
    RemoveMetadataFolder(m_folder);
}

bool TBackgroundMetadataLoader::Busy() const
{
    return m_waiting;
}

void TBackgroundMetadataLoader::Load(const QString& fileName)
{
    if (m_cancel)
        m_cancel->store(true);
    RemoveMetadataFolder(m_folder);
    m_folder.clear();
    // A new flag per load, since resetting a shared one would revive the older thread. If B starts
    // while A is loading, A's flag stays true and its result is dropped: Started is 2, and
    // Delivered is 1 once B arrives.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    ++m_started;
    m_waiting = true;
    std::weak_ptr<Core> weak = m_core;
    std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    TLoadMetadataThread::Create(fileName, [weak, cancel](TLoadMetadataThread* t) {
        auto core = weak.lock();
        if (!core || cancel->load())
            return;
        TBackgroundMetadataLoader* self = core->owner;
        TLoadedMetadata data;
        data.FileName = t->FileName();
        if (TID3AccessBase* b = t->Access()) {
            data.Valid = true;
            data.Artist = b->Artist;
            data.Album = b->Album;
            data.Title = b->Title;
            data.TrackNumber = b->TrackNumber;
            data.Duration = b->Duration;
            data.Bitrate = b->Bitrate;
            data.SampleRate = b->SampleRate;
            data.Pictures = t->PictureFiles();
            data.LyricsFile = t->LyricsFile();
            data.Folder = t->AdoptFolder();
            self->m_folder = data.Folder;
        }
        ++self->m_delivered;
        // Cleared before onLoaded, so that function sees Busy as false and may call Load itself
        // without its new waiting state being overwritten.
        self->m_waiting = false;
        if (core->onLoaded)
            core->onLoaded(data);
    }, m_cancel);
}
