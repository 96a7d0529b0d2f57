#pragma once
// The stored choices of the file-system view (the view "as in the file
// manager"): whether the warning about large libraries and the hint about
// changes taking effect at once are no longer shown, and whether the tree
// shows the files of a folder beneath it. Kept in the library's table of
// settings (section Settings).
#include <QString>

struct TFileSystemViewOptions {
    bool SuppressWarning = false; // SuppressFilesystemViewWarning
    bool SuppressHint = false;    // SuppressFilesystemViewHint
    bool ShowChildItems = true;   // ShowChildItems

    static TFileSystemViewOptions Load();
    // Each choice is made on its own.
    void SaveSuppressWarning() const;
    void SaveSuppressHint() const;
    void SaveShowChildItems() const;
    void Save() const; // all of them
};
