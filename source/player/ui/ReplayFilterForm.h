#pragma once
// "Filter für Wiedergabe definieren": the genre and rating bounds of the
// titles the player picks by itself. OK stores the values in the settings
// model (all checked first) and leaves the library's transaction alone.
#include "player/ReplayFilterInput.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TSettings;

class TReplayFilterForm : public QDialog {
    Q_OBJECT
public:
    explicit TReplayFilterForm(TSettings& settings, QWidget* parent = nullptr);

    // Genre and rating (0..100) of the playing title; unset or answering
    // false: the button stays disabled.
    std::function<bool(QString& genre, int& rating)> CurrentTitle;
    void UpdateControls();
    void FromCurrentTrack();
    TReplayFilterInput Input() const;
    bool Apply();

    QCheckBox* cGenreFilter = nullptr;
    QLineEdit* sGenreFilter = nullptr;
    QCheckBox* cAutoSetGenreFilter = nullptr;
    QCheckBox* cRatingFilter = nullptr;
    QLineEdit* sMinRating = nullptr;
    QLineEdit* sMaxRating = nullptr;
    QCheckBox* cAutoSetMinRating = nullptr;
    QPushButton* btFromCurrentTrack = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    bool MinInvalid() const { return m_check.MinInvalid; }
    bool MaxInvalid() const { return m_check.MaxInvalid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkRatings();
    TSettings& m_settings;
    TReplayFilterCheck m_check;
    bool m_loading = true;
};
