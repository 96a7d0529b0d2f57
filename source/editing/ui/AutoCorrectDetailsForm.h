#pragma once
// "Autokorrektur editieren": one auto-correct rule.
#include "core/ui/DialogBaseForm.h"
#include "editing/SearchItem.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

class TAutoCorrectDetailsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAutoCorrectDetailsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("AutoCorrectDetailsForm"));

    void SetItem(const TSearchItem& rule);
    // The rule of the controls; kinds get bit 1 as well when all eight boxes
    // are checked; the row id of the rule last shown.
    TSearchItem GetItem() const;
    bool Modified() const { return m_modified; }

    QLineEdit* sSearchText = nullptr;
    QLineEdit* sReplaceWith = nullptr;
    QComboBox* cSearchType = nullptr;
    QCheckBox* cCaseSensitive = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* cArtist = nullptr;
    QCheckBox* cAlbum = nullptr;
    QCheckBox* cTitle = nullptr;
    QCheckBox* cComposer = nullptr;
    QCheckBox* cOrchestra = nullptr;
    QCheckBox* cConductor = nullptr;
    QCheckBox* cComment = nullptr;
    QCheckBox* cGenre = nullptr;
    QPushButton* btAll = nullptr;
    QPushButton* btNone = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void done(int result) override;

private:
    QList<QCheckBox*> Boxes() const { return {cArtist, cAlbum, cTitle, cComposer, cOrchestra, cConductor, cComment, cGenre}; }
    void Changed();
    void UpdateOK();
    qint64 m_rowId = -1;
    bool m_modified = false;
    bool m_closingWithOK = false;
};
