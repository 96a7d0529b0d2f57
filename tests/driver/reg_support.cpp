// Support functions: the update check and problem reports.
#include "CliLibrary.h"
#include "CliRegistry.h"

#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/Settings.h"
#include "mainwindow/BugReport.h"
#include "mainwindow/VersionCheck.h"

#include <memory>

namespace {

// The settings model, as the program has it while its library is open.
std::unique_ptr<TSettings> EnsureSettings()
{
    std::unique_ptr<TSettings> settings;
    if (!GlobalSettings()) {
        settings = std::make_unique<TSettings>();
        if (settings->InitFailed)
            throw CliError(settings->InitMessage);
    }
    return settings;
}

// Runs the check and the receiver as the main window does; the lines say
// what was fetched and what the receiver did. --today N sets the day number,
// --version V the program's own version, --timeout MS the request limit.
MMK_CLI_COMMAND("version-check", "[--manual] [--today N] [--version V] [--timeout MS]", [](const QStringList& a, CliOut& o) {
    bool manual = false;
    QString own;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--manual"))
            manual = true;
        else if (a[i] == QLatin1String("--today") && i + 1 < a.size()) {
            const double today = CliFloatArg(a, ++i, "day number");
            SetDatabaseClock([today] { return today + 0.5; });
        } else if (a[i] == QLatin1String("--version") && i + 1 < a.size())
            own = a[++i];
        else if (a[i] == QLatin1String("--timeout") && i + 1 < a.size())
            TCheckVersionThread::TimeoutMs = int(CliIntArg(a, ++i, "milliseconds"));
        else
            throw CliError(QStringLiteral("unknown option ") + a[i]);
    }
    CliLibrary lib;
    const auto settings = EnsureSettings();
    TVersionCheckSetup setup = ReadVersionCheckSetup();
    if (!own.isEmpty())
        setup.OwnVersion = own;
    TVersionOfferResult result = TVersionOfferResult::NotChecked;
    QStringList opened;
    QString news;
    bool newsShown = false;
    bool received = false;
    TCheckVersionThread* t = StartVersionCheck(setup, manual, [&](TCheckVersionThread& check) {
        received = true;
        o.out(QStringLiteral("newest"), QString::fromLatin1(check.NewestVersion));
        o.out(QStringLiteral("download"), QString::fromUtf8(check.DownloadAddress));
        o.out(QStringLiteral("requests"), QString::number(check.RequestsSent));
        if (!check.Error.isEmpty())
            o.out(QStringLiteral("error"), check.Error);
        TVersionOfferHooks hooks;
        hooks.ShowNews = [&](const QString& text) {
            news = text;
            newsShown = ShowNews(text);
        };
        result = OnVersionChecked(check, setup.OwnVersion, hooks);
    });
    if (t) {
        // Self-freeing: wait until its termination event has run.
        while (!received)
            TMkThread::WaitForSynchronize(100);
    }
    if (!news.isEmpty()) {
        o.out(QStringLiteral("news"), news.section(QLatin1Char('\n'), 0, 0));
        o.out(QStringLiteral("news-shown"), newsShown ? QStringLiteral("1") : QStringLiteral("0"));
    }
    o.out(QStringLiteral("result"), VersionOfferResultName(result));
});

// The news dialog as the check's receiver shows it (questions from
// MMK_ANSWERS, "OK+checked" ticks the box); prints whether it showed.
MMK_CLI_CALL("ShowNews", "TEXT", [](const QStringList& a, CliOut& o) { o.result(ShowNews(CliArg(a, 0, "news"))); });

// A problem report as the main window's entries make it; prints the archive
// and its members. The mail goes to xdg-email on the PATH.
MMK_CLI_COMMAND("bugreport", "[--with-db] [--change-request] [--upload] [--keep] [--no-stacktrace]",
                [](const QStringList& a, CliOut& o) {
    bool withDb = false, cr = false, upload = false, keep = false, stack = true;
    for (const QString& arg : a) {
        if (arg == QLatin1String("--with-db"))
            withDb = true;
        else if (arg == QLatin1String("--change-request"))
            cr = true;
        else if (arg == QLatin1String("--upload"))
            upload = true;
        else if (arg == QLatin1String("--keep"))
            keep = true;
        else if (arg == QLatin1String("--no-stacktrace"))
            stack = false;
        else
            throw CliError(QStringLiteral("unknown option ") + arg);
    }
    CliLibrary lib;
    const auto settings = EnsureSettings();
    TBugReportResult r;
    auto status = [&o](const QString& text) { o.out(QStringLiteral("status"), text); };
    if (upload) {
        TBugReportUpload u;
        u.KeepArchive = keep;
        u.SetOnStatus(status);
        try {
            r = u.Upload();
        } catch (const std::exception& e) {
            throw CliError(QStringLiteral("Fehler bei der Übertragung: ") + QString::fromUtf8(e.what()));
        }
        o.out(QStringLiteral("sent"), r.Sent ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        TBugReportTool t;
        t.KeepArchive = keep;
        t.SetOnStatus(status);
        r = t.SendReport(withDb, cr, !cr && stack);
        o.out(QStringLiteral("mail"), r.MailOpened ? QStringLiteral("1") : QStringLiteral("0"));
        o.out(QStringLiteral("attached"), r.Attached ? QStringLiteral("1") : QStringLiteral("0"));
        if (!r.Error.isEmpty())
            o.out(QStringLiteral("error"), r.Error);
    }
    o.out(QStringLiteral("archive"), r.ArchivePath);
    o.out(QStringLiteral("kept"), r.ArchiveKept ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& m : r.Members)
        o.item(QStringLiteral("member|") + m);
});

} // namespace
