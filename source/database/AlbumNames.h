#pragma once
// Album-name rules the collation unicode_ciAlb depends on: the collation key
// (zero-padded trailing and disc numbers) and the disc part at the end of an
// album name ("Best Of (Disc 2)", "Live CD 2/3: Encore").
#include <QString>

// Key through which unicode_ciAlb compares album names: 'Best Of 2' becomes
// 'Best Of 002', 'X (CD 1)' and 'X Disc1' both 'X (disc 001)'. Thread-safe.
QString AlbumNameCollationKey(const QString& name);
// Forgets the cached keys (after the disc word changed or the library was switched).
void ClearAlbumNameCollationCache();

// 1-based position after which the disc part begins, 0 when there is none.
int FindDiscPartStart(const QString& text, bool underscoresAsBlanks);
// The disc part of an album name, or empty when the end is no disc token.
QString GetDiscSuffix(const QString& name, bool underscoresAsBlanks);
// The part of a disc part from its first ":" ("CD 2: Live" -> ": Live").
QString GetDiscSubtitle(const QString& discPart);
// The disc number written in a disc part, -1 when none can be read.
int ParseDiscNumberText(const QString& discPart);
// The disc number limited to 1..999.
int GetDiscNumberFromText(const QString& discPart);
// The number of discs a disc part states ("CD 2/3" -> 3), else its number.
int GetDiscCountFromText(const QString& discPart);
// True for "CD…", "DVD…", "DISC…", "DISK…" or the disc word, with a number.
bool IsDiscToken(const QString& text);
// The album name without its disc part: 'Best Of (Disc 1)' -> 'Best Of'.
QString GetAlbumNameWithoutDisc(const QString& name);
