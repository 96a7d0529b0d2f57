#pragma once
// One compiled expression of the field tools, on PCRE2 (16-bit code units, so
// a QString goes in as it is) in UTF mode with Unicode properties. A bounded
// match limit turns catastrophic backtracking into a clear error instead of a
// hang. Groups are numbered from 1; templates use "$n", "${n}" and "$$".
#include <QString>
#include <QStringList>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;
struct pcre2_real_match_context_16;

class TPcreRegex {
public:
    TPcreRegex() = default;
    explicit TPcreRegex(const QString& pattern) { Compile(pattern); }
    ~TPcreRegex();
    TPcreRegex(const TPcreRegex&) = delete;
    TPcreRegex& operator=(const TPcreRegex&) = delete;

    // False (with Error()) when the expression does not compile.
    bool Compile(const QString& pattern);
    bool IsValid() const { return m_code != nullptr; }
    QString Pattern() const { return m_pattern; }
    // The compile error, or the error of the last match ("" when none).
    QString Error() const { return m_error; }
    int GroupCount() const { return m_groups; }

    // The first match in the subject. An empty match does not count. On a
    // match, Captured(0) is the whole match and Captured(n) group n ("" when
    // it took no part). A matcher error (match limit) gives false and Error().
    bool Match(const QString& subject);
    QString Captured(int n) const;
    qsizetype CapturedStart(int n) const;
    qsizetype CapturedLength(int n) const;

    // The subject with its first match replaced by the template expanded
    // against that match; the subject unchanged when nothing matches.
    // ok is false on a matcher error or a template naming a missing group.
    QString ReplaceFirst(const QString& subject, const QString& templ, bool* ok = nullptr);
    // The template expanded against the last match.
    QString Expand(const QString& templ, bool* ok = nullptr) const;

    // Calls of the matcher's inner loop one match may take.
    static constexpr unsigned kMatchLimit = 2000000;

private:
    void Free();
    QString m_pattern;
    QString m_error;
    QString m_subject;
    QList<qsizetype> m_spans; // start, end per group; -1 when unset
    int m_groups = 0;
    pcre2_real_code_16* m_code = nullptr;
    pcre2_real_match_data_16* m_data = nullptr;
    pcre2_real_match_context_16* m_context = nullptr;
};
