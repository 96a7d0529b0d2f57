#pragma once
// Menu entries as plain trees, and the folder chooser's tree: flat with at
// most 20 folders, else grouped by the leading characters the folder names
// share. Windows turn the entries into menu actions.
#include <QList>
#include <QString>

struct TMenuEntry {
    QString Caption;
    QString Hint;
    int Tag = 0;
    int Image = -1;
    bool Enabled = true;
    bool Separator = false;
    QList<TMenuEntry> Children;

    static TMenuEntry MakeSeparator()
    {
        TMenuEntry e;
        e.Separator = true;
        return e;
    }
};

namespace menufill {

// "&" doubled (a menu caption shows the text as it is).
QString MenuEscape(const QString& text);

struct TFolderItem {
    int ID = -1;
    QString Name;
    bool Sampler = false;
};

// The folder entries of a move-to-folder menu (folders ordered by name):
// flat with at most 20 folders, else grouped by leading characters. Entries
// carry the folder id as Tag and image 8; groups Tag -1.
QList<TMenuEntry> BuildFolderEntries(const QList<TFolderItem>& folders);

} // namespace menufill
