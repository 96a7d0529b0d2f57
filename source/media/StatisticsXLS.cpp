// The statistics report as a workbook (libxlsxwriter): the summary rows of
// each section, then its detail tables side by side.
#include "media/Statistics.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

TStatisticsXLS::TStatisticsXLS() = default;

TStatisticsXLS::~TStatisticsXLS()
{
    if (m_book)
        RunLogged([&] { workbook_close(m_book); });
}

namespace {
QString PartOf(const QString& fileName)
{
    const QFileInfo fi(fileName);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
}
} // namespace

void TStatisticsXLS::BeginReport()
{
    if (m_fileName.isEmpty())
        throw EMelomark(QStringLiteral("The statistics workbook has no file name"));
    const QByteArray path = QFile::encodeName(PartOf(m_fileName));
    m_book = workbook_new(path.constData());
    if (!m_book)
        throw EMelomark(QStringLiteral("Cannot add workbook"));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    m_caption = workbook_add_format(m_book);
    format_set_bold(m_caption);
    format_set_font_size(m_caption, 14);
    m_head = workbook_add_format(m_book);
    format_set_bold(m_head);
    format_set_align(m_head, LXW_ALIGN_CENTER);
    format_set_align(m_head, LXW_ALIGN_VERTICAL_CENTER);
    format_set_bg_color(m_head, 0xC5D9D6);
    format_set_border(m_head, LXW_BORDER_THICK);
    m_count = workbook_add_format(m_book);
    format_set_num_format(m_count, "#,##0");
    m_percent = workbook_add_format(m_book);
    format_set_num_format(m_percent, "0.0%");
    m_row = 0;
}

void TStatisticsXLS::WriteFolderSection(int folderId, qint64 artistCount, const TStatList& libraries,
                                        const TStatList& userTags, const TStatList& fileTypes,
                                        const TStatList& ratings, const TStatList& decades,
                                        const TStatList& lastYears, const TStatList& years, const TStatList& genres,
                                        qint64 totalSize, double totalDays, qint64 titleCount, qint64 albumCount)
{
    const QString caption = SectionCaption(folderId);
    worksheet_write_string(m_sheet, lxw_row_t(m_row), 0, caption.toUtf8().constData(), m_caption);
    ++m_row;
    const auto rows = SummaryRows(artistCount, genres, years, totalSize, totalDays, titleCount, albumCount);
    const double counts[] = {double(titleCount), double(albumCount), double(artistCount)};
    for (int i = 0; i < rows.size(); ++i) {
        worksheet_write_string(m_sheet, lxw_row_t(m_row), 0, rows.at(i).first.toUtf8().constData(), nullptr);
        if (i < 3)
            worksheet_write_number(m_sheet, lxw_row_t(m_row), 1, counts[i], m_count);
        else if (i == 9 || i == 10)
            worksheet_write_number(m_sheet, lxw_row_t(m_row), 1, double(i == 9 ? genres.size() : years.size()), m_count);
        else
            worksheet_write_string(m_sheet, lxw_row_t(m_row), 1, rows.at(i).second.toUtf8().constData(), nullptr);
        ++m_row;
    }
    int lowest = m_row - 1;
    if (!(genres.isEmpty() && years.isEmpty() && ratings.isEmpty() && libraries.isEmpty() && userTags.isEmpty())) {
        ++m_row;
        worksheet_write_string(m_sheet, lxw_row_t(m_row), 0,
                               (caption + QStringLiteral(" (") + MmkTr("Details") + QLatin1Char(')')).toUtf8().constData(),
                               m_caption);
        ++m_row;
        m_topRow = m_lowestRow = m_row;
        m_column = 0;
        const QString top20 = QLatin1Char(' ') + MmkTr("(Top 20)");
        WriteTable(MmkTr("Genre") + top20, genres, titleCount, 20);
        WriteTable(MmkTr("Schlagworte") + top20, userTags, titleCount, 20);
        WriteTable(MmkTr("Bibliotheken") + top20, libraries, titleCount, 20);
        WriteTable(MmkTr("Jahr") + top20, years, titleCount, 20);
        WriteTable(MmkTr("Bewertung"), ratings, titleCount, 20);
        WriteTable(MmkTr("Dateitypen"), fileTypes, titleCount, 20);
        WriteTable(MmkTr("Letzte Jahre"), lastYears, titleCount, 20);
        WriteTable(MmkTr("Letzte Jahrzehnte"), decades, titleCount, 20);
        lowest = std::max(lowest, m_lowestRow - 1);
    }
    m_row = lowest + 3;
}

void TStatisticsXLS::WriteTable(const QString& caption, const TStatList& list, qint64 total, int maxRows)
{
    m_column += 1;
    if (list.isEmpty())
        return;
    const double total1 = double(std::max<qint64>(total, 1));
    int r = m_topRow;
    const lxw_col_t c = lxw_col_t(m_column);
    worksheet_write_string(m_sheet, lxw_row_t(r), c, caption.toUtf8().constData(), m_head);
    worksheet_write_string(m_sheet, lxw_row_t(r), c + 1, MmkTr("Anz.").toUtf8().constData(), m_head);
    worksheet_write_string(m_sheet, lxw_row_t(r), c + 2, "%", m_head);
    ++r;
    auto row = [&](const QString& entry, qint64 count) {
        worksheet_write_string(m_sheet, lxw_row_t(r), c, ShortenText(entry, 50).toUtf8().constData(), nullptr);
        worksheet_write_number(m_sheet, lxw_row_t(r), c + 1, double(count), m_count);
        worksheet_write_number(m_sheet, lxw_row_t(r), c + 2, double(count) / total1, m_percent);
        ++r;
    };
    const int shown = std::min<int>(maxRows, int(list.size()));
    for (int i = 0; i < shown; ++i)
        row(list.at(i).first, list.at(i).second);
    if (shown < list.size()) {
        qint64 rest = 0;
        for (int i = shown; i < list.size(); ++i)
            rest += list.at(i).second;
        row(MmkTr("Sonstige"), rest);
    }
    m_column += 3;
    m_lowestRow = std::max(m_lowestRow, r + 1);
}

void TStatisticsXLS::EndReport()
{
    if (!m_book)
        return;
    worksheet_set_column(m_sheet, 0, 0, 24, nullptr);
    worksheet_set_column(m_sheet, 1, 40, 14, nullptr);
    lxw_workbook* book = m_book;
    m_book = nullptr;
    const QString part = PartOf(m_fileName);
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(part);
        throw EMelomark(QStringLiteral("Cannot write the workbook \"%1\": %2")
                            .arg(m_fileName, QString::fromUtf8(lxw_strerror(error))));
    }
    QFile::remove(m_fileName);
    if (!QFile::rename(part, m_fileName)) {
        QFile::remove(part);
        throw EMelomark(QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
    }
}
