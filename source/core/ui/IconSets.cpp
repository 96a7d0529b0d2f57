/*
 * Finds pictures by icon number and serves them as single icons, as icons loaded on first use, or
 * as image lists in four sizes. A single lookup tries the shipped file first, then the desktop
 * theme, and on a miss logs one warning per number. The list loaders work from files alone:
 * LoadProgramIcons makes the position in a list equal the icon number, and LoadUserIcons appends
 * behind whatever the lists already hold. The four lists must grow together, since one index is
 * meant to pick the same icon in each of them.
 */
#include "core/ui/IconSets.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The bare number is the file name, so 8 looks for "8.png" and then "8.svg"; with both present the
// PNG wins. An empty result means that no file is shipped.
QString iconFile(int index)
{
    const QString base = ProgramIconFolder() + QLatin1Char('/') + QString::number(index);
    for (const char* ext : {".png", ".svg"})
        if (QFileInfo::exists(base + QLatin1String(ext)))
            return base + QLatin1String(ext);
    return QString();
}

// The picture of a program icon number from the desktop's icon theme (the
// Adwaita theme of Debian's adwaita-icon-theme when the desktop names none):
// the numbers of the tool bars and menus that ship no picture of their own.
QIcon themeIcon(int index)
{
    // Several numbers may share one theme name, as 147 and 182 do. A number that is not listed
    // here and has no file counts as missing.
    static const QHash<int, const char*> names = {
        {4, "document-open"},         {8, "folder"},
        {36, "folder"},               {116, "changes-prevent"},
        {180, "user-trash"},
        {20, "avatar-default"},       {31, "media-seek-forward"},
        {33, "application-exit"},     {48, "object-select"},
        {50, "dialog-warning"},       {191, "dialog-warning"},
        {56, "edit-delete"},          {63, "go-bottom"},
        {64, "edit-copy"},            {78, "document-send"},
        {82, "preferences-system"},   {89, "audio-x-generic"},
        {90, "document-properties"},  {97, "help-browser"},
        {112, "folder-music"},        {117, "media-optical"},
        {122, "view-list"},           {125, "document-new"},
        {128, "media-playback-pause"}, {129, "media-playback-start"},
        {131, "view-list"},           {144, "document-revert"},
        {146, "document-save"},       {147, "document-save-as"},
        {152, "media-skip-backward"}, {153, "media-skip-forward"},
        {162, "document-open-recent"}, {164, "media-playlist-shuffle"},
        {165, "view-sort-ascending"}, {172, "starred"},
        {173, "media-playback-stop"}, {174, "bookmark-new"},
        {178, "applications-utilities"}, {182, "document-save-as"},
        {183, "window-close"},        {184, "edit-undo"},
        {189, "go-top"},              {194, "edit-find"},
    };
    const char* name = names.value(index, nullptr);
    if (!name)
        return QIcon();
    // Runs once, at the first lookup of a listed number, and changes the search paths and theme
    // name for the whole application. A theme the desktop has set stays, unless it is "hicolor",
    // the bare fallback theme.
    static const bool themeSet = [] {
        // Offscreen and under a bare window manager no theme is named, and
        // the search paths may lack the system's icon folders.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                            QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeSet);
    const QString plain = QString::fromLatin1(name);
    for (const QString& n : {plain, plain + QStringLiteral("-symbolic")}) {
        const QIcon icon = QIcon::fromTheme(n);
        // An icon object can exist without yielding any picture, so a small rendering is the real
        // test before the symbolic variant is tried.
        if (!icon.isNull() && !icon.pixmap(16, 16).isNull())
            return icon;
    }
    return QIcon();
}

// A missing icon is told once per run, not at every paint that asks for it.
void warnMissingIcon(int index)
{
    static QMutex lock;
    static QSet<int> told;
    {
        // The lock covers only the set; the log line is written after it is released, so logging
        // never happens while other threads wait here.
        QMutexLocker guard(&lock);
        if (told.contains(index))
            return;
        told.insert(index);
    }
    WriteLog("IconSets", LOG_WARN, QStringLiteral("Icon %1 not found or unreadable in %2").arg(index).arg(ProgramIconFolder()));
}

// Every picture of a list has the list's size: smaller pictures are scaled up.
QPixmap pixmapOf(const QIcon& icon, int size)
{
    // QIcon hands out at most the size it has, so a 16 pixel picture asked for at 24 comes back at
    // 16 and is enlarged here. The aspect ratio is kept: 16 × 8 asked for at 48 becomes 48 × 24. A
    // null pixmap passes through unchanged.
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
    // Kept for the life of the process, so a changed setting takes effect at the next start and
    // lists built at different times agree on their size.
    static const int size =
        RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("UseLegacyIcons"), false) ? 22 : 24;
    return size;
}

QIcon ExtractProgramIcon(int index)
{
    const QString file = iconFile(index);
    if (!file.isEmpty()) {
        QIcon icon(file);
        // A file that is present but cannot be drawn falls through to the theme icon.
        if (!icon.isNull() && !icon.pixmap(16, 16).isNull())
            return icon;
    }
    const QIcon themed = themeIcon(index);
    if (!themed.isNull())
        return themed;
    warnMissingIcon(index);
    return QApplication::windowIcon();
}

bool ProgramIconExists(int index)
{
    // Tests only that a shipped file is present, without decoding it; a theme icon, by contrast,
    // is rendered once as a check.
    return !iconFile(index).isEmpty() || !themeIcon(index).isNull();
}

QPixmap LoadProgramIconPixmap(int index, int size)
{
    const QString file = iconFile(index);
    if (!file.isEmpty()) {
        const QPixmap p = pixmapOf(QIcon(file), size);
        if (!p.isNull())
            return p;
    }
    const QIcon themed = themeIcon(index);
    if (!themed.isNull())
        return pixmapOf(themed, size);
    warnMissingIcon(index);
    return QPixmap();
}

namespace {

// Stands for QIcon(LoadProgramIconPixmap(index, size)) and builds that icon
// on first use; every question goes to it.
class TProgramIconEngine : public QIconEngine {
public:
    TProgramIconEngine(int index, int size) : m_index(index), m_size(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().actualSize(size, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    // Before the first load this answers false without reading the file, otherwise merely asking
    // would undo the delay. ProgramIconOnDemand builds an engine only for numbers that passed
    // ProgramIconExists.
    bool isNull() override { return m_loaded && m_icon.isNull(); }
    // A copy made after loading takes the finished icon along; one made before loads its own.
    QIconEngine* clone() const override { return new TProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("TProgramIconEngine"); }

private:
    const QIcon& icon()
    {
        if (!m_loaded) {
            // Set before the attempt, so a picture that fails to load is not read again at each
            // paint.
            m_loaded = true;
            const QPixmap p = LoadProgramIconPixmap(m_index, m_size);
            if (!p.isNull())
                m_icon = QIcon(p);
        }
        return m_icon;
    }

    int m_index;
    int m_size;
    bool m_loaded = false;
    QIcon m_icon;
};

} // namespace

QIcon ProgramIconOnDemand(int index, int size)
{
    if (!ProgramIconExists(index))
        return QIcon();
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new TProgramIconEngine(index, size));
}

int LoadProgramIcons(TImageList& l16, TImageList& lLarge, TImageList& l32, TImageList& l48, bool clear)
{
    // Without clear the pictures are appended, so list position and icon number agree only if the
    // lists were empty before.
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
        // Names that are not plain numbers are ignored, and the upper bound keeps one stray file
        // with a huge number from filling the lists with empty places.
        if (ok && n >= 0 && n < 100000)
            highest = std::max(highest, n);
    }
    // With only "0.png" and "3.svg" present, highest is 3: each list gains four entries, 1 and 2
    // being null pixmaps, and the result is 4. An empty folder leaves highest at -1, so nothing is
    // added and the result is 0.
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
    // Both checks come before the first append, so a rejected file leaves all four lists untouched
    // and equally long.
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
    // The path is marked as seen before it is loaded, so a broken picture that is both in the
    // stored list and in the folder is tried and logged once. Only files that loaded enter the
    // remembered list.
    auto take = [&](const QString& path) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        const QString key = path.toUpper();
        if (seen.contains(key))
            return;
        seen.insert(key);
        try {
            // The order of the last three lists does not matter here, as each is filled at its own
            // Size.
            AddIconFromFile(path, l16, l22, l48, l32);
            remembered << path;
            ++added;
        } catch (const std::exception& e) {
            WriteLog("IconSets", LOG_WARN, QStringLiteral("User icon skipped: %1").arg(QString::fromUtf8(e.what())));
        }
    };
    // Stored paths may point outside the folder; those that no longer exist are passed over
    // silently and drop out of the list written below.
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
        // The old section goes first, because writing three items over five would leave Item3 and
        // Item4 behind.
        RegistryDeleteKey(section);
        RegistryWriteInteger(section, QStringLiteral("Count"), int(remembered.size()));
        for (int i = 0; i < remembered.size(); ++i)
            RegistryWriteString(section, QStringLiteral("Item%1").arg(i), remembered[i]);
    } catch (const std::exception& e) {
        // A failure to save the list is only logged; the icons already added stay and are counted
        // in the result.
        LogException("IconSets", QStringLiteral("Loading user icons failed"), &e);
    }
    return added;
}
