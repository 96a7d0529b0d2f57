#include "player/BackgroundScanner.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "tags/ID3Access.h"

#include <atomic>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> g_active{0};

// The thread priority of the setting "PlaylistPriorityClass" (Windows' thread
// priorities, -1 below normal) as a nice level of this thread; a reader is
// never raised above normal.
void ApplyPriority()
{
    const int value = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("PlaylistPriorityClass"), -1);
    if (value >= 0)
        return;
    const int nice = qMin(19, -value * 5);
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), nice);
}

} // namespace

TBackGroundScanner::TBackGroundScanner(TCallback onTerminate, TCallback onItemDone, TCallback onNextItem)
    : OnNextItem(std::move(onNextItem)), OnItemDone(std::move(onItemDone))
{
    ID3V2Format = GetID3V2Format();
    ID3V2Encoding = GetID3V2Encoding();
    FreeOnTerminate = true;
    // The base reads its callback on this thread; ours is kept apart and
    // read on the main thread only, where the editor may drop it.
    OnTerminate = [onTerminate = std::move(onTerminate)](TMkThread* t) {
        auto* self = static_cast<TBackGroundScanner*>(t);
        if (!self->m_silent && onTerminate && !IsApplicationTerminating())
            onTerminate(self);
    };
}

TBackGroundScanner* TBackGroundScanner::Create(TCallback onTerminate, TCallback onItemDone, TCallback onNextItem)
{
    auto* t = new TBackGroundScanner(std::move(onTerminate), std::move(onItemDone), std::move(onNextItem));
    ++g_active;
    t->Start();
    return t;
}

int TBackGroundScanner::ActiveCount() { return g_active; }

void TBackGroundScanner::Execute()
{
    TMkThread::Execute();
    --g_active;
}

void TBackGroundScanner::StopSilently()
{
    m_silent = true;
    Terminate();
}

void TBackGroundScanner::executeInternal()
{
    ApplyPriority();
    FirstResult = true;
    TID3Access tags(ID3V2Format, ID3V2Encoding);
    auto running = [this] { return !Terminated() && !IsApplicationTerminating(); };
    try {
        while (running()) {
            FileName.clear();
            // Tested again on the main thread right before the call: a reader
            // told to stop never reaches its editor.
            Synchronize([this] {
                if (!Terminated() && !m_silent && OnNextItem)
                    OnNextItem(this);
            });
            if (FileName.isEmpty() || !running())
                break;
            ArtistID = -1;
            AlbumID = -1;
            const QString name = FileName;
            FileExists = SafeFileExists(name);
            Duration = 0;
            if (FileExists) {
                QString ticket;
                tags.lock(this, "Execute", ticket);
                try {
                    tags.SetFileName(name);
                    TID3AccessBase* a = tags.GetAccess();
                    if (a && a->Valid && tags.FileName == name) {
                        Title = a->Title;
                        Artist = a->Artist;
                        Album = a->Album;
                        Duration = a->Duration;
                        Genre = a->Genre;
                        TrackNumber = a->TrackNumber;
                        Year = QByteArray::number(a->Year);
                    }
                } catch (...) {
                    tags.unlock(ticket, this);
                    throw;
                }
                tags.unlock(ticket, this);
            }
            if (running())
                Synchronize([this] {
                    if (!Terminated() && !m_silent && OnItemDone)
                        OnItemDone(this);
                });
            FirstResult = false;
        }
    } catch (const std::exception& e) {
        LogException("TBackGroundScanner", QStringLiteral("Execute"), &e);
    }
}
