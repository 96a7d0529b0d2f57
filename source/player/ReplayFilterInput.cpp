/*
 * Turns the filter dialog's texts and switches into checked values and carries them to and from
 * TSettings. CheckReplayFilter is the one place with the rules, and ApplyReplayFilter runs it
 * before it touches a setting. The same locale has to be used for writing the texts and for
 * reading them back.
 */
#include "ReplayFilterInput.h"

#include "database/Settings.h"

namespace {

double ToNumber(const QString& text, const QLocale& locale, bool& ok)
{
    const double v = locale.toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace

TReplayFilterCheck CheckReplayFilter(const TReplayFilterInput& in, const QLocale& locale)
{
    TReplayFilterCheck c;
    bool minOk = false, maxOk = false;
    c.Min = ToNumber(in.MinText, locale, minOk);
    c.Max = ToNumber(in.MaxText, locale, maxOk);
    // A maximum that is no number counts as 0 here, so a minimum of 2 is then marked invalid as
    // well.
    c.MinInvalid = !minOk || c.Min < 0 || c.Min > 5 || c.Min > c.Max;
    c.MaxInvalid = !maxOk || c.Max > 5 || c.Max <= 0;
    // A filter that is switched off cannot block OK, whatever its fields contain.
    c.OkEnabled = (!in.RatingOn || (!c.MinInvalid && !c.MaxInvalid)) &&
                  (!in.GenreOn || in.AutoGenre || !in.GenreText.trimmed().isEmpty());
    return c;
}

TReplayFilterInput ReplayFilterFromSettings(const TSettings& s, const QLocale& locale)
{
    TReplayFilterInput in;
    in.GenreOn = s.UseGenreFilter;
    in.GenreText = s.GenreFilter;
    in.AutoGenre = s.AutoSetGenreFilter;
    in.RatingOn = s.UseRatingFilter;
    in.AutoMinRating = s.AutoSetMinRating;
    in.MinText = locale.toString(s.MinRating, 'f', 1);
    in.MaxText = locale.toString(s.MaxRating, 'f', 1);
    return in;
}

bool ApplyReplayFilter(TSettings& s, const TReplayFilterInput& in, const QLocale& locale)
{
    const TReplayFilterCheck c = CheckReplayFilter(in, locale);
    if (!c.OkEnabled)
        return false;
    s.UseGenreFilter = in.GenreOn;
    s.SetGenreFilter(in.GenreText);
    s.UseRatingFilter = in.RatingOn;
    // The automatic switches are kept only together with their filter; turning a filter off clears
    // its switch.
    s.AutoSetGenreFilter = in.GenreOn && in.AutoGenre;
    s.AutoSetMinRating = in.RatingOn && in.AutoMinRating;
    // A rating text that is no number leaves its stored value (the rating
    // filter may be off, so it was not refused).
    bool ok = false;
    const double mn = ToNumber(in.MinText, locale, ok);
    if (ok)
        s.MinRating = mn;
    const double mx = ToNumber(in.MaxText, locale, ok);
    if (ok)
        s.MaxRating = mx;
    s.Save();
    return true;
}

void ReplayFilterFromTitle(TReplayFilterInput& in, const QString& genre, int rating, const QLocale& locale)
{
    if (!genre.isEmpty()) {
        in.GenreOn = true;
        in.GenreText = genre;
    }
    // Rating 20 leaves the filter off; rating 50 switches it on with 2.5 to 5. An empty genre, in
    // contrast, leaves the genre fields as they were.
    in.RatingOn = rating > 20;
    if (in.RatingOn) {
        in.MinText = locale.toString(rating / 20.0, 'f', 1);
        in.MaxText = locale.toString(5.0, 'f', 1);
    }
}
