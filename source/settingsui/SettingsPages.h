#pragma once
// The pages of the settings dialog in their fixed order: key, group, caption
// and help topic. The dialog builds its page tree from this list; the driver
// and the tests read it too.
#include <QList>
#include <QString>

struct TSettingsPageDef {
    // Internal key, never shown ("O1", "T2", "W2b", "Unscharfe Erkennung").
    const char* Key;
    // The name other windows select the page by ("tsFilenames", "TabSheet19").
    const char* Sheet;
    // The caption of the group node a page starts (empty for the following
    // pages of the group).
    const char* GroupCaption;
    // On the first page of a group: 1 = the group's pages stand at the top of
    // the tree without a group node, 2 = a group node; 0 elsewhere.
    int GroupFlag;
    const char* Caption;
    const char* HelpTopic;
};

const QList<TSettingsPageDef>& SettingsPageDefs();
// The page by key or by sheet name; nullptr when unknown.
const TSettingsPageDef* FindSettingsPage(const QString& keyOrSheet);
// The translated captions.
QString SettingsPageCaption(const TSettingsPageDef& page);
QString SettingsGroupCaption(const TSettingsPageDef& page);

// The tree as the dialog builds it: the group nodes and the pages below them
// (a top-level page has no group). Pages of one group share the first
// character of their keys; a new first character starts a new group.
struct TSettingsTreeGroup {
    QString Caption; // empty for top-level pages
    QList<int> Pages; // indexes into SettingsPageDefs()
};
QList<TSettingsTreeGroup> BuildSettingsTree();

// The filter's folding: upper case by Unicode, the same on both sides.
QString FoldFilterText(const QString& text);
