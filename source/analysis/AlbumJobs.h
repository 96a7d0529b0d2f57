#pragma once
// What the album jobs (cut-off frequency, tempo) share: reducing the album
// list to the albums that still have titles to do, their status texts with
// elapsed and remaining time, and id lists in SQL text.
#include <QList>
#include <QString>

#include <functional>

// Replaces `albums` by those of its albums that have titles matching
// `condition` (SQL over table title, e.g. " (title.frequency is null) ").
// A list of 6,001 or more albums is left as it is (logged). `stop` is asked
// between the parts of the query. Main thread (the main connection).
void ReduceAlbumList(QList<int>& albums, const QString& condition, const std::function<bool()>& stop, const char* sender);
// Integers joined by commas.
QString JoinIds(const QList<int>& ids);
// "<text> (12,5 % erledigt), Verstrichen: 00:01:02, Verbleibend: 00:03:04":
// `format` holds "%1" for the percentage (one decimal, the user's separators);
// elapsed and remaining are day fractions, remaining at least 0.
QString JobProgressText(const QString& format, double percent, double elapsed, double remaining);
// Remaining time of `total` items after `done` took `elapsed` (0 before the first).
double RemainingTime(double elapsed, double done, double total);
