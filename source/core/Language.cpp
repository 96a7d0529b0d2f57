/*
 * Keeps the interface language in three places that belong together: the code in g_language, the
 * installed translation catalog and Qt's default locale. InitLanguage sets them from the registry
 * at start-up and SetLanguage changes them later, both through LoadLanguageModule, which swaps the
 * catalog. The second half compares the running version with the stored one and decides whether
 * the run goes on, whether to ask first and whether to clear a cache. Its question is translated
 * through the catalog, so the language has to be set before it.
 */
#include "core/Language.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QTranslator>
#include <memory>

namespace {

// Guards g_language alone; the catalog below is switched without it.
QMutex g_lock;
QString g_language;
// Qt does not take over an installed translator, so it is owned here for as long as it is in use.
std::unique_ptr<QTranslator> g_translator;

QString abbreviationOf(int localeId)
{
    switch (localeId) {
    case 1031: return QStringLiteral("DEU");
    case 1033: return QStringLiteral("ENU");
    default: return QString();
    }
}

// The catalogs use the two-letter names Qt's tools expect.
QString twoLetter(const QString& abbreviation)
{
    // Gives "en" for "ENU" and "de" for "DEU".
    return abbreviation.left(2).toLower();
}

// Numbers, sizes and dates that windows format through QLocale follow the
// interface language, not the system's locale.
void applyLanguageLocale(const QString& language)
{
    QLocale::setDefault(QLocale(language == QLatin1String("ENU") ? QStringLiteral("en") : QStringLiteral("de")));
}

} // namespace

QString CurrentLanguage()
{
    QMutexLocker guard(&g_lock);
    return g_language;
}

QString NormalizeLanguageCode(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("D") || c == QLatin1String("DE") || c == QLatin1String("DEU"))
        return QStringLiteral("DEU");
    if (c == QLatin1String("EN") || c == QLatin1String("ENU"))
        return QStringLiteral("ENU");
    return QString();
}

QString LanguageModuleFileName(const QString& abbreviation)
{
    return GetProgramFolder() + QStringLiteral("translations/melomark_") + abbreviation.toLower() + QStringLiteral(".qm");
}

void ResetLanguageModule()
{
    if (g_translator) {
        // Taken out of the application before it is destroyed, so that no lookup meets a dead
        // catalog.
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(g_translator.get());
        g_translator.reset();
    }
}

bool LoadLanguageModule(int localeId)
{
    const QString abbr = abbreviationOf(localeId);
    if (abbr.isEmpty())
        return false;
    // The three-letter file wins over the two-letter one: for 1033 first melomark_enu.qm, then
    // melomark_en.qm.
    for (const QString& candidate : {LanguageModuleFileName(abbr), LanguageModuleFileName(twoLetter(abbr))}) {
        if (!QFileInfo::exists(candidate))
            continue;
        auto t = std::make_unique<QTranslator>();
        if (!t->load(candidate)) {
            WriteLog("TLanguage", LOG_ERROR, QStringLiteral("Cannot load the language catalog %1").arg(candidate));
            continue;
        }
        // The old catalog goes only after the new one has loaded, so a missing or broken file
        // leaves the texts as they are.
        ResetLanguageModule();
        g_translator = std::move(t);
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(g_translator.get());
        return true;
    }
    return false;
}

void SetLanguage(const QString& code, bool store)
{
    const QString normalized = NormalizeLanguageCode(code);
    QString language;
    if (normalized.isEmpty() || normalized == QLatin1String("DEU")) {
        // German is built in: without a German catalog the built-in texts serve.
        if (!LoadLanguageModule(1031))
            ResetLanguageModule();
        language = QStringLiteral("DEU");
    } else {
        // ENU is set below even when no catalog loads; locale and help file then follow English
        // all the same.
        if (!LoadLanguageModule(1033))
            WriteLog("TLanguage", LOG_WARN,
                     QStringLiteral("English catalog %1 not found; German texts are shown").arg(LanguageModuleFileName(QStringLiteral("en"))));
        language = QStringLiteral("ENU");
    }
    {
        QMutexLocker guard(&g_lock);
        g_language = language;
    }
    applyLanguageLocale(language);
    if (store)
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), language);
}

void InitLanguage()
{
    try {
        const QString user =
            NormalizeLanguageCode(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("Language"), QString()));
        if (!user.isEmpty()) {
            {
                QMutexLocker guard(&g_lock);
                g_language = user;
            }
            applyLanguageLocale(user);
            // The catalog is installed now, before any window exists, so
            // that every window starts in the chosen language.
            if (user == QLatin1String("ENU"))
                LoadLanguageModule(1033);
            else if (!LoadLanguageModule(1031))
                ResetLanguageModule();
            return;
        }
        // Reached with no stored code or an unrecognised one, which SetLanguage itself would take
        // as German. Nothing is stored, so the next start decides anew.
        SetLanguage(QStringLiteral("ENU"), false);
    } catch (...) {
        LogCaught();
    }
}

QString GetHelpFileName()
{
    return CurrentLanguage().compare(QLatin1String("ENU"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Melomark-EN.chm")
                                                                                       : QStringLiteral("Melomark.chm");
}

#include "core/Errors.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"

std::atomic<bool> NewVersionInstalled{false};

namespace {

// major + the minor read as a decimal fraction ("16.0.0.1584" gives 16.0;
// minor 10 gives the same as minor 1).
double versionNumber(const QString& text, QString* majorMinor = nullptr)
{
    int major = 0, minor = 0, release = 0, build = 0;
    ParseVersion(text, major, minor, release, build);
    if (majorMinor)
        *majorMinor = QStringLiteral("%1.%2").arg(major).arg(minor);
    return major + QStringLiteral("0.%1").arg(minor).toDouble();
}

} // namespace

bool CheckVersionChange(const QString& runningVersion, const std::function<void()>& clearGeneralWebCache)
{
    const char* const sender = "TVersionCheck";
    // Passes over an empty function, and logs a std::exception so that a failed clearing does not
    // stop the start.
    auto clearCache = [&] {
        if (!clearGeneralWebCache)
            return;
        try {
            clearGeneralWebCache();
        } catch (const std::exception& e) {
            LogException(sender, QStringLiteral("Clearing the web cache after a version change"), &e);
        }
    };
    QString runningMM;
    const double running = versionNumber(runningVersion, &runningMM);
    // 1.1 is the border for the cache: a change of version that crosses it in either direction
    // clears, as from 1.0 to 1.2, while 1.1 to 1.2 does not.
    const bool runningOld = running < 1.1;
    const QString stored = RegistryReadStringDefault(QString(), QStringLiteral("VersionNumber"), QString());
    bool proceed = true;
    if (stored.isEmpty()) {
        if (!runningOld)
            clearCache();
    } else {
        QString storedMM;
        const double storedNumber = versionNumber(stored, &storedMM);
        int cmp = 0;
        // If the comparison throws a std::exception, cmp stays 0: the versions count as equal and
        // the run goes on without a question.
        try {
            cmp = CompareVersions(stored, runningVersion, false);
        } catch (const std::exception& e) {
            LogException(sender, QStringLiteral("Comparing version %1 with %2").arg(stored, runningVersion), &e);
        }
        if (cmp < 0) {
            NewVersionInstalled = true;
            WriteLog(sender, LOG_INFO, QStringLiteral("Upgraded from %1 to %2").arg(stored, runningVersion));
            if (storedNumber < 1.1 && !runningOld)
                clearCache();
        } else if (cmp > 0) {
            // Compared as text, so 1.10 and 1.1 differ here although their numbers are equal. A
            // step back within the same major.minor, as from 16.0.7 to 16.0.5, is not asked about.
            if (storedMM != runningMM) {
                TQuestion q;
                q.Kind = TQuestionKind::Warning;
                q.Buttons = {qbYes, qbNo};
                q.Text = QCoreApplication::translate("Melomark", "Sie beabsichtigen, eine Version mit der Nummer %1 über eine bereits installierte Version der Nummer %2 zu installieren.")
                             .arg(runningMM, storedMM)
                    + QLatin1Char('\n') + QCoreApplication::translate("Melomark", "Ein Downgrade einer Version ist mit nicht vorhersehbaren Risiken verbunden.") + QLatin1Char('\n')
                    + QCoreApplication::translate("Melomark", "Sind Sie sicher, dass Sie das Programm weiter ausführen möchten?");
                proceed = AskQuestion(q).Button == qbYes;
            }
            if (proceed && storedNumber >= 1.1 && runningOld)
                clearCache();
        }
    }
    // After a refusal the newer number stays stored, so the next start of this version asks again.
    if (proceed) {
        try {
            RegistryWriteString(QString(), QStringLiteral("VersionNumber"), runningVersion);
        } catch (const std::exception&) {
            // Logged by the store; the run goes on.
            LogCaught();
        }
    }
    return proceed;
}

bool CheckVersionChange(const std::function<void()>& clearGeneralWebCache)
{
    return CheckVersionChange(FileVersionText(), clearGeneralWebCache);
}
