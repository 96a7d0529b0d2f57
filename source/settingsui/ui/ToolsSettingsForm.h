#pragma once
// "Tools konfigurieren": the three lists of external tools (titles, albums,
// artists), each a caption and a command line, edited, ordered and reset to
// the built-in lists; stored only on a save.
#include "core/ui/DialogBaseForm.h"

#include <QStringList>

class QAction;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

class TToolSettingsEditForm : public TRootForm {
    Q_OBJECT
public:
    explicit TToolSettingsEditForm(QWidget* parent = nullptr);
    QLineEdit* sCaption = nullptr;
    QLineEdit* sAction = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TToolsSettingsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TToolsSettingsForm(QWidget* parent = nullptr);

    // Page index (0 titles, 1 albums, 2 artists) and tool kind (TToolKind).
    static int PageToKind(int page);
    static int KindToPage(int kind);

    void LoadTools();
    void SaveTools();
    // "Standard" after its question: the built-in lists, not yet stored.
    void LoadDefaults();
    // Moves entry from in front of entry to (to at or past the end: the end).
    void MoveTool(int kind, int from, int to);
    // A drop of the current entry onto row (-1: below the last entry) is
    // taken: not onto the current entry itself.
    bool CanDropAt(int kind, int row) const;
    void DropAt(int kind, int row);
    void UpdateToolActions();

    bool Modified() const { return m_modified; }
    bool Saved() const { return m_saved; }
    QStringList Captions(int kind) const { return m_captions[KindToPage(kind)]; }
    QStringList Commands(int kind) const { return m_commands[KindToPage(kind)]; }
    QListWidget* ListBox(int kind) const;
    QListWidget* ActiveList() const;
    int ActiveKind() const;

    QTabWidget* PageControl1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* acNew = nullptr;
    QAction* acEdit = nullptr;
    QAction* acDelete = nullptr;
    QAction* acDefault = nullptr;
    QAction* acSave = nullptr;
    QAction* acClose = nullptr;
    QAction* acMoveUp = nullptr;
    QAction* acMoveDown = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormShow() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadKind(int kind, bool defaults);
    void PageChanged();
    void NewTool();
    void EditTool();
    void DeleteTools();
    void SetModified(bool modified);
    bool AskSave();

    QStringList m_captions[3];
    QStringList m_commands[3];
    bool m_modified = false;
    bool m_saved = false;
    bool m_closing = false;
};
