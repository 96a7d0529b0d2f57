// The album-list export of a tree node: one row per album (artist, album,
// number of titles) as tab-separated text, HTML, CSV or a spreadsheet.
#include "explorer/MP3Explorer.h"

#include "core/HtmlTable.h"
#include "core/Language.h"
#include "core/SpreadsheetWriter.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The export formats. One export must pass the same value to both ExportAlbumList calls and to
// WriteAlbumListRows, since each switches on it by itself.
enum { kText = 0, kHtml = 1, kCsv = 2, kXml = 3, kSheet = 4 };

// Any index other than 0 or 1 gives the title of the count column.
QString Headers(int i)
{
    switch (i) {
    case 0: return MmkTr("Interpret");
    case 1: return MmkTr("Album");
    default: return MmkTr("Titel");
    }
}

// Built on first use and then shared by the page head and the rows, so that both follow one column
// definition.
const THtmlTable& HtmlAlbumTable()
{
    static const THtmlTable table = THtmlTable().Columns(
        {QStringLiteral("class=\"Artist\""), QStringLiteral("class=\"Album\""), QStringLiteral("class=\"TrackCount\"")});
    return table;
}

// The page up to the table's header row, as one line with CR LF inside.
QString HtmlHead()
{
    const QStringList style{
        QStringLiteral("    table {\tborder-width: 1px; border-spacing: 2px;\tborder-style: groove; border-color: #808080; "
                       "border-collapse: collapse;\tbackground-color: #ffffff; }"),
        QStringLiteral("    th { border-width: 1; border-style: solid; border-color:black; background-color:#C0C0C0;}"),
    };
    const THtmlTable& table = HtmlAlbumTable();
    const QStringList lines = THtmlPage().Charset(THtmlPage::SingleQuotes).Style(style, QStringLiteral("<style> ")).Begin()
                              + QStringList{table.Open(), QStringLiteral("<tr>"),
                                            table.HeaderCells({Headers(0), Headers(1), Headers(2)}) + QStringLiteral("</tr>")};
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Adds what stands before the rows (phase 0) or after them (any other phase); WriteAlbumListRows
// has to run between the two calls. For kSheet the output is not in lines: the rows gather in
// m_sheetRows, and lines carries the file name as its first entry.
void TMP3Explorer::ExportAlbumList(int type, int phase, QStringList& lines)
{
    if (phase == 0) {
        switch (type) {
        case kText:
            lines << Headers(0) + QLatin1Char('\t') + Headers(1) + QLatin1Char('\t') + Headers(2);
            break;
        case kHtml:
            lines << HtmlHead();
            break;
        case kCsv:
            lines << QuoteIfNeeded(Headers(0)) + QLatin1Char(';') + QuoteIfNeeded(Headers(1)) + QLatin1Char(';')
                    + QuoteIfNeeded(Headers(2));
            break;
        case kSheet:
            status(MmkTr("Excel wird gestartet..."));
            // Also drops rows left by an export that threw before writeXlsx cleared them. The
            // titles become row 0, which writeXlsx relies on.
            m_sheetRows.clear();
            m_sheetRows << QStringList{Headers(0), Headers(1), Headers(2)};
            break;
        default:
            break;
        }
        return;
    }
    switch (type) {
    case kText:
    case kCsv:
        // The empty entry ends the file with a blank line: a header and one row are joined to
        // header, CR LF, row, CR LF, and ExportAlbumListToFile adds a last CR LF.
        lines << QString();
        break;
    case kHtml:
        lines << THtmlTable::Close() + THtmlPage::End().join(QString());
        break;
    case kSheet:
        status(MmkTr("Datei wird gespeichert..."));
        writeXlsx(lines);
        break;
    default:
        break;
    }
}

// Walks the subtree children first, so the rows of nested albums come before the node's own. A
// null node adds nothing, and a node without data or with AlbumID -1 gives no row itself.
void TMP3Explorer::WriteAlbumListRows(TExplorerNode* node, QStringList& lines, int type)
{
    if (!node)
        return;
    for (TExplorerNode* c : node->Children)
        WriteAlbumListRows(c, lines, type);
    if (!node->Data || node->Data->AlbumID == -1)
        return;
    const TExplorerNode* parent = node->Parent;
    // The artist comes from the direct parent alone, and only if that is an artist node (ArtistID
    // set, AlbumID -1). An album below any other node gets an empty artist column.
    const bool parentIsArtist = parent && parent->Data && parent->Data->ArtistID != -1 && parent->Data->AlbumID == -1;
    const QString artist = parentIsArtist ? parent->Text : QString();
    const int count = node->Data->CachedCount;
    const QString countText = QString::number(count);
    switch (type) {
    case kText:
        lines << QuoteIfNeeded(artist) + QLatin1Char('\t') + QuoteIfNeeded(node->Text) + QLatin1Char('\t') + countText;
        break;
    case kCsv:
        // QuoteIfNeeded comes last, so that any quotes enclose the final cell text. The count is a
        // plain number and needs neither step.
        lines << QuoteIfNeeded(SpreadsheetSafeText(artist)) + QLatin1Char(';') + QuoteIfNeeded(SpreadsheetSafeText(node->Text))
                    + QLatin1Char(';') + countText;
        break;
    case kHtml:
        lines << HtmlAlbumTable().Row({artist, node->Text, countText});
        break;
    case kSheet:
        // The spreadsheet gets the texts as text cells: no leading apostrophe
        // is needed to keep them from being read as numbers or formulas.
        lines << QString();
        m_sheetRows << QStringList{artist, node->Text, countText};
        break;
    default:
        break;
    }
}

// Writes m_sheetRows to the workbook named by the first entry of lines and ignores the other
// entries. An empty list gives an empty name and so raises the exception too.
void TMP3Explorer::writeXlsx(const QStringList& lines)
{
    const QString fileName = lines.value(0);
    if (fileName.isEmpty())
        throw EMelomark(QStringLiteral("The spreadsheet export has no file name"));
    TSpreadsheetWriter book(fileName);
    book.AddSheet();
    const TSpreadsheetWriter::TFormat header = book.AddFormat(TSheetFormat().WithBold().WithVerticallyCentered());
    double widths[3] = {8, 8, 8};
    for (int r = 0; r < m_sheetRows.size(); ++r) {
        const QStringList& row = m_sheetRows.at(r);
        for (int c = 0; c < 3; ++c) {
            const QString text = row.value(c);
            // A column is as wide as its longest text plus 2, at least 8 and at most 100: 20
            // characters give 22, 120 characters give 122, which is cut to 100 after the loop.
            widths[c] = std::max(widths[c], double(text.size()) + 2);
            // Counts are stored as numbers, so the spreadsheet can calculate with them; row 0
            // holds the column title and stays text.
            if (r > 0 && c == 2)
                book.WriteNumber(r, c, text.toDouble());
            else
                book.WriteText(r, c, text, r == 0 ? header : TSpreadsheetWriter::NoFormat);
        }
    }
    for (int c = 0; c < 3; ++c)
        book.SetColumnWidth(c, c, std::min(widths[c], 100.0));
    m_sheetRows.clear();
    book.Close();
}

// Runs header, rows and footer in that order, in the format chosen by the file suffix.
void TMP3Explorer::ExportAlbumListToFile(TExplorerNode* node, const QString& fileName)
{
    const int type = GetExportFileType(QFileInfo(fileName).suffix());
    QStringList lines;
    if (type == kSheet) {
        // The workbook is written beside the target and then moved over it,
        // so a failed export leaves an older file as it was.
        const QString temporary = fileName + QStringLiteral(".part.xlsx");
        QFile::remove(temporary);
        // Must be the first entry, where writeXlsx looks for the name; the header phase adds
        // nothing to lines for this type.
        lines << temporary;
        ExportAlbumList(type, 0, lines);
        WriteAlbumListRows(node, lines, type);
        ExportAlbumList(type, 1, lines);
        // QFile::rename does not replace an existing file, so the target has to be gone first.
        QFile::remove(fileName);
        if (!QFile::rename(temporary, fileName)) {
            QFile::remove(temporary);
            throw EMelomark(QStringLiteral("Cannot write \"%1\"").arg(fileName));
        }
        return;
    }
    ExportAlbumList(type, 0, lines);
    WriteAlbumListRows(node, lines, type);
    ExportAlbumList(type, 1, lines);
    QByteArray bytes;
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (type == kHtml || type == kCsv) {
        bytes = text.toUtf8();
    } else {
        // UTF-16 little endian after its byte order mark: "A" (U+0041) becomes the bytes 41 00.
        // The loop runs over code units, so a surrogate pair passes as two units.
        bytes = QByteArrayLiteral("\xFF\xFE");
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // QSaveFile replaces the target only in commit(), which is reached only after all bytes were
    // written; until then an older file stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}
