#pragma once
// Gives the progress window the library's time estimator (a linear model over
// the last 60 samples) and its display rounding of remaining times, in place
// of the window framework's plain fallbacks.
void InstallProgressEstimater();
