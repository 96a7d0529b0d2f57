// The album-list export of a tree node: one row per album (artist, album,
// number of titles) as tab-separated text, HTML, CSV or a spreadsheet.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace {

enum { kText = 0, kHtml = 1, kCsv = 2, kXml = 3, kSheet = 4 };

QString Html(const QString& text) { return QString::fromUtf8(HTMLEncodeText(text.toUtf8())); }

QString Headers(int i)
{
    switch (i) {
    case 0: return MmkTr("Interpret");
    case 1: return MmkTr("Album");
    default: return MmkTr("Titel");
    }
}

} // namespace

void TMP3Explorer::ExportAlbumList(int type, int phase, QStringList& lines)
{
    if (phase == 0) {
        switch (type) {
        case kText:
            lines << Headers(0) + QLatin1Char('\t') + Headers(1) + QLatin1Char('\t') + Headers(2);
            break;
        case kHtml:
            lines << QStringLiteral("<html>\r\n<head>\r\n  <meta http-equiv='Content-Type' content='text/html; charset=utf-8' "
                                    "/>\r\n  <style> \r\n    table {\tborder-width: 1px; border-spacing: 2px;\tborder-style: "
                                    "groove; border-color: #808080; border-collapse: collapse;\tbackground-color: #ffffff; "
                                    "}\r\n    th { border-width: 1; border-style: solid; border-color:black; "
                                    "background-color:#C0C0C0;}\r\n  </style>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n<th "
                                    "class=\"Artist\">")
                    + Html(Headers(0)) + QStringLiteral("</th>") + QStringLiteral("<th class=\"Album\">") + Html(Headers(1))
                    + QStringLiteral("</th>") + QStringLiteral("<th class=\"TrackCount\">") + Html(Headers(2))
                    + QStringLiteral("</th>") + QStringLiteral("</tr>");
            break;
        case kCsv:
            lines << QuoteIfNeeded(Headers(0)) + QLatin1Char(';') + QuoteIfNeeded(Headers(1)) + QLatin1Char(';')
                    + QuoteIfNeeded(Headers(2));
            break;
        case kSheet:
            status(MmkTr("Excel wird gestartet..."));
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
        lines << QString();
        break;
    case kHtml:
        lines << QStringLiteral("</table></body></html>");
        break;
    case kSheet:
        status(MmkTr("Datei wird gespeichert..."));
        writeXlsx(lines);
        break;
    default:
        break;
    }
}

void TMP3Explorer::WriteAlbumListRows(TExplorerNode* node, QStringList& lines, int type)
{
    if (!node)
        return;
    for (TExplorerNode* c : node->Children)
        WriteAlbumListRows(c, lines, type);
    if (!node->Data || node->Data->AlbumID == -1)
        return;
    const TExplorerNode* parent = node->Parent;
    const bool parentIsArtist = parent && parent->Data && parent->Data->ArtistID != -1 && parent->Data->AlbumID == -1;
    const QString artist = parentIsArtist ? parent->Text : QString();
    const int count = node->Data->CachedCount;
    const QString countText = QString::number(count);
    switch (type) {
    case kText:
        lines << QuoteIfNeeded(artist) + QLatin1Char('\t') + QuoteIfNeeded(node->Text) + QLatin1Char('\t') + countText;
        break;
    case kCsv:
        lines << QuoteIfNeeded(SpreadsheetSafeText(artist)) + QLatin1Char(';') + QuoteIfNeeded(SpreadsheetSafeText(node->Text))
                    + QLatin1Char(';') + countText;
        break;
    case kHtml:
        lines << QStringLiteral("<tr><td class=\"Artist\">") + Html(artist) + QStringLiteral("</td>")
                + QStringLiteral("<td class=\"Album\">") + Html(node->Text) + QStringLiteral("</td>")
                + QStringLiteral("<td class=\"TrackCount\">") + countText + QStringLiteral("</td>") + QStringLiteral("</tr>");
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

void TMP3Explorer::writeXlsx(const QStringList& lines)
{
    const QString fileName = lines.value(0);
    if (fileName.isEmpty())
        throw EMelomark(QStringLiteral("The spreadsheet export has no file name"));
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw EMelomark(QStringLiteral("Cannot create the workbook \"%1\"").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    double widths[3] = {8, 8, 8};
    for (int r = 0; r < m_sheetRows.size(); ++r) {
        const QStringList& row = m_sheetRows.at(r);
        for (int c = 0; c < 3; ++c) {
            const QString text = row.value(c);
            widths[c] = std::max(widths[c], double(text.size()) + 2);
            if (r > 0 && c == 2)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), text.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), r == 0 ? header : nullptr);
        }
    }
    for (int c = 0; c < 3; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 100.0), nullptr);
    const lxw_error error = workbook_close(book);
    m_sheetRows.clear();
    if (error != LXW_NO_ERROR)
        throw EMelomark(QStringLiteral("Cannot write the workbook \"%1\": %2")
                            .arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

void TMP3Explorer::ExportAlbumListToFile(TExplorerNode* node, const QString& fileName)
{
    const int type = GetExportFileType(QFileInfo(fileName).suffix());
    QStringList lines;
    if (type == kSheet) {
        // The workbook is written beside the target and then moved over it,
        // so a failed export leaves an older file as it was.
        const QString temporary = fileName + QStringLiteral(".part.xlsx");
        QFile::remove(temporary);
        lines << temporary;
        ExportAlbumList(type, 0, lines);
        WriteAlbumListRows(node, lines, type);
        ExportAlbumList(type, 1, lines);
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
        bytes = QByteArrayLiteral("\xFF\xFE");
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}
