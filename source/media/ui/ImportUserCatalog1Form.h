#pragma once
// First page of the delimited-text imports (user catalog, title
// properties): the file, its separator and quote character, whether its
// first line holds column titles, and (catalog only) whether the catalog is
// emptied first. The page keeps its choices in a settings-store section of
// its own per import.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TImportUserCatalog1Form : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TImportUserCatalog1Form(QWidget* parent = nullptr, const QString& name = QStringLiteral("ImportUserCatalog1Form"));

    QLineEdit* sFilenameA = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* cSeparator = nullptr;
    QLineEdit* sSeparatorA = nullptr;
    QCheckBox* cHasHeader = nullptr;
    QComboBox* cQuote = nullptr;
    QLineEdit* sQuoteA = nullptr;
    QCheckBox* cFullImport = nullptr;
    QPushButton* Button2 = nullptr;

    QString FileName() const;
    QChar Getseparator() const;
    QChar Getquote() const;

    void UpdateControls();
    void ChooseFile();
    void btnOKClick();

protected:
    // The section of the settings store and the help topic of the import.
    TImportUserCatalog1Form(QWidget* parent, const QString& name, const QString& section, const QString& helpTopic);
    void LoadSettings();
    void SaveSettings();

    QString m_section;
    QString m_helpTopic;
};

// The same page for the title-properties import: its own settings section,
// no "empty the catalog" box.
class TImportTrackProperties1Form : public TImportUserCatalog1Form {
    Q_OBJECT
public:
    explicit TImportTrackProperties1Form(QWidget* parent = nullptr,
                                         const QString& name = QStringLiteral("ImportTrackProperties1Form"));
};
