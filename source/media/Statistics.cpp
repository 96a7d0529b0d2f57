// The statistics report: gathering and the HTML writer.
#include "media/Statistics.h"

#include "core/Errors.h"
#include "core/HtmlTable.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

// Zero selects the system date; any other value is used as the current year when the year and
// decade lists are built.
int TStatistics::CurrentYearOverride = 0;

namespace {

// Returns escaped text, not UTF-8 bytes: the encoding is done once for the whole report in
// SaveToFile.
QString Utf8Html(const QString& s) { return HtmlEscape(s); }

// The summary of a section: label and value, cells without attributes.
const THtmlTable& SummaryTable()
{
    static const THtmlTable table(QStringLiteral("class=\"TableOuter\""));
    return table;
}

// A detail list: entry, count and share, the two figures right-aligned.
const THtmlTable& DetailTable()
{
    static const THtmlTable table = THtmlTable(QStringLiteral("class=\"TableStats\""))
                                        .Columns({QStringLiteral("class=\"list\""), QStringLiteral("class=\"listr\"")});
    return table;
}

// Rounds to a whole number in the default locale's notation, so 12.8 becomes "13".
QString Number(double v) { return QLocale().toString(v, 'f', 0); }

// The query has to deliver the entry in its first column and the count in a column named anz. Rows
// keep the order of the SQL, and that order later decides which entries ShownEntries keeps and
// which it adds up. The function passed as entry turns the first column into display text.
TStatList ReadList(const QString& sql, const std::function<QString(TField*)>& entry)
{
    TStatList list;
    for (auto q = OpenQuery(TQueryMode::ReadOnly, sql); !q->Eof(); q->Next())
        list.append({entry(q->Fields(0)), q->FieldByName(QStringLiteral("anz"))->AsLargeInt()});
    return list;
}

} // namespace

TStatistics::TStatistics() = default;
TStatistics::~TStatistics() = default;

// With n = 50 a text of 50 characters stays whole, while one of 60 becomes 47 characters plus
// three dots, 50 in all. n has to be at least 3, as n - 3 is the length kept.
QString TStatistics::ShortenText(const QString& text, int n)
{
    if (text.isEmpty())
        return MmkTr("(leer)");
    if (text.size() > n)
        return text.left(n - 3) + QStringLiteral("...");
    return text;
}

// Reports progress first and reads the cancel flag afterwards, so a callback that calls Cancel()
// stops the work at this very step. Having no callback is fine; the position is counted all the
// same.
bool TStatistics::Step()
{
    ++m_position;
    if (m_onProgress)
        RunLogged([&] { m_onProgress(m_position, m_maximum); });
    return !m_cancel;
}

// Fixes the order of the report: begin, header, whole collection, table of contents, one section
// for each folder, footer, end. The steps are virtual, so a derived class changes the output
// format while the queries and their order stay here.
void TStatistics::CreateReport()
{
    m_cancel = false;
    // Stays outside the try block: when BeginReport throws, EndReport is not called for a report
    // that never started.
    BeginReport();
    try {
        WriteHeader();
        TIdStringList folderList;
        FillFolderList(folderList, true, true);
        QList<QPair<QString, int>> folders;
        for (int i = 0; i < folderList.Count(); ++i)
            folders.append({folderList.Text(i), folderList.Id(i)});
        m_position = 0;
        m_maximum = 8 * int(folders.size());
        CollectStatistics(-1);
        WriteTableOfContents(folders);
        for (const auto& f : folders) {
            // A cancelled report still gets its footer and its EndReport, so the output is closed
            // properly and holds the sections finished so far.
            if (m_cancel)
                break;
            // WriteTableOfContents leaves out the same folder id. Both tests have to agree, or the
            // contents would link to a section that does not exist.
            if (f.second != 3)
                CollectStatistics(f.second);
        }
        WriteFooter();
    } catch (...) {
        // Ends the report on failure too, so a derived class can release what BeginReport opened
        // before the exception goes on to the caller.
        RunLogged([&] { EndReport(); });
        throw;
    }
    EndReport();
}

// With maxRows = 20, a list of 25 entries gives 21 rows, the last holding the sum of the five
// smallest positions in the list; a list of exactly 20 gets no extra row. The counts shown
// therefore still add up to those of the full list.
TStatList TStatistics::ShownEntries(const TStatList& list, int maxRows)
{
    const int shown = std::min<int>(maxRows, int(list.size()));
    TStatList entries = list.mid(0, shown);
    if (shown < list.size()) {
        qint64 rest = 0;
        for (int i = shown; i < list.size(); ++i)
            rest += list.at(i).second;
        entries.append({MmkTr("Sonstige"), rest});
    }
    return entries;
}

// Builds twenty consecutive years backwards from currentYear, with 0 for years the list lacks. For
// 2024 it runs from 2024 to 2005; if only 2023 and 2020 have titles, it ends at 2020 and keeps
// 2024, 2022 and 2021 as zero rows.
TStatList TStatistics::LastYears(const TStatList& years, int currentYear)
{
    TStatList r;
    for (int y = currentYear; y > currentYear - 20; --y) {
        qint64 count = 0;
        // The entries are texts, so only an exact match such as "2020" counts. The first hit is
        // enough because the query groups by year.
        for (const auto& e : years)
            if (e.first == QString::number(y)) {
                count = e.second;
                break;
            }
        r.append({QString::number(y), count});
    }
    // Only zeros at the old end are dropped, and one row remains even when no year has a count.
    while (r.size() > 1 && r.last().second == 0)
        r.removeLast();
    return r;
}

// Adds the years up into twenty decades, newest first. For 2024, 2024 / 10 is 202, so the first
// row is 2020-2029 and the twentieth 1830-1839.
TStatList TStatistics::LastDecades(const TStatList& years, int currentYear)
{
    TStatList r;
    for (int j = 0; j < 20; ++j) {
        const int start = (currentYear / 10 - j) * 10;
        qint64 count = 0;
        for (const auto& e : years) {
            bool ok = false;
            int y = e.first.toInt(&ok);
            // A year text that is no number becomes 0 and so falls outside the decades of a
            // present-day current year.
            if (!ok)
                y = 0;
            if (y >= start && y <= start + 9)
                count += e.second;
        }
        r.append({QStringLiteral("%1-%2").arg(start).arg(start + 9), count});
    }
    // Starting at 0 keeps the current decade even if every count is zero. Empty decades between
    // filled ones stay; those after the last filled one are cut off.
    int last = 0;
    for (int i = 0; i < r.size(); ++i)
        if (r.at(i).second > 0)
            last = i;
    r = r.mid(0, last + 1);
    return r;
}

// Gathers the figures of one section, -1 for the whole collection or else a single folder, and
// hands them to the virtual WriteFolderSection. A Step precedes each query, and a cancel returns
// before anything is written, so a section is either complete or absent.
void TStatistics::CollectStatistics(int folderId)
{
    // The # stands for the table whose AlbumID is tested. It is replaced by title or album below,
    // which lets the title, tag and album queries share one restriction: only albums with at least
    // one track count.
    const QString restriction = folderId == -1
        ? QStringLiteral(" and #.AlbumID in (select albumid from album where trackcount > 0) ")
        : QStringLiteral(" and #.AlbumID in (select albumid from album where folderid = %1 and trackcount > 0) ")
              .arg(folderId);
    QString titleR = restriction;
    titleR.replace(QLatin1Char('#'), QStringLiteral("title"));
    QString albumR = restriction;
    albumR.replace(QLatin1Char('#'), QStringLiteral("album"));
    const QString base = QStringLiteral(" from title where main=1 and deleted = 0 ") + titleR;
    auto text = [](TField* f) { return f->AsString(); };

    if (!Step())
        return;
    // The number of artists is the number of rows this query returns, as each distinct artistid
    // gives one row.
    auto artists = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select distinct artistid") + base);
    const qint64 artistCount = artists->RecordCount();

    if (!Step())
        return;
    auto totals = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select count(*) as anz, sum(duration) as sumDuration , "
                                              "sum(filesize/1024) as sumSize") + base);
    const qint64 titleCount = totals->FieldByName(QStringLiteral("anz"))->AsLargeInt();
    double days = 0;
    {
        TField* d = totals->FieldByName(QStringLiteral("sumDuration"));
        bool ok = false;
        // The sum of durations is taken as a number of days, so 0.25 means six hours. If the value
        // does not convert directly, its text is tried, and a text that is no number gives 0.
        days = d->Value().toDouble(&ok);
        if (!ok)
            days = d->AsString().toDouble();
    }
    qint64 size = 0;
    {
        bool ok = false;
        // The query sums the sizes in units of 1024 bytes, and the multiplication below turns the
        // sum back into bytes: 10 becomes 10240. A sum over no titles is NULL in SQL; whatever
        // fails to convert counts as 0.
        size = totals->FieldByName(QStringLiteral("sumSize"))->Value().toLongLong(&ok);
        if (!ok)
            size = 0;
        size *= 1024;
    }

    if (!Step())
        return;
    const TStatList genres =
        ReadList(QStringLiteral("Select genre, count(genre) as anz") + base + QStringLiteral(" group by genre order by count(genre) desc"), text);
    if (!Step())
        return;
    const TStatList years = ReadList(QStringLiteral("Select ID3Year, count(ID3Year) as anz") + base
                                         + QStringLiteral(" group by ID3Year order by count(ID3Year) desc"),
                                     text);
    if (!Step())
        return;
    // Sorted by rating instead of count, so the table reads from the best rating down and the
    // unrated titles, stored as -1, come last. Stored values are divided by 20: 70 is shown as 3.5
    // and 100 as 5.0, with the locale's decimal sign.
    const TStatList ratings = ReadList(
        QStringLiteral("Select rating, count(rating) as anz") + base + QStringLiteral(" group by rating order by rating desc"),
        [](TField* f) {
            const int r = f->AsInteger();
            return r == -1 ? MmkTr("(unbewertet)") : QLocale().toString(r / 20.0, 'f', 1);
        });
    if (!Step())
        return;
    const TStatList fileTypes = ReadList(QStringLiteral("Select filetype, count(filetype) as anz") + base
                                             + QStringLiteral(" group by filetype order by count(filetype) desc"),
                                         text);
    // Counts tag assignments, so a title with three tags is counted in three rows, and the shares
    // of a tag table can add up to more than 100 %. Title, album, tag and assignment must all be
    // undeleted. The two queries below differ only in the group condition placed before the
    // grouping.
    const QString tagsBase = QStringLiteral("Select tags.tagname, count(tagrel.trackid) as anz from title, tags, tagrel, "
                                            "album  where title.main=1 and title.deleted = 0 ")
        + titleR
        + QStringLiteral("   and tags.tagid = tagrel.tagid    and tags.deleted = 0    and album.albumid = title.albumid "
                         "   and album.main=1    and album.deleted = 0    and tagrel.trackid = title.trackid "
                         "   and tagrel.deleted = 0 ");
    const QString tagsEnd = QStringLiteral(" group by tags.tagname order by count(tagrel.trackid) desc");
    if (!Step())
        return;
    const TStatList userTags = ReadList(
        tagsBase + QStringLiteral("   and tagrel.tagid not in (select tagid from grouprel where groupid in (1,2)) ") + tagsEnd,
        text);
    if (!Step())
        return;
    // Takes the tags of group 1, which the user tag query above leaves out together with those of
    // group 2, so no tag id feeds both lists.
    TStatList libraries =
        ReadList(tagsBase + QStringLiteral("   and tagrel.tagid in (select tagid from grouprel where groupid in (1)) ") + tagsEnd,
                 text);
    if (!Step())
        return;
    QString albumSql = QStringLiteral("Select count(albumid) as anz from album where main=1 and deleted = 0 and  trackcount > 0 ")
        + albumR;
    if (folderId != -1)
        albumSql += QStringLiteral(" and folderid = %1").arg(folderId);
    const qint64 albumCount = QueryCount(albumSql);
    const int year = CurrentYearOverride ? CurrentYearOverride : QDate::currentDate().year();
    WriteFolderSection(folderId, artistCount, libraries, userTags, fileTypes, ratings, LastDecades(years, year),
                       LastYears(years, year), years, genres, size, days, titleCount, albumCount);
}

QString TStatistics::SectionCaption(int folderId)
{
    return folderId == -1 ? MmkTr("Gesamte Sammlung") : GetFolderName(folderId);
}

// The order of the rows is a contract with TStatisticsXLS::WriteFolderSection, which picks rows 0
// to 2 and 9 and 10 by index to write them as numbers. Inserting or moving a row here means
// changing the indexes there.
QList<QPair<QString, QString>> TStatistics::SummaryRows(qint64 artistCount, const TStatList& genres,
                                                        const TStatList& years, qint64 totalSize, double totalDays,
                                                        qint64 titleCount, qint64 albumCount)
{
    // The divisors are at least 1, so an empty folder gives averages of 0 instead of a division by
    // zero. The counts shown in the rows stay the real ones.
    const qint64 titles1 = std::max<qint64>(titleCount, 1);
    const qint64 albums1 = std::max<qint64>(albumCount, 1);
    return {
        {MmkTr("Anzahl Titel:"), Number(double(titleCount))},
        {MmkTr("Anzahl Alben:"), Number(double(albumCount))},
        {MmkTr("Anzahl Interpreten:"), Number(double(artistCount))},
        {MmkTr("Spieldauer:"), FormatDaysAndTime(totalDays)},
        {MmkTr("Gesamtgröße:"), FormatFileSize(true, totalSize)},
        {MmkTr("Ø Titel pro Album:"), Number(double(titleCount) / double(albums1))},
        {MmkTr("Ø Songlänge:"), FormatDaysAndTime(totalDays / double(titles1))},
        {MmkTr("Ø Länge pro Album:"), FormatDaysAndTime(totalDays / double(albums1))},
        {MmkTr("Ø Dateigröße:"), FormatFileSize(true, qint64(std::llround(double(totalSize) / double(titles1))))},
        {MmkTr("Genres:"), Number(double(genres.size()))},
        {MmkTr("Jahre:"), Number(double(years.size()))},
    };
}

// ---- HTML ------------------------------------------------------------------------

void TStatistics::WriteHeader()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat);
    const QString title = MmkTr("Bericht") + QLatin1Char(' ') + MmkTr("vom") + QLatin1Char(' ') + when;
    static const char* const kStyle[] = {
        "    BODY {font-family:   Arial, Helvetica, Sans-Serif; font-size : 8pt;color : #000000;}",
        "    H1 {color: #000000; font-family :   Arial, Helvetica, Sans-Serif; font-size : 14pt;}",
        "    H1.heading { ",
        "      color: #000000; BACKGROUND-COLOR: #C0C0C0; font-family :   Arial, Helvetica, Sans-Serif; ",
        "      font-size : 14pt;",
        "    }",
        "    H2 {color: #000000; font-family :  Arial, Helvetica, Sans-Serif;font-size : 12pt; }",
        "    th.list { ",
        "      padding: 2px; border-width: 1; border-style: solid; border-color:black; ",
        "      background-color : #000077; COLOR: white; FONT-FAMILY: Arial, Tahoma, Helvetica, Sans-Serif; ",
        "      FONT-SIZE: 8pt; FONT-WEIGHT: normal; TEXT-ALIGN: left ",
        "    } ",
        "    th.listr { ",
        "      padding: 2px; border-width: 1; border-style: solid; border-color:black;",
        "      background-color : #000077; COLOR: white; FONT-FAMILY: Arial, Tahoma, Helvetica, Sans-Serif;",
        "      FONT-SIZE: 8pt; FONT-WEIGHT: normal; TEXT-ALIGN: right",
        "    }",
        "    td.list {",
        "      padding: 2px; border-width: 1; border-style: solid; border-color:black;",
        "      font-family: Arial, Helvetica, Sans-Serif; font-size : 8pt;",
        "    }",
        "    td.listr {",
        "      padding: 2px; border-width: 1; border-style: solid; border-color: black;",
        "      font-family: Arial, Helvetica, Sans-Serif; font-size : 8pt; TEXT-ALIGN: right",
        "    }",
        "    a {",
        "      font-style: normal; font-size: 10pt; font-weight: normal; text-decoration: underline; ",
        "     cursor: pointer;",
        "    }",
        "    table.TableStats {border-collapse:collapse; }",
        "    table.TableOuter { border: 0; cellpadding: 0; cellspacing: 6; }",
        ("    th.list {background-color : #000077; COLOR: white; FONT-FAMILY: Arial, Tahoma, Helvetica, Sans-Serif; "
         "FONT-SIZE: 8pt; FONT-WEIGHT: normal; TEXT-ALIGN: left}"),
    };
    QStringList style;
    // The style lines are read as Latin-1, so characters beyond that set cannot be used in them.
    for (const char* s : kStyle)
        style << QString::fromLatin1(s);
    m_lines << THtmlPage().Style(style).Charset(THtmlPage::SingleQuotes).Title(Utf8Html(title)).Begin()
            << QStringLiteral("<h1 class=\"heading\">") + Utf8Html(title) + QStringLiteral("</h1>");
}

void TStatistics::WriteFooter() { m_lines << THtmlPage::End(); }

// Each link target FID plus folder id has to match the anchor WriteFolderSection writes.
void TStatistics::WriteTableOfContents(const QList<QPair<QString, int>>& folders)
{
    m_lines << QStringLiteral("<div id=\"TOC\">")
            << QStringLiteral("<h1 class=\"TOCCaption\">") + Utf8Html(MmkTr("Inhaltsverzeichnis Unterorder"))
                   + QStringLiteral("</h1>")
            << QStringLiteral("<ul>");
    for (const auto& f : folders)
        if (f.second != 3)
            m_lines << QStringLiteral("<li><a href=\"#FID%1\">").arg(f.second) + Utf8Html(f.first)
                           + QStringLiteral("</a></li>");
    m_lines << QStringLiteral("</ul>") << QStringLiteral("</div><br><br>");
}

// Writes the summary and then one table row whose cells hold the detail tables, which places them
// side by side. Only folder sections get an anchor; the section of the whole collection has none.
void TStatistics::WriteFolderSection(int folderId, qint64 artistCount, const TStatList& libraries,
                                     const TStatList& userTags, const TStatList& fileTypes, const TStatList& ratings,
                                     const TStatList& decades, const TStatList& lastYears, const TStatList& years,
                                     const TStatList& genres, qint64 totalSize, double totalDays, qint64 titleCount,
                                     qint64 albumCount)
{
    QString caption = QStringLiteral("<h1 class=\"FolderCaption\">");
    if (folderId == -1)
        caption += Utf8Html(MmkTr("Gesamte Sammlung"));
    else
        caption += QStringLiteral("<a name=\"FID%1\"></a>").arg(folderId) + Utf8Html(GetFolderName(folderId));
    m_lines << caption + QStringLiteral("</h1>");
    m_lines << QStringLiteral("<h2 class=\"FolderAbstract\">") + Utf8Html(MmkTr("Zusammenfassung")) + QStringLiteral("</h2>")
            << QStringLiteral("<div id=\"FolderStats\">") << SummaryTable().Open();
    for (const auto& r : SummaryRows(artistCount, genres, years, totalSize, totalDays, titleCount, albumCount))
        m_lines << QStringLiteral("  ") + SummaryTable().Row({r.first, r.second});
    m_lines << THtmlTable::Close() << QStringLiteral("</div>");
    // With no titles the section ends after the summary. The year and decade lists are not tested,
    // because LastYears and LastDecades return at least one row even for empty input.
    if (genres.isEmpty() && years.isEmpty() && ratings.isEmpty() && libraries.isEmpty() && userTags.isEmpty())
        return;
    m_lines << QStringLiteral("<h2 class=\"FolderDetailCaption\">") << Utf8Html(MmkTr("Details")) << QStringLiteral("</h2>")
            << QStringLiteral("<div id=\"FolderDetails\">")
            << THtmlTable(QStringLiteral("border=\"0\" cellspacing=\"15\" cellpadding=\"0\"")).Open() << QStringLiteral("<tr>");
    const QString top20 = QLatin1Char(' ') + MmkTr("(Top 20)");
    // Each list gets its own cell and uses the section's title count as the base of its
    // percentages. For an empty list WriteTable writes nothing and the cell stays empty; user tags
    // and libraries skip the cell altogether.
    auto cell = [&](const QString& c, const TStatList& list) {
        m_lines << QStringLiteral("<td valign=\"top\" >");
        WriteTable(c, list, titleCount, 20);
        m_lines << QStringLiteral("</td>");
    };
    cell(MmkTr("Genre") + top20, genres);
    if (!userTags.isEmpty())
        cell(MmkTr("Schlagworte") + top20, userTags);
    if (!libraries.isEmpty())
        cell(MmkTr("Bibliotheken") + top20, libraries);
    cell(MmkTr("Jahr") + top20, years);
    cell(MmkTr("Bewertung"), ratings);
    cell(MmkTr("Dateitypen"), fileTypes);
    cell(MmkTr("Letzte Jahre"), lastYears);
    cell(MmkTr("Letzte Jahrzehnte"), decades);
    m_lines << QStringLiteral("</tr>") << THtmlTable::Close() << QStringLiteral("</div>");
}

// The share is relative to total, not to the sum of the list: 30 of 200 titles gives 15%. A total
// of 0 is raised to 1 to keep the division valid.
void TStatistics::WriteTable(const QString& caption, const TStatList& list, qint64 total, int maxRows)
{
    if (list.isEmpty())
        return;
    const double total1 = double(std::max<qint64>(total, 1));
    const QString indent = QStringLiteral("  ");
    m_lines << QStringLiteral("<div id=\"report\">") << DetailTable().Open()
            << DetailTable().HeaderRowLines({caption, MmkTr("Anz."), QStringLiteral("%")}, indent, indent);
    auto row = [&](const QString& entry, qint64 count) {
        m_lines << DetailTable().RowLines(
            {ShortenText(entry, 50), Number(double(count)), Number(double(count) * 100 / total1) + QLatin1Char('%')}, indent,
            indent);
    };
    for (const auto& entry : ShownEntries(list, maxRows))
        row(entry.first, entry.second);
    m_lines << THtmlTable::Close() << QStringLiteral("</div>");
}

void TStatistics::SaveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EMelomark(QStringLiteral("Cannot create \"%1\": %2").arg(fileName, file.errorString()));
    const QByteArray bytes = m_lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // commit() runs only after a complete write. If either fails, the exception leaves the method
    // before the target is replaced, so an existing report keeps its content.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}
