#include "core/ui/IconSets.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <algorithm>

namespace {

QString iconFile(int index)
{
    const QString base = ProgramIconFolder() + QLatin1Char('/') + QString::number(index);
    for (const char* ext : {".svg", ".png"})
        if (QFileInfo::exists(base + QLatin1String(ext)))
            return base + QLatin1String(ext);
    return QString();
}

QPixmap pixmapOf(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size));
}

} // namespace

QString ProgramIconFolder()
{
    return GetProgramFolder() + QStringLiteral("/icons");
}

int LargeIconSize()
{
    static const int size =
        RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("UseLegacyIcons"), false) ? 22 : 24;
    return size;
}

QIcon ExtractProgramIcon(int index)
{
    const QString file = iconFile(index);
    if (!file.isEmpty()) {
        QIcon icon(file);
        if (!icon.isNull() && !icon.pixmap(16, 16).isNull())
            return icon;
    }
    WriteLog("IconSets", LOG_WARN,
             QStringLiteral("Icon %1 not found or unreadable in %2").arg(index).arg(ProgramIconFolder()));
    return QApplication::windowIcon();
}

QPixmap LoadProgramIconPixmap(int index, int size)
{
    const QString file = iconFile(index);
    if (!file.isEmpty()) {
        const QPixmap p = pixmapOf(QIcon(file), size);
        if (!p.isNull())
            return p;
    }
    WriteLog("IconSets", LOG_WARN,
             QStringLiteral("Icon %1 not found or unreadable in %2").arg(index).arg(ProgramIconFolder()));
    return QPixmap();
}

int LoadProgramIcons(TImageList& l16, TImageList& lLarge, TImageList& l32, TImageList& l48, bool clear)
{
    if (clear) {
        l16 = TImageList(16);
        lLarge = TImageList(LargeIconSize());
        l32 = TImageList(32);
        l48 = TImageList(48);
    }
    int n = 0;
    for (;; ++n) {
        const QString file = iconFile(n);
        if (file.isEmpty())
            break;
        const QIcon icon(file);
        l16.Images << pixmapOf(icon, l16.Size);
        lLarge.Images << pixmapOf(icon, lLarge.Size);
        l32.Images << pixmapOf(icon, l32.Size);
        l48.Images << pixmapOf(icon, l48.Size);
    }
    return n;
}

void AddIconFromFile(const QString& file, TImageList& a, TImageList& b, TImageList& c, TImageList& d)
{
    QImageReader reader(file);
    if (!reader.canRead())
        throw EMelomark(QStringLiteral("\"%1\" is no picture that can be read (%2)").arg(file, reader.errorString()));
    QIcon icon(file);
    const QPixmap small = icon.pixmap(16, 16);
    if (small.isNull())
        throw EMelomark(QStringLiteral("Icon does not provide resolution 16x16"));
    a.Images << small;
    for (TImageList* l : {&b, &c, &d})
        l->Images << icon.pixmap(l->Size, l->Size);
}

int LoadUserIcons(TImageList& l16, TImageList& l22, TImageList& l32, TImageList& l48)
{
    const QString folder = GetApplicationDataFolder() + QStringLiteral("UserIcons");
    const QString section = QStringLiteral("UserIcons");
    QDir().mkpath(folder);
    QSet<QString> seen;
    QStringList remembered;
    int added = 0;
    auto take = [&](const QString& path) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        const QString key = path.toUpper();
        if (seen.contains(key))
            return;
        seen.insert(key);
        try {
            AddIconFromFile(path, l16, l22, l48, l32);
            remembered << path;
            ++added;
        } catch (const std::exception& e) {
            WriteLog("IconSets", LOG_WARN, QStringLiteral("User icon skipped: %1").arg(QString::fromUtf8(e.what())));
        }
    };
    const int count = RegistryReadIntegerDefault(section, QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i)
        take(RegistryReadStringDefault(section, QStringLiteral("Item%1").arg(i), QString()));
    const QStringList files = QDir(folder).entryList(
        {QStringLiteral("*.ico"), QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        take(folder + QLatin1Char('/') + f);
    try {
        // Paths are kept as found: upper-casing them would break them on a
        // case-sensitive file system.
        std::sort(remembered.begin(), remembered.end(),
                  [](const QString& x, const QString& y) { return x.toUpper() < y.toUpper(); });
        RegistryDeleteKey(section);
        RegistryWriteInteger(section, QStringLiteral("Count"), int(remembered.size()));
        for (int i = 0; i < remembered.size(); ++i)
            RegistryWriteString(section, QStringLiteral("Item%1").arg(i), remembered[i]);
    } catch (const std::exception& e) {
        LogException("IconSets", QStringLiteral("Loading user icons failed"), &e);
    }
    return added;
}
