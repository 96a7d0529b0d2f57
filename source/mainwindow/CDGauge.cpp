#include "mainwindow/CDGauge.h"

#include <algorithm>
#include <cmath>

int CDGaugeColumn(int width, double value, double capacity)
{
    // Halves round to even, as the bar always did.
    const double x = std::nearbyint(double(width) * value / std::max(capacity, 0.001));
    return int(std::min(double(width - 1), x));
}

TCDGaugeLayout CDGaugeLayout(int width, double capacity, double used, double toWrite, bool audio)
{
    TCDGaugeLayout g;
    g.Remaining = std::max(capacity - (used + toWrite), 0.0);
    g.UsedEnd = used > 0 ? CDGaugeColumn(width, used, capacity) : 0;
    g.WriteEnd = CDGaugeColumn(width, used + toWrite, capacity);
    g.CapacityEnd = CDGaugeColumn(width, capacity, capacity);
    g.Overflow = used + toWrite > capacity;
    // By the amounts, not by pixels: a compilation that fits to the minute
    // but reaches the bar's last column is still burnable.
    g.Burnable = !(audio && g.Overflow);
    return g;
}
