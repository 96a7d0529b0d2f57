/*
 * Fetches a version file and a news file from the configured update address on a thread of its own
 * and offers a newer version to the user. StartVersionCheck tests the setup, stores whether the
 * user asked for the check and starts a TCheckVersionThread, whose executeInternal fills the
 * result fields. The finished thread goes to the receiver, and OnVersionChecked judges such a
 * check. The stored value DOCHK is what links the two ends: it decides whether a failure or an
 * up-to-date program is reported or passed over in silence.
 */
#include "mainwindow/VersionCheck.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WebRequest.h"
#include "database/Connection.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace {

const char* const kSender = "TCheckVersionThread";
const char* const kReceiver = "TMainForm";
const QString kVersionKey = QStringLiteral("Settings\\Version");
const QString kNewsKey = QStringLiteral("Settings\\News");

const TTranslator Tr("TMainForm");

bool IsLoopbackHost(const QString& host)
{
    const QString h = host.toLower();
    return h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") || h == QLatin1String("[::1]") ||
           h == QLatin1String("localhost");
}

// Atomic, so that the counter and the last result can be read from any thread.
std::atomic<int> g_handled{0};
std::atomic<int> g_lastResult{int(TVersionOfferResult::NotChecked)};

} // namespace


int VersionChecksHandled() { return g_handled.load(); }
TVersionOfferResult LastVersionOfferResult() { return TVersionOfferResult(g_lastResult.load()); }

// Shared by all checks, in milliseconds. It limits connecting and receiving separately, while one
// whole request may take twice as long, 30 seconds with this value.
int TCheckVersionThread::TimeoutMs = 15000;

// An empty result means the address can be used; otherwise it is the text for the user. Plain http
// passes only for this computer itself.
QString UpdateAddressProblem(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return Tr("Für die Versionsprüfung ist keine Update-Adresse eingestellt.");
    const QUrl url(a, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return Tr("Die Update-Adresse \"%1\" ist ungültig.").arg(a);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QString();
    if (scheme == QLatin1String("http") && IsLoopbackHost(url.host()))
        return QString();
    return Tr("Die Update-Adresse \"%1\" wird nicht verwendet: nur https-Adressen sind erlaubt.").arg(a);
}

QString UpdateFileAddress(const QString& base, const QString& fileName)
{
    QString b = base.trimmed();
    // Trailing slashes go first, so that exactly one joins the parts: "dir//" and "news.txt" give
    // "dir/news.txt".
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return b + QLatin1Char('/') + fileName;
}

void ParseVersionFile(const QByteArray& raw, QByteArray& newestVersion, QByteArray& downloadAddress,
                      QByteArray& thirdLine)
{
    // Trimming the whole file drops blank lines ahead of the version. A blank line further down
    // stays and counts: it leaves the address empty and moves the next text to the third line.
    QByteArray text = raw.trimmed();
    // The pairs must be replaced before the single "\r"; the other way round each "\r\n" would
    // become two line ends and shift the address to the third line.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> lines = text.split('\n');
    // Three spare lines keep at(0) to at(2) within the list, even for an empty file.
    lines << QByteArray() << QByteArray() << QByteArray();
    newestVersion = lines.at(0).trimmed();
    downloadAddress = lines.at(1).trimmed();
    thirdLine = lines.at(2).trimmed();
}

// Stricter than UpdateAddressProblem: http is refused here for the local computer too.
bool IsOpenableDownloadAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

TVersionCheckSetup ReadVersionCheckSetup()
{
    TVersionCheckSetup s;
    s.UpdateURL = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("UpdateURL"), QString()).trimmed();
    // Without loaded settings the flag is read straight from the store, where a missing value
    // allows the check.
    s.Allowed = GlobalSettings() ? GlobalSettings()->AllowVersionCheck
                                 : RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("AllowVersionCheck"), true);
    s.OwnVersion = FileVersionText();
    return s;
}

TCheckVersionThread::TCheckVersionThread(const QString& updateURL, bool ignoreBuild)
    : IgnoreBuild(ignoreBuild), m_updateURL(updateURL.trimmed())
{
}

// Sends one request and waits for its end. body is set only on success; on failure error holds a
// text fit for the user, while the technical names go to the log.
bool TCheckVersionThread::fetch(const QString& address, qint64 maxSize, QByteArray& body, QString& error)
{
    QByteArray protocol, host, path, query;
    SplitURL(address.toUtf8(), protocol, host, path, query);
    TWebRequest r;
    // Whatever is not https is requested as http, so the address must have passed
    // UpdateAddressProblem, as executeInternal sees to.
    r.SetProtocol(protocol.toLower() == "https" ? TWebProtocol::https : TWebProtocol::http);
    const int port = TakePortOfHost(host);
    r.SetServerName(host);
    // Without a port in the address the request keeps its own default.
    if (port > 0)
        r.SetServerPort(port);
    r.SetServerFilename(path.isEmpty() ? QByteArray("/") : path);
    r.SetRequestString(query);
    r.SetUseProxyPreconfig(true);
    r.SetAcceptTypes("text/*");
    r.ConnectTimeoutMs = TimeoutMs;
    r.ReceiveTimeoutMs = TimeoutMs;
    r.TotalTimeoutMs = TimeoutMs * 2;
    r.MaxResponseSize = maxSize;
    // A stopped check (Terminate, or the main window going: the program
    // ends) does not wait for a silent server.
    r.CancelCheck = [this] { return Terminated() || IsApplicationTerminating(); };
    // Counted before sending, so failed and stopped requests are included.
    ++RequestsSent;
    const bool read = r.Execute();
    // Asked before the error code, so that a stopped check is logged as stopped and not as a
    // failed request.
    if (r.Cancelled()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("%1: the check was stopped").arg(address));
        error = r.UserErrorText();
        return false;
    }
    if (!read || r.ErrorCode() != OKAY) {
        // The user reads what failed; the log keeps the request's own names too.
        WriteLog(kSender, LOG_INFO, QStringLiteral("%1: %2 %3").arg(address, WebErrorName(r.ErrorCode()), QString::fromUtf8(r.ErrorMessage())));
        // A server not reached is said as such, named by its host.
        error = r.ConnectionFailed() ? r.UnreachableText(QString::fromLatin1(host)) : QStringLiteral("%1: %2").arg(address, r.UserErrorText());
        return false;
    }
    body = r.ResponseString();
    return true;
}

void TCheckVersionThread::executeInternal()
{
    // An unusable address ends the check with Error set and no request sent, not even for the
    // news.
    const QString problem = UpdateAddressProblem(m_updateURL);
    if (!problem.isEmpty()) {
        Error = problem;
        WriteLog(kSender, LOG_INFO, QStringLiteral("No version check: ") + problem);
    } else {
        QByteArray raw;
        QString error;
        if (fetch(UpdateFileAddress(m_updateURL, QStringLiteral("melomkversion5.txt")), MaxVersionFileSize, raw, error)) {
            RawText = raw;
            ParseVersionFile(raw, NewestVersion, DownloadAddress, ThirdLine);
            // Only a file of nothing but white space gets here, as ParseVersionFile trims the text
            // before it takes the first line.
            if (NewestVersion.isEmpty())
                Error = Tr("Die Versionsdatei des Servers ist leer.");
        } else {
            Error = error;
            WriteLog(kSender, LOG_WARN, QStringLiteral("Version file not read: ") + error);
        }
        // A check with an error carries no version data, so a reader never finds both.
        if (!Error.isEmpty()) {
            RawText.clear();
            NewestVersion.clear();
            DownloadAddress.clear();
            ThirdLine.clear();
        }
        // The news is fetched even if the version file failed, and its own failure is only logged:
        // Error speaks for the version alone.
        if (!Terminated()) {
            QByteArray news;
            QString newsError;
            if (fetch(UpdateFileAddress(m_updateURL, QStringLiteral("news.txt")), MaxNewsSize, news, newsError))
                News = QString::fromUtf8(news).trimmed();
            else
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("News file not read: ") + newsError);
        }
    }
    // With the handler gone, a stopped check or an ending program no longer calls the receiver,
    // whose window may be closing.
    if (Terminated() || IsApplicationTerminating())
        OnTerminate = nullptr;
}

QString VersionOfferResultName(TVersionOfferResult r)
{
    switch (r) {
    case TVersionOfferResult::NotChecked: return QStringLiteral("not-checked");
    case TVersionOfferResult::Failed: return QStringLiteral("failed");
    case TVersionOfferResult::UpToDate: return QStringLiteral("up-to-date");
    case TVersionOfferResult::AlreadyToday: return QStringLiteral("already-offered-today");
    case TVersionOfferResult::Offered: return QStringLiteral("offered");
    case TVersionOfferResult::Declined: return QStringLiteral("declined");
    }
    return QString();
}

// Judges a finished check and talks to the user. An automatic check speaks up only for a newer
// version, a manual one reports each outcome. The news and the two globals at the end are dealt
// with in either case.
TVersionOfferResult OnVersionChecked(const TCheckVersionThread& check, const QString& ownVersion,
                                     const TVersionOfferHooks& hooks)
{
    TVersionOfferResult result = TVersionOfferResult::UpToDate;
    try {
        // Read once at the start, because the branches below set the stored value back to 0 and
        // still need to know who asked.
        const bool manual = RegistryReadIntegerDefault(kVersionKey, QStringLiteral("DOCHK"), 0) != 0;
        const QString newest = QString::fromLatin1(check.NewestVersion);
        int cmp = 0;
        QString failure = check.Error;
        if (failure.isEmpty()) {
            try {
                // The server's version comes first, so a result above 0 means it is newer. Text
                // that cannot be compared throws and becomes a failure instead of leaving cmp at
                // 0, which would read as up to date.
                cmp = CompareVersions(newest, ownVersion, check.IgnoreBuild);
            } catch (const EMelomark& e) {
                failure = Tr("Die Versionsdatei des Servers ist ungültig.");
                WriteLog(kReceiver, LOG_WARN, QStringLiteral("OnVersionChecked: version file not understood: ") + e.message());
            }
            // Anything but up to four dotted numbers is no version.
            static const QRegularExpression versionText(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,3}$"));
            if (failure.isEmpty() && !versionText.match(newest).hasMatch()) {
                failure = Tr("Die Versionsdatei des Servers ist ungültig.");
                WriteLog(kReceiver, LOG_WARN, QStringLiteral("OnVersionChecked: version file not understood"));
            }
        }
        if (!failure.isEmpty()) {
            result = TVersionOfferResult::Failed;
            if (manual) {
                RegistryWriteInteger(kVersionKey, QStringLiteral("DOCHK"), 0);
                ShowError(Tr("Die Versionsprüfung ist fehlgeschlagen:\r\n%1").arg(failure));
            }
        } else if (cmp > 0) {
            // Whole day numbers, so the pause ends at midnight and not 24 hours after the last
            // offer.
            const int today = int(std::floor(DatabaseNow()));
            // The day is kept per version: if another version appears on the same day, it has no
            // entry yet and is offered at once.
            const QString chk = QStringLiteral("CHK") + newest;
            const int last = RegistryReadIntegerDefault(kVersionKey, chk, 0);
            // With 45000 stored, day 45000 gives 0 and stays quiet, day 45001 gives 1 and offers
            // again. A clock set back gives a negative number and stays quiet too. A manual check
            // ignores the pause.
            if (today - last < 1 && !manual) {
                result = TVersionOfferResult::AlreadyToday;
            } else {
                // Stored before the question opens, so the day counts as used however the dialog
                // ends.
                RegistryWriteInteger(kVersionKey, chk, today);
                RegistryWriteInteger(kVersionKey, QStringLiteral("DOCHK"), 0);
                if (hooks.BringToFront)
                    hooks.BringToFront();
                const QString address = QString::fromUtf8(check.DownloadAddress);
                if (IsOpenableDownloadAddress(address)) {
                    const int answer = MessageBoxQuestion(
                        Tr("Es gibt eine neue Version %1\r\nMöchten Sie die Version jetzt herunterladen?\r\n\r\n"
                           "Details zu der neuen Version finden Sie auf %2")
                            .arg(newest, address),
                        TQuestionKind::Confirmation, {qbYes, qbNo});
                    if (answer == qbYes) {
                        result = TVersionOfferResult::Offered;
                        if (hooks.OpenAddress)
                            hooks.OpenAddress(address);
                        else
                            ShellOpen(address.toUtf8());
                    } else {
                        result = TVersionOfferResult::Declined;
                        // The hint on switching the check off makes sense only to someone who did
                        // not start it.
                        if (!manual)
                            ShowMessage(Tr("Sie können die automatische Versionsprüfung bei Programmstart in den "
                                           "Einstellungen deaktivieren."));
                    }
                } else {
                    // A server that names no https address gets nothing run
                    // or opened: the user sees the address as text only.
                    result = TVersionOfferResult::Offered;
                    QString text = Tr("Es gibt eine neue Version %1.").arg(newest);
                    if (!address.isEmpty())
                        text += QStringLiteral("\r\n\r\n") +
                                Tr("Die Download-Adresse wird nicht geöffnet, da sie keine https-Adresse ist:\r\n%1")
                                    .arg(address);
                    ShowMessage(text);
                }
            }
        } else if (manual) {
            RegistryWriteInteger(kVersionKey, QStringLiteral("DOCHK"), 0);
            ShowMessage(Tr("Ihre Version befindet sich auf dem aktuellesten Stand."));
        }
    } catch (const std::exception& e) {
        // The error stops here, so that the news is still shown and the check still counted.
        LogException(kReceiver, QStringLiteral("OnVersionChecked"), &e);
        result = TVersionOfferResult::Failed;
    }
    // The news does not depend on the version: it comes whatever the offer did.
    if (!check.News.isEmpty() && hooks.ShowNews) {
        // A separate try keeps a failing news window from changing the version result or skipping
        // the count.
        try {
            hooks.ShowNews(check.News);
        } catch (const std::exception& e) {
            LogException(kReceiver, QStringLiteral("ShowNews"), &e);
        }
    }
    // The result is stored before the counter rises, so code that waits for a new count then reads
    // the result that belongs to it.
    g_lastResult = int(result);
    ++g_handled;
    return result;
}

// Expects "key*message" and returns true if the message was shown. Only the first asterisk
// divides: "n7*One * two" has the key n7 and the message "One * two".
bool ShowNews(const QString& news)
{
    const qsizetype star = news.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    const QString key = news.left(star).trimmed();
    const QString message = news.mid(star + 1).trimmed();
    // The key names a value of the settings store: one that would name a
    // section instead, or none, cannot be marked, so its news would come
    // back at every start.
    static const QRegularExpression unusable(QStringLiteral("[\\\\/\\x00-\\x1f]"));
    if (key.isEmpty() || key.size() > 200 || key.contains(unusable) || message.isEmpty()) {
        WriteLog(kReceiver, LOG_INFO, QStringLiteral("News not shown: no usable key or message"));
        return false;
    }
    // Set once the user has ticked the box for this key; a changed message under the same key
    // stays hidden as well.
    if (RegistryReadBoolDefault(kNewsKey, key, false))
        return false;
    TQuestion q;
    q.Instruction = Tr("Melomark News");
    q.Text = message;
    q.Kind = TQuestionKind::Information;
    q.Buttons = {qbOK};
    q.VerificationText = Tr("Diese News-Meldung künftig nicht mehr anzeigen");
    // Without the tick nothing is stored, and the same news appears again after the next check.
    if (AskQuestion(q).VerificationChecked)
        RegistryWriteBoolean(kNewsKey, key, true);
    return true;
}

QString VersionCheckRefusal(const TVersionCheckSetup& setup)
{
    // The user's setting is tested first, so a check that is switched off does not complain about
    // a missing address.
    if (!setup.Allowed)
        return Tr("Die Versionsprüfung ist in den Einstellungen ausgeschaltet.");
    return UpdateAddressProblem(setup.UpdateURL);
}

void MarkVersionCheckManual(bool manual)
{
    RegistryWriteInteger(kVersionKey, QStringLiteral("DOCHK"), manual ? 1 : 0);
}

// Returns null if the check is refused, which a manual call also shows to the user. The thread
// frees itself when it ends, so the returned pointer must not be used after that.
TCheckVersionThread* StartVersionCheck(const TVersionCheckSetup& setup, bool manual,
                                       const std::function<void(TCheckVersionThread&)>& receiver)
{
    const QString refusal = VersionCheckRefusal(setup);
    if (!refusal.isEmpty()) {
        WriteLog(kReceiver, LOG_INFO, QStringLiteral("No version check: ") + refusal);
        if (manual)
            ShowMessage(refusal);
        return nullptr;
    }
    // Must be stored before Start: the answer is judged by this value, and an old 1 would make an
    // automatic check report like a manual one.
    MarkVersionCheckManual(manual);
    auto* t = new TCheckVersionThread(setup.UpdateURL, false);
    t->FreeOnTerminate = true;
    // The receiver is captured by value because the handler runs after this function has returned.
    // The sender is the thread created above, so the cast holds.
    t->OnTerminate = [receiver](TMkThread* sender) {
        if (receiver)
            receiver(*static_cast<TCheckVersionThread*>(sender));
    };
    t->Start();
    return t;
}
