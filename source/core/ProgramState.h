#pragma once
// Program-wide state: the few flags, handles, colours and version texts that
// every part of the program reads. Flags that worker threads read are atomic;
// a stale read is acceptable for all of them.
#include <QString>
#include <atomic>
#include <functional>

class QObject;

// Colours as 0xAARRGGBB (the layout of QRgb), so windows can hand them to Qt
// directly while the headless core needs no GUI headers.
using TMmkColor = unsigned;
constexpr TMmkColor MmkRGB(unsigned r, unsigned g, unsigned b)
{
    return 0xFF000000u | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

// True when the application has been told to terminate or ShuttingDown is set.
// Long loops, worker threads and message handlers test it and stop.
bool IsApplicationTerminating();
// Tells the application to terminate: IsApplicationTerminating answers true
// from now on and the event loop (when one runs) is asked to quit.
void TerminateApplication();
// Clears the terminate request again (tests and start-up only).
void ResetApplicationTerminating();

// The user's read-only mode of the library (off at start, switched by the
// main window after a password): while it is on, nothing that changes stored
// data runs.
bool LibraryReadOnlyMode();
void SetLibraryReadOnlyMode(bool on);

bool IsJobRunning();
// Sets the job-running flag, then applies the keep-awake state through the
// handler set with SetThreadExecutionStateHandler (none: nothing more happens).
void SetJobRunning(bool running);
// The settings model installs the handler that keeps the system awake while a
// job runs; its errors are its own to log.
void SetThreadExecutionStateHandler(std::function<void(bool jobRunning)> handler);

// Installed by a long job while it runs; the main window calls it when the
// session is ending while the job runs. sender may be nullptr.
using TJobCancelHandler = std::function<void(QObject* sender)>;
void SetJobCancelHandler(TJobCancelHandler handler);
void ClearJobCancelHandler();
// Calls the installed handler; false when none is installed.
bool CallJobCancelHandler(QObject* sender);
bool HasJobCancelHandler();

// The program-wide progress display of the main window (position, maximum;
// -1, -1 ends the display). Unset until the main window exists.
using TMainProgressCallback = std::function<void(int position, int maximum)>;
void SetMainProgressCallback(TMainProgressCallback callback);
bool HasMainProgressCallback();
// Calls the callback when one is set; false when none is.
bool CallMainProgressCallback(int position, int maximum);

// The main window object that private messages 1801..1821 go to; nullptr
// until the main window registers itself (RegisterMainMessageReceiver in
// core/MainMessages.h sets it).
QObject* MainWindowHandle();

extern std::atomic<bool> StartingUp;            // true until the main window is first shown
extern std::atomic<bool> ShuttingDown;          // set while the main window is being destroyed
extern std::atomic<bool> FullTreeRefresh;       // a full rebuild of the explorer tree is pending
extern std::atomic<bool> ReorgAfterAbnormalEnd; // the open repaired after an abnormal end

// Sound devices initialised by the audio layer: [0] main output, [1] pre-listening.
extern std::atomic<bool> SoundCardAvailable[2];

// Screen density at start; forms scale their 96-dpi design size to it.
extern int ScreenPixelsPerInch;
// The dialog font size the windows are designed for, and the one they take
// while the user chose none ("FontSizeMenu"): it leaves them as designed.
constexpr int DesignDialogFontSize = 8;
// Layout values of wizard pages, scaled to ScreenPixelsPerInch by
// UpdateWizardMetrics (button width 95, height 25, bar height 42 at 96 dpi).
extern int WizardButtonWidth;
extern int WizardButtonHeight;
extern int WizardButtonBarHeight;
extern int WizardButtonOffset;
// Sets ScreenPixelsPerInch and recomputes the wizard metrics from it.
void UpdateWizardMetrics(int pixelsPerInch);

// The word that marks a disc number in album names ("disc"), and the same
// followed by one blank. Reloaded by the database when it opens.
QString DiscIDToken();
QString DiscIDTokenBlank();
void SetDiscIDToken(const QString& token);

// Default explorer colours and other fixed colours.
constexpr TMmkColor ColorNormal = MmkRGB(0, 0, 0);
constexpr TMmkColor ColorNormalHighlight = MmkRGB(255, 255, 255);
constexpr TMmkColor ColorFolder = MmkRGB(0, 0, 200);
constexpr TMmkColor ColorFolderHighlight9 = MmkRGB(255, 255, 255);
constexpr TMmkColor ColorDeleted = MmkRGB(200, 0, 0);
constexpr TMmkColor ColorDeletedHighlight = MmkRGB(255, 0, 0);
constexpr TMmkColor ColorPreview = MmkRGB(96, 144, 0);
constexpr TMmkColor ColorPreviewHighlight = MmkRGB(210, 255, 210);
constexpr TMmkColor ColorGridCell = MmkRGB(230, 230, 230);
constexpr TMmkColor ColorWarning = MmkRGB(255, 102, 0);

// The process-wide last status text (any thread): the main window stores
// every status text it shows (message 1807) here; the catalogue queries clear
// it when they start, and the research window reads it after a search.
QString LastStatusText();
void SetLastStatusText(const QString& text);

// The program's version as "major.minor.release.build" and its release date
// text; empty when unknown.
QString FileVersionText();
QString ReleaseDateText();

// Largest picture in bytes that cover tools load for preview (setting
// Settings/MaxImageSizePreview, default 2,097,152). Read once.
int MaxImageSizePreview();
