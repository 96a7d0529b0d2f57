#pragma once
// Problem reports to the maker. TBugReportTool writes a twenty-line report
// about the system and the library to the log, packs the logs, the
// consistency report, the crash report and optionally a copy of the database
// into "BugReport-YYYYMMDDHHNNSS.zip" in the data folder, and prepares a mail
// in the user's mail program (xdg-email) for the user to review and send.
// TBugReportUpload sends such an archive by one HTTP POST to the address of
// the setting BugReportURL, only after a question that names the address,
// the members and the size.
//
// The database copy is made with VACUUM INTO on a connection of its own, so
// the program's open transaction and the explorer's edit stay as they are;
// the copy carries no secret rows of the registry table. No secret reaches
// the report, the log excerpt or the archive.
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Report text and archive helpers, public for tests.
namespace bugreport {
// Whether a registry value name holds a secret (keys, passwords, sessions…).
bool IsSecretRegistryName(const QString& name);
// The excerpt of the log a mail carries: the last 6,001 characters with the
// database, else the last 30,001, cut at a line start when one lies in the
// first half, without the report block this report wrote ("\r\n@@" after
// the first 100 characters).
QString LogExcerpt(const QString& log, bool withDatabase);
// Replaces the stored service secrets found in text by "***".
QString HideSecrets(const QString& text);
// A zip larger than 7.125 MB is asked about before it is attached.
bool NeedsSizeQuestion(qint64 archiveBytes);
// Copies the database file to target with VACUUM INTO (a connection of its
// own) and deletes the secret registry rows of the copy. Raises on failure.
void CopyDatabaseWithoutSecrets(const QString& database, const QString& target);
// The data folder's side files in archive order: "Logfile.txt", its
// generations "Logfile.txt2" … "Logfile.txt9", then the given extra names,
// each only when present.
QStringList PresentSideFiles(const QString& dataFolder, const QStringList& extra);
// Reads "Logfile.txt" (UTF-16LE); empty when it cannot be read.
QString ReadLogText(const QString& fileName);
// "BugReport-" + stamp (+ "-" + computer) + ".zip"; the computer name made
// safe for file names and cut to 20 characters.
QString ArchiveName(const QString& stamp, const QString& computer = QString());
} // namespace bugreport

struct TBugReportResult {
    QString ArchivePath;   // empty when none was made
    QStringList Members;   // bare names, in archive order
    bool ArchiveKept = false;
    bool Attached = false; // the archive went with the mail
    bool MailOpened = false;
    bool Sent = false;     // upload: the server accepted it
    QString Subject;
    QString Body;
    QString Report;
    QString Error;         // empty on success
};

class TBugReportTool {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    using TStatus = std::function<void(const QString& text)>;
    // Starts the mail program with the argument vector (default: xdg-email,
    // detached); false when it could not start.
    using TMailer = std::function<bool(const QStringList& argv)>;

    void SetOnProgress(TProgress p) { m_progress = std::move(p); }
    void SetOnStatus(TStatus s) { m_status = std::move(s); }
    void SetMailer(TMailer m) { m_mailer = std::move(m); }

    // Whether the main window shows a file-system view (report line 5).
    bool FileSystemView = false;
    // Keeps the archive after the report (the driver's --keep).
    bool KeepArchive = false;
    // The data folder (default: the program's).
    QString DataFolder;

    TBugReportResult SendReport(bool withDatabase, bool changeRequest, bool withStackTrace);

    // The twenty lines; dbState is "" or "*" (the database was to be
    // included but was missing at the start).
    QString BuildReportText(const QString& dbState) const;

private:
    void status(const QString& text) const;
    void progress(int position, int maximum) const;
    QString dataFolder() const;

    TProgress m_progress;
    TStatus m_status;
    TMailer m_mailer;
};

class TBugReportUpload {
public:
    using TStatus = TBugReportTool::TStatus;
    using TProgress = TBugReportTool::TProgress;
    void SetOnProgress(TProgress p) { m_progress = std::move(p); }
    void SetOnStatus(TStatus s) { m_status = std::move(s); }
    QString DataFolder;
    bool KeepArchive = false;
    // A server that stays silent ends the upload after this.
    static int TimeoutMs;
    // Set by the window's Cancel (any thread): the sending ends at once, the
    // archive is kept and nothing counts as sent.
    std::atomic<bool> Cancelled{false};
    // Runs the sending (unset: where it is called); the main window runs it
    // off its thread, with its Cancel at hand.
    std::function<void(const std::function<void()>& send)> RunSend;

    // Packs the database copy, "Logfile.txt" and "consistency.txt", asks,
    // and sends. Raises EMelomark on failure (the archive stays); a "No"
    // keeps the archive and sends nothing.
    TBugReportResult Upload();

private:
    void status(const QString& text) const;
    TStatus m_status;
    TProgress m_progress;
};

// Why an address setting (BugReportURL, UpdateURL) cannot be used; empty
// when it can: https, or plain http on a loopback host.
QString WebAddressProblem(const QString& address, const QString& settingName);
