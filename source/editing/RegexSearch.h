#pragma once
// The regular-expression editor's run: searches one field of the titles in
// scope, marks every title whose value matches with the system tag of
// regular-expression results (listed by the quick search "@regex"), and on
// request replaces the first match of each value, written as preview changes
// through the merge engine (so the auto-correct rules apply to the result).
#include "editing/FieldToolRun.h"

#include <QString>

class TRegexSearchStep : public TFieldToolRun {
public:
    // A track-list column id (0..46) whose field name is not empty.
    int FieldColumn = 0;
    QString Expression;
    QString Replacement;
    bool Replace = false;
    // Ignore the scope and search the whole library.
    bool Global = false;
    // Replacements after which every further one commits.
    int CommitAfter = 1000;

    // The scope text of the dialog.
    QString ScopeText() const;
    QString BuildSelectSQL() const;
    // Raises when the expression does not compile (its error, not "no titles
    // found"), when the field cannot be replaced, or when replacing on a
    // write-protected library. Errors of the matcher on one value (the match
    // limit) are collected in Errors() and count as no match.
    void Execute();
    int FoundCount() const { return m_found; }
    bool Modified() const { return m_modified; }
    QStringList Errors() const { return m_errors; }
    // "Keine Titel gefunden", "1 Titel gefunden", "%1 Titel gefunden".
    static QString FoundMessage(int count);

private:
    int m_found = 0;
    bool m_modified = false;
    QStringList m_errors;
};
