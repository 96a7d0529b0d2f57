#pragma once
// "Titel Eigenschaften": the tags and file information of one title, or the
// common values of several; red marks values the titles disagree on. The
// caller writes the answers (TTitleProperties::Apply).
#include "core/ui/DialogBaseForm.h"
#include "editing/TitleProperties.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TTitlePropertiesForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TTitlePropertiesForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TitlePropertiesForm"));

    QLineEdit *sDuration = nullptr, *sBitrate = nullptr, *sStereomode = nullptr, *sSamplerate = nullptr, *sFileSize = nullptr,
              *sChangedTS = nullptr, *sFileNameA = nullptr, *sFolderNameA = nullptr;
    QLineEdit *sArtistA = nullptr, *sAlbumA = nullptr, *sTitleA = nullptr, *sTrackNumberA = nullptr, *sGenreA = nullptr,
              *sYearA = nullptr, *sOrgYearA = nullptr, *sComposerA = nullptr, *sConductorA = nullptr, *sOrchestraA = nullptr;
    QComboBox* jvCBA = nullptr;
    QPlainTextEdit* mCommentA = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton *Button1 = nullptr, *btHelp = nullptr;

    void SetTrack(const TTitleValues& v);
    void AddTrack(const TTitleValues& v);
    // The dialog's fields into the model, as the caller reads them.
    TTitleProperties& Values();
    // "Frequenzspektrum...": the spectrum window of the reference title's
    // file, shown beside the dialog (not modal); the last one opened.
    QWidget* OpenSpectrum();
    QWidget* SpectrumWindow() const { return m_spectrum; }

protected:
    void FormShow() override;
    void reject() override;

private:
    QLineEdit* Edit(TTitleProperties::Field f) const;
    void Show();
    // The description is longer than the base's two lines: the header grows
    // by what it lacks and the fields below move down with it.
    void growHeaderToDescription();
    TTitleProperties m_values;
    bool m_showing = false;
    QPointer<QWidget> m_spectrum;
};
