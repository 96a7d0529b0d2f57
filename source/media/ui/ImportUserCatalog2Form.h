#pragma once
// Second page of the delimited-text imports: which file column feeds which
// target column. Each list offers "<Nicht verwenden>" and the non-empty
// fields of the file's first record; a file column feeds at most one target.
// The page of the user catalog has nine targets; the title-properties page
// (below) fifteen.
#include "core/ui/DialogBaseForm.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TImportUserCatalog2Form : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TImportUserCatalog2Form(QWidget* parent = nullptr, const QString& name = QStringLiteral("ImportUserCatalog2Form"));

    // Fills the page from the file; false when the file is of no use (the
    // page then ends as cancelled without being shown).
    virtual bool LoadFile(const QString& fileName, QChar separator, bool hasHeader, QChar quote);
    // The 0-based file column a target list shows, -1 for none.
    int SelectedField(int target) const;
    int TargetCount() const { return int(m_targets.size()); }
    // The target's column name (see the importers).
    QString TargetColumn(int target) const { return m_targets.at(target).Column; }
    QComboBox* TargetList(int target) const { return m_lists.at(target); }

    QPlainTextEdit* Memo1A = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* lMandatory = nullptr;

    void UpdateButtons();
    void btnOKClick();

    struct TTarget {
        QString Label;
        QString Column;
        QStringList Titles;
        bool Mandatory = false;
        // The list's object name number (ComboBoxNA).
        int Number = 0;
    };

protected:
    TImportUserCatalog2Form(QWidget* parent, const QString& name, const QList<TTarget>& targets, const QString& section,
                            const QString& helpTopic, int top);
    void ListChanged(int target);
    virtual bool ReadyToImport() const;
    // The file's text usable for this page: at least `minLines` lines and
    // a first record of at least `minFields` fields.
    int m_minLines = 2;
    int m_minFields = 2;
    // The remembered choices take part in the automatic choice.
    bool m_useRemembered = true;
    QString m_section;
    QString m_helpTopic;
    QList<TTarget> m_targets;
    QList<QComboBox*> m_lists;
    bool m_filling = false;

private:
    void Build(int top);
};
