/*
 * Reads stored short-cuts, icon indexes and bar entries from the settings store and checks them
 * against the actions the caller names, so that a damaged or outdated store yields fewer entries
 * instead of wrong ones. LoadToolbarConfig sends each stored short-cut through DecodeShortcut,
 * which relies on VirtualKeyToQt for the key itself. Nothing is written back.
 */
#include "mainwindow/ToolbarConfig.h"

#include "core/Logging.h"
#include "core/Registry.h"

#include <QSet>

namespace toolbarcfg {

namespace {

// The largest Count read: a broken store cannot make the start read forever.
constexpr int kMaxToolbarEntries = 1000;
// Image indexes beyond this cannot name an icon of the set.
constexpr int kMaxImageIndex = 4096;

// Maps a Windows virtual key code to Qt's key code; 0 means the key is not supported, which
// DecodeShortcut turns into a refusal.
int VirtualKeyToQt(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt's key codes of digits and letters are their characters
    // F1 to F24 follow each other in both numberings, so the offset carries over: 0x74 is 4 past
    // 0x70 and gives F5.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60); // number pad digits
    switch (vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    case 0x6A: return Qt::Key_Asterisk;
    case 0x6B: return Qt::Key_Plus;
    case 0x6D: return Qt::Key_Minus;
    case 0x6F: return Qt::Key_Slash;
    case 0xBB: return Qt::Key_Plus;
    case 0xBC: return Qt::Key_Comma;
    case 0xBD: return Qt::Key_Minus;
    case 0xBE: return Qt::Key_Period;
    default: return 0;
    }
}

} // namespace

bool DecodeShortcut(int value, QKeyCombination& key)
{
    // Zero is a valid stored value, a short-cut removed on purpose, and must not reach
    // VirtualKeyToQt, whose 0 means failure.
    if (value == 0) {
        key = QKeyCombination();
        return true;
    }
    // Bits 8 to 12 belong to neither the key nor a modifier, so a value with one of them set is
    // refused. 0x4053 passes: 0x53 is S and 0x4000 adds Ctrl.
    if (value < 0 || value > 0xFFFF || (value & 0x1F00))
        return false;
    const int qt = VirtualKeyToQt(value & 0xFF);
    if (!qt)
        return false;
    Qt::KeyboardModifiers mods;
    if (value & 0x2000)
        mods |= Qt::ShiftModifier;
    if (value & 0x4000)
        mods |= Qt::ControlModifier;
    if (value & 0x8000)
        mods |= Qt::AltModifier;
    key = QKeyCombination(mods, Qt::Key(qt));
    return true;
}

QHash<QString, TStoredAction> LoadToolbarConfig(const QString& name, const QStringList& actionNames)
{
    QHash<QString, TStoredAction> result;
    const QString section = QStringLiteral("Storage\\ActionShortcuts\\") + name;
    for (const QString& action : actionNames) {
        TStoredAction a;
        // -1 marks a value that is not stored, so it stays silent; other values that cannot be
        // decoded are logged and leave HasShortcut false.
        const int sc = RegistryReadIntegerDefault(section, action, -1);
        if (sc != -1) {
            if (DecodeShortcut(sc, a.Shortcut))
                a.HasShortcut = true;
            else
                WriteLog("LoadToolbarConfig", LOG_WARN, QStringLiteral("Stored short-cut %1 of %2 is out of range").arg(QString::number(sc), action));
        }
        const int image = RegistryReadIntegerDefault(section, QStringLiteral("IIDX2#") + action, -1);
        if (image >= 0 && image < kMaxImageIndex)
            a.Image = image;
        else if (image != -1)
            WriteLog("LoadToolbarConfig", LOG_WARN, QStringLiteral("Stored image %1 of %2 is out of range").arg(QString::number(image), action));
        if (a.HasShortcut || a.Image != -1)
            result.insert(action, a);
    }
    return result;
}

QStringList LoadToolbar(const QString& bar, const QStringList& actionNames)
{
    const QString section = QStringLiteral("Storage\\Toolbar\\") + bar;
    // A negative count becomes 0, which gives an empty bar.
    const int count = qBound(0, RegistryReadIntegerDefault(section, QStringLiteral("Count"), 0), kMaxToolbarEntries);
    const QSet<QString> known(actionNames.begin(), actionNames.end());
    QStringList result;
    for (int n = 0; n < count; ++n) {
        const QString name = RegistryReadStringDefault(section, QStringLiteral("Action%1").arg(n), QString()).trimmed();
        // Separators are let through first, as "*" need not be among the known actions. Unknown
        // names are dropped without a gap, and order and repeats are kept.
        if (name == QStringLiteral("*"))
            result << name;
        else if (known.contains(name))
            result << name;
    }
    return result;
}

int BandWidth(int visibleButtons, int visibleSeparators, int buttonWidth)
{
    // 5 buttons of 23 and 2 separators give 115 + 16 + 2 = 133.
    return visibleButtons * buttonWidth + visibleSeparators * 8 + 2;
}

} // namespace toolbarcfg
