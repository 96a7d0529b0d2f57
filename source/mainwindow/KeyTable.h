#pragma once
// The main window's key table: which command a key (with its modifiers and
// the focused control) stands for, and whether the focused control still
// receives the key. The keys come from the Qt key event; the window carries
// the commands out.
#include <QList>
#include <QString>
#include <Qt>
#include <functional>

namespace keytable {

enum TKeyFocus {
    kfOther = 0,
    kfTree,
    kfList,
    kfPlaylistTree,
    kfPlaylistFilter,
    kfSearchBox,
    kfQuickSearchEdit,
    kfCDTree,
    kfTreeQuickFilter, // the tree's quick-filter edit
    kfTagEdit          // the user-tag edit of the track details
};

struct TKeyState {
    bool WindowEnabled = true;
    // A job has stored and disabled the window's controls, or a modal dialog is open.
    bool Blocked = false;
    bool ResultPopupExists = false;
    bool ResultPopupVisible = false;
    bool LookupIndex = false;
    bool LibraryHighlighted = false;
    bool FileSystemView = false;
    bool RepeatAction = false;
    // Whether an action or a menu entry is enabled (unset: all are).
    std::function<bool(const QString& name)> Enabled;
    bool IsEnabled(const QString& name) const { return !Enabled || Enabled(name); }
};

// Command: an action name ("ac...") to run, one of the window's own verbs,
// or empty. A verb "popup:ENTRY" shows the children of a menu entry after
// the view's context menu was prepared ("popup-tree:", "popup-list:").
struct TKeyDecision {
    QString Command;
    bool Consumed = false;
    bool operator==(const TKeyDecision& o) const { return Command == o.Command && Consumed == o.Consumed; }
};

// A key that only reaches the playlist tree; every other key goes to its filter.
bool IsPlaylistTreePassThrough(int qtKey);
// The digit of a shifted digit key ("!" for 1 and the like on US and German
// layouts), else the key itself.
int NormalizeKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The playlist entry that Up, Down, Page Up or Page Down in the playlist
// filter selects: visible holds one flag per entry, focused is the focused
// entry (-1: none), direction -1 or +1, pageRows the rows of one page (0 for a
// single step). Single steps wrap around; pages stop at the first or the last
// visible entry. -1 when no entry is visible.
int PlaylistTarget(const QList<bool>& visible, int focused, int direction, int pageRows);
// Key-down rows (virtual keys) and then the Ctrl+letter rows.
TKeyDecision Decide(int qtKey, Qt::KeyboardModifiers modifiers, TKeyFocus focus, const TKeyState& state);

} // namespace keytable
