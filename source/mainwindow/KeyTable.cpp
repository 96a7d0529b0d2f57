/*
 * Translates a key press into the name of a command, from the key, the modifiers, the focus and
 * the window's state, and runs nothing itself. Decide checks the blocking states first, then the
 * playlist tree's redirection, then the special keys, and hands what is left of the Ctrl+letter
 * keys to DecideLetter. The first matching test wins, so the order of the tests is part of the
 * table. A decision also says whether the key is consumed, which is separate from whether it names
 * a command.
 */
#include "mainwindow/KeyTable.h"

namespace keytable {

namespace {

// An empty command with consumed set swallows the key: nothing is named to run, yet the key counts
// as handled.
TKeyDecision Run(const QString& command, bool consumed = true) { return {command, consumed}; }
TKeyDecision Pass() { return {}; }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The Ctrl+letter rows (the characters of the window's key preview).
TKeyDecision DecideLetter(int key, bool shift, bool alt, TKeyFocus focus, const TKeyState& st)
{
    const bool tree = focus == kfTree, list = focus == kfList;
    switch (key) {
    case Qt::Key_H:
        return Run(shift ? QStringLiteral("popup:mnLibrary3") : QStringLiteral("popup:mnLibrary"));
    case Qt::Key_K:
        return Run(QStringLiteral("acFingerprintSearch"));
    case Qt::Key_B:
        return Run(shift ? QStringLiteral("acMultiPicEditor") : QStringLiteral("acCleanTitles"));
    case Qt::Key_L:
        // In the search box Ctrl+L, Ctrl+E and Ctrl+P belong to the result popup. While it is
        // hidden they are swallowed, so they do not fall through to the rows for the tree, the
        // list or playback.
        if (focus == kfSearchBox)
            return Run(st.ResultPopupVisible ? QStringLiteral("result-send-end") : QString());
        if (tree)
            return Run(shift ? QStringLiteral("popup-tree:mnLibrary7") : QStringLiteral("popup-tree:mnLibrary1"));
        if (list)
            return Run(shift ? QStringLiteral("popup-list:mnLibrary7") : QStringLiteral("popup-list:mnLibrary2"));
        return Pass();
    case Qt::Key_U:
        return Run(QStringLiteral("acTagUserCatalog"));
    case Qt::Key_W:
        if (shift)
            return Run(QStringLiteral("tag-remove"));
        return Run(alt ? QStringLiteral("tag-set") : QStringLiteral("tag-add"));
    case Qt::Key_E:
        if (focus == kfSearchBox)
            return Run(st.ResultPopupVisible ? QStringLiteral("result-send-next") : QString());
        // With Shift just the list has a command, and that one leaves the key unconsumed; Shift in
        // the tree passes.
        if (!shift && (tree || list))
            return Run(tree ? QStringLiteral("popup-tree:mnDirectory1") : QStringLiteral("popup-list:mnDirectory2"));
        if (shift && list)
            return Run(QStringLiteral("popup-list:mnExternalPlayer2"), false);
        return Pass();
    case Qt::Key_G:
        if (tree || list)
            return Run(tree ? QStringLiteral("popup-tree:mnTags1") : QStringLiteral("popup-list:mnTags2"));
        return Pass();
    case Qt::Key_P:
        if (focus == kfSearchBox)
            return Run(st.ResultPopupVisible ? QStringLiteral("result-play-first") : QString());
        // Shift is tested before Alt, so Ctrl+Shift+Alt+P still queues the track, while Ctrl+Alt+P
        // passes.
        if (shift)
            return Run(QStringLiteral("acPlayAsNextTrack"));
        if (!alt)
            return Run(QStringLiteral("acPlayFile"), false);
        return Pass();
    case Qt::Key_I:
        if (shift || alt)
            return Pass();
        if (tree || list)
            return Run(tree ? QStringLiteral("popup-tree:mnPlaylist1") : QStringLiteral("popup-list:mnPlaylist2"));
        return Pass();
    case Qt::Key_R:
        if (shift)
            return Run(QStringLiteral("acRegex"), false);
        // The file-system view turns the send menu into a move to a folder, for the tree and the
        // list alike. Outside these two the key passes unless Shift is held.
        if (tree)
            return st.FileSystemView ? Run(QStringLiteral("move-to-folder"), false) : Run(QStringLiteral("popup-tree:Sendenan1"));
        if (list)
            return st.FileSystemView ? Run(QStringLiteral("move-to-folder"), false)
                                     : Run(QStringLiteral("popup-list:mnSendTracksToFolder"));
        return Pass();
    case Qt::Key_T:
        // The tree asks whether its menu entry is enabled and lets the key pass when it is not;
        // the list makes no such test.
        if (!shift && tree)
            return st.IsEnabled(QStringLiteral("mnTreeSendToArtist")) ? Run(QStringLiteral("move-tree-nodes")) : Pass();
        if (!shift && list)
            return Run(QStringLiteral("move-list-titles"));
        if (shift && tree)
            return Run(QStringLiteral("popup-tree:mnTools1"), false);
        if (shift && list)
            return Run(QStringLiteral("popup-list:mnTools2"), false);
        return Pass();
    default:
        return Pass();
    }
}

} // namespace

// Names the keys the playlist tree keeps for itself: navigation, editing, the bare modifiers and
// F1. Decide sends every other key to the playlist filter. Modifiers are not looked at, so with
// the tree focused Ctrl+P goes to the filter as well and does not play.
bool IsPlaylistTreePassThrough(int key)
{
    switch (key) {
    case Qt::Key_Backspace: case Qt::Key_Clear: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Shift:
    case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Escape: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
    case Qt::Key_Print: case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Meta: case Qt::Key_Super_L:
    case Qt::Key_Super_R: case Qt::Key_F1:
        return true;
    default:
        return false;
    }
}

// Finds the row to focus next, counting visible rows alone; -1 means that none is visible. With
// rows 0, 2, 3 and 5 visible, one step down from 5 wraps to 0 and one step up from 0 wraps to 5. A
// page does not wrap: three rows down from 0 goes over 2 and 3 to 5, and a longer page stops there
// too. A focused index outside the list counts as no focus.
int PlaylistTarget(const QList<bool>& visible, int focused, int direction, int pageRows)
{
    const int count = int(visible.size());
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i)
        if (visible.at(i)) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return -1;
    // A direction of 0 counts as down.
    const int step = direction < 0 ? -1 : 1;
    // The visible entry next to row in the direction, or -1.
    auto next = [&](int row) {
        // The search starts beside row, so row itself may be hidden, as when a filter has just
        // removed the focused entry.
        for (int i = row + step; i >= 0 && i < count; i += step)
            if (visible.at(i))
                return i;
        return -1;
    };
    const bool hasFocus = focused >= 0 && focused < count;
    if (pageRows <= 0) {
        // Without a focus the first visible row is taken, even for a step up.
        if (!hasFocus)
            return first;
        const int n = next(focused);
        if (n >= 0)
            return n;
        return step < 0 ? last : first;
    }
    // Without a focus the first visible row already counts as one of the page's rows: with 0, 2, 3
    // and 5 visible, a page of three down ends on 3.
    int row = hasFocus ? next(focused) : first;
    if (row < 0)
        return step < 0 ? first : last;
    for (int i = 1; i < pageRows; ++i) {
        const int n = next(row);
        if (n < 0)
            return step < 0 ? first : last;
        row = n;
    }
    return row;
}

// Qt reports the shifted character instead of the digit, so Ctrl+Shift+2 may arrive as "@" or as a
// double quote, depending on the keyboard layout. Both US and German characters are mapped back.
// Without Shift the key stays as it is, since "#" is a plain key on a German keyboard and must not
// become 3.
int NormalizeKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ShiftModifier))
        return key;
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: case Qt::Key_QuoteDbl: return Qt::Key_2;
    case Qt::Key_NumberSign: case Qt::Key_section: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_ParenRight: case Qt::Key_Equal: return Qt::Key_0;
    default: return key;
    }
}

TKeyDecision Decide(int qtKey, Qt::KeyboardModifiers modifiers, TKeyFocus focus, const TKeyState& st)
{
    // A disabled or blocked window gets no command from any key, so this stands before all other
    // tests.
    if (!st.WindowEnabled || st.Blocked)
        return Pass();
    const int key = NormalizeKey(qtKey, modifiers);
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier, alt = modifiers & Qt::AltModifier;
    const bool treeOrList = focus == kfTree || focus == kfList;

    // Stands before the shortcuts: in the playlist tree letters, digits and F2 to F12 go to the
    // filter, even with Ctrl. Moved further down, it would let Ctrl+1 set a rating from there.
    if (focus == kfPlaylistTree && !IsPlaylistTreePassThrough(key))
        return Run(QStringLiteral("redirect-playlist-filter"));
    if (key == Qt::Key_F2 && ctrl)
        return Run(QStringLiteral("toggle-folder-checkboxes"), false);

    // Both Enter keys end in this block, so the switch below has no case for them.
    if (IsEnter(key)) {
        if (focus == kfPlaylistFilter)
            return Run(QStringLiteral("reset-playlist-filter-focus-tree"));
        if (alt && focus == kfTree)
            return Run(QStringLiteral("acFolderProperties"));
        if (alt && focus == kfList)
            return Run(QStringLiteral("acTitleProperties"));
        return Pass();
    }
    switch (key) {
    case Qt::Key_Escape:
        if (treeOrList)
            return Run(QStringLiteral("cancel-cut-copy"), false);
        if (focus == kfSearchBox && st.ResultPopupExists)
            return Run(QStringLiteral("close-result-popup"));
        if (focus == kfQuickSearchEdit)
            return Run(shift ? QStringLiteral("quicksearch-clear") : QStringLiteral("quicksearch-hide"));
        if (focus == kfTreeQuickFilter)
            return Run(QStringLiteral("reset-tree-filter"));
        if (focus == kfPlaylistFilter)
            return Run(QStringLiteral("reset-playlist-filter"));
        // Escape in the tag editor is swallowed without a command.
        if (focus == kfTagEdit)
            return Run(QString());
        return Pass();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool up = key == Qt::Key_PageUp;
        if (focus == kfSearchBox) {
            // A visible popup takes the paging keys; otherwise they ask for a lookup, provided an
            // index for it exists.
            if (st.ResultPopupVisible)
                return Run(up ? QStringLiteral("result-prev-page") : QStringLiteral("result-next-page"));
            return st.LookupIndex ? Run(QStringLiteral("lookup")) : Pass();
        }
        if (focus == kfPlaylistFilter)
            return Run(up ? QStringLiteral("playlist-page-up") : QStringLiteral("playlist-page-down"));
        if (alt && focus == kfPlaylistTree)
            return Run(up ? QStringLiteral("acPlaylistMoveTop") : QStringLiteral("acPlaylistMoveEnd"));
        return Pass();
    }
    case Qt::Key_Up:
        if (focus == kfSearchBox) {
            if (st.ResultPopupVisible)
                return Run(QStringLiteral("result-prev"));
            return st.LookupIndex ? Run(QStringLiteral("lookup"), false) : Pass();
        }
        if (focus == kfPlaylistFilter)
            return Run(QStringLiteral("playlist-up"));
        if (alt)
            return Run(QStringLiteral("acPlayPreviousTrack"));
        return Pass();
    case Qt::Key_Down:
        if (focus == kfSearchBox) {
            if (st.ResultPopupVisible)
                return Run(QStringLiteral("result-next"));
            return st.LookupIndex ? Run(QStringLiteral("lookup")) : Pass();
        }
        if (focus == kfPlaylistFilter)
            return Run(QStringLiteral("playlist-down"));
        if (ctrl)
            return Run(QStringLiteral("acPlayNextTrack"));
        return Pass();
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!alt)
            return Pass();
        const QString side = key == Qt::Key_Left ? QStringLiteral("L") : QStringLiteral("R");
        // Shift matters just together with Ctrl: Alt+Left and Shift+Alt+Left both give acSkip15L,
        // Ctrl+Alt+Left gives acSkip60L and Ctrl+Shift+Alt+Right gives acSkip300R.
        if (!ctrl)
            return Run(QStringLiteral("acSkip15") + side);
        return Run((shift ? QStringLiteral("acSkip300") : QStringLiteral("acSkip60")) + side);
    }
    case Qt::Key_Insert:
        if (shift && st.LibraryHighlighted)
            return Run(QStringLiteral("library-add"));
        return Pass();
    case Qt::Key_Delete:
        // The playlist and CD trees come first, so Shift changes nothing there. For the tree and
        // the list the highlighted library must be tested before the plain deletions, or
        // Shift+Delete would delete titles; with no library highlighted it does fall through to
        // them.
        if (focus == kfPlaylistTree)
            return Run(QStringLiteral("playlist-remove"));
        if (focus == kfCDTree)
            return Run(QStringLiteral("cd-delete"));
        if (shift && treeOrList && st.LibraryHighlighted)
            return Run(QStringLiteral("library-remove"));
        if (focus == kfTree)
            return Run(QStringLiteral("acDeleteTree"));
        if (focus == kfList)
            return Run(QStringLiteral("acDeleteList"));
        return Pass();
    case Qt::Key_0:
        if (ctrl)
            return Run(shift ? QStringLiteral("highlight-none") : QStringLiteral("select-all-libraries"));
        return Pass();
    case Qt::Key_1: case Qt::Key_2: case Qt::Key_3: case Qt::Key_4:
        // Each digit is worth 20 and Shift adds 10: Ctrl+3 gives "rating:60", Ctrl+Shift+3 gives
        // "rating:70". The formula would make 110 of Ctrl+Shift+5, so 5 has a case of its own.
        if (ctrl)
            return Run(QStringLiteral("rating:%1").arg((key - Qt::Key_0) * 20 + (shift ? 10 : 0)));
        return Pass();
    case Qt::Key_5:
        if (ctrl)
            return Run(shift ? QStringLiteral("cancel-edit") : QStringLiteral("rating:100"));
        return Pass();
    case Qt::Key_F:
        if (ctrl && alt)
            return Run(QStringLiteral("reset-all-filters"));
        // Leaves the switch instead of passing, so that Ctrl+letter can still reach DecideLetter;
        // it has no row for F, so Ctrl+F passes in the end.
        break;
    case Qt::Key_O:
        if (ctrl)
            return Run(QStringLiteral("acAdjustTags"));
        break;
    case Qt::Key_W:
        // Tested ahead of DecideLetter, where Shift comes first: Ctrl+Shift+Alt+W sets the tag
        // here and would remove it there.
        if (ctrl && alt)
            return Run(QStringLiteral("tag-set"));
        break;
    case Qt::Key_F3:
        if (ctrl)
            return Run(QStringLiteral("page:B"));
        return Run(shift ? QStringLiteral("page:C") : QStringLiteral("page:A"));
    case Qt::Key_F4:
        // Both rows need an action to repeat; with another focus, F4 passes even when there is
        // one.
        if (st.RepeatAction && focus == kfList)
            return Run(QStringLiteral("repeat:list"));
        if (st.RepeatAction && focus == kfTree)
            return Run(QStringLiteral("repeat:tree"));
        return Pass();
    case Qt::Key_F6: {
        if (ctrl)
            return Run(QStringLiteral("acResetReviewed"));
        const QString mark = shift ? QStringLiteral("acReviewAndComplete") : QStringLiteral("acReview");
        // Makes F6 a toggle: once the mark is disabled and the reset is enabled, the same key
        // resets. When both are disabled, the mark is named all the same.
        if (st.IsEnabled(QStringLiteral("acResetReviewed")) && !st.IsEnabled(mark))
            return Run(QStringLiteral("acResetReviewed"));
        return Run(mark);
    }
    case Qt::Key_F7:
        if (ctrl)
            return Run(QStringLiteral("acAlbumProperties"));
        return Pass();
    case Qt::Key_F11:
        return Run(QStringLiteral("album-info"));
    case Qt::Key_F12:
        return Run(QStringLiteral("cancel-edit"), false);
    case Qt::Key_Space:
        if (ctrl)
            return Run(QStringLiteral("library-info"));
        return Pass();
    default:
        break;
    }
    // Qt's letter codes run without a gap from A to Z, so the range test suffices. Letters without
    // Ctrl pass, which leaves ordinary typing to the focused control.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return DecideLetter(key, shift, alt, focus, st);
    return Pass();
}

} // namespace keytable
