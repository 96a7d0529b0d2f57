#pragma once
// Menu items with a hint drawn at their right edge: a designed caption
// "Caption (hint)" shows Caption, with the hint right-aligned where menus put
// shortcut texts.
#include <QAction>

class QMenu;
class QMenuBar;
class QWidget;

class TMmkMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    QString Caption() const;
    QString HintText() const { return m_hint; }
    void SetCaptionAndHint(const QString& text);
private:
    QString m_hint;
};

// Splits the text into caption and hint and gives both to the item (a hint
// goes after a tab, which Qt menus draw right-aligned).
void SetCaptionAndHint(const QString& text, QAction* item);
// The caption of an item without its hint.
QString MenuItemCaption(const QAction* item);
QString MenuItemHint(const QAction* item);
// Converts every item of a menu (and its sub-menus) to caption and hint; an
// item wrapping an action whose caption ends in a hint takes that hint when
// it has none of its own. Returns the number of items with a hint.
int ConvertToOwnerDrawMenu(QMenu* menu);
int ConvertToOwnerDrawMenuBar(QMenuBar* bar);

// Suspends (true) or resumes (false) the repainting of the menus that hold the
// item, around bulk changes.
void SetMenuUpdating(QAction* item, bool updating);
