#include "core/ui/HelpTopics.h"

#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/SystemUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {
THelpHandler g_helpHandler;
}

void SetHelpHandler(THelpHandler handler)
{
    g_helpHandler = std::move(handler);
}

QString HelpTopicFile(const QString& keyword)
{
    // A keyword names a page, never a path: anything after the last separator.
    QString page = QDir::fromNativeSeparators(keyword.trimmed());
    page = page.mid(page.lastIndexOf(QLatin1Char('/')) + 1);
    if (page.isEmpty() || page == QLatin1String("..") || page == QLatin1String("."))
        return QString();
    QString folder = GetProgramFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("help/");
    if (CurrentLanguage().compare(QLatin1String("ENU"), Qt::CaseInsensitive) == 0)
        folder += QStringLiteral("en/");
    return folder + page;
}

bool ShowHelpTopic(const QString& keyword)
{
    if (g_helpHandler)
        return g_helpHandler(keyword);
    const QString file = HelpTopicFile(keyword);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        WriteLog("Help", LOG_WARN, QStringLiteral("No help page for \"%1\" (%2)").arg(keyword, file));
        return false;
    }
    // The same opener as every other page the program shows in the browser
    // (it reports its own failure to the user).
    if (!ShellOpen(QFileInfo(file).absoluteFilePath().toUtf8())) {
        WriteLog("Help", LOG_ERROR, QStringLiteral("The browser could not open the help page %1").arg(file));
        return false;
    }
    return true;
}
