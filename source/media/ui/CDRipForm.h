#pragma once
// "Titel von CD importieren": the drive, the disc's tracks, the album
// descriptions found for it (CD-TEXT, MusicBrainz, CDDB, the user catalog),
// the album fields, the encoder and the start of the rip run. The window
// stays open after a run so that further discs can be ripped.
#include "core/ui/DialogBaseForm.h"
#include "media/CDAlbumChoice.h"
#include "media/CDEncoder.h"
#include "media/CDRip.h"

#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QDialog;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TCDRipForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    // extraDrive: a drive spec added to the system's drives ("image:FILE.cue").
    explicit TCDRipForm(QWidget* parent = nullptr, const QString& extraDrive = QString());
    ~TCDRipForm() override;

    QComboBox* cDrives = nullptr;
    QPushButton* sbRefreshCD = nullptr;
    QComboBox* cCDIDA = nullptr;
    QLineEdit* sAlbumNameA = nullptr;
    QPushButton* btSearchUserCatalog = nullptr;
    QComboBox* cbFolderA = nullptr;
    QLineEdit* sGenreA = nullptr;
    QLineEdit* sYearA = nullptr;
    QLineEdit* sDiscNumber = nullptr;
    QLineEdit* sDiscCount = nullptr;
    QTreeWidget* Tree = nullptr;
    QPushButton* btCheckAll = nullptr;
    QPushButton* btUncheckAll = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QComboBox* cbSpeed = nullptr;
    QComboBox* cLameQuality = nullptr;
    QCheckBox* cSearchAlbumCover = nullptr;
    QCheckBox* cIntegratePics = nullptr;
    QCheckBox* cKeepFiles = nullptr;
    QComboBox* sFormatStringA = nullptr;
    QCheckBox* cGetLyrics = nullptr;
    QCheckBox* cReplayGain = nullptr;
    QCheckBox* cMP3Gain = nullptr;
    QPlainTextEdit* mCommentA = nullptr;
    QLineEdit* sFreeDBServer = nullptr;
    QCheckBox* cUseFreeDB = nullptr;
    QLineEdit* sCommandLine = nullptr;
    QLineEdit* sExtension = nullptr;
    QCheckBox* cWriteWav = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    TEncoder& Encoder() { return *m_encoder; }
    TCDTrackList& Tracks() { return m_tracks; }
    const QList<TAlbumChoice>& Choices() const { return m_choices; }

    void SetStatus(const QString& text);
    // After the dialog: whether a run imported titles, and the last of them
    // (-1 when none).
    bool RefreshRequired() const { return !m_lastImported.isEmpty(); }
    int LastRippedTrackID() const { return m_lastImported.isEmpty() ? -1 : m_lastImported.last(); }
    // Reads the disc of the selected drive and gathers the album choices.
    void RefreshDisc();
    void ApplyAlbumChoice(int index);
    void SearchUserCatalog(bool fromButton);
    bool IsOnlineLookupAllowed();
    bool IsWavMode() const;
    // The selected read speed in KB/s, 0xFFFF when none is selected.
    int GetSpeed() const;
    // The speed choices of the selected drive (see BuildSpeedList).
    void FillSpeeds();
    // Picture files for a cover search (album, artist), set by the program
    // where a picture search is linked; without it the search box is disabled.
    using TCoverSearchHook = std::function<QStringList(const QString& album, const QString& artist)>;
    static TCoverSearchHook CoverSearchHook;
    // Starts the cover search once per album name; the chooser that shows
    // its pictures is non-modal and sets ChosenCovers on OK.
    void StartCoverSearch();
    QStringList ChosenCovers;
    // Processes covers chosen after the last run ended.
    void ProcessPendingCovers();
    QDialog* CoverChooser() const { return m_chooser; }
    // Enables the options by each other and by the sources the program has.
    void UpdateOptionStates();
    // The rip run over the checked tracks.
    void Start();
    void CancelRun();
    bool Busy() const { return m_busy; }
    // MusicBrainz is asked along with CDDB (tests turn it off).
    bool UseMusicBrainz = true;
    // The MusicBrainz client of a disc look-up (unset: one of the settings).
    std::function<std::unique_ptr<TMusicBrainz>()> MakeMusicBrainz;
    // Text of the last closing or refusing message.
    QString LastMessage;

protected:
    bool FormCloseQuery() override;
    void reject() override;

private:
    void BuildControls();
    void FillTree();
    void ReadTree();
    void LameQualityChanged(int index);
    void SaveLookupSettings();
    void SetBusy(bool busy);
    void SelectFolder(int folderId);
    void ShowCoverChooser(const QStringList& files);

    std::unique_ptr<TEncoder> m_encoder;
    TCDTrackList m_tracks;
    QList<TAlbumChoice> m_choices;
    QString m_defaultGenre, m_defaultYear;
    int m_online = -1;
    bool m_busy = false;
    bool m_askingCancel = false;
    // Cancel was confirmed while the disc was looked up.
    bool m_lookupCancelled = false;
    TMusicBrainz* m_musicBrainz = nullptr;
    bool m_filling = false;
    class TCDRipRun* m_run = nullptr;
    bool m_speedFromSettings = false;
    // The stored reading speed, chosen once per dialog when the drive first
    // offers its speeds.
    int m_storedSpeed = 0xFFFF;
    bool m_coverSearchStarted = false;
    QDialog* m_chooser = nullptr;
    // The last run, for covers chosen after it ended.
    TCDRipAlbum m_lastAlbum;
    QList<int> m_lastImported, m_lastAlbums;
    QString m_lastRoot;
};
