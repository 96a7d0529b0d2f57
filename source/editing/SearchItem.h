#pragma once
// One auto-correct rule and the way a list of them rewrites a text.
//
// Search types: 0 every occurrence of the text, 1 the whole value, 2 whole
// words, 3 a regular expression. Field kinds are bits: 1 every field, 2 artist
// names, 4 album names, 8 titles, 16 composers, 32 orchestras, 64 conductors,
// 128 comments, 256 genres.
//
// Types 2 and 3 compile once, on PCRE2 in UTF mode with Unicode properties
// (so word boundaries and letter case hold for every script). A rule whose
// expression does not compile keeps its error and changes nothing.
#include <QString>

#include <memory>
#include <vector>

class QRegularExpression;

enum TSearchType : int { stAnyOccurrence = 0, stWholeValue = 1, stWholeWords = 2, stRegularExpression = 3 };

// Bits of the field kinds.
enum TSearchKind : int {
    skAll = 1,
    skArtist = 2,
    skAlbum = 4,
    skTitle = 8,
    skComposer = 16,
    skOrchestra = 32,
    skConductor = 64,
    skComment = 128,
    skGenre = 256,
};
constexpr int kSearchKindMask = 511;

class TSearchItem {
public:
    // The default rule: empty texts, not case-sensitive, every field, whole words.
    TSearchItem();
    TSearchItem(const QString& searchText, bool caseSensitive, int kinds, int type, const QString& replacement,
                qint64 rowId = -1);
    static TSearchItem CreateDefault() { return TSearchItem(); }

    QString SearchText() const { return m_search; }
    QString Replacement() const { return m_replacement; }
    bool CaseSensitive() const { return m_caseSensitive; }
    int SearchType() const { return m_type; }
    int SearchKinds() const { return m_kinds; }
    qint64 RowId() const { return m_rowId; }

    // The setters store only; Compile builds the expression again.
    void SetSearchText(const QString& text) { m_search = text; }
    void SetReplacement(const QString& text) { m_replacement = text; }
    void SetSearchType(int type) { m_type = type; }
    void SetSearchKinds(int kinds) { m_kinds = kinds & kSearchKindMask; }
    void SetRowId(qint64 id) { m_rowId = id; }
    // Also switches the letter case of a compiled expression.
    void SetCaseSensitive(bool on);

    // Builds the expression of types 2 and 3; false (with CompileError) when
    // it does not compile. Types 0 and 1 always succeed.
    bool Compile();
    bool IsValid() const { return m_error.isEmpty(); }
    QString CompileError() const { return m_error; }
    // The expression a whole-words rule searches with.
    static QString WholeWordPattern(const QString& text);

    // Whether the rule takes part for the asked field kinds.
    bool AppliesTo(int kinds) const { return (m_kinds & kinds) != 0; }
    // The text after this rule. An expression rule runs again on its own
    // result while it matches and changes something, at most kMaxRounds times.
    QString Apply(const QString& text) const;

    static constexpr int kMaxRounds = 100;
    // Characters a rule's result may reach (or 16 times its input).
    static constexpr int kMaxGrowth = 65536;

private:
    QString m_search;
    QString m_replacement;
    bool m_caseSensitive = false;
    int m_type = stWholeWords;
    int m_kinds = skAll;
    qint64 m_rowId = -1;
    std::shared_ptr<QRegularExpression> m_re;
    QString m_error;
};

using TSearchItemList = std::vector<TSearchItem>;

// The rules of the list that take part for the kinds, in list order, each on
// the result of the one before.
void ApplySearchItems(const TSearchItemList& list, int kinds, QString& text);

// The replacement for one match: "$1", "${1}", "${name}", "\1", "\g<1>",
// "\g<name>", "$$" and "\\" for the sign itself, and the case escapes \U and
// \L (until \E) and \u and \l (the next character).
class QRegularExpressionMatch;
QString ExpandReplacement(const QString& replacement, const QRegularExpressionMatch& match);
