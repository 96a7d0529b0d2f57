#pragma once
// The geometry of a row of five rating stars: a rating is 0..100, 20 a star,
// 10 a half star; negative ratings (a file outside the library) draw as 0.
// The star strip is 75 pixels wide (15 a star) and starts 8 pixels in.
// Rounding takes exact halves to the even neighbour throughout.

namespace stars {
constexpr int StripLeft = 8;
constexpr int StripWidth = 75;
constexpr int StarWidth = 15;

// Round half to even.
int RoundEven(double v);
// Half stars shown for a rating (0..10).
int HalfStars(double rating);
// Half stars shown while the mouse hovers (hover value 0..5).
int HoverHalfStars(double hoverStars);
// Filled width in pixels of N half stars.
int FilledWidth(int halfStars);
// Pixels of the rated strip that are blended: one more when the value ends
// in a half star; 0 when there is nothing to blend.
int BlendWidth(int halfStars);
// The hover value (0..5 in halves) at a horizontal client position.
double HoverAt(int x);
// The rating a click at that hover value stores (0..100).
int RatingOfHover(double hoverStars);
} // namespace stars
