/*
 * Compiles a pattern, finds its first match and builds replacement text from it. Compile creates
 * the PCRE2 objects that Match needs; Match stores the result as offsets in m_spans, which the
 * Captured methods and Expand apply to the kept copy of the subject. A later Match or Compile
 * therefore replaces what they return. ReplaceFirst chains Match and Expand and tells a plain miss
 * from a failure by m_error.
 */
#include "editing/PcreRegex.h"

// Must stand before the include: pcre2.h refuses to compile without it.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QCoreApplication>

namespace {

QString ErrorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message_16(code, buffer, 256);
    if (n < 0)
        return QStringLiteral("PCRE2 error %1").arg(code);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

} // namespace

TPcreRegex::~TPcreRegex() { Free(); }

void TPcreRegex::Free()
{
    if (m_data)
        pcre2_match_data_free_16(m_data);
    if (m_context)
        pcre2_match_context_free_16(m_context);
    if (m_code)
        pcre2_code_free_16(m_code);
    m_data = nullptr;
    m_context = nullptr;
    m_code = nullptr;
    m_groups = 0;
}

bool TPcreRegex::Compile(const QString& pattern)
{
    // Freed first, so a pattern that fails to compile leaves IsValid false and not the previous
    // expression in use.
    Free();
    m_pattern = pattern;
    m_error.clear();
    m_spans.clear();
    int errorCode = 0;
    PCRE2_SIZE offset = 0;
    m_code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_NEWLINE_ANY, &errorCode, &offset, nullptr);
    if (!m_code) {
        // Both texts go into one arg call, which fills the places in a single pass, so a place
        // marker inside the message is left alone.
        m_error = QCoreApplication::translate("TPcreRegex", "%1 (an Position %2)").arg(ErrorText(errorCode), QString::number(offset));
        return false;
    }
    uint32_t groups = 0;
    pcre2_pattern_info_16(m_code, PCRE2_INFO_CAPTURECOUNT, &groups);
    m_groups = int(groups);
    m_data = pcre2_match_data_create_from_pattern_16(m_code, nullptr);
    m_context = pcre2_match_context_create_16(nullptr);
    pcre2_set_match_limit_16(m_context, kMatchLimit);
    pcre2_set_depth_limit_16(m_context, kMatchLimit / 4);
    return true;
}

bool TPcreRegex::Match(const QString& subject)
{
    m_spans.clear();
    if (!m_code)
        return false;
    m_error.clear();
    m_subject = subject;
    const int rc = pcre2_match_16(m_code, reinterpret_cast<PCRE2_SPTR16>(m_subject.utf16()), PCRE2_SIZE(m_subject.size()), 0,
                                  PCRE2_NOTEMPTY, m_data, m_context);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0) {
        m_error = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
                      ? QCoreApplication::translate("TPcreRegex",
                                                    "Der Reguläre Ausdruck ist für diesen Wert zu aufwendig (Grenze der Suche erreicht).")
                      : ErrorText(rc);
        return false;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer_16(m_data);
    for (int i = 0; i <= m_groups; ++i) {
        // rc is one more than the highest group that was set; groups from rc on count as unset.
        // For (a)|(b) on "a" rc is 2 and group 2 gets -1; on "b" rc is 3 and group 1 is
        // PCRE2_UNSET.
        const bool set = i < rc && ov[2 * i] != PCRE2_UNSET;
        m_spans << (set ? qsizetype(ov[2 * i]) : -1) << (set ? qsizetype(ov[2 * i + 1]) : -1);
    }
    return true;
}

QString TPcreRegex::Captured(int n) const
{
    const qsizetype start = CapturedStart(n);
    return start < 0 ? QString() : m_subject.mid(start, CapturedLength(n));
}

qsizetype TPcreRegex::CapturedStart(int n) const
{
    if (n < 0 || 2 * n + 1 >= m_spans.size())
        return -1;
    return m_spans.at(2 * n);
}

qsizetype TPcreRegex::CapturedLength(int n) const
{
    const qsizetype start = CapturedStart(n);
    return start < 0 ? 0 : m_spans.at(2 * n + 1) - start;
}

QString TPcreRegex::Expand(const QString& templ, bool* ok) const
{
    bool good = true;
    QString r;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c != QLatin1Char('$') || i + 1 >= templ.size()) {
            r += c;
            continue;
        }
        const QChar d = templ.at(i + 1);
        if (d == QLatin1Char('$')) {
            r += d;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool braces = d == QLatin1Char('{');
        if (braces)
            ++j;
        qsizetype k = j;
        // At most two digits count: "$123" is group 12 and then "3", while "${1}2" is group 1 and
        // then "2".
        while (k < templ.size() && templ.at(k).isDigit() && k - j < 2)
            ++k;
        if (k == j || (braces && (k >= templ.size() || templ.at(k) != QLatin1Char('}')))) {
            r += c;
            continue;
        }
        const int n = templ.mid(j, k - j).toInt();
        if (n > m_groups)
            good = false;
        else
            r += Captured(n);
        // Stops on the last character used, since the loop itself adds one.
        i = braces ? k : k - 1;
    }
    if (ok)
        *ok = good;
    return r;
}

QString TPcreRegex::ReplaceFirst(const QString& subject, const QString& templ, bool* ok)
{
    if (ok)
        *ok = true;
    if (!Match(subject)) {
        // An object that never compiled a pattern has an empty m_error too, so m_code is tested as
        // well.
        if (ok)
            *ok = m_error.isEmpty() && m_code;
        return subject;
    }
    bool good = true;
    const QString insert = Expand(templ, &good);
    if (ok)
        *ok = good;
    // For pattern "(\d+) ", subject "01 Song" and template "$1. " the match is at 0 with length 3,
    // giving "" + "01. " + "Song".
    return subject.left(CapturedStart(0)) + insert + subject.mid(CapturedStart(0) + CapturedLength(0));
}
