#pragma once
// What the main window's status bar, progress bar and balloon hints show, and
// the timed rules behind them: the flashing "!" text, the "*" clearing text,
// when a progress run shows its bar and locks the window, the 50 ms
// throttle, and the first-use hints. Timers run on the window clock.
#include "core/WindowTimer.h"

#include <QString>
#include <functional>
#include <memory>

class TStatusModel {
public:
    TStatusModel();
    ~TStatusModel();

    static constexpr int PanelCount = 5;
    QString Panel(int i) const { return i >= 0 && i < PanelCount ? m_panels[i] : QString(); }
    void SetPanel(int i, const QString& text);

    void ShowStatus(const QString& text);
    void OnShowPath(const QString& text);
    bool Flashing() const;

    // Called after a panel changed (the status bar repaints).
    std::function<void()> OnChanged;

private:
    void flashTimer();
    QString m_panels[PanelCount];
    QString m_flashText;
    int m_flashTag = 0;
    bool m_skipNextShowPath = true;
    std::unique_ptr<TTimer> m_flash;
};

class TProgressModel {
public:
    bool Visible() const { return m_visible; }
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    int Position() const { return m_position; }

    void ShowProgress(int position, int maximum);
    // Progress within part FPartIndex of FPartCount (both set by the job).
    void ShowPartProgress(int position, int maximum);
    int PartIndex = 1;
    int PartCount = 1;

    // Window hooks.
    std::function<void()> StoreEnabled;
    std::function<void()> RestoreEnabled;
    std::function<bool()> Locked; // the enabled stack holds an entry
    std::function<void()> EnableActions;
    std::function<void()> ProcessMessages;
    std::function<void()> OnChanged;

private:
    void endRun();
    bool m_visible = false;
    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
    qint64 m_startTime = 0;
    qint64 m_paintTime = -1; // -1: not painted in this run
};

// A balloon as last shown (for the window and for dumps).
struct TBalloon {
    QString Kind; // "general", "import", "commit", "newversion"
    QString Title;
    QString Text;
    int VisibleMs = 0;
    bool Visible = false;
};

class THintModel {
public:
    THintModel();
    ~THintModel();

    const TBalloon& Balloon() const { return m_balloon; }
    void ShowBalloonHint(const QString& title, const QString& text, int visibleMs, const QString& kind = QStringLiteral("general"));
    void HideBalloon();

    // Started at the end of the start-up; fires once after 800 ms.
    void StartHintTimer();
    void ShowImportHint();
    void ShowCommitHint();

    // Library probes (the library's queries unless replaced).
    std::function<int()> TrackCount;
    std::function<int()> UncommittedTracks;
    std::function<void()> OnChanged;

private:
    TBalloon m_balloon;
    std::unique_ptr<TTimer> m_hints;
    std::unique_ptr<TTimer> m_hide;
};

// Rounds to the nearest integer, exact halves to the even neighbour.
int RoundHalfEven(double value);
