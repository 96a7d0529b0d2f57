// The main window's support commands: the update check (by hand and at
// start-up), problem reports by mail and by upload, the exception dialog
// for faults that no handler caught, the drag-and-drop collector, the help
// page, the program's web page and the share entries.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/GuardedApplication.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/BugReport.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/VersionCheck.h"
#include "mainwindow/WebAddressOptions.h"
#include "mainwindow/ui/DNDModeForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/OnlineWait.h"
#include "mainwindow/ui/UnhandledExceptionForm.h"
#include "settingsui/ui/AboutForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

const char* const kSender = "TMainForm";

const TTranslator Tr("TMainForm");

void CheckVersion(TMainForm& form, bool manual)
{
    QPointer<TMainForm> f(&form);
    const TVersionCheckSetup setup = ReadVersionCheckSetup();
    StartVersionCheck(setup, manual, [f, setup](TCheckVersionThread& check) {
        if (!f)
            return;
        TVersionOfferHooks hooks;
        hooks.BringToFront = [f] {
            if (!f)
                return;
            if (f->isMinimized())
                f->showNormal();
            f->raise();
            f->activateWindow();
        };
        hooks.ShowNews = [f](const QString& news) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("News: ") + news);
            if (f)
                ShowNews(news);
        };
        OnVersionChecked(check, setup.OwnVersion, hooks);
    });
}

void SendReport(TMainForm& form, bool withDatabase, bool changeRequest, bool withStackTrace)
{
    if (TExplorerHostForm* host = form.ExplorerHost())
        host->Explorer()->EndEditNodes();
    TBugReportTool tool;
    QPointer<TMainForm> f(&form);
    tool.SetOnStatus([f](const QString& text) {
        if (f)
            f->ShowStatus(text);
    });
    tool.SetOnProgress([f](int position, int maximum) {
        if (f)
            f->ShowProgress(position, maximum);
    });
    if (QAction* fs = form.Action(QStringLiteral("acFileSystemView")))
        tool.FileSystemView = fs->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    tool.SendReport(withDatabase, changeRequest, withStackTrace);
}

void UploadReport(TMainForm& form)
{
    const QString problem = WebAddressProblem(TWebAddressOptions::Load().BugReportURL, QStringLiteral("BugReportURL"));
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        return;
    }
    TBugReportUpload upload;
    QPointer<TMainForm> f(&form);
    upload.SetOnStatus([f](const QString& text) {
        if (f)
            f->ShowStatus(text);
    });
    upload.SetOnProgress([f](int position, int maximum) {
        if (f)
            f->ShowProgress(position, maximum);
    });
    // The sending waits off the window's thread, with the window's Cancel at hand.
    upload.RunSend = [&form, &upload](const std::function<void()>& send) {
        TOnlineWait wait(form, [&upload] { upload.Cancelled = true; });
        RunKeepingEventsAlive(send);
    };
    try {
        const TBugReportResult r = upload.Upload();
        // The main window closed while the report was sent: the archive
        // stays, the program ends without a word.
        if (IsApplicationTerminating())
            return;
        if (r.Sent)
            ShowMessage(Tr("Die Daten wurden erfolgreich übertragen."));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Bug report upload failed"), &e);
        if (IsApplicationTerminating())
            return;
        ShowError(Tr("Fehler bei der Übertragung:") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
}

// The main window hides while the collector shows; a confirmed drop left
// previews that the views must show.
void RunDndMode(TMainForm& form)
{
    if (!form.Frame().CanExecuteAction())
        return;
    TExplorerHostForm* host = form.ExplorerHost();
    TMP3Explorer* e = host ? host->Explorer() : nullptr;
    if (e)
        e->EndEditNodes();
    std::unique_ptr<TDNDModeForm> d(new TDNDModeForm(nullptr));
    d->Initialize(e);
    QPointer<TMainForm> f(&form);
    form.hide();
    d->exec();
    if (f)
        f->show();
    if (e && (d->Imported() || d->RolledBack()))
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

// The help keyword of the focused control or the first of its parents that
// has one (pages keep theirs as "What's this" text), else the window's.
QString HelpKeyword()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->whatsThis().endsWith(QLatin1String(".htm")))
            return w->whatsThis();
    return QStringLiteral("main.htm");
}

// The share text: the program's praise and its home page.
QString ShareText(const QString& homePage)
{
    return Tr("Geniales Programm zum Aufräumen von Musiksammlungen") + QStringLiteral(", ") + homePage;
}

// The address of a share entry: the share page of the setting with its
// query; empty when the setting or the home page is empty.
QString ShareAddress(const QString& action)
{
    const TWebAddressOptions addresses = TWebAddressOptions::Load();
    const QString home = addresses.HomePageURL.trimmed();
    if (home.isEmpty())
        return QString();
    QString page;
    QList<QPair<QString, QString>> items;
    if (action == QLatin1String("acFacebook")) {
        page = addresses.FacebookShareURL.trimmed();
        items = {{QStringLiteral("s"), QStringLiteral("100")},
                 {QStringLiteral("p[url]"), home},
                 {QStringLiteral("p[title]"), QStringLiteral("Melomark")},
                 {QStringLiteral("p[summary]"), ShareText(home)}};
    } else if (action == QLatin1String("acGooglePlus")) {
        page = addresses.GooglePlusShareURL.trimmed();
        items = {{QStringLiteral("url"), home}};
    } else {
        page = addresses.TwitterShareURL.trimmed();
        items = {{QStringLiteral("status"), ShareText(home)}};
    }
    const QUrl url(page);
    if (page.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QString();
    // Every name and value percent-encoded as UTF-8, so that nothing in the
    // text can end its item or the address.
    QByteArray query;
    for (const auto& [name, value] : std::as_const(items)) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    const QByteArray base = url.toEncoded();
    return QString::fromLatin1(base + (url.hasQuery() ? '&' : '?') + query);
}

} // namespace

void InstallSupportActions(TMainForm& form)
{
    TMainForm* f = &form;
    form.SetActionHandler(QStringLiteral("acCheckVersion"), [f] { CheckVersion(*f, true); });
    // The about box offers the same check by hand.
    TAboutForm::CheckVersion = [p = QPointer<TMainForm>(f)] {
        if (p)
            CheckVersion(*p, true);
    };
    form.SetActionHandler(QStringLiteral("Bugreport1"), [f] { SendReport(*f, false, false, true); });
    form.SetActionHandler(QStringLiteral("Bugreport2"), [f] { SendReport(*f, true, false, true); });
    form.SetActionHandler(QStringLiteral("CR1"), [f] { SendReport(*f, false, true, false); });
    form.SetActionHandler(QStringLiteral("FTPUpload1"), [f] { UploadReport(*f); });
    form.SetActionHandler(QStringLiteral("acDNDMode"), [f] { RunDndMode(*f); });
    // Entries whose page does not exist here (no help shipped, no web or
    // share address set) get no handler and stay disabled.
    if (QFileInfo(HelpTopicFile(QStringLiteral("main.htm"))).isFile())
        form.SetActionHandler(QStringLiteral("Hilfe1"), [] { ShowHelpTopic(HelpKeyword()); });
    const QString changes = TWebAddressOptions::Load().ChangeLogURL.trimmed();
    if (!changes.isEmpty())
        form.SetActionHandler(QStringLiteral("mnWeb"), [changes] { ShellOpen(changes.toUtf8()); });
    for (const char* action : {"acFacebook", "acGooglePlus", "acTwitter"}) {
        const QString name = QLatin1String(action);
        if (ShareAddress(name).isEmpty())
            continue;
        form.SetActionHandler(name, [f, name] {
            if (!f->Frame().CanExecuteAction())
                return;
            const QString address = ShareAddress(name);
            if (!address.isEmpty())
                ShellOpen(address.toUtf8());
        });
    }

    QPointer<TMainForm> p(f);
    SetUnhandledExceptionHandler([p](const QString& report) {
        if (!p)
            return false;
        ShowUnhandledException(
            p, report,
            [p](const QString& text) {
                if (p)
                    p->ShowStatus(text);
            },
            [p](int position, int maximum) {
                if (p)
                    p->ShowProgress(position, maximum);
            });
        return true;
    });
    QObject::connect(f, &QObject::destroyed, [] { SetUnhandledExceptionHandler(nullptr); });
}

void StartVersionCheckSoon(TMainForm& form)
{
    QPointer<TMainForm> p(&form);
    QTimer::singleShot(250, &form, [p] {
        if (p)
            CheckVersion(*p, false);
    });
}
