#pragma once
// Questions about the machine, the platform and the user's locale that jobs
// and windows ask. Headless: nothing here shows a window except through the
// question service. None of these raise unless the comment says so.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <typeinfo>

// --- Platform ------------------------------------------------------------------
// The running system for diagnostics: "Linux 6.1.0-13-amd64 (Debian GNU/Linux 12)".
QString GetOSVersionText();

// ISO 3166 country and ISO 639 language code of the user's locale ("DE", "de").
QByteArray GetUserCountryCode();
QByteArray GetUserLanguageCode();

// The calling thread is the program's main thread (the one that runs the
// application object, or before that the one that started the process).
bool IsMainThread();
// No embedded browser is built into this program: always false.
bool UseChromium();

// The tag-writing defaults of the settings, read on every call. The database
// layer installs a reader for its own store; without one (and for anything it
// does not know) the settings store's section "Settings" answers.
using TSettingIntReader = std::function<int(const QString& section, const QString& name, int def)>;
void SetDatabaseSettingReader(TSettingIntReader reader);
int GetID3V2Format();
int GetID3V2Encoding();

// The placement-storage path of a form: its name without a trailing "_"
// followed by digits, so the copies TracksForm_2, TracksForm_3 share TracksForm.
QString GetFormStorageName(const QString& formName);

// --- Processors and memory ---------------------------------------------------
// Online processors as listed in /proc/stat; at least 1.
int GetProcessorCount();
// Takes n blocks of 1 MB (touching every page) and gives them back. When one
// cannot be had, logs "Failed to aquire <k> MB RAM", releases what it has and
// raises std::bad_alloc.
void TryAllocateRAM(int megabytes);
// True when the requested megabytes can be had; otherwise logs, shows the
// message (or the standard one when empty) as an error and answers false.
bool CheckAvailableRAM(int megabytes, const QString& message = QString());

// --- Texts -----------------------------------------------------------------
// The system's text for an errno value; "Unbekannter Fehler" (translated) for
// 0; "Unspecified error (<code>) from system." for codes the system does not
// know.
QString GetOSErrorText(int errorCode);
// Names of the classic clipboard format numbers 1..17, else "??? <number>".
QString ClipboardFormatToText(int format);
// Asks the desktop to open a file or link (xdg-open, argument vector). When
// that cannot start, shows an error with the reason (no opener installed, or
// the system's text) and the name and answers false; never raises. Once
// started, the opener is watched without waiting for it: when it ends with
// an error, the error is logged and shown later (on the windows' thread)
// with the name, the opener's exit code and what it said.
bool ShellOpen(const QByteArray& fileName);
// Openers still running and failures not shown yet.
int PendingShellOpens();
// Waits until every opener has ended and its failure was shown (handling the
// events of the windows' thread meanwhile); false when the time ran out.
bool WaitForShellOpens(int timeoutMs);
// Readable class name of a dynamic type ("TMerge" rather than "5TMerge").
QString ClassNameOf(const std::type_info& type);
