#pragma once
// The HTML pages of the reports and exports (statistics, list export, album
// list, import and commit reports, the lyrics view): the escaping of text,
// the page frame and tables of header cells and rows. Everything is made as
// lines without line ends; each writer joins them with its own (CR LF, LF or
// nothing) and keeps its own look through the options.
#include <QList>
#include <QString>
#include <QStringList>

enum class THtmlEscaping {
    // The text is markup already and stays as it is.
    None,
    // Reports and exports: " & < > as entities, CR as "<br>", LF dropped,
    // other control characters as "&middot;".
    Report,
    // The import and commit logs: only < and > as entities.
    AngleBrackets,
};

QString HtmlEscape(const QString& text, THtmlEscaping escaping = THtmlEscaping::Report);

// The frame of a page: "<html>", "<head>", the head's lines in the order
// they were added, "</head>", "<body>" ... "</body>", "</html>".
class THtmlPage {
public:
    // How the character-set line is written: http-equiv='Content-Type' with
    // single quotes and " />", with double quotes and " />", or with double
    // quotes and a bare ">".
    enum TCharsetForm { SingleQuotes, DoubleQuotes, DoubleQuotesUnclosed };

    // headIndent: what each head line begins with.
    explicit THtmlPage(const QString& headIndent = QStringLiteral("  "));

    // The meta line that declares the page UTF-8.
    THtmlPage& Charset(TCharsetForm form);
    THtmlPage& StyleSheetLink(const QString& href);
    // A style element: openTag, the rules (lines as they stand), "</style>".
    THtmlPage& Style(const QStringList& rules, const QString& openTag = QStringLiteral("<style>"));
    // The title, markup already (escape it with the page's own escaping).
    THtmlPage& Title(const QString& html);

    // Everything up to "<body>" inclusive.
    QStringList Begin() const;
    // "</body>", "</html>".
    static QStringList End();

private:
    QString m_indent;
    QStringList m_head;
};

// The attributes of a column's cells (`class="ar"`), written after the tag
// name; a header cell may have others than the data cells below it.
struct THtmlColumn {
    QString Header;
    QString Cell;
};

// A table: its element, its header cells and its rows. A row has the
// attributes of its columns; cells beyond the declared columns take those of
// the last one (none when no column is declared). The texts are escaped with
// the table's escaping.
class THtmlTable {
public:
    explicit THtmlTable(const QString& attributes = QString(), THtmlEscaping escaping = THtmlEscaping::Report);
    // Columns whose header and data cells have the same attributes.
    THtmlTable& Columns(const QStringList& attributes);
    THtmlTable& Columns(const QList<THtmlColumn>& columns);

    // "<table ...>" and "</table>".
    QString Open() const;
    static QString Close();
    // The cells alone: "<th ...>a</th><th ...>b</th>".
    QString HeaderCells(const QStringList& texts) const;
    QString Cells(const QStringList& texts) const;
    // A row on one line: "<tr><td ...>a</td>...</tr>".
    QString HeaderRow(const QStringList& texts) const;
    QString Row(const QStringList& texts) const;
    // A row a line for "<tr>", each cell and "</tr>": the row's lines begin
    // with indent, the cells' with indent and cellIndent.
    QStringList HeaderRowLines(const QStringList& texts, const QString& indent, const QString& cellIndent) const;
    QStringList RowLines(const QStringList& texts, const QString& indent, const QString& cellIndent) const;

private:
    QString cell(bool header, int column, const QString& text) const;
    QString cells(bool header, const QStringList& texts) const;
    QStringList rowLines(bool header, const QStringList& texts, const QString& indent, const QString& cellIndent) const;

    QString m_attributes;
    THtmlEscaping m_escaping;
    QList<THtmlColumn> m_columns;
};
