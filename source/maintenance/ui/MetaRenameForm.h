#pragma once
// The dialog of the metadata renames: base name (or template), extensions,
// an optional name filter and the scope (the caller's albums or the whole
// library). Runs the renamer with a progress bar and reports the outcome.
#include "core/ui/DialogBaseForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TMetaRenamer;
class TMRUList;

class TMetaRenameForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TMetaRenameForm(QWidget* parent = nullptr);
    ~TMetaRenameForm() override;

    QLabel* LabelHint = nullptr;
    QCheckBox *cGlobal = nullptr, *cOnlyMatching = nullptr, *cAlwaysMain = nullptr, *cOnlyMain = nullptr;
    QComboBox *sBaseName = nullptr, *sExtensions = nullptr, *sNameFilter = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *btHelp = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The albums of the caller's selection (empty: the whole library) and
    // the hint naming that scope.
    QStringList AlbumIds;
    void SetScopeHint(const QString& text);
    bool FilesRenamed() const { return m_filesRenamed; }
    bool IsRunning() const { return m_running; }
    // The explorer's list status around a run (optional).
    std::function<void()> OnBeginRun, OnEndRun;

    void UpdateScopeHint();
    void UpdateFilterControls();
    void ShowProgress(int position, int maximum);
    static QString DefaultExtensions();

public slots:
    void btnOKClick();
    void btnCancelClick();

    // Escape and the close box cancel a run rather than leave it.
    void reject() override;

protected:
    void FormShow() override;

private:
    QString m_callerHint;
    bool m_filesRenamed = false, m_running = false;
    TMetaRenamer* m_renamer = nullptr;
    std::unique_ptr<TMRUList> m_mruBase, m_mruExt, m_mruFilter;
};
