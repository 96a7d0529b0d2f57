#pragma once
// "Titel von CD importieren": the drive, the disc's tracks, the album
// descriptions found for it (CD-TEXT, MusicBrainz, CDDB, the user catalog),
// the album fields, the encoder and the start of the rip run. The window
// stays open after a run so that further discs can be ripped.
#include "core/ui/DialogBaseForm.h"
#include "media/CDAlbumChoice.h"
#include "media/CDEncoder.h"

#include <memory>

class QCheckBox;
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
    QComboBox* cLameQuality = nullptr;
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
    // Reads the disc of the selected drive and gathers the album choices.
    void RefreshDisc();
    void ApplyAlbumChoice(int index);
    void SearchUserCatalog(bool fromButton);
    bool IsOnlineLookupAllowed();
    bool IsWavMode() const;
    int GetSpeed() const { return 0xFFFF; }
    // The rip run over the checked tracks.
    void Start();
    void CancelRun();
    bool Busy() const { return m_busy; }
    // MusicBrainz is asked along with CDDB (tests turn it off).
    bool UseMusicBrainz = true;
    // Text of the last closing or refusing message.
    QString LastMessage;

private:
    void BuildControls();
    void FillTree();
    void ReadTree();
    void LameQualityChanged(int index);
    void UpdateOptionStates();
    void SaveLookupSettings();
    void SetBusy(bool busy);
    void SelectFolder(int folderId);

    std::unique_ptr<TEncoder> m_encoder;
    TCDTrackList m_tracks;
    QList<TAlbumChoice> m_choices;
    QString m_defaultGenre, m_defaultYear;
    int m_online = -1;
    bool m_busy = false;
    bool m_filling = false;
    class TCDRipRun* m_run = nullptr;
};
