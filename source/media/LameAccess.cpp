/*
 * Finds the lame program and tells for other command-line encoders which file runs them and which
 * package brings them. The search for lame starts at the stored setting, goes on to the program
 * folder and the PATH, and writes a hit back so that the next call can end at the setting. When
 * lame stays missing, control passes to a dialog hook kept in a global under a lock, or else to an
 * error message.
 */
#include "media/LameAccess.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {

const char* const kSender = "TLameAccess";

const TTranslator Tr("TLameAccess");

std::mutex g_hookLock;
std::function<void()> g_configDialog;

bool IsExecutableRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.trimmed().isEmpty() && info.isFile() && info.isExecutable();
}

} // namespace

bool TLameAccess::TryPath(const QString& candidate, QString& result)
{
    if (!IsExecutableRegularFile(candidate))
        return false;
    result = candidate;
    return true;
}

QString TLameAccess::GetEncoderPath()
{
    // A stored path only has to exist here; the executable test applies to new candidates and in
    // StorePath.
    const QString stored =
        RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("L3Encoder"), QString()).trimmed();
    if (!stored.isEmpty() && SafeFileExists(stored))
        return stored;
    QString found;
    // The program folder wins over the PATH. Its name is joined without a separator, so it has to
    // end in one.
    if (!TryPath(GetProgramFolder() + QStringLiteral("lame"), found))
        TryPath(QStandardPaths::findExecutable(QStringLiteral("lame")), found);
    if (found.isEmpty())
        return stored;
    try {
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("L3Encoder"), found);
    } catch (const std::exception& e) {
        // The path found is still the answer; the search runs again next time.
        LogException(kSender, QStringLiteral("Could not store the encoder path"), &e);
    }
    return found;
}

bool TLameAccess::IsAvailable()
{
    const QString path = GetEncoderPath().trimmed();
    return !path.isEmpty() && SafeFileExists(AddLongPathPrefix(path));
}

bool TLameAccess::CheckAvailable()
{
    // Asking is not free of effects: GetEncoderPath may search and write the setting.
    if (IsAvailable())
        return true;
    ShowConfigDialog();
    // Asked again because the dialog may have stored a path in the meantime.
    return IsAvailable();
}

void TLameAccess::ShowConfigDialog()
{
    std::function<void()> hook;
    {
        // The hook is copied under the lock and called after it is released. A dialog that sets
        // the hook itself would otherwise block on the non-recursive mutex.
        std::lock_guard<std::mutex> g(g_hookLock);
        hook = g_configDialog;
    }
    if (hook) {
        hook();
        return;
    }
    WriteLog(kSender, LOG_WARN, QStringLiteral("The MP3 encoder lame was not found"));
    ShowError(MissingEncoderMessage(QStringLiteral("lame")));
}

bool TLameAccess::StorePath(const QString& path)
{
    if (!IsExecutableRegularFile(path))
        return false;
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("L3Encoder"), path);
    return true;
}

void TLameAccess::SetConfigDialogHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    g_configDialog = std::move(hook);
}

QString FindEncoderProgram(const QString& program)
{
    if (program.trimmed().isEmpty())
        return QString();
    // A name with a slash is never looked up on the PATH, so a wrong path gives an empty result
    // even when the PATH has a program of that name.
    if (program.contains(QLatin1Char('/')))
        return IsExecutableRegularFile(program) ? program : QString();
    return QStandardPaths::findExecutable(program);
}

QString EncoderPackageName(const QString& program)
{
    // Folder and letter case do not count: "/usr/bin/OggEnc2" becomes "oggenc2" and gives
    // "vorbis-tools".
    const QString name = QFileInfo(program).fileName().toLower();
    if (name == QLatin1String("lame"))
        return QStringLiteral("lame");
    if (name == QLatin1String("flac") || name == QLatin1String("metaflac"))
        return QStringLiteral("flac");
    if (name == QLatin1String("oggenc") || name == QLatin1String("oggenc2"))
        return QStringLiteral("vorbis-tools");
    if (name == QLatin1String("opusenc"))
        return QStringLiteral("opus-tools");
    return QString();
}

QString MissingEncoderMessage(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    const QString package = EncoderPackageName(program);
    if (package.isEmpty())
        return Tr("Der Encoder \"%1\" wurde nicht gefunden. Bitte prüfen Sie die Kommandozeile.").arg(program);
    return Tr("Der Encoder \"%1\" wurde nicht gefunden. Bitte installieren Sie das Paket \"%2\" "
              "(z.B. mit \"sudo apt install %2\") oder geben Sie den Pfad zum Encoder an.")
        .arg(name, package);
}
