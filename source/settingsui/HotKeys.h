#pragma once
// The player's hot keys while the main window has the focus (a desktop
// without global key grabs gives no other way): seven keys read from the
// settings group "Settings\Hotkeys\<name>" (values VK and Modifiers with the
// bits 1 Shift, 2 Ctrl, 4 Alt, 8 Meta), or the standard media keys when the
// setting "Default" (kept in the group of HKPrev) is on.
#include <QString>
#include <Qt>

enum THotKeyModifier : int { hmShift = 1, hmCtrl = 2, hmAlt = 4, hmMeta = 8 };

struct THotKey {
    int VK = 0;        // virtual-key code, 0: none
    int Modifiers = 0; // THotKeyModifier bits
};

struct THotKeyTable {
    static constexpr int Count = 7;
    // In the order in which they are tested.
    static const char* Name(int i);     // "HKPause" …
    static const char* Action(int i);   // "acPlayFile" …
    static int StandardKey(int i);      // VK_MEDIA_PLAY_PAUSE (179) …
    bool UseDefault = true;
    THotKey Keys[Count];
    // From the settings store.
    static THotKeyTable Read();
};

// True when the key and exactly the pressed modifiers are the hot key's.
bool MatchHotKey(int virtualKey, int pressedModifiers, const THotKey& hotKey);
// The action a key press runs, or empty: with UseDefault the standard media
// keys, otherwise the first hot key in table order that matches.
QString HotKeyAction(const THotKeyTable& table, int virtualKey, int pressedModifiers);

// Windows virtual-key codes of Qt keys (letters, digits, function keys, the
// media and volume keys, and a few others); 0 for the rest.
int VirtualKeyFromQt(int qtKey);
int HotKeyModifiersFromQt(Qt::KeyboardModifiers modifiers);
// The reverse: the Qt key of a virtual-key code (0 for one VirtualKeyFromQt
// does not give) and the Qt modifiers of THotKeyModifier bits.
int QtKeyFromVirtualKey(int virtualKey);
Qt::KeyboardModifiers QtModifiersFromHotKey(int modifiers);
