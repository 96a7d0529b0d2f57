/*
 * Keeps process-wide flags, callback slots and short texts that the window layer, worker threads
 * and long jobs share. Plain flags are atomics, while callbacks and the disc word sit behind one
 * mutex and the status text behind another. The setters store a callback and the matching Call or
 * Set function copies it under the lock and runs it after release. The wizard metrics are plain
 * ints without a lock, recomputed together from one density. Version, date and image limit are
 * fixed for the run.
 */
#include "core/ProgramState.h"

#include "core/AppFolders.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <cmath>
#include <mutex>

#ifndef MMK_FILE_VERSION
#define MMK_FILE_VERSION ""
#endif
#ifndef MMK_RELEASE_DATE
#define MMK_RELEASE_DATE ""
#endif

std::atomic<bool> StartingUp{true};
std::atomic<bool> ShuttingDown{false};
std::atomic<bool> FullTreeRefresh{false};
std::atomic<bool> ReorgAfterAbnormalEnd{false};
std::atomic<bool> SoundCardAvailable[2] = {false, false};

int ScreenPixelsPerInch = 96;
int WizardButtonWidth = 95;
int WizardButtonHeight = 25;
int WizardButtonBarHeight = 42;
int WizardButtonOffset = 8;

namespace {
std::atomic<bool> g_terminating{false};
std::atomic<bool> g_jobRunning{false};

// Not recursive, so no function here may call another that takes it while still holding it.
std::mutex g_lock; // guards the handlers and the texts below
std::function<void(bool)> g_executionStateHandler;
TJobCancelHandler g_jobCancelHandler;
TMainProgressCallback g_progressCallback;
QString g_discToken = QStringLiteral("disc");

int RoundHalfAway(double v) { return int(std::lround(v)); }
// Kept apart from RoundHalfAway because the two differ on exact halves: 8.5 gives 8 here and 9
// there.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); } // default FP mode rounds to even
} // namespace

bool IsApplicationTerminating()
{
    // Relaxed order suffices because the flags carry no other data with them; a loop that polls
    // this just stops one round later.
    return g_terminating.load(std::memory_order_relaxed) || ShuttingDown.load(std::memory_order_relaxed);
}

void TerminateApplication()
{
    // Set before the quit is posted, so polling loops stop even when no application object or
    // event loop exists.
    g_terminating = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ResetApplicationTerminating()
{
    g_terminating = false;
}

namespace {
std::atomic<bool> g_libraryReadOnly{false};
}

bool LibraryReadOnlyMode() { return g_libraryReadOnly; }

void SetLibraryReadOnlyMode(bool on) { g_libraryReadOnly = on; }

bool IsJobRunning()
{
    return g_jobRunning;
}

void SetJobRunning(bool running)
{
    g_jobRunning = running;
    // The copy lets the handler run without g_lock held; a handler that installs or clears a
    // callback would otherwise deadlock. A handler replaced in the meantime may therefore still
    // get this one call.
    std::function<void(bool)> handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_executionStateHandler;
    }
    if (handler)
        handler(running);
}

void SetThreadExecutionStateHandler(std::function<void(bool)> handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_executionStateHandler = std::move(handler);
}

void SetJobCancelHandler(TJobCancelHandler handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_jobCancelHandler = std::move(handler);
}

void ClearJobCancelHandler()
{
    SetJobCancelHandler(nullptr);
}

bool HasJobCancelHandler()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return bool(g_jobCancelHandler);
}

bool CallJobCancelHandler(QObject* sender)
{
    // Copied for the same reason as in SetJobRunning: a cancel handler may call
    // ClearJobCancelHandler itself, and the copy keeps its captured state alive until it returns.
    TJobCancelHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_jobCancelHandler;
    }
    if (!handler)
        return false;
    handler(sender);
    return true;
}

void SetMainProgressCallback(TMainProgressCallback callback)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_progressCallback = std::move(callback);
}

bool HasMainProgressCallback()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return bool(g_progressCallback);
}

bool CallMainProgressCallback(int position, int maximum)
{
    TMainProgressCallback callback;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        callback = g_progressCallback;
    }
    if (!callback)
        return false;
    callback(position, maximum);
    return true;
}

void UpdateWizardMetrics(int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        pixelsPerInch = 96;
    ScreenPixelsPerInch = pixelsPerInch;
    // At 120 dpi f is 1.25: the width 118.75 becomes 119, the height 31.25 becomes 31 and the bar
    // 52.5 becomes 53.
    const double f = pixelsPerInch / 96.0;
    WizardButtonWidth = RoundHalfAway(95 * f);
    WizardButtonHeight = RoundHalfAway(25 * f);
    WizardButtonBarHeight = RoundHalfAway(42 * f);
    // Centres the button in the bar using the already rounded sizes, so it must come last. At 96
    // dpi (42 - 25) / 2 = 8.5 rounds to the even 8, the same as the initial value; at 120 dpi it
    // is (53 - 31) / 2 = 11.
    WizardButtonOffset = RoundHalfEven((WizardButtonBarHeight - WizardButtonHeight) / 2.0);
}

QString DiscIDToken()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_discToken;
}

QString DiscIDTokenBlank()
{
    // DiscIDToken takes and releases g_lock itself, so no lock may be taken here.
    return DiscIDToken() + QLatin1Char(' ');
}

void SetDiscIDToken(const QString& token)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_discToken = token;
}

namespace {
std::mutex g_statusTextLock;
QString g_lastStatusText;
} // namespace

QString LastStatusText()
{
    std::lock_guard<std::mutex> g(g_statusTextLock);
    return g_lastStatusText;
}

void SetLastStatusText(const QString& text)
{
    std::lock_guard<std::mutex> g(g_statusTextLock);
    g_lastStatusText = text;
}

QString FileVersionText()
{
    return QStringLiteral(MMK_FILE_VERSION);
}

QString ReleaseDateText()
{
    // Worked out on the first call and kept, an empty result included; that call should come after
    // the application object exists if the file date is to be used.
    static const QString text = [] {
        const QString fixed = QStringLiteral(MMK_RELEASE_DATE);
        if (!fixed.isEmpty())
            return fixed;
        // Without a release stamp the build's own date stands in for it.
        const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
        if (exe.isEmpty())
            return QString();
        const QDateTime t = QFileInfo(exe).lastModified();
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }();
    return text;
}

int MaxImageSizePreview()
{
    // Kept for the whole run, so a changed setting takes effect at the next start.
    static const int value = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("MaxImageSizePreview"), 2097152);
    return value;
}
