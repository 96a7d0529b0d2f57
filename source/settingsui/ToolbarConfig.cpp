/*
 * Translates key combinations to and from a stored number and keeps tool bars and short-cuts in
 * the registry. Loading distrusts what it reads: numbers are checked for range, and names are
 * accepted only if the caller knows them. Saving writes the numbers as given, so a caller runs
 * EncodeShortcut first. The load and save functions build the same section and value names and
 * must be changed together.
 */
#include "settingsui/ToolbarConfig.h"

#include "core/Logging.h"
#include "core/Registry.h"

#include <QSet>

namespace toolbarcfg {

namespace {

// The largest Count read: a broken store cannot make the start read forever.
constexpr int kMaxToolbarEntries = 1000;
// Image indexes beyond this cannot name an icon of the set.
constexpr int kMaxImageIndex = 4096;

// Gives 0 for a code without a counterpart. Number pad digits become plain digits, so the way back
// through QtToVirtualKey is not exact: 0x61 gives Key_1, which gives 0x31.
int VirtualKeyToQt(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt's key codes of digits and letters are their characters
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

// Where several codes share a Qt key, one is chosen: Plus and Minus give the main keyboard's 0xBB
// and 0xBD, Asterisk and Slash the number pad's 0x6A and 0x6F. Return and Enter share 0x0D, which
// is read back as Return.
int QtToVirtualKey(int qt)
{
    if ((qt >= Qt::Key_0 && qt <= Qt::Key_9) || (qt >= Qt::Key_A && qt <= Qt::Key_Z))
        return qt;
    if (qt >= Qt::Key_F1 && qt <= Qt::Key_F24)
        return 0x70 + (qt - Qt::Key_F1);
    switch (qt) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    default: return 0;
    }
}

} // namespace

int EncodeShortcut(QKeyCombination key)
{
    // Without a key, modifiers alone cannot be stored; only a wholly empty combination gives 0.
    if (key.key() == Qt::Key_unknown || key.key() == 0)
        return key.keyboardModifiers() == Qt::NoModifier ? 0 : -1;
    const int vk = QtToVirtualKey(int(key.key()));
    // The code has no bit for the number pad, so its mark is dropped here; otherwise the check
    // below would refuse such keys.
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    if (!vk || (mods & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return -1;
    // The virtual keys fit into the low byte, so the flags cannot collide with them. Ctrl+Shift+F5
    // is 0x74 + 0x2000 + 0x4000 = 0x6074.
    int value = vk;
    if (mods & Qt::ShiftModifier)
        value |= 0x2000;
    if (mods & Qt::ControlModifier)
        value |= 0x4000;
    if (mods & Qt::AltModifier)
        value |= 0x8000;
    return value;
}

bool DecodeShortcut(int value, QKeyCombination& key)
{
    // Zero must be handled before the key lookup, which would refuse it.
    if (value == 0) {
        key = QKeyCombination();
        return true;
    }
    // The bits 0x0100 to 0x1000 have no meaning in the code, so a value such as 0x1041 is refused
    // instead of being read as "A". On failure key stays untouched.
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
        // -1 stands for "nothing stored", so a saved -1 is read as if the value were absent,
        // without a warning.
        const int sc = RegistryReadIntegerDefault(section, action, -1);
        if (sc != -1) {
            // A stored 0 decodes successfully and sets HasShortcut with an empty combination; that
            // is how a cleared short-cut differs from one never stored.
            if (DecodeShortcut(sc, a.Shortcut))
                a.HasShortcut = true;
            else
                WriteLog("LoadToolbarConfig", LOG_WARN, QStringLiteral("Stored short-cut %1 of %2 is out of range").arg(QString::number(sc), action));
        }
        // Read independently of the short-cut, so an unusable value of one kind does not cost the
        // other. An index out of range is logged and Image stays -1.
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
    // A negative count becomes 0 and 5000 becomes 1000, so the loop stays bounded.
    const int count = qBound(0, RegistryReadIntegerDefault(section, QStringLiteral("Count"), 0), kMaxToolbarEntries);
    const QSet<QString> known(actionNames.begin(), actionNames.end());
    QStringList result;
    // Missing and unknown names are skipped, so the result can be shorter than Count and its
    // indexes need not equal the stored numbers. The order is kept, and repeated names stay.
    for (int n = 0; n < count; ++n) {
        const QString name = RegistryReadStringDefault(section, QStringLiteral("Action%1").arg(n), QString()).trimmed();
        if (name == QStringLiteral("*"))
            result << name;
        else if (known.contains(name))
            result << name;
    }
    return result;
}

void SaveToolbar(const QString& bar, const QList<TToolbarEntry>& entries)
{
    const QString section = QStringLiteral("Storage\\Toolbar\\") + bar;
    // The batch must live across all the writes, and Finish comes after the last one; a new write
    // belongs before that call.
    TRegistryWriteBatch batch;
    RegistryWriteInteger(section, QStringLiteral("Count"), int(entries.size()));
    for (int n = 0; n < entries.size(); ++n) {
        const TToolbarEntry& e = entries.at(n);
        const bool separator = e.Action == QLatin1String("*");
        RegistryWriteString(section, QStringLiteral("Action%1").arg(n), e.Action);
        // A separator gets -1 whatever image index its entry carries.
        RegistryWriteInteger(section, QStringLiteral("ActionImageIndex2%1").arg(n), separator ? -1 : e.ImageIndex);
    }
    batch.Finish();
}

void SaveShortcuts(const QString& name, const QList<TShortcutEntry>& entries)
{
    const QString section = QStringLiteral("Storage\\ActionShortcuts\\") + name;
    TRegistryWriteBatch batch;
    for (const TShortcutEntry& e : entries) {
        // An empty action would give a value without a name, and its image would land under the
        // bare prefix.
        if (e.Action.isEmpty())
            continue;
        // If an action appears twice, the later entry overwrites the earlier one.
        RegistryWriteInteger(section, e.Action, e.ShortCut);
        RegistryWriteInteger(section, QStringLiteral("IIDX2#") + e.Action, e.ImageIndex);
    }
    batch.Finish();
}

// Ten buttons of 23 with two separators need 230 + 16 + 2 = 248; an empty band still gets 2.
int BandWidth(int visibleButtons, int visibleSeparators, int buttonWidth)
{
    return visibleButtons * buttonWidth + visibleSeparators * 8 + 2;
}

} // namespace toolbarcfg
