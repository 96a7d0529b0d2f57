#pragma once
// The user-interface language. German texts are the source texts of the
// program; English comes from the catalog "translations/melomark_en.qm"
// beside the program. The stored choice is Settings/Language ("D", "DE",
// "DEU" German; "EN", "ENU" English); without one the program runs in English.
#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <functional>

// Translates a German source text of the core at run time (context
// "Melomark"). Literal texts are written as QCoreApplication::translate(
// "Melomark", "…") so that scripts/update_translations.sh finds them.
inline QString MmkTr(const char* germanText)
{
    return QCoreApplication::translate("Melomark", germanText);
}

// "DEU", "ENU" or empty (empty counts as German where compared).
QString CurrentLanguage();
// "DEU" for "D", "DE", "DEU"; "ENU" for "EN", "ENU" (any case); else empty.
QString NormalizeLanguageCode(const QString& code);
// Chooses the language at start-up from the stored choice.
void InitLanguage();
// "DEU"/"DE"/unrecognised select German, anything else English; store
// writes the choice to Settings/Language. A restart applies it to windows
// that exist already.
void SetLanguage(const QString& code, bool store);
// Loads the catalog for a Windows locale id (1031 German, 1033 English) and
// makes it the active one; false when no catalog exists (the active one
// stays).
bool LoadLanguageModule(int localeId);
// Makes no catalog active: the built-in German texts.
void ResetLanguageModule();
// "Melomark-EN.chm" for "ENU" (any case), else "Melomark.chm".
QString GetHelpFileName();
// The catalog file the program looks for, for a three-letter abbreviation.
QString LanguageModuleFileName(const QString& abbreviation);

// Set by CheckVersionChange when the program was upgraded since the last run.
extern std::atomic<bool> NewVersionInstalled;
// Compares the running version with the one of the last run (program key,
// value "VersionNumber"): sets NewVersionInstalled after an upgrade, asks
// before running an older major.minor over a newer one (false when the user
// declines), clears the general web cache where the cache format changed
// (clearGeneralWebCache may be empty), and stores the running version when
// the run continues.
bool CheckVersionChange(const QString& runningVersion, const std::function<void()>& clearGeneralWebCache);
bool CheckVersionChange(const std::function<void()>& clearGeneralWebCache = {});
