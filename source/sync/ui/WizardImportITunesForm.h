#pragma once
// The import wizard over the iTunes library: the folder import's pages with
// one more, "iTunes Optionen" (which tags an import updates, compare-only
// mode), and a run that takes the tracks from the iTunes library XML file or
// from iTunes itself (sync/ITunesImportRun.h) in place of the folder scan.
// The caller owns the iTunes access and hands it over with SetITunesAccess.
#include "import/ui/WizardImportForm.h"

class TiTunesAccess;

class TWizardImportiTunesForm : public TWizardImportForm {
    Q_OBJECT
public:
    TWizardImportiTunesForm(QWidget* parent, const QString& title, const QString& wizardName = QStringLiteral("ImportWizard"));

    // Keeps the access for the dialog's lifetime and enables the source
    // controls that fit an iTunes source; in automation mode the source
    // text becomes "iTunes".
    void SetITunesAccess(TiTunesAccess* access);
    TiTunesAccess* ITunesAccess() const { return m_access; }
    // True (the default): through the iTunes automation; false: from the
    // library XML file named by the source text.
    void SetUseITunesCOM(bool on);
    bool UseITunesCOM() const { return m_useCOM; }
    // Automation mode off and the file as the source text.
    void SetLibraryXmlFile(const QString& path);

    // False when the XML file could not be loaded by the last run.
    bool LibraryLoaded() const { return m_loaded; }
    bool RunAborted() const override;
    bool RunFailed() const override;
    void btShowiTunesLogClick();

    QWidget* TabSheet7 = nullptr;
    QCheckBox *cRating = nullptr, *cArtist = nullptr, *cAlbum = nullptr, *cTitle = nullptr, *cGenre = nullptr, *cNumber = nullptr,
              *cComposer = nullptr;
    QCheckBox *cDeleteFiles = nullptr, *cCompare = nullptr;
    QPushButton* btShowiTunesLog = nullptr;

protected:
    void FormCreate() override;
    void DoneClick() override;
    bool SourceTextValid(const QString& text) const override;
    void AdjustOptionsToStore(TImportWizardOptions& o) const override;
    void PrepareRun(TImportRunParams& p, TImportRunTally& tally) override;
    void AbortRun() override;

private:
    void applySourceState();

    TiTunesAccess* m_access = nullptr;
    bool m_useCOM = true;
    bool m_loaded = true;
};
