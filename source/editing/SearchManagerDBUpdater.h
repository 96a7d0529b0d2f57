#pragma once
// Runs the auto-correct rules over the whole library: artist names, album
// names, then titles and their columns (main, undeleted rows). Each phase
// collects its changes first and then writes them through the merge engine,
// reading the cancel flag before every write.
#include <QString>

#include <functional>

class TSearchManagerDBUpdater {
public:
    // Progress in percent of the whole run; (-1, -1) at the end.
    using TProgress = std::function<void(int position, int maximum)>;
    explicit TSearchManagerDBUpdater(TProgress progress = {});

    // Raises when the library is write-protected; nothing changes then.
    void Execute();
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    // What the run wrote: "artist|ID|OLD|NEW", "album|…", "title|ID|FIELD|OLD|NEW".
    std::function<void(const QString& line)> OnChange;
    // Called before every write (after the progress report): lets pending
    // window events run, so that a cancel button can act.
    std::function<void()> ProcessEvents;

private:
    void Report(int index, int count);
    void PhaseArtists();
    void PhaseAlbums();
    void PhaseTitles();

    TProgress m_progress;
    bool m_cancelled = false;
    int m_lower = 0;
    int m_upper = 0;
};
