#pragma once
// "Equalizer konfigurieren": centre frequency and bandwidth of the player's
// 15 equalizer bands. Apply checks every field before it changes any band.
#include "player/EqualizerSettings.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class TBassAccess;

class TEqualizerConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TEqualizerConfigForm(QWidget* parent = nullptr);

    void Setup(TBassAccess* player, std::function<void(TEqualizerConfigForm*)> onBandsChanged);
    void LoadBands();
    // False (a message shown, nothing changed) when a field is refused.
    bool ApplyBands();
    void SetDefaults();
    void SetModified(bool modified);
    bool Modified() const { return m_modified; }

    QLineEdit* CentreEdit(int band) const { return m_centre[band]; }
    QLineEdit* WidthEdit(int band) const { return m_width[band]; }
    QPushButton* btApply = nullptr;
    QPushButton* btDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // The bands' scroll area.
    QScrollArea* Bands() const { return m_scroll; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fill(const eq::TBandTable& t);
    QScrollArea* m_scroll = nullptr;
    TBassAccess* m_player = nullptr;
    std::function<void(TEqualizerConfigForm*)> m_onBandsChanged;
    QLineEdit* m_centre[eq::BandCount] = {};
    QLineEdit* m_width[eq::BandCount] = {};
    bool m_modified = false;
    bool m_loading = false;
};
