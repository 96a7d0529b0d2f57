#pragma once
// "Codepage nach Unicode konvertieren", its UTF-8 variant and the base of the
// clean-up dialog: the batch dialog with a preview of the first titles.
#include "editing/ui/UnifyWordingForm.h"

class QTreeWidget;

class TCodepageConversionForm : public TUnifyWordingForm {
    Q_OBJECT
public:
    explicit TCodepageConversionForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CodepageConversionForm"));

    void FillPreview();
    void UpdatePreview();
    // The preview rows as shown: artist, album, title (converted values).
    const QList<TPreviewRow>& PreviewRows() const { return m_preview; }

    QLabel* Label1 = nullptr;
    QComboBox* cLanguage = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QTreeWidget* PreviewGrid = nullptr;

protected:
    TCodepageConversionForm(QWidget* parent, const QString& name, std::unique_ptr<TUnifyWordingStep> step);
    void FormCreate() override;
    void FormShow() override;
    void SaveOptions() override;
    void LoadOptions() override;
    void ControlsToStep() override;
    TCodepageConversionStep& CodepageStep() { return static_cast<TCodepageConversionStep&>(*m_step); }

    QString m_emptyPreviewMessage;
    bool m_previewShown = false;
    QList<TPreviewRow> m_preview;

private:
    void BuildControls();
};

class TConvertTitlesUTF8Form : public TCodepageConversionForm {
    Q_OBJECT
public:
    explicit TConvertTitlesUTF8Form(QWidget* parent = nullptr, const QString& name = QStringLiteral("ConvertTitlesUTF8Form"));
    QPushButton* btHelp = nullptr;

protected:
    void FormCreate() override;
    void SaveOptions() override;
    void LoadOptions() override;
    void Execute() override;
    void AfterExecute() override;
};
