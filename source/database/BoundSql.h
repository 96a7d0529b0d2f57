#pragma once
// Statement text with its values bound apart: the pieces a search builds are
// joined as text with "?" in place of every value, and the values travel in
// order beside it, so that no text typed by a user or sent by a service can
// change what a statement does.
//
// The condition builders of the library (genre, numbers, ratings, file
// names, name keys, tag expressions) write their values as escaped SQL
// literals; BindLiterals takes such a condition apart again: every quoted
// literal becomes "?" and its value a parameter, except the literal of an
// ESCAPE clause, which belongs to the statement.
//
//   TBoundSql s(" and a.artistid in (select artistid from artist where ArtistNameCI like ?) ", {pattern});
//   s += BindLiterals(BuildGenreCondition("c", genre));
//   q->SQL = s.Text;  q->Params = s.Params;
#include <QString>
#include <QVariant>
#include <QVariantList>

struct TBoundSql {
    TBoundSql() = default;
    TBoundSql(const QString& text) : Text(text) {}
    TBoundSql(const char* text) : Text(QString::fromUtf8(text)) {}
    TBoundSql(const QString& text, const QVariantList& params) : Text(text), Params(params) {}

    QString Text;
    QVariantList Params;

    bool IsEmpty() const { return Text.trimmed().isEmpty(); }
    TBoundSql& operator+=(const TBoundSql& other)
    {
        Text += other.Text;
        Params += other.Params;
        return *this;
    }
    friend TBoundSql operator+(TBoundSql a, const TBoundSql& b) { return a += b; }
    // Text and parameters as one line for logs: "TEXT [p1|p2]".
    QString Describe() const;
};

// Joins the non-empty parts with the separator (" and ").
TBoundSql JoinBound(const QList<TBoundSql>& parts, const QString& separator);

// The condition with every single-quoted literal replaced by "?" and its
// value (quotes undoubled) appended to the parameters; the literal after the
// keyword ESCAPE stays in the text. Raises EMelomark for a literal that is
// not closed (a builder fault: such text is never run).
TBoundSql BindLiterals(const QString& condition);
