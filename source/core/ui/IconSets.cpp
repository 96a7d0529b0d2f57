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
    for (const char* ext : {".png", ".svg"})
        if (QFileInfo::exists(base + QLatin1String(ext)))
            return base + QLatin1String(ext);
    return QString();
}

// Every picture of a list has the list's size: smaller pictures are scaled up.
QPixmap pixmapOf(const QIcon& icon, int size)
{
    QPixmap p = icon.pixmap(QSize(size, size));
    if (!p.isNull() && (p.width() != size || p.height() != size))
        p = p.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return p;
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
    // Icons are numbered; a number without a file keeps its place empty so
    // that every later icon stays at its own index.
    int highest = -1;
    for (const QString& f : QDir(ProgramIconFolder()).entryList({QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files)) {
        bool ok = false;
        const int n = QFileInfo(f).completeBaseName().toInt(&ok);
        if (ok && n >= 0 && n < 100000)
            highest = std::max(highest, n);
    }
    for (int n = 0; n <= highest; ++n) {
        const QString file = iconFile(n);
        const QIcon icon = file.isEmpty() ? QIcon() : QIcon(file);
        for (TImageList* l : {&l16, &lLarge, &l32, &l48})
            l->Images << (icon.isNull() ? QPixmap() : pixmapOf(icon, l->Size));
    }
    return highest + 1;
}

void AddIconFromFile(const QString& file, TImageList& a, TImageList& b, TImageList& c, TImageList& d)
{
    QImageReader reader(file);
    if (!reader.canRead())
        throw EMelomark(QStringLiteral("\"%1\" is no picture that can be read (%2)").arg(file, reader.errorString()));
    QIcon icon(file);
    const QPixmap small = pixmapOf(icon, 16);
    if (small.isNull())
        throw EMelomark(QStringLiteral("Icon does not provide resolution 16x16"));
    a.Images << small;
    for (TImageList* l : {&b, &c, &d})
        l->Images << pixmapOf(icon, l->Size);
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
