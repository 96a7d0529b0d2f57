#pragma once
// The main window's audio area: the two output devices and their menus,
// pre-listening on the second output, the equalizer page and presets, the
// crossfade and ReplayGain switches, the playback filter, the play-history
// window and the visualisation window. One object per main window.
#include "player/ui/PlayInfoForm.h"
#include "player/ui/VisualizationForm.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;
class QMenu;
class QSlider;
class QToolButton;
class TBassAccess;
class TMainForm;
class TMP3Item;
class TTimer;

class TMainAudio : public QObject {
    Q_OBJECT
public:
    explicit TMainAudio(TMainForm& form);
    ~TMainAudio() override;

    // The one object of the window (made by InstallAudioActions).
    static TMainAudio* Of(TMainForm& form);
    // The same without building the pages and menus (null before InstallAudioActions).
    static TMainAudio* Existing(TMainForm& form);

    // The player, made on first use; null without one.
    TBassAccess* Bass();
    // The player was just created: settings, equalizer, device menus.
    void PlayerCreated(TBassAccess* bass);
    void ApplyPlayerSettings();

    // --- devices ---
    void RebuildDeviceMenus();
    void SelectMainDevice(int device);
    void SelectPrelistenDevice(int device);
    void SetPrelistenAvailable(bool value);
    // The main output's device went away: fall back (logged).
    void CheckDevices();
    bool HasSecondDevice() const { return m_hasSecondDevice; }

    // --- pre-listening ---
    void StartPrelisten(const TMP3Item* item);
    void PrelistenFocused();
    void TogglePrelisten();
    void StopPrelisten();
    void ClearPrelistenDisplay();
    void PrelistenNext();
    void PrelistenPrevious();
    void ActivatePrelistenSong();
    // The pre-listened title goes into the playlist after its current title.
    void QueuePrelistenSong();
    void RefreshPrelisten();
    void SetPrelistenVolume(int volume);
    const TMP3Item* PrelistenItem() const { return m_prelistenItem.get(); }

    // --- equalizer and effects ---
    void SetUseEqualizer(bool on);
    bool UseEqualizer() const { return m_useEqualizer; }
    void SetBandSlider(int band, int position);
    void SetReverbSlider(int position);
    void UpdateEqualizerTimer();
    void UpdateEqualizerLabels();
    void ResetEqualizer();
    void LoadEqualizer();
    void SaveEqualizer();
    void SaveEqualizerAs();
    void SetEqualizerPresetName(const QString& name);
    QString EqualizerPresetName() const { return m_presetName; }
    void ToggleCrossfade();
    void ToggleReplayGain();
    QSlider* BandSlider(int band) const { return m_bands[band]; }
    QLabel* BandLabel(int band) const { return m_bandLabels[band]; }
    QSlider* ReverbSlider() const { return m_reverb; }
    TTimer* EqualizerTimer() const { return m_eqTimer; }

    // --- windows ---
    void ShowHistory();
    void ShowReplayFilter();
    void ShowVisualization();
    // Closes the visualisation window (the program's end).
    void CloseVisualization();
    void ShowEqualizerConfig();
    TPlayInfoForm* HistoryWindow() const { return m_history; }
    // The start-up's play history (the frame's CreatePlayInfo step): bound to
    // the status bar, the history window and the explorer's list.
    void CreateHistory();
    // The window's end (the frame's FreeObjects step): the history window
    // lets go of the history, which is saved and freed.
    void FreeHistory();
    // A counted play raises the count of that file's rows in the list.
    void PlayCounted(const QString& fileName, double playedAt);
    TVisualizationForm* VisualizationWindow() const { return m_visualization; }

private:
    void buildEqualizerPage();
    void buildPrelistenPage();
    void install();
    void ensureBuilt();
    void prelistenStep(bool forward);
    void hookDeviceMenus();
    void fillDeviceMenu(QMenu* menu, int channel);
    void updateSlidersFromPlayer();
    void setAction(const char* name, bool enabled, bool visible = true);

    TMainForm& m_form;
    bool m_built = false;
    bool m_playerSetUp = false;
    bool m_playerDeferred = false; // set up once the pages exist
    bool m_hasSecondDevice = false;
    bool m_useEqualizer = true;
    bool m_updatingSliders = false;
    bool m_prelistenFromPlaylist = false;
    QString m_presetName;
    std::unique_ptr<TMP3Item> m_prelistenItem;
    QPointer<TPlayInfoForm> m_history;
    QPointer<TVisualizationForm> m_visualization;
    TTimer* m_eqTimer = nullptr;
    TTimer* m_refresh = nullptr;
    TTimer* m_deviceCheck = nullptr;
    TTimer* m_bpmTimer = nullptr;
    QSlider* m_bands[15] = {};
    QLabel* m_bandLabels[15] = {};
    QSlider* m_reverb = nullptr;
    QSlider* m_position = nullptr;
    QSlider* m_volume = nullptr;
    QToolButton* m_playButton = nullptr;
    QLabel* m_artist = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_length = nullptr;
    QLabel* m_remaining = nullptr;
    QLabel* m_elapsed = nullptr;
    QMenu* m_mainDevices = nullptr;
    QMenu* m_prelistenDevices = nullptr;
};
