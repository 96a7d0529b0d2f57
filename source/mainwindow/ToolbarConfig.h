#pragma once
// The stored tool-bar and short-cut configuration of a window's actions:
// "Storage\ActionShortcuts\<name>\" holds per action its short-cut (low byte
// the virtual key, +0x2000 Shift, +0x4000 Ctrl, +0x8000 Alt) and, as
// "IIDX2#<action>", its image index; "Storage\Toolbar\<bar>\" holds Count and
// the texts "Action<n>" (an action name or "*" for a separator).
#include <QHash>
#include <QKeyCombination>
#include <QString>
#include <QStringList>

namespace toolbarcfg {

struct TStoredAction {
    bool HasShortcut = false;
    // QKeyCombination() when the stored value clears the short-cut.
    QKeyCombination Shortcut;
    int Image = -1; // -1 unchanged
};

// The Qt key of an encoded short-cut; false for values out of range or with
// an unknown virtual key. 0 gives an empty combination (no short-cut).
bool DecodeShortcut(int value, QKeyCombination& key);
// The stored values of the named actions; actions without a usable value are left out.
QHash<QString, TStoredAction> LoadToolbarConfig(const QString& name, const QStringList& actionNames);
// The tool bar's entries: names that exist among actionNames, "*" for separators.
QStringList LoadToolbar(const QString& bar, const QStringList& actionNames);
// The width of a cool-bar band: its buttons, 8 per separator and 2.
int BandWidth(int visibleButtons, int visibleSeparators, int buttonWidth);

} // namespace toolbarcfg
