#pragma once
// A small reader of our own C++ sources for the rules that the compiler does
// not check: it blanks comments and literals, so that a brace or a word in a
// text or a remark is never taken for code, and finds the catch blocks.
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace sourcescan {

// Comments become this character (line breaks stay), so code positions and
// line numbers are kept and a block can tell whether it holds a remark.
constexpr QChar kCommentMark = QChar(0x01);

// The source with comments replaced by kCommentMark and the insides of
// string and character literals by blanks (their quotes stay).
inline QString Blank(const QString& src)
{
    QString out = src;
    const qsizetype n = src.size();
    auto blank = [&](qsizetype from, qsizetype to, QChar with) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (src[k] != QLatin1Char('\n'))
                out[k] = with;
    };
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('/')) {
            qsizetype end = src.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            blank(i, end, kCommentMark);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('*')) {
            qsizetype end = src.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end, kCommentMark);
            i = end;
        } else if (c == QLatin1Char('R') && i + 1 < n && src[i + 1] == QLatin1Char('"')
                   && (i == 0 || !identChar(src[i - 1]) || QStringLiteral("uUL8").contains(src[i - 1]))) {
            // A raw literal: R"delim( … )delim".
            const qsizetype open = src.indexOf(QLatin1Char('('), i + 2);
            if (open < 0 || open - i - 2 > 16) {
                ++i;
                continue;
            }
            const QString close = QLatin1Char(')') + src.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = src.indexOf(close, open + 1);
            end = end < 0 ? n : end + close.size();
            blank(i + 2, end - 1, QLatin1Char(' '));
            i = end;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && (i == 0 || !src[i - 1].isLetterOrNumber()))) {
            // A string or character literal (a quote after a digit is a
            // digit separator).
            qsizetype j = i + 1;
            while (j < n && src[j] != c && src[j] != QLatin1Char('\n')) {
                if (src[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            blank(i + 1, j, QLatin1Char(' '));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

struct TCatchBlock {
    int Line = 0;          // of the word "catch"
    QString Declaration;   // between the parentheses: "...", "const std::exception& e"
    QString Body;          // blanked, between the braces
    QString Text;          // as written, between the braces
    // The name the caught object is given ("e"); empty for "..." or none.
    QString CaughtName() const
    {
        static const QRegularExpression named(QStringLiteral("^(.*[&*\\s])([A-Za-z_][A-Za-z0-9_]*)$"));
        const QRegularExpressionMatch m = named.match(Declaration.trimmed());
        if (!m.hasMatch())
            return QString();
        const QString type = m.captured(1).trimmed();
        return type.isEmpty() || type == QLatin1String("const") ? QString() : m.captured(2);
    }
    // Only blanks and remarks between the braces.
    bool Empty() const
    {
        for (QChar c : Body)
            if (!c.isSpace() && c != kCommentMark)
                return false;
        return true;
    }
    bool HasRemark() const { return Body.contains(kCommentMark); }
};

// The catch blocks of one source file.
inline QList<TCatchBlock> CatchBlocks(const QString& src)
{
    const QString code = Blank(src);
    QList<TCatchBlock> out;
    static const QRegularExpression head(QStringLiteral("\\bcatch\\s*\\(([^)]*)\\)\\s*\\{"));
    for (auto it = head.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype j = m.capturedEnd(0);
        int depth = 1;
        while (j < code.size() && depth > 0) {
            if (code[j] == QLatin1Char('{'))
                ++depth;
            else if (code[j] == QLatin1Char('}'))
                --depth;
            ++j;
        }
        TCatchBlock b;
        b.Line = int(code.left(m.capturedStart(0)).count(QLatin1Char('\n'))) + 1;
        b.Declaration = m.captured(1);
        b.Body = code.mid(m.capturedEnd(0), j - 1 - m.capturedEnd(0));
        b.Text = src.mid(m.capturedEnd(0), j - 1 - m.capturedEnd(0));
        out.append(b);
    }
    return out;
}

// What a catch block does with what it caught.
enum class TCatchKind {
    Empty,        // nothing at all (remarks do not count)
    Logs,         // writes it to the log (LogCaught, LogException, WriteLog …)
    Rethrows,     // throws it on, or another error in its place
    PassesOn,     // hands its reason or the exception itself to someone
    Explained,    // falls back silently, with a remark that says why
    Silent,       // falls back silently without a word why
};

inline TCatchKind Classify(const TCatchBlock& b)
{
    if (b.Empty())
        return TCatchKind::Empty;
    static const QRegularExpression logs(
        QStringLiteral("\\b(LogCaught|LogException|LogUnknownException|WriteLog|RunLogged|reportLoggerFailure)\\s*\\("));
    static const QRegularExpression rethrows(QStringLiteral("\\bthrow\\b|\\bstd::rethrow_exception\\b"));
    static const QRegularExpression current(QStringLiteral("\\bstd::current_exception\\s*\\("));
    if (b.Body.contains(logs))
        return TCatchKind::Logs;
    if (b.Body.contains(rethrows))
        return TCatchKind::Rethrows;
    const QString name = b.CaughtName();
    // Marking the caught object unused is no use of it.
    QString body = b.Body;
    if (!name.isEmpty())
        body.remove(QRegularExpression(QStringLiteral("\\bQ_UNUSED\\s*\\(\\s*%1\\s*\\)|\\(\\s*void\\s*\\)\\s*%1\\b")
                                           .arg(QRegularExpression::escape(name))));
    if (body.contains(current)
        || (!name.isEmpty() && body.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name))))))
        return TCatchKind::PassesOn;
    return b.HasRemark() ? TCatchKind::Explained : TCatchKind::Silent;
}

// Lines that post a main-window message by a bare number instead of its name.
inline QList<int> BareMessageNumbers(const QString& src)
{
    const QString code = Blank(src);
    QList<int> lines;
    static const QRegularExpression post(QStringLiteral("\\b(PostMainMessage|postMessage|RemovePendingMessages)\\s*\\(\\s*[-+]?\\s*[0-9]"));
    for (auto it = post.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        lines << int(code.left(m.capturedStart(0)).count(QLatin1Char('\n'))) + 1;
    }
    return lines;
}

// Lines where one of the named calls gets a bare integer as its first
// argument ("setText(3, ...)", "AddCommitLogRow(105, ...)"): a column, a
// mode or a code that should go by its name.
inline QList<int> LiteralFirstArguments(const QString& src, const QStringList& calls)
{
    const QString code = Blank(src);
    QList<int> lines;
    const QRegularExpression call(QStringLiteral("\\b(%1)\\s*\\(\\s*[-+]?\\s*[0-9]+\\s*[,)]").arg(calls.join(QLatin1Char('|'))));
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        lines << int(code.left(m.capturedStart(0)).count(QLatin1Char('\n'))) + 1;
    }
    return lines;
}

} // namespace sourcescan
