/*
 * Turns ratings into pixel widths for drawing and mouse positions back into ratings, in half-star
 * steps.
 */
#include "player/RatingStars.h"

#include <algorithm>
#include <cmath>

namespace stars {

// nearbyint follows the current floating-point rounding mode; the default sends ties to even.
int RoundEven(double v) { return int(std::nearbyint(v)); }

int HalfStars(double rating) { return rating <= 0 ? 0 : std::clamp(RoundEven(rating / 100.0 * 10.0), 0, 10); }

int HoverHalfStars(double hoverStars) { return std::clamp(RoundEven(hoverStars / 5.0 * 10.0), 0, 10); }

int FilledWidth(int halfStars) { return RoundEven(StarWidth * halfStars / 2.0); }

int BlendWidth(int halfStars)
{
    // Three half stars: 22.5 rounds to 22, plus 1 gives 23.
    const int w = FilledWidth(halfStars) + (halfStars % 2 ? 1 : 0);
    return w <= 1 ? 0 : w;
}

double HoverAt(int x)
{
    // Positions outside the strip clamp to 0 or 5 stars.
    const int d = std::clamp(x - StripLeft, 0, StripWidth);
    return RoundEven(double(d) / StripWidth * 10.0) / 2.0;
}

int RatingOfHover(double hoverStars) { return std::clamp(RoundEven(hoverStars * 20.0), 0, 100); }

} // namespace stars
