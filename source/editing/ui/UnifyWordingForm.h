#pragma once
// "Schreibweise vereinheitlichen" and the base of the batch field dialogs:
// the scope handed over by the main window, the options, OK/Cancel with the
// cancel question, and the progress of the headless run (TUnifyWordingStep)
// that does the work.
#include "core/ui/DialogBaseForm.h"
#include "editing/BatchEdit.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QFrame;

class TUnifyWordingForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TUnifyWordingForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("UnifyWordingForm"));
    ~TUnifyWordingForm() override;

    void SetFolderID(int id) { Step().Scope.FolderId = id; }
    void SetArtistID(int id) { Step().Scope.ArtistId = id; }
    void SetAlbumID(int id) { Step().Scope.AlbumId = id; }
    void SetTrackID(int id) { Step().Scope.TrackId = id; }
    void SetFolderPath(const QString& path) { Step().Scope.FolderPath = path; }
    void SetExplorer(TMP3Explorer* explorer) { Step().Explorer = explorer; }
    QList<int>& TrackIDs() { return Step().Scope.TrackIds; }
    bool Changed() const { return m_step && m_step->Changed(); }
    bool Running() const { return m_step && m_step->Running(); }

    TUnifyWordingStep& Step() { return *m_step; }

    void btnOKClick();
    void btnCancelClick();

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rCCLowercase = nullptr;
    QRadioButton* rCCUppercase = nullptr;
    QRadioButton* rCCFirstCase = nullptr;
    QRadioButton* rCCCamelCase = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cbCCExecMode = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* cArtist = nullptr;
    QCheckBox* cAlbum = nullptr;
    QCheckBox* cTitle = nullptr;
    QCheckBox* cConductor = nullptr;
    QCheckBox* cComposer = nullptr;
    QCheckBox* cOrchestra = nullptr;
    QCheckBox* cRemixArtist = nullptr;
    QCheckBox* cGenre = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* Panel6 = nullptr;
    QLabel* lInfo = nullptr;

protected:
    // Derived dialogs make their own step before the controls are read.
    TUnifyWordingForm(QWidget* parent, const QString& name, std::unique_ptr<TUnifyWordingStep> step);
    void FormCreate() override;
    bool FormCloseQuery() override;
    void done(int result) override;

    virtual void SaveOptions();
    virtual void LoadOptions();
    virtual void Execute();
    virtual void AfterExecute() {}
    // Copies the controls into the step before a run or a preview.
    virtual void ControlsToStep();
    QList<QCheckBox*> FieldBoxes() const;
    // The settings group of the dialog's options ("Storage/" + class name without T).
    QString OptionsSection() const;

    std::unique_ptr<TUnifyWordingStep> m_step;

private:
    void BuildControls();
};
