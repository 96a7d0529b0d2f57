#include "core/MaskW.h"

#include "core/Logging.h"

#include <QChar>
#include <QCoreApplication>

namespace {

inline char16_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
    return char16_t(QChar::toUpper(c));
}

} // namespace

TMaskW::TMaskW(const QString& mask)
{
    // First pass: the number of states, so the array is allocated once.
    qsizetype count = 1;
    {
        bool pending = false;
        for (QChar c : mask) {
            if (c == u'*') {
                pending = true;
            } else if (c == u'?') {
                if (!pending)
                    ++count;
            } else {
                ++count;
                pending = false;
            }
        }
    }
    m_states.reserve(count);

    bool pending = false;
    int skipStates = 0;
    auto addState = [&](State s, qsizetype position) {
        s.skip = pending;
        if (s.skip && ++skipStates > MaxSkipStates)
            throw EMaskException(QCoreApplication::translate("TMaskW", "'%1' ist eine ungültige Maske für (%2)")
                                     .arg(mask, QString::number(position)));
        m_states.push_back(s);
        pending = false;
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const char16_t c = mask.at(i).unicode();
        if (c == u'*') {
            pending = true;
        } else if (c == u'?') {
            // "*?" reads as "*".
            if (!pending) {
                State s;
                s.anyChar = true;
                addState(s, i + 1);
            }
        } else {
            State s;
            s.literal = UpperUnit(c);
            addState(s, i + 1);
        }
    }
    State end;
    end.terminal = true;
    addState(end, mask.size() + 1);
}

bool TMaskW::Matches(const QString& name) const
{
    const QChar* const text = name.constData();
    const qsizetype length = name.size();
    // Only the most recent "*" needs to be retried: letting an earlier "*"
    // swallow more characters can only move the later ones to the right, so
    // the answer is the same as retrying every "*", without the exponential
    // cost of masks with many stars.
    qsizetype retryPos = -1;
    size_t retryState = 0;

    qsizetype pos = 0;
    size_t si = 0;
    for (;;) {
        bool failed = false;
        for (; si < m_states.size(); ++si) {
            const State& st = m_states[si];
            if (st.skip) {
                if (st.terminal) {
                    pos = length;
                } else {
                    while (pos < length && UpperUnit(text[pos].unicode()) != st.literal)
                        ++pos;
                }
                if (pos < length) {
                    retryPos = pos + 1;
                    retryState = si;
                } else {
                    retryPos = -1;
                }
            }
            if (st.terminal) {
                if (pos != length) {
                    failed = true;
                    break;
                }
                continue;
            }
            if (pos >= length) {
                failed = true;
                break;
            }
            if (!st.anyChar && UpperUnit(text[pos].unicode()) != st.literal) {
                failed = true;
                break;
            }
            ++pos;
        }
        if (!failed)
            return true;
        if (retryPos < 0)
            return false;
        pos = retryPos;
        si = retryState;
        retryPos = -1;
    }
}

bool MatchesMaskW(const QString& name, const QString& mask, bool contains)
{
    if (mask.isEmpty())
        return true;
    QString prepared = mask;
    try {
        if (prepared.startsWith(u'"')) {
            prepared.remove(0, 1);
            if (prepared.endsWith(u'"'))
                prepared.chop(1);
        } else if (!prepared.contains(u'*') && !prepared.contains(u'?')) {
            prepared = contains ? QStringLiteral("*") + prepared + QStringLiteral("*") : prepared + QStringLiteral("*");
        }
    } catch (const std::exception& e) {
        LogException("MatchesMaskW", QStringLiteral("MatchesMaskW"), &e);
        prepared = mask;
    }
    const TMaskW compiled(prepared);
    return compiled.Matches(name);
}

bool MatchesAnyMask(const QString& masks, const QString& name)
{
    if (masks.isEmpty())
        return true;
    // The entries are matched as typed: a detour through an 8-bit code page
    // would turn every character it lacks into "?" and let a mask of, say,
    // Japanese letters match any name of the same length.
    QStringList entries = masks.split(u';');
    // A final ";" ends the list; it does not add an empty entry.
    if (entries.size() > 1 && entries.last().isEmpty())
        entries.removeLast();
    for (const QString& entry : entries)
        if (MatchesMaskW(name, entry, false))
            return true;
    return false;
}
