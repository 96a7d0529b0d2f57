/*
 * Builds HTML as strings and lists of lines, without writing anything out. The page part gathers
 * head lines in the order of the calls and wraps them in the fixed frame when Begin() is asked
 * for. The table part fixes attributes and escaping once, and the header and data variants pass a
 * flag down to cell(), where the tag, the column's attributes and the escaped text come together.
 * Within both classes only cell texts are escaped; attributes, style rules, titles and link
 * targets go in as they stand.
 */
#include "core/HtmlTable.h"

#include "core/WebEncoding.h"

QString HtmlEscape(const QString& text, THtmlEscaping escaping)
{
    switch (escaping) {
    case THtmlEscaping::Report:
        // HTMLEncodeText works on UTF-8 bytes, hence the way there and back.
        return QString::fromUtf8(HTMLEncodeText(text.toUtf8()));
    case THtmlEscaping::AngleBrackets:
        return EscapeAngleBrackets(text);
    case THtmlEscaping::None:
        break;
    }
    return text;
}

// ---- page --------------------------------------------------------------------------

THtmlPage::THtmlPage(const QString& headIndent) : m_indent(headIndent) {}

// Adds one line per call and answers the page itself, so that calls can be chained; it belongs
// before Begin(), which copies the head as it is then.
THtmlPage& THtmlPage::Charset(TCharsetForm form)
{
    switch (form) {
    case SingleQuotes:
        m_head << m_indent + QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=utf-8' />");
        break;
    case DoubleQuotes:
        m_head << m_indent + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
        break;
    case DoubleQuotesUnclosed:
        m_head << m_indent + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
        break;
    }
    return *this;
}

THtmlPage& THtmlPage::StyleSheetLink(const QString& href)
{
    m_head << m_indent + QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">").arg(href);
    return *this;
}

THtmlPage& THtmlPage::Style(const QStringList& rules, const QString& openTag)
{
    m_head << m_indent + openTag;
    // The rules get no indent, unlike the tags around them.
    m_head << rules;
    m_head << m_indent + QStringLiteral("</style>");
    return *this;
}

THtmlPage& THtmlPage::Title(const QString& html)
{
    m_head << m_indent + QStringLiteral("<title>") + html + QStringLiteral("</title>");
    return *this;
}

QStringList THtmlPage::Begin() const
{
    return QStringList{QStringLiteral("<html>"), QStringLiteral("<head>")} + m_head
           + QStringList{QStringLiteral("</head>"), QStringLiteral("<body>")};
}

QStringList THtmlPage::End() { return {QStringLiteral("</body>"), QStringLiteral("</html>")}; }

// ---- table -------------------------------------------------------------------------

THtmlTable::THtmlTable(const QString& attributes, THtmlEscaping escaping) : m_attributes(attributes), m_escaping(escaping) {}

THtmlTable& THtmlTable::Columns(const QStringList& attributes)
{
    // A new call replaces the earlier columns instead of adding to them.
    m_columns.clear();
    for (const QString& a : attributes)
        m_columns << THtmlColumn{a, a};
    return *this;
}

THtmlTable& THtmlTable::Columns(const QList<THtmlColumn>& columns)
{
    m_columns = columns;
    return *this;
}

QString THtmlTable::Open() const
{
    return m_attributes.isEmpty() ? QStringLiteral("<table>") : QStringLiteral("<table ") + m_attributes + QLatin1Char('>');
}

QString THtmlTable::Close() { return QStringLiteral("</table>"); }

QString THtmlTable::cell(bool header, int column, const QString& text) const
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString attributes;
    if (!m_columns.isEmpty()) {
        // The last column serves the cells beyond it: with 2 columns, index 3 becomes min(3, 1) =
        // 1. Without the check above, an empty list would give index -1.
        const THtmlColumn& c = m_columns.at(qMin<qsizetype>(column, m_columns.size() - 1));
        attributes = header ? c.Header : c.Cell;
    }
    QString html = QLatin1Char('<') + tag;
    if (!attributes.isEmpty())
        html += QLatin1Char(' ') + attributes;
    return html + QLatin1Char('>') + HtmlEscape(text, m_escaping) + QStringLiteral("</") + tag + QLatin1Char('>');
}

// Joins the cells with nothing between them. The position in texts picks the column, so a cell
// left blank needs an empty text to keep the later ones in place.
QString THtmlTable::cells(bool header, const QStringList& texts) const
{
    QString html;
    for (int i = 0; i < texts.size(); ++i)
        html += cell(header, i, texts.at(i));
    return html;
}

QStringList THtmlTable::rowLines(bool header, const QStringList& texts, const QString& indent, const QString& cellIndent) const
{
    // With indent and cellIndent of two spaces each, the row tags begin with two spaces and the
    // cells with four. An empty list still gives the two row lines.
    QStringList lines{indent + QStringLiteral("<tr>")};
    for (int i = 0; i < texts.size(); ++i)
        lines << indent + cellIndent + cell(header, i, texts.at(i));
    lines << indent + QStringLiteral("</tr>");
    return lines;
}

QString THtmlTable::HeaderCells(const QStringList& texts) const { return cells(true, texts); }

QString THtmlTable::Cells(const QStringList& texts) const { return cells(false, texts); }

QString THtmlTable::HeaderRow(const QStringList& texts) const
{
    return QStringLiteral("<tr>") + cells(true, texts) + QStringLiteral("</tr>");
}

QString THtmlTable::Row(const QStringList& texts) const { return QStringLiteral("<tr>") + cells(false, texts) + QStringLiteral("</tr>"); }

QStringList THtmlTable::HeaderRowLines(const QStringList& texts, const QString& indent, const QString& cellIndent) const
{
    return rowLines(true, texts, indent, cellIndent);
}

QStringList THtmlTable::RowLines(const QStringList& texts, const QString& indent, const QString& cellIndent) const
{
    return rowLines(false, texts, indent, cellIndent);
}
