#pragma once
// The texts of the research window: how its search fields become library
// patterns, how the shown titles are filtered by the title field, and the
// texts its lists, status panel, copy command and barcode dialog show.
// Pure functions of their arguments.
#include <QList>
#include <QString>
#include <QStringList>

class TAlbumItem;
class TTrackItem;

// "?" becomes "_", "*" becomes "%". A "~" asks for the phonetic search: every
// "~" is removed and *phonetic set (left alone otherwise).
QString WildcardsToLike(const QString& text, bool* phonetic = nullptr);
// The same, and every blank becomes "%".
QString WildcardsToLikeWords(const QString& text, bool* phonetic = nullptr);
// The text holds "%", "_", "*" or "?".
bool HasWildcard(const QString& text);
// The LIKE pattern of a name field: "…" exact, a leading quote alone a prefix
// ("%" appended unless the rest holds a wildcard), else "%text%" unless the
// text holds a wildcard of its own. Empty stays empty.
QString MakeLikePattern(const QString& text);

// The patterns the title field filters the shown titles by.
struct TTitlePatterns {
    QStringList Patterns; // upper case
    bool Wildcard = false;
};
// A quoted field is one exact pattern; otherwise the words of the field
// (none when it holds "~" or all titles of the album are asked for), each
// without "*" or "?" framed by "*".
TTitlePatterns TitleFilterPatterns(const QString& titleField, bool showAllTracks);
// Whether an upper-case title passes: in wildcard mode a pattern must match
// the whole title, otherwise the whole title or one of its words.
bool TitleMatchesPatterns(const QString& upperTitle, const TTitlePatterns& patterns);
// "*" any run, "?" one character; the whole text must match.
bool WildcardMatch(const QString& pattern, const QString& text);

// The stars of a rating 0..100 in the title list: "★" a full star, "½" a
// half (91 and more five, 81 four and a half … 1 a half, 0 none).
QString RatingStars(int rating);
// The status count of the shown titles: "Keine Titel", "1 Titel",
// "12 Titel", or "3 von 12 Titel" when not all are shown.
QString TitleCountText(int shown, int total);
// "Hinweis: Es werden nur 100 von 250 Treffern angezeigt."; empty when all
// were delivered.
QString HitCountHintText(int resultCount, int reportedCount);

// A title row's artist: the name, " feat. " and the further artists.
QString TitleArtistText(const TTrackItem& t);
// The score column: "95%", empty for 0 and less.
QString ScoreText(int score);
// The release events of an album row, trailing commas removed.
QString AlbumReleasesText(const TAlbumItem& a);

// The title list as text: per title its number, ".", a tab, the artist and
// ":" when the list has several artists, the album and "/" when it has
// several albums, the title, a tab, the duration, CR LF.
QString TitleListText(const QList<const TTrackItem*>& titles);

// The digits of a text, in order.
QString DigitsOnly(const QString& text);
// The line of a barcode result: "Name (CD 1/2, Role, 12 Titel, 1999 (GB))".
QString BarcodeAlbumLine(const TAlbumItem& album);
