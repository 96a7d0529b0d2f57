#pragma once
// "Regulärer Ausdruck": searches one field with an expression, marks the hits
// for the quick search "@regex" and optionally replaces the first match; the
// run is TRegexSearchStep.
#include "core/ui/DialogBaseForm.h"
#include "editing/RegexSearch.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class TMRUList;

class TRegexForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TRegexForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("RegexForm"));
    ~TRegexForm() override;

    void SetFolderID(int id);
    void SetArtistID(int id);
    void SetAlbumID(int id);
    void SetExplorer(TMP3Explorer* explorer) { m_step.Explorer = explorer; }
    // Read by the main window: replacements were made while open.
    bool Modified() const { return m_step.Modified(); }
    int FoundCount() const { return m_step.FoundCount(); }
    // The main window's write-protection switch.
    void SetWriteProtection(bool on);

    void btnOKClick();
    void UpdateStates();

    QComboBox* sMask = nullptr;
    QComboBox* sReplace = nullptr;
    QLabel* lReplace = nullptr;
    QComboBox* sSearchIn = nullptr;
    QCheckBox* cReplace = nullptr;
    QCheckBox* cGlobal = nullptr;
    QLabel* lInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* sbQuickSearchHelp3 = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;

private:
    void UpdateScope();
    TRegexSearchStep m_step;
    std::unique_ptr<TMRUList> m_mruMask, m_mruReplace;
};
