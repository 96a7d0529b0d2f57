/*
 * Turns icon numbers into pictures and manages the list of the user's own icon files. UserIcons()
 * reads that list from the settings on first use and keeps it in one static object, which the
 * lookups read and AddUserIcons extends. A user icon's number is UserIconBase plus its position in
 * the list, so entries may be appended but must not be removed or reordered, or stored numbers
 * would point to other pictures.
 */
#include "settingsui/ui/ToolbarIcons.h"

#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>

namespace {

// The highest program icon number the actions and dialogs use.
constexpr int kProgramIconRange = 256;
// Holds "Count" and the paths "Item0" to "Item<Count - 1>".
const QString kSection = QStringLiteral("UserIcons");

const TTranslator Tr("TSelectIconForm");

// Loaded tells a list that was never read from one that was read and is empty.
struct TUserIcons {
    bool Loaded = false;
    QStringList Files;
};

TUserIcons& UserIcons()
{
    static TUserIcons icons;
    if (!icons.Loaded) {
        icons.Loaded = true;
        icons.Files.clear();
        // The stored count is limited to 0 to 10000, so a damaged value cannot cause an endless
        // read: -3 gives 0 and 50000 gives 10000.
        const int count = qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("Count"), 0), 10000);
        for (int i = 0; i < count; ++i) {
            const QString f = RegistryReadStringDefault(kSection, QStringLiteral("Item%1").arg(i), QString());
            // Kept at its place even when gone: the numbers of later icons stay.
            icons.Files << f;
        }
    }
    return icons;
}

// The name is appended without a separator, so the data folder has to end with one.
QString UserIconFolder() { return GetApplicationDataFolder() + QStringLiteral("UserIcons"); }

} // namespace

QList<int> AvailableIconIndexes()
{
    QList<int> r;
    for (int i = 0; i < kProgramIconRange; ++i)
        if (ProgramIconExists(i))
            r << i;
    const QStringList& files = UserIcons().Files;
    // Missing files are left out but still count: with three entries whose second file is gone,
    // the result holds 1000 and 1002.
    for (int i = 0; i < files.size(); ++i)
        if (QFileInfo::exists(files.at(i)))
            r << UserIconBase + i;
    return r;
}

QPixmap ActionIconPixmap(int index, int size)
{
    if (index < 0)
        return QPixmap();
    if (index < UserIconBase)
        return ProgramIconExists(index) ? LoadProgramIconPixmap(index, size) : QPixmap();
    // value() gives an empty string for a position beyond the list, so 1005 with only three user
    // icons ends in a null pixmap instead of an invalid access.
    const QString file = UserIcons().Files.value(index - UserIconBase);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QPixmap();
    return QIcon(file).pixmap(size, size);
}

QList<int> AddUserIcons(const QStringList& files, QString& error)
{
    QList<int> added;
    error.clear();
    TUserIcons& icons = UserIcons();
    const QString folder = UserIconFolder();
    for (const QString& file : files) {
        QImageReader reader(file);
        // canRead() looks only at the format; read() decodes the picture and so also catches a
        // damaged file.
        if (!reader.canRead() || reader.read().isNull()) {
            error = Tr("Die Datei \"%1\" ist kein Bild, das als Icon verwendet werden kann.").arg(QDir::toNativeSeparators(file));
            WriteLog("TSelectIconForm", LOG_WARN, QStringLiteral("Icon file %1 is no readable picture").arg(file));
            break;
        }
        if (!QDir().mkpath(folder)) {
            error = Tr("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder);
            WriteLog("TSelectIconForm", LOG_ERROR, QStringLiteral("Cannot create %1").arg(folder));
            break;
        }
        const QString target = GetUniqueFilename(folder + QLatin1Char('/') + QFileInfo(file).fileName(), 1);
        QFile source(file);
        if (target.isEmpty() || !source.copy(target)) {
            error = Tr("Die Datei \"%1\" kann nicht nach \"%2\" kopiert werden: %3").arg(file, folder, source.errorString());
            WriteLog("TSelectIconForm", LOG_ERROR, QStringLiteral("Copying %1 to %2 failed: %3").arg(file, target, source.errorString()));
            break;
        }
        try {
            // The next free position serves as registry item and as icon number: with three icons
            // listed, n is 3, "Item3" is written, "Count" becomes 4 and the icon gets 1003. The
            // item goes first, so a failure between the two writes leaves an uncounted entry that
            // is never read. The list in memory grows last and stays in step with the count.
            const int n = int(icons.Files.size());
            RegistryWriteString(kSection, QStringLiteral("Item%1").arg(n), target);
            RegistryWriteInteger(kSection, QStringLiteral("Count"), n + 1);
            icons.Files << target;
            added << UserIconBase + n;
        } catch (const std::exception& e) {
            // Without a list entry the copy could not be reached by any number, so it is deleted
            // again.
            QFile::remove(target);
            error = QString::fromUtf8(e.what());
            LogException("TSelectIconForm", QStringLiteral("Listing %1").arg(target), &e);
            break;
        }
    }
    return added;
}

void ReloadUserIcons() { UserIcons().Loaded = false; }
