#pragma once
// Name forms stored with every artist, album and title (case-insensitive form,
// phonetic keys, key lists), name similarity, and the helpers that turn texts
// into SQL literals and search conditions. Stored keys depend on these exact
// rules: changing one makes stored and new keys disagree.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

QString GetNameCI(const QString& name);
// An artist or album name as the library keeps it: its first 255
// characters, without the blanks around them.
QString StoredNameForm(const QString& name);
QString NormalizeForKey(const QString& name);
// mode 1: GetPhoneticKeyEx, any other: GetPhoneticKey.
QString GetNameKey(const QString& name, int mode);
QString GetNameKeyList(const QString& text, int mode);
QString GetPhoneticKey(const QString& name);
QString GetPhoneticKeyEx(const QString& name);

int GetNameSimilarity(const QString& a, const QString& b);
// True when GetNameSimilarity(a, b) cannot exceed limit, told from the
// letters the two names have in common (no edit distance worked out); false
// means it may.
bool NameSimilarityAtMost(const QString& a, const QString& b, int limit);
// The same against b's compared form, worked out once for a look-up that
// judges many candidates against one name.
using TSimilarityForm = QVarLengthArray<char16_t, 128>;
TSimilarityForm SimilarityFormFor(const QString& name);
bool NameSimilarityAtMost(const QString& a, const TSimilarityForm& b, int limit);
QString FilterNameForSimilarity(const QString& name);
QString StripLeadingTrackNumber(const QString& text);
int GetSimilarityThreshold(const QString& name, double factor);
int GetNumberingSimilarity(const QString& a, const QString& b);
void SplitNumbers(const QString& text, QString& numbers, QString& rest);
QString LeadingDigits(const QString& text);

// The text as UTF-8 for a single-quoted SQL literal: quotes doubled; with
// literalFlag LIKE wildcards are escaped with "!", with patternFlag "%%" and
// "%_" stand for a literal "%" and "_". Sets LikeEscapeClause().
QByteArray EscapeSQLString(const QString& text, bool patternFlag = false, bool literalFlag = false);
// The same as a QString, for statements built as wide text.
QString EscapeSQLText(const QString& text, bool patternFlag = false, bool literalFlag = false);
// "  ESCAPE '!' " when the last EscapeSQLString of this thread escaped a
// wildcard, else empty.
QString LikeEscapeClause();
// The text as a complete quoted SQL literal: 'it''s'.
QString SQLQuoted(const QString& text);

QStringList SplitSearchValues(const QString& text);
QString BuildLikeCondition(const QString& column, const QString& text, int mode);
