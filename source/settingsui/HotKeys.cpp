/*
 * Turns a key press into the name of the action to run. A Qt key and its modifiers are translated
 * to a virtual-key code and hm bits, then tested against a THotKeyTable read from the settings;
 * the first hit in the order of the fixed table gives the action. That table supplies names,
 * actions and standard codes alike, so an index means the same key everywhere. The reverse
 * translations lead from a stored code and its bits back to Qt values.
 */
#include "settingsui/HotKeys.h"

#include "core/Registry.h"

namespace {
struct TEntry {
    const char* Name;
    const char* Action;
    int Standard;
};
// A row's index is also the index into THotKeyTable::Keys, and the row order decides which action
// wins when two hot keys are equal.
const TEntry kTable[THotKeyTable::Count] = {
    {"HKPause", "acPlayFile", 179},      {"HKStop", "acStopPlaying", 178},      {"HKVolUp", "acIncreaseVolume", 175},
    {"HKVolDn", "acDecreaseVolume", 174}, {"HKMute", "acMute", 173},            {"HKNext", "acPlayNextTrack", 176},
    {"HKPrev", "acPlayPreviousTrack", 177},
};
} // namespace

// An index out of range gives an empty string, not a null pointer, so the result can go straight
// into a QString.
const char* THotKeyTable::Name(int i) { return i >= 0 && i < Count ? kTable[i].Name : ""; }
const char* THotKeyTable::Action(int i) { return i >= 0 && i < Count ? kTable[i].Action : ""; }
int THotKeyTable::StandardKey(int i) { return i >= 0 && i < Count ? kTable[i].Standard : 0; }

THotKeyTable THotKeyTable::Read()
{
    THotKeyTable t;
    // The settings model keeps the switch beside the last key.
    t.UseDefault = RegistryReadBoolDefault(QStringLiteral("Settings\\Hotkeys\\HKPrev"), QStringLiteral("Default"), true);
    // The user's keys are read even with UseDefault on; a missing one stays 0 and matches nothing.
    for (int i = 0; i < Count; ++i) {
        const QString group = QStringLiteral("Settings\\Hotkeys\\") + QLatin1String(kTable[i].Name);
        t.Keys[i].VK = RegistryReadIntegerDefault(group, QStringLiteral("VK"), 0);
        t.Keys[i].Modifiers = RegistryReadIntegerDefault(group, QStringLiteral("Modifiers"), 0);
    }
    return t;
}

bool MatchHotKey(int virtualKey, int pressedModifiers, const THotKey& hotKey)
{
    // VirtualKeyFromQt gives 0 for a key it does not know; without the first test such a key would
    // match an unassigned hot key.
    if (hotKey.VK == 0 || hotKey.VK != virtualKey)
        return false;
    // Equality, not a bit test: a hot key with Ctrl (2) does not fire on Ctrl+Shift (3).
    return pressedModifiers == hotKey.Modifiers;
}

QString HotKeyAction(const THotKeyTable& table, int virtualKey, int pressedModifiers)
{
    for (int i = 0; i < THotKeyTable::Count; ++i) {
        // The standard keys ignore modifiers: code 179 runs acPlayFile with Shift held too.
        if (table.UseDefault ? virtualKey == kTable[i].Standard : MatchHotKey(virtualKey, pressedModifiers, table.Keys[i]))
            return QLatin1String(kTable[i].Action);
    }
    return QString();
}

int VirtualKeyFromQt(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    // F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_VolumeMute: return 173;
    case Qt::Key_VolumeDown: return 174;
    case Qt::Key_VolumeUp: return 175;
    case Qt::Key_MediaNext: return 176;
    case Qt::Key_MediaPrevious: return 177;
    case Qt::Key_MediaStop: return 178;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause: return 179;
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
    case Qt::Key_Pause: return 0x13;
    default: return 0;
    }
}

int HotKeyModifiersFromQt(Qt::KeyboardModifiers modifiers)
{
    int m = 0;
    if (modifiers & Qt::ShiftModifier)
        m |= hmShift;
    if (modifiers & Qt::ControlModifier)
        m |= hmCtrl;
    if (modifiers & Qt::AltModifier)
        m |= hmAlt;
    if (modifiers & Qt::MetaModifier)
        m |= hmMeta;
    return m;
}

int QtKeyFromVirtualKey(int virtualKey)
{
    if (virtualKey <= 0)
        return 0;
    // The table of VirtualKeyFromQt read backwards: every Qt key it knows
    // maps to one code, the first Qt key of a code wins.
    static const int kCandidates[] = {Qt::Key_VolumeMute, Qt::Key_VolumeDown, Qt::Key_VolumeUp, Qt::Key_MediaNext,
                                      Qt::Key_MediaPrevious, Qt::Key_MediaStop, Qt::Key_MediaPlay, Qt::Key_Space,
                                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up,
                                      Qt::Key_Right, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Pause};
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return Qt::Key_A + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return Qt::Key_0 + (virtualKey - '0');
    // 0x87 is F24: 0x70 + 23.
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return Qt::Key_F1 + (virtualKey - 0x70);
    // Codes come from VirtualKeyFromQt itself, so a key added there needs only an entry in the
    // candidates. Code 179 gives Key_MediaPlay, though three Qt keys map to it.
    for (int key : kCandidates)
        if (VirtualKeyFromQt(key) == virtualKey)
            return key;
    return 0;
}

Qt::KeyboardModifiers QtModifiersFromHotKey(int modifiers)
{
    Qt::KeyboardModifiers m;
    if (modifiers & hmShift)
        m |= Qt::ShiftModifier;
    if (modifiers & hmCtrl)
        m |= Qt::ControlModifier;
    if (modifiers & hmAlt)
        m |= Qt::AltModifier;
    if (modifiers & hmMeta)
        m |= Qt::MetaModifier;
    return m;
}
