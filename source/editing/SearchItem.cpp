/*
 * Rewrites a text by one auto-correct rule, or by a list of them in turn. Compile turns the two
 * expression types into a regular expression held in m_re, and Apply picks its way by the rule's
 * type: plain replace, whole comparison, or repeated rounds of matching in which ExpandReplacement
 * builds the text for each match. After a setter changes the search text or the type, Compile has
 * to run again, because Apply uses m_re as it stands. A failed Compile leaves m_re empty, and an
 * expression rule then returns its input.
 */
#include "editing/SearchItem.h"

#include "core/Logging.h"
#include "core/UnicodeCompare.h"

#include <QRegularExpression>

namespace {

enum class TCaseMode { None, Upper, Lower };

QString ApplyCase(const QString& s, TCaseMode mode, bool& nextUpper, bool& nextLower)
{
    QString r = mode == TCaseMode::Upper ? s.toUpper() : mode == TCaseMode::Lower ? s.toLower() : s;
    if (!r.isEmpty() && (nextUpper || nextLower)) {
        r[0] = nextUpper ? r.at(0).toUpper() : r.at(0).toLower();
        nextUpper = nextLower = false;
    }
    return r;
}

// A reference that reads as a number is a group index, anything else a group name. An index above
// the last captured group gives an empty text.
QString GroupText(const QRegularExpressionMatch& match, const QString& ref)
{
    bool isNumber = false;
    const int n = ref.toInt(&isNumber);
    if (isNumber)
        return n <= match.lastCapturedIndex() ? match.captured(n) : QString();
    return match.captured(ref);
}

} // namespace

QString ExpandReplacement(const QString& replacement, const QRegularExpressionMatch& match)
{
    QString out;
    TCaseMode mode = TCaseMode::None;
    bool nextUpper = false, nextLower = false;
    // Literal characters go through here as well as groups, so \U and \L also change the plain
    // text of the replacement.
    auto put = [&](const QString& s) { out += ApplyCase(s, mode, nextUpper, nextLower); };
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < n ? replacement.at(i + 1) : QChar();
        if (c == QLatin1Char('$') && i + 1 < n) {
            if (next == QLatin1Char('$')) {
                put(QStringLiteral("$"));
                ++i;
                continue;
            }
            if (next == QLatin1Char('{')) {
                const qsizetype close = replacement.indexOf(QLatin1Char('}'), i + 2);
                // An empty "${}" or a missing brace falls through, and the "$" is then written as
                // a plain character.
                if (close > i + 2) {
                    put(GroupText(match, replacement.mid(i + 2, close - i - 2)));
                    i = close;
                    continue;
                }
            }
            if (next.isDigit()) {
                qsizetype j = i + 1;
                // Takes at most two digits: "$123" is group 12 followed by a "3". With a single
                // group "$10" gives nothing, while "${1}0" gives group 1 and a "0".
                while (j < n && replacement.at(j).isDigit() && j - i <= 2)
                    ++j;
                put(GroupText(match, replacement.mid(i + 1, j - i - 1)));
                i = j - 1;
                continue;
            }
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            if (next.isDigit()) {
                qsizetype j = i + 1;
                while (j < n && replacement.at(j).isDigit() && j - i <= 2)
                    ++j;
                put(GroupText(match, replacement.mid(i + 1, j - i - 1)));
                i = j - 1;
                continue;
            }
            if (next == QLatin1Char('g') && i + 2 < n && replacement.at(i + 2) == QLatin1Char('<')) {
                const qsizetype close = replacement.indexOf(QLatin1Char('>'), i + 3);
                if (close > i + 3) {
                    put(GroupText(match, replacement.mid(i + 3, close - i - 3)));
                    i = close;
                    continue;
                }
            }
            // The continue statements go on with the for loop. An unknown escape such as "\x"
            // breaks out instead and keeps its backslash as text.
            switch (next.unicode()) {
            case '\\': put(QStringLiteral("\\")); ++i; continue;
            case 'U': mode = TCaseMode::Upper; ++i; continue;
            case 'L': mode = TCaseMode::Lower; ++i; continue;
            case 'E': mode = TCaseMode::None; ++i; continue;
            case 'u': nextUpper = true; nextLower = false; ++i; continue;
            case 'l': nextLower = true; nextUpper = false; ++i; continue;
            default: break;
            }
        }
        put(QString(c));
    }
    return out;
}

// m_re stays empty and m_error clear, so a default rule counts as valid although its whole-words
// type changes nothing before a Compile.
TSearchItem::TSearchItem() = default;

TSearchItem::TSearchItem(const QString& searchText, bool caseSensitive, int kinds, int type, const QString& replacement,
                         qint64 rowId)
    : m_search(searchText), m_replacement(replacement), m_caseSensitive(caseSensitive), m_type(type),
      m_kinds(kinds & kSearchKindMask), m_rowId(rowId)
{
    Compile();
}

QString TSearchItem::WholeWordPattern(const QString& text)
{
    // The text is quoted, so "A+B" or "(x" are words like any other.
    return QStringLiteral("\\b") + QRegularExpression::escape(text) + QStringLiteral("\\b");
}

bool TSearchItem::Compile()
{
    m_re.reset();
    m_error.clear();
    if (m_type != stWholeWords && m_type != stRegularExpression)
        return true;
    // An empty whole-words text would give "\b\b", which matches at every word edge, so both
    // expression types refuse it.
    if (m_search.isEmpty()) {
        m_error = QStringLiteral("Please specify a regular expression");
        return false;
    }
    const QString pattern = m_type == stWholeWords ? WholeWordPattern(m_search) : m_search;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!m_caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Any line break ends a line for ^ and $, as in texts from every system.
    auto re = std::make_shared<QRegularExpression>(QStringLiteral("(*ANY)") + pattern, options);
    if (!re->isValid()) {
        // The offset counts the six characters of "(*ANY)" put in front, so a reported 9 becomes 3
        // in the rule's own pattern.
        m_error = QStringLiteral("Error in regex at offset %1: %2")
                      .arg(QString::number(qMax(0, int(re->patternErrorOffset()) - 6)), re->errorString());
        return false;
    }
    re->optimize();
    m_re = std::move(re);
    return true;
}

void TSearchItem::SetCaseSensitive(bool on)
{
    m_caseSensitive = on;
    if (m_re) {
        QRegularExpression::PatternOptions options = m_re->patternOptions();
        options.setFlag(QRegularExpression::CaseInsensitiveOption, !on);
        m_re->setPatternOptions(options);
    }
}

QString TSearchItem::Apply(const QString& text) const
{
    switch (m_type) {
    case stAnyOccurrence: {
        // An empty search text would match between all characters. The replacement goes in
        // literally here and for whole values: "$1" stays "$1".
        if (m_search.isEmpty())
            return text;
        QString r = text;
        return r.replace(m_search, m_replacement, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    case stWholeValue: {
        const bool same = m_caseSensitive ? text == m_search : SameTextWide(text, m_search);
        return same ? m_replacement : text;
    }
    case stWholeWords:
    case stRegularExpression:
        break;
    default:
        return text;
    }
    if (!m_re || text.isEmpty())
        return text;
    QString subject = text;
    // With "aa" replaced by "a", "aaaa" becomes "aa", then "a", and the third round finds no
    // match. A case-insensitive "the" to "The" still matches its own result and ends at the
    // comparison of out with subject.
    for (int round = 0;; ++round) {
        QRegularExpressionMatchIterator it = m_re->globalMatch(subject);
        if (!it.hasNext())
            return subject;
        if (round == kMaxRounds) {
            WriteLog("TSearchItem", LOG_WARN,
                     QStringLiteral("Auto-correct rule \"%1\" still changes its own result after %2 rounds; stopped")
                         .arg(m_search, QString::number(kMaxRounds)));
            return subject;
        }
        QString out;
        qsizetype last = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(subject).mid(last, m.capturedStart() - last);
            out += ExpandReplacement(m_replacement, m);
            last = m.capturedEnd();
        }
        out += QStringView(subject).mid(last);
        if (out == subject)
            return subject;
        // An input of 5000 characters may reach 80000, a short one 65536. Beyond that the text of
        // the round before is returned, not the oversized one.
        if (out.size() > qMax<qsizetype>(kMaxGrowth, 16 * text.size())) {
            // A replacement that keeps matching doubles the text each round.
            WriteLog("TSearchItem", LOG_WARN,
                     QStringLiteral("Auto-correct rule \"%1\" keeps growing its own result; stopped").arg(m_search));
            return subject;
        }
        subject = out;
    }
}

void ApplySearchItems(const TSearchItemList& list, int kinds, QString& text)
{
    // The bits are compared as they are: a rule holding just skAll (1) is left out for kinds 2 and
    // takes part for kinds 3.
    for (const TSearchItem& item : list)
        if (item.AppliesTo(kinds) && item.IsValid())
            text = item.Apply(text);
}
