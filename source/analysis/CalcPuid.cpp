/*
 * Turns the threaded AcoustID lookup into a blocking call for one file or for two. A small object
 * on the caller's stack supplies the files to the thread, receives the id and state, and learns of
 * the thread's end, all through lambdas that capture it. Run therefore has to hold out until no
 * thread needs the object any longer. Meanwhile the main thread serves synchronised calls and
 * window events. The merge engine reaches the single lookup through the provider installed at the
 * end.
 */
#include "analysis/CalcPuid.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "import/Merge.h"

#include <QCoreApplication>

namespace {

const char* const kSender = "TCalcOnePuid";

// Keeps the main thread serving the lookup threads until done answers true.
void WaitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        // The lookup threads need the main thread for their synchronised calls. Blocking here
        // without serving them would leave both sides waiting for each other.
        TMkThread::WaitForSynchronize(20);
        // Handling events keeps the windows alive, but it also lets other code run before the
        // lookup returns, so callers must expect their surroundings to change.
        QCoreApplication::processEvents();
    }
}

// Source and receiver for a single lookup. Left is the number of files still to hand out, and
// -1000 is the state as long as no result has arrived.
struct TCalcOnePuid {
    QString FileName;
    int TrackId = -1;
    QByteArray MD5;
    int Left = 1;
    QByteArray Puid;
    int State = -1000;
    bool Done = false;
    TAcoustIDLookupThread* Thread = nullptr;

    void Run(const TAcoustIDSettings& settings, const TPuidErrorHandler& onError)
    {
        Thread = new TAcoustIDLookupThread(
            settings,
            [this](int& id, QString& name, QByteArray& md5, QByteArray& known) {
                // The first request finds Left at 1 and gets the file; a further one finds 0, is
                // refused and also ends the wait.
                if (Left <= 0) {
                    Done = true;
                    return false;
                }
                id = TrackId;
                name = FileName;
                md5 = MD5;
                // No known id is handed over with the file.
                known.clear();
                Left = 0;
                return true;
            },
            [this](TAcoustIDLookupThread* t, int) {
                // Without a batch item the id stays empty and the state stays at -1000, but the
                // wait still ends.
                if (const TPUIDListItem* item = t->BatchItem()) {
                    Puid = item->FingerprintID;
                    State = t->CurrentState();
                }
                Done = true;
            },
            onError,
            [this](TAcoustIDLookupThread*) {
                // The thread reports its end here; the pointer must not be used afterwards, and
                // Run sees from the null that nothing is left to stop.
                Thread = nullptr;
                Done = true;
            });
        WaitUntil([this] { return Done; });
        // A result can end the wait before the thread has ended. Its callbacks point into this
        // object, which the caller is about to destroy, so the thread is detached first and then
        // told to terminate.
        if (Thread) {
            RunLogged([this] { Thread->Detach(); });
            RunLogged([this] { Thread->Terminate(); });
            Thread = nullptr;
        }
    }
};

// Two threads share one source, and either may fetch either file. Results are therefore assigned
// by file name and not by thread.
struct TCalcTwoPuids {
    QString Names[2];
    int Ids[2] = {-1, -1};
    QByteArray MD5s[2];
    QByteArray Puids[2];
    int States[2] = {-1000, -1000};
    int Left = 2;
    int Running = 0;

    void Run(const TAcoustIDSettings& settings, const TPuidErrorHandler& onError)
    {
        for (int i = 0; i < 2; ++i) {
            // Counted before the thread exists, so that its end cannot be reported before it has
            // been counted.
            ++Running;
            new TAcoustIDLookupThread(
                settings,
                [this](int& id, QString& name, QByteArray& md5, QByteArray& known) {
                    // Left runs from 2 to 0: at 2 the file with index 1 is handed out, at 1 the
                    // file with index 0, and at 0 a thread is refused.
                    if (Left <= 0)
                        return false;
                    // The second file goes first.
                    const int k = Left == 2 ? 1 : 0;
                    id = Ids[k];
                    name = Names[k];
                    md5 = MD5s[k];
                    known.clear();
                    --Left;
                    return true;
                },
                [this](TAcoustIDLookupThread* t, int) {
                    const TPUIDListItem* item = t->BatchItem();
                    if (!item)
                        return;
                    const QString f = t->BatchFile();
                    // A result for a name that is neither of the two is dropped.
                    const int k = f == Names[0] ? 0 : f == Names[1] ? 1 : -1;
                    if (k < 0)
                        return;
                    Puids[k] = item->FingerprintID;
                    States[k] = t->CurrentState();
                },
                onError, [this](TAcoustIDLookupThread*) { --Running; });
        }
        // Waits for the end of both threads and not for the results, because the callbacks of both
        // use this object.
        WaitUntil([this] { return Running <= 0; });
    }
};

} // namespace

void CalcFilePuid(const QString& fileName, int trackId, const QByteArray& md5, const TPuidErrorHandler& onError,
                  QByteArray& puid, int& state, const TAcoustIDSettings* settings)
{
    puid.clear();
    if (!SafeFileExists(fileName))
        return;
    try {
        const TAcoustIDSettings s = settings ? *settings : TAcoustIDSettings::Current();
        TCalcOnePuid calc;
        calc.FileName = fileName;
        calc.TrackId = trackId;
        calc.MD5 = md5;
        calc.Run(s, onError);
        // The outputs are written after Run has returned: an exception leaves the id empty and the
        // state as the caller passed it. A lookup without a result sets the state to -1000.
        puid = calc.Puid;
        state = calc.State;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CalcFilePuid"), &e);
    }
}

void CalcTwoFilePuids(const QString& file1, const QString& file2, int trackId1, int trackId2, const QByteArray& md51,
                      const QByteArray& md52, const TPuidErrorHandler& onError, QByteArray& puid1, QByteArray& puid2,
                      int& state1, int& state2, const TAcoustIDSettings* settings)
{
    puid1.clear();
    puid2.clear();
    state1 = state2 = -1000;
    // The duplicate check compares two ids, so one missing file makes the lookup of the other
    // pointless and neither is started.
    if (!SafeFileExists(file1) || !SafeFileExists(file2))
        return;
    try {
        const TAcoustIDSettings s = settings ? *settings : TAcoustIDSettings::Current();
        TCalcTwoPuids calc;
        calc.Names[0] = file1;
        calc.Names[1] = file2;
        calc.Ids[0] = trackId1;
        calc.Ids[1] = trackId2;
        calc.MD5s[0] = md51;
        calc.MD5s[1] = md52;
        calc.Run(s, onError);
        puid1 = calc.Puids[0];
        puid2 = calc.Puids[1];
        state1 = calc.States[0];
        state2 = calc.States[1];
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CalcTwoFilePuids"), &e);
    }
}

void InstallAcousticIdProvider()
{
    TMerge::SetAcousticIdProvider([](const QString& file, TMerge::TAcousticId& result) {
        // The engine asks on the main thread; a lookup needs its synchronised calls.
        if (!IsMainThread())
            return false;
        // Read once and passed on, so the key tested here is the one the lookup uses.
        const TAcoustIDSettings settings = TAcoustIDSettings::Current();
        // Without a client key no lookup can succeed: the engine falls back to
        // the audio checksums without starting a thread per file.
        if (settings.ClientKey.isEmpty())
            return false;
        QByteArray puid;
        int state = -1000;
        // A failing service during an import gives up at once: no dialog waits
        // for an answer inside the merge run.
        CalcFilePuid(file, -1, QByteArray(), [](const QString&, bool& abort) { abort = true; }, puid, state, &settings);
        // An empty id counts as no answer, whatever the state says; the result is left untouched
        // then.
        if (puid.isEmpty())
            return false;
        result.Puid = QString::fromLatin1(puid);
        result.State = state;
        return true;
    });
}
