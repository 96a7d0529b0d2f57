/*
 * Plugs a TTimeEstimater-backed estimator and a time span formatter into the progress window
 * through its two setter hooks.
 */
#include "database/ui/ProgressEstimaterInstall.h"

#include "core/ui/ProgressForm.h"
#include "database/TimeEstimater.h"

namespace {

class TLibraryProgressEstimater : public IProgressEstimater {
public:
    TLibraryProgressEstimater()
    {
        m_estimater.SetMaxValueCount(60);
        m_estimater.SetModel(0);
    }
    void Reset() override { m_estimater.Reset(); }
    void AddValue(double x, double y) override { m_estimater.AddValue(x, y); }
    int GetValueCount() const override { return m_estimater.GetValueCount(); }
    // Raises when no line fits; the window shows no estimate then.
    double GetEstimatedTime(double x) override { return m_estimater.GetEstimatedTime(x); }

private:
    TTimeEstimater m_estimater;
};

} // namespace

void InstallProgressEstimater()
{
    // Every call of the factory builds a new estimator, so the samples of one progress run cannot
    // mix with those of another.
    SetProgressEstimaterFactory([] { return std::make_unique<TLibraryProgressEstimater>(); });
    SetProgressTimeSpanRounder([](double elapsed, double total) { return TTimeEstimater::FormatTimeSpan(elapsed, total); });
}
