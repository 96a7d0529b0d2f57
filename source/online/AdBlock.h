#pragma once
// The block list that keeps advertising and tracking addresses out of what
// the program fetches from web pages on its own (lyrics pages, addresses
// found in search results). The patterns are regular expressions matched
// anywhere in an address, without regard to case. The rows of the library's
// settings table under SETTINGS/ADBLOCK (ordered by their names) replace the
// built-in list completely; a pattern that does not compile blocks nothing.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class TAdBlock {
public:
    // Reads the stored patterns (the built-in list without a library or
    // without rows).
    TAdBlock();
    // Exactly these patterns (tests, benchmarks).
    explicit TAdBlock(const QStringList& patterns);

    bool IsBlocked(const QString& address) const;
    QStringList Patterns() const { return m_patterns; }

    static QStringList BuiltInPatterns();
    // The rows of SETTINGS/ADBLOCK; empty without a library.
    static QStringList StoredPatterns();
    static QString SectionName() { return QStringLiteral("SETTINGS/ADBLOCK"); }

private:
    void compile();

    QStringList m_patterns;
    QList<QRegularExpression> m_compiled;
};
