/*
 * Builds the rows of the about box in a fixed order, asking most libraries for their version at
 * run time and putting a translated text where there is none.
 */
#include "settingsui/AboutInfo.h"

#include "core/ProgramState.h"
#include "core/Translator.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <curl/curl.h>
#include <sqlite3.h>
#include <taglib/taglib.h>

namespace {

const TTranslator Tr("TAboutForm");
} // namespace

QList<QPair<QString, QString>> AboutVersions()
{
    QList<QPair<QString, QString>> r;
    const QString version = FileVersionText();
    r << qMakePair(QStringLiteral("Melomark"), version.isEmpty() ? Tr("unbekannt") : version);
    r << qMakePair(Tr("Datum"), ReleaseDateText());
    r << qMakePair(QStringLiteral("Qt"), QString::fromLatin1(qVersion()));
    // The library the program runs with, which may be newer than the headers.
    const char* sqlite = sqlite3_libversion();
    r << qMakePair(QStringLiteral("SQLite"), sqlite && *sqlite ? QString::fromLatin1(sqlite) : Tr("nicht gefunden"));
    // These macros are fixed at compile time, so this row names the TagLib headers the program was
    // built with.
    r << qMakePair(QStringLiteral("TagLib"),
                   QStringLiteral("%1.%2.%3").arg(TAGLIB_MAJOR_VERSION).arg(TAGLIB_MINOR_VERSION).arg(TAGLIB_PATCH_VERSION));
    const QString ffmpeg = mmkaudio::FFmpegVersionText();
    // An empty text counts as not loaded yet, not as missing.
    r << qMakePair(QStringLiteral("FFmpeg"), ffmpeg.isEmpty() ? Tr("nicht geladen (wird beim ersten Abspielen oder Analysieren geladen)") : ffmpeg);
    // CURLVERSION_NOW tells libcurl which struct layout the caller was compiled for. The result is
    // static data and must not be freed.
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    r << qMakePair(QStringLiteral("libcurl"), curl && curl->version ? QString::fromLatin1(curl->version) : Tr("nicht eingebunden"));
    return r;
}
