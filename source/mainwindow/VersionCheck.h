#pragma once
// The update check: a worker thread fetches the version file
// ("melomkversion5.txt") and the news file ("news.txt") below the update
// address (setting UpdateURL), and the receiver on the main thread decides
// whether to offer the newer version.
//
// The address is the user's: empty means no request at all. Plain http is
// accepted only for a loopback host; everything else must be https. The
// download address a server names is never run: only an https address is
// handed to the desktop's browser.
#include "core/MkThread.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>

// Why an update address cannot be used; empty when it can.
QString UpdateAddressProblem(const QString& address);
// The address of a file below the update address (one "/" between).
QString UpdateFileAddress(const QString& base, const QString& fileName);
// Trims the version file's text and takes its first three lines (missing
// lines are empty).
void ParseVersionFile(const QByteArray& raw, QByteArray& newestVersion, QByteArray& downloadAddress,
                      QByteArray& thirdLine);
// True for an address the browser may be asked to open: https with a host.
bool IsOpenableDownloadAddress(const QString& address);

// What the check was started with (read on the main thread).
struct TVersionCheckSetup {
    QString UpdateURL;
    bool Allowed = true; // the setting AllowVersionCheck
    // The program's own version ("1.2.3.4").
    QString OwnVersion;
};
// The setup from the settings (UpdateURL, AllowVersionCheck) and the build.
TVersionCheckSetup ReadVersionCheckSetup();

class TCheckVersionThread : public TMkThread {
public:
    // Does not start; call Start(). The callback runs on the main thread.
    TCheckVersionThread(const QString& updateURL, bool ignoreBuild);

    // Limits of each request: the version file is a few lines, the news a
    // short text; a server that stays silent ends the check after TimeoutMs.
    static int TimeoutMs;
    static constexpr qint64 MaxVersionFileSize = 64 * 1024;
    static constexpr qint64 MaxNewsSize = 256 * 1024;

    // Results; read after the thread ended (or in its termination event).
    QByteArray RawText;
    QByteArray NewestVersion;
    QByteArray DownloadAddress;
    QByteArray ThirdLine;
    QString News;
    bool IgnoreBuild = false;
    // Why the version file could not be read; empty when it was.
    QString Error;
    // How many requests were sent (0 when the address was refused).
    int RequestsSent = 0;

protected:
    void executeInternal() override;

private:
    bool fetch(const QString& address, qint64 maxSize, QByteArray& body, QString& error);
    QString m_updateURL;
};

// What the receiver did.
enum class TVersionOfferResult {
    NotChecked,   // no address, or the check is switched off
    Failed,       // the version file could not be read or understood
    UpToDate,     // no newer version
    AlreadyToday, // a newer version, already offered today (automatic check)
    Offered,      // asked, the address opened on Yes (or not openable)
    Declined      // asked and answered No
};
QString VersionOfferResultName(TVersionOfferResult r);

struct TVersionOfferHooks {
    // The main window comes to the front before the question.
    std::function<void()> BringToFront;
    // A non-empty news text (the main window: ShowNews), also after a
    // failed check.
    std::function<void(const QString& news)> ShowNews;
    // Opens the (https) download address; default ShellOpen.
    std::function<bool(const QString& address)> OpenAddress;
};

// The receiver of a finished check (TMainForm.OnVersionChecked): reads
// Settings\Version DOCHK (1 = asked for by the user), offers a newer version
// at most once a day on automatic checks (Settings\Version CHK<version> holds
// the day number of the last offer) and every time on manual ones.
TVersionOfferResult OnVersionChecked(const TCheckVersionThread& check, const QString& ownVersion,
                                     const TVersionOfferHooks& hooks);
// The maker's news: a key, "*" and the message. Shown (a hint with OK and
// the box "Diese News-Meldung künftig nicht mehr anzeigen") unless the key
// is marked in Settings\News, which a ticked box does; a text without "*"
// shows nothing. Answers whether it was shown.
bool ShowNews(const QString& news);
// How many finished checks the receiver has handled in this process, and
// the result of the last one (for scripted runs that wait for a check).
int VersionChecksHandled();
TVersionOfferResult LastVersionOfferResult();
// Tells the user why no check runs (manual start with an empty or refused
// address, or the check switched off); nothing on automatic starts.
QString VersionCheckRefusal(const TVersionCheckSetup& setup);

// Writes DOCHK (1 manual, 0 automatic) before a check starts.
void MarkVersionCheckManual(bool manual);
// Starts a self-freeing check whose result goes to receiver on the main
// thread (DOCHK written first). Answers nullptr when no check may run (no
// usable address, or the check switched off); a manual start then shows why.
TCheckVersionThread* StartVersionCheck(const TVersionCheckSetup& setup, bool manual,
                                       const std::function<void(TCheckVersionThread&)>& receiver);
