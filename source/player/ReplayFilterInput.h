#pragma once
// The playback filter dialog's rules without the dialog: the two rating
// texts checked (a text that is no number, a minimum below 0, above 5 or
// above the maximum, a maximum above 5 or not above 0), when OK may be
// pressed, and the values handed to the settings model - all checked before
// any is stored.
#include <QLocale>
#include <QString>

class TSettings;

struct TReplayFilterInput {
    bool GenreOn = false;
    bool AutoGenre = false;
    QString GenreText;
    bool RatingOn = false;
    bool AutoMinRating = false;
    QString MinText;
    QString MaxText;
};

struct TReplayFilterCheck {
    bool MinInvalid = false;
    bool MaxInvalid = false;
    double Min = 0;
    double Max = 0;
    bool OkEnabled = false;
};

TReplayFilterCheck CheckReplayFilter(const TReplayFilterInput& in, const QLocale& locale = QLocale());

// Reads the dialog's values from the settings model (ratings as "%1.1n").
TReplayFilterInput ReplayFilterFromSettings(const TSettings& s, const QLocale& locale = QLocale());

// Stores the values in s and saves the settings; nothing is stored (false)
// when the check refuses them. The library's open transaction is left alone.
bool ApplyReplayFilter(TSettings& s, const TReplayFilterInput& in, const QLocale& locale = QLocale());

// The filter values from a title: genre and library rating (0..100). The
// genre filter is switched on for a non-empty genre; the rating filter for a
// rating above one star, from rating / 20 to 5.
void ReplayFilterFromTitle(TReplayFilterInput& in, const QString& genre, int rating, const QLocale& locale = QLocale());
