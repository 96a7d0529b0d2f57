// The statistics report as a workbook (libxlsxwriter): the summary rows of
// each section, then its detail tables side by side.
#include "media/Statistics.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/SpreadsheetWriter.h"

#include <QFile>
#include <QFileInfo>

TStatisticsXLS::TStatisticsXLS() = default;

TStatisticsXLS::~TStatisticsXLS() = default;

namespace {
// Puts the working file in the directory of the target under a hidden name: stat.xlsx becomes
// .stat.xlsx.part.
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
    // The formats below belong to this workbook, so they are created anew for every report and
    // must exist before the first section is written.
    m_book = std::make_unique<TSpreadsheetWriter>(PartOf(m_fileName));
    m_book->AddSheet();
    m_caption = m_book->AddFormat(TSheetFormat().WithBold().WithFontSize(14));
    m_head = m_book->AddFormat(
        TSheetFormat().WithBold().WithCentered().WithVerticallyCentered().WithFill(0xC5D9D6).WithThickBorder());
    m_count = m_book->AddFormat(TSheetFormat().WithNumberFormat(QStringLiteral("#,##0")));
    m_percent = m_book->AddFormat(TSheetFormat().WithNumberFormat(QStringLiteral("0.0%")));
    m_row = 0;
}

// m_row is the next free row and carries over from section to section. A first section has its
// caption in row 0 and the eleven summary rows in 1 to 11; without details the next one starts at
// row 14.
void TStatisticsXLS::WriteFolderSection(int folderId, qint64 artistCount, const TStatList& libraries,
                                        const TStatList& userTags, const TStatList& fileTypes,
                                        const TStatList& ratings, const TStatList& decades,
                                        const TStatList& lastYears, const TStatList& years, const TStatList& genres,
                                        qint64 totalSize, double totalDays, qint64 titleCount, qint64 albumCount)
{
    const QString caption = SectionCaption(folderId);
    m_book->WriteText(m_row, 0, caption, m_caption);
    ++m_row;
    const auto rows = SummaryRows(artistCount, genres, years, totalSize, totalDays, titleCount, albumCount);
    const double counts[] = {double(titleCount), double(albumCount), double(artistCount)};
    for (int i = 0; i < rows.size(); ++i) {
        m_book->WriteText(m_row, 0, rows.at(i).first);
        // Counts go in as numbers so that the sheet can calculate with them, while durations,
        // sizes and averages stay formatted text. The indexes follow the row order of SummaryRows.
        if (i < 3)
            m_book->WriteNumber(m_row, 1, counts[i], m_count);
        else if (i == 9 || i == 10)
            m_book->WriteNumber(m_row, 1, double(i == 9 ? genres.size() : years.size()), m_count);
        else
            m_book->WriteText(m_row, 1, rows.at(i).second);
        ++m_row;
    }
    int lowest = m_row - 1;
    if (!(genres.isEmpty() && years.isEmpty() && ratings.isEmpty() && libraries.isEmpty() && userTags.isEmpty())) {
        ++m_row;
        m_book->WriteText(m_row, 0, caption + QStringLiteral(" (") + MmkTr("Details") + QLatin1Char(')'), m_caption);
        ++m_row;
        // All tables of the section start at m_topRow; WriteTable pushes m_lowestRow down to the
        // longest of them, and the next section is placed below that.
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
    // Each table takes three columns after a step of one, so the first fills columns 1 to 3, the
    // second 5 to 7, with column 4 left blank. An empty list moves on by one column only.
    m_column += 1;
    if (list.isEmpty())
        return;
    const double total1 = double(std::max<qint64>(total, 1));
    int r = m_topRow;
    const int c = m_column;
    m_book->WriteTextRow(r, c, {caption, MmkTr("Anz."), QStringLiteral("%")}, m_head);
    ++r;
    auto row = [&](const QString& entry, qint64 count) {
        m_book->WriteText(r, c, ShortenText(entry, 50));
        m_book->WriteNumber(r, c + 1, double(count), m_count);
        // Stores the fraction and leaves the factor of 100 to the cell format: 31 of 200 is
        // written as 0.155 and shown as 15.5%.
        m_book->WriteNumber(r, c + 2, double(count) / total1, m_percent);
        ++r;
    };
    for (const auto& entry : ShownEntries(list, maxRows))
        row(entry.first, entry.second);
    m_column += 3;
    m_lowestRow = std::max(m_lowestRow, r + 1);
}

void TStatisticsXLS::EndReport()
{
    if (!m_book)
        return;
    m_book->SetColumnWidth(0, 0, 24);
    // Eight full tables reach column 31, so this range covers them all.
    m_book->SetColumnWidth(1, 40, 14);
    // Moving the writer into a local empties m_book before the file is closed. The writer is
    // destroyed even if closing throws, and a further EndReport finds nothing to do.
    const std::unique_ptr<TSpreadsheetWriter> book = std::move(m_book);
    book->CloseOver(m_fileName);
}
