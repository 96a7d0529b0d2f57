// The HTML writer of the reports and exports: the escapings, the rows of a
// table with its columns' attributes, and the page frames the writers use.
#include "core/HtmlTable.h"

#include <gtest/gtest.h>

TEST(HtmlTable, EscapingsAsATable)
{
    const struct {
        const char* in;
        THtmlEscaping how;
        const char* out;
    } cases[] = {
        {"Less <than> & \"more\"\r\nx", THtmlEscaping::Report, "Less &lt;than&gt; &amp; &quot;more&quot;<br>x"},
        {"tab\there\x01", THtmlEscaping::Report, "tab&middot;here&middot;"},
        {"Bj\xc3\xb6rk \xe2\x82\xac", THtmlEscaping::Report, "Bj\xc3\xb6rk \xe2\x82\xac"},
        {"<x>&y \"q\"", THtmlEscaping::AngleBrackets, "&lt;x&gt;&y \"q\""},
        {"<b>&nbsp;</b>", THtmlEscaping::None, "<b>&nbsp;</b>"},
        {"", THtmlEscaping::Report, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEscape(QString::fromUtf8(c.in), c.how), QString::fromUtf8(c.out)) << c.in;
}

TEST(HtmlTable, RowsTakeTheirColumnsAttributes)
{
    THtmlTable table(QStringLiteral("border=\"1\""));
    table.Columns(QList<THtmlColumn>{{QStringLiteral("class=\"ar\""), QStringLiteral("class=\"ar\"")},
                                     {QStringLiteral("class=\"vm\""), QStringLiteral("class=\"cm\"")}});
    EXPECT_EQ(table.Open(), QStringLiteral("<table border=\"1\">"));
    EXPECT_EQ(THtmlTable::Close(), QStringLiteral("</table>"));
    EXPECT_EQ(table.HeaderRow({QStringLiteral("Interpret"), QStringLiteral("Channelmode")}),
              QStringLiteral("<tr><th class=\"ar\">Interpret</th><th class=\"vm\">Channelmode</th></tr>"));
    // Data cells have their own attributes, cells beyond the columns those
    // of the last one, and every text is escaped.
    EXPECT_EQ(table.Row({QStringLiteral("AC/DC & Co"), QStringLiteral("Stereo"), QStringLiteral("<x>")}),
              QStringLiteral("<tr><td class=\"ar\">AC/DC &amp; Co</td><td class=\"cm\">Stereo</td><td class=\"cm\">&lt;x&gt;</td></tr>"));
    EXPECT_EQ(table.Cells({QStringLiteral("a")}), QStringLiteral("<td class=\"ar\">a</td>"));

    // Without columns the cells are bare; a row can stand a line a cell.
    const THtmlTable plain(QString(), THtmlEscaping::AngleBrackets);
    EXPECT_EQ(plain.Open(), QStringLiteral("<table>"));
    EXPECT_EQ(plain.Row({QStringLiteral("Anzahl Alben:"), QStringLiteral("a&b")}),
              QStringLiteral("<tr><td>Anzahl Alben:</td><td>a&b</td></tr>"));
    EXPECT_EQ(plain.HeaderRowLines({QStringLiteral("x"), QStringLiteral("<y>")}, QStringLiteral("  "), QStringLiteral("  ")),
              (QStringList{QStringLiteral("  <tr>"), QStringLiteral("    <th>x</th>"), QStringLiteral("    <th>&lt;y&gt;</th>"),
                           QStringLiteral("  </tr>")}));
    EXPECT_EQ(plain.RowLines({}, QString(), QStringLiteral("  ")), (QStringList{QStringLiteral("<tr>"), QStringLiteral("</tr>")}));
}

TEST(HtmlTable, PageFramesKeepEachWritersHead)
{
    // A report page: style sheet, then the character set, then the title.
    EXPECT_EQ(THtmlPage()
                  .StyleSheetLink(QStringLiteral("style.css"))
                  .Charset(THtmlPage::DoubleQuotes)
                  .Title(QStringLiteral("01.02.25 - Import"))
                  .Begin(),
              (QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("  <link rel=\"stylesheet\" href=\"style.css\">"),
                           QStringLiteral("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"),
                           QStringLiteral("  <title>01.02.25 - Import</title>"), QStringLiteral("</head>"), QStringLiteral("<body>")}));
    // Style before the character set, with an opening tag of its own.
    EXPECT_EQ(THtmlPage()
                  .Style({QStringLiteral("    th { color: black; }")}, QStringLiteral("<style> "))
                  .Charset(THtmlPage::SingleQuotes)
                  .Begin()
                  .join(QLatin1Char('\n')),
              QStringLiteral("<html>\n<head>\n  <style> \n    th { color: black; }\n  </style>\n"
                             "  <meta http-equiv='Content-Type' content='text/html; charset=utf-8' />\n</head>\n<body>"));
    // A page on one line, head lines not indented.
    EXPECT_EQ(THtmlPage(QString()).Charset(THtmlPage::DoubleQuotesUnclosed).Begin().join(QString())
                  + THtmlPage::End().join(QString()),
              QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
                             "</body></html>"));
}
