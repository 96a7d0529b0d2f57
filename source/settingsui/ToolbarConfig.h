#pragma once
// The stored tool-bar and short-cut configuration of a window's actions:
// "Storage\ActionShortcuts\<name>\" holds per action its short-cut (low byte
// the virtual key, +0x2000 Shift, +0x4000 Ctrl, +0x8000 Alt) and, as
// "IIDX2#<action>", its image index; "Storage\Toolbar\<bar>\" holds Count and
// the texts "Action<n>" (an action name or "*" for a separator).
#include <QHash>
#include <QList>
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
// The stored code of a key: -1 when the key cannot be stored (a key or
// modifier the code has no place for). An empty combination gives 0.
int EncodeShortcut(QKeyCombination key);
// The stored values of the named actions; actions without a usable value are left out.
QHash<QString, TStoredAction> LoadToolbarConfig(const QString& name, const QStringList& actionNames);
// The tool bar's entries: names that exist among actionNames, "*" for separators.
QStringList LoadToolbar(const QString& bar, const QStringList& actionNames);
// One button of a stored tool bar: an action's name with its image index, or
// a separator ("*", image -1).
struct TToolbarEntry {
    QString Action;
    int ImageIndex = -1;
};
// Writes Count, "Action<n>" and "ActionImageIndex2<n>" of the bar; values of
// higher numbers from earlier saves stay (Count hides them). Raises as the
// store's writes do.
void SaveToolbar(const QString& bar, const QList<TToolbarEntry>& entries);
// One action's short-cut code and image index as SaveShortcuts writes them.
struct TShortcutEntry {
    QString Action;
    int ShortCut = 0;
    int ImageIndex = -1;
};
// Writes the value named after each action (its short-cut code) and
// "IIDX2#<action>" (its image index) under "Storage\ActionShortcuts\<name>".
void SaveShortcuts(const QString& name, const QList<TShortcutEntry>& entries);
// The width of a cool-bar band: its buttons, 8 per separator and 2.
int BandWidth(int visibleButtons, int visibleSeparators, int buttonWidth);

} // namespace toolbarcfg
