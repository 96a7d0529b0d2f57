// The list export's walk, paging and statement, and the spreadsheet writer.
#include "media/ListExport.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "explorer/ListConditions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

// Has to be above zero: WriteTracks stops at a page with fewer rows than this, and with 0 that
// test could not come true.
int TXLSExporter::PageSize = 100000;
int TXLSExporter::ConstantMemoryRows = 20000;
std::function<void(const QString&)> TXLSExporter::OpenExportedFile;
std::function<bool(QString&, const QString&, const QString&)> TXLSExporter::SaveDialog;

namespace {

// The position is the sheet column, so the order has to match the column numbers in WriteTrack.
// Entry 4 is null because SheetCaption builds that caption itself.
const char* const kSheetCaptions[26] = {
    QT_TRANSLATE_NOOP("Melomark", "Ordnername"), QT_TRANSLATE_NOOP("Melomark", "Interpret"),
    QT_TRANSLATE_NOOP("Melomark", "Album"), QT_TRANSLATE_NOOP("Melomark", "Titel"),
    nullptr, QT_TRANSLATE_NOOP("Melomark", "Dauer"), QT_TRANSLATE_NOOP("Melomark", "Genre"),
    QT_TRANSLATE_NOOP("Melomark", "Jahr"), QT_TRANSLATE_NOOP("Melomark", "Dateigröße"),
    QT_TRANSLATE_NOOP("Melomark", "Dateityp"), QT_TRANSLATE_NOOP("Melomark", "Channelmode"),
    QT_TRANSLATE_NOOP("Melomark", "Bitrate"), QT_TRANSLATE_NOOP("Melomark", "VBR"),
    QT_TRANSLATE_NOOP("Melomark", "Samplerate"), QT_TRANSLATE_NOOP("Melomark", "CD-Nummer"),
    QT_TRANSLATE_NOOP("Melomark", "Orchester"), QT_TRANSLATE_NOOP("Melomark", "Dirigent"),
    QT_TRANSLATE_NOOP("Melomark", "Komponist"), QT_TRANSLATE_NOOP("Melomark", "Remix von"),
    QT_TRANSLATE_NOOP("Melomark", "Kommentar"), QT_TRANSLATE_NOOP("Melomark", "TrackGain"),
    QT_TRANSLATE_NOOP("Melomark", "AlbumGain"), QT_TRANSLATE_NOOP("Melomark", "Anzahl Bilder"),
    QT_TRANSLATE_NOOP("Melomark", "Dateiname"), QT_TRANSLATE_NOOP("Melomark", "Bibliotheken"),
    QT_TRANSLATE_NOOP("Melomark", "Schlagworte"),
};

QString SheetCaption(int column)
{
    // Two names for one column: title rows put the track number here, album headings the disc
    // number.
    if (column == 4)
        return MmkTr("Titel-Nummer") + QStringLiteral(" / \r\n") + MmkTr("CD-Nummer");
    return MmkTr(kSheetCaptions[column]);
}

// "HH:NN:SS" of a day fraction.
QString DurationText(double days)
{
    // Rounded to whole seconds, with negative values taken as 0. 0.0025 days are 216 seconds and
    // give "00:03:36"; hours do not wrap at a day, so 1.5 days give "36:00:00".
    const qint64 seconds = std::max<qint64>(0, std::llround(days * 86400));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TXLSExporter::TXLSExporter(const TExportProgress& progress, const TExportStatus& status)
    : m_progress(progress), m_status(status)
{
    // Both lists are read once per exporter. GetTrackTagTexts sorts a title's tags by these
    // indexes, so a tag created after this point is left out of the texts.
    TTagSupport::GetTagList(true, false, m_libraries);
    TTagSupport::GetUngroupedTags(m_userTags);
    for (int i = 0; i < m_libraries.size(); ++i)
        m_libraryIndex.insert(m_libraries.at(i).Id, i);
    for (int i = 0; i < m_userTags.size(); ++i)
        m_userTagIndex.insert(m_userTags.at(i).Id, i);
}

TXLSExporter::~TXLSExporter()
{
    if (m_book) {
        // An export that failed before Finish: the workbook is dropped with
        // its temporary file.
        m_book.reset();
        QFile::remove(PartName(m_fileName));
    }
}

QString TXLSExporter::PartName(const QString& fileName)
{
    // "/music/list.xlsx" becomes "/music/.list.xlsx.part". Staying in the target's folder keeps
    // both names on one file system, which a rename needs.
    const QFileInfo fi(fileName);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
}

void TXLSExporter::Status(const QString& text)
{
    if (m_status)
        m_status(text);
}

void TXLSExporter::Progress(int position, int maximum)
{
    if (m_progress)
        m_progress(position, maximum);
}

void TXLSExporter::GetTrackTagTexts(int trackId, QString& libraries, QString& userTags) const
{
    libraries.clear();
    userTags.clear();
    TTagList tags;
    TTagSupport::GetTagsOfTrack(trackId, false, tags, true, true, true);
    QStringList libs, user;
    for (const TTagEntry& t : tags) {
        // A tag known as a library is not tested as a user tag, and one found in neither index is
        // dropped. Library names lose their first character, user tags are written whole.
        if (m_libraryIndex.contains(t.Id))
            libs << t.Name.mid(1);
        else if (m_userTagIndex.contains(t.Id))
            user << t.Name;
    }
    libraries = libs.join(QLatin1Char(','));
    userTags = user.join(QLatin1Char(','));
}

QString TXLSExporter::BuildStatement(const QString& condition, const QList<int>* trackIds)
{
    QString restriction;
    if (trackIds && !trackIds->isEmpty()) {
        QStringList ids;
        ids.reserve(trackIds->size());
        for (int id : *trackIds)
            ids << QString::number(id);
        restriction = QStringLiteral(" (trackid in (") + ids.join(QLatin1Char(',')) + QStringLiteral("))");
    }
    QString sql;
    if (!condition.isEmpty()) {
        sql = condition;
        if (!restriction.isEmpty()) {
            const int at = sql.indexOf(QStringLiteral(" WHERE "), 0, Qt::CaseInsensitive);
            // The 7 is the length of " WHERE ", so the ids go in front of the first existing term:
            // for ids 3 and 5, " WHERE x=1" becomes " WHERE  (trackid in (3,5)) AND x=1".
            if (at >= 0)
                sql.insert(at + 7, restriction + QStringLiteral(" AND "));
        }
    } else {
        TListViewQueryParam p;
        InitListViewQueryParam(4, QString(), QString(), false, false, QString(), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), false, false, false, false, false, false,
                               false, 0, false, false, false, false, p);
        sql = BuildListFilterSQL(p);
        // Joined with AND, so the filter statement has to end inside its WHERE clause, and the
        // sort order may only be added afterwards.
        if (!restriction.isEmpty())
            sql += QStringLiteral(" AND ") + restriction;
        // WriteTracks starts a heading whenever the folder, artist or album id changes from one
        // row to the next. Without this order the same group would come up several times with a
        // heading each.
        sql += QStringLiteral(" order by album.folderid, artist.ArtistNameCI collate unicode_ci, artist.deleted, "
                              "artist.preview, album.AlbumNameCI collate unicode_ciAlb, album.deleted, album.preview, "
                              "title.tracknumber, title.TrackNameCI collate unicode_ci, title.deleted, title.preview");
    }
    // WriteTracks appends a LIMIT of its own for each page, and a statement cannot carry two.
    // Everything from the first one on is cut off, so a limit in the condition does not restrict
    // the export.
    const int limit = sql.indexOf(QStringLiteral(" LIMIT "), 0, Qt::CaseInsensitive);
    if (limit >= 0)
        sql.truncate(limit);
    return sql;
}

void TXLSExporter::Export(const QString& condition, const QList<int>* trackIds)
{
    // Reset at the start, so a Cancel that arrives before Export has no effect.
    m_cancel = false;
    if (condition.isEmpty() && (!trackIds || trackIds->isEmpty()))
        return;
    // The dialog works on a copy, so refusing it leaves m_fileName as it was. The chosen name has
    // to be stored before the walk, because BeginDocument derives the temporary name from it.
    QString name = m_fileName;
    if (!ChooseFileName(name))
        return;
    m_fileName = name;
    bool began = false;
    try {
        // A cancelled walk returns normally, so the rows written so far are still finished and
        // saved. Only an exception leads to Abandon, and only once BeginDocument has completed.
        WriteTracks(condition, trackIds, began);
        EndDocument();
        Finish(m_fileName);
    } catch (...) {
        Status(MmkTr("Export beendet."));
        Progress(-1, -1);
        if (began)
            RunLogged([&] { Abandon(); });
        throw;
    }
    Status(MmkTr("Export beendet."));
    Progress(-1, -1);
}

void TXLSExporter::WriteTracks(const QString& condition, const QList<int>* trackIds, bool& began)
{
    const QString statement = BuildStatement(condition, trackIds);
    // Only the statement built here is known to be sorted by folder and artist. With a condition,
    // folder and artist stay at -1, so album headings alone are written, and sampler keeps its
    // starting value true.
    const bool grouping = condition.isEmpty();
    int folder = -1, artist = -1, album = -1;
    bool sampler = true;
    // The page last read; the footers after the walk are handed its row.
    std::unique_ptr<TDebugAdoQuery> page;
    // 250000 titles are read as pages of 100000, 100000 and 50000 rows, and the short page ends
    // the walk. With exactly 200000 a third, empty page is read before it ends.
    for (qint64 offset = 0;; offset += PageSize) {
        Status(MmkTr("Ermittle Titel..."));
        page = CreateQuery(TQueryMode::ReadOnly);
        page->SQL = statement + QStringLiteral(" LIMIT %1,%2").arg(offset).arg(PageSize);
        page->Open();
        const int rows = page->RecordCount();
        // The document begins only after the first page is open, since BeginDocument chooses the
        // workbook mode by its row count. A query that fails earlier leaves nothing to abandon,
        // while an empty result still gives a document with its captions.
        if (!began) {
            m_firstPageRows = rows;
            BeginDocument();
            began = true;
        }
        TMP3UniDACQuery& row = *page;
        for (page->First(); !page->Eof(); page->Next()) {
            if (m_cancel)
                break;
            // Counts within the current page and so starts over with each one: record 25000 of
            // 100000 gives 250 of 1000 before scale and offset are applied.
            Progress(int(std::lround(double(page->RecNo()) / std::max(rows, 1) * 1000 * ProgressScale + ProgressOffset)),
                     1000);
            if (grouping) {
                const int f = row.FieldByName(QStringLiteral("folderid"))->AsInteger();
                if (f != folder) {
                    // Open groups are closed from the inside out: album, artist, folder. The row
                    // handed to these footers is already the first one of the next group, so a
                    // footer must not take it for the group it closes.
                    if (album != -1)
                        WriteAlbumFooter(row);
                    if (artist != -1)
                        WriteArtistFooter(row);
                    if (folder != -1)
                        WriteFolderFooter(folder);
                    WriteFolderHeader(f);
                    folder = f;
                    sampler = IsSamplerFolder(f);
                    // Forces new headings when the same artist or album goes on in the next
                    // folder.
                    artist = -1;
                    album = -1;
                }
                const int a = row.FieldByName(QStringLiteral("artistid"))->AsInteger();
                if (a != artist) {
                    if (artist != -1 && album != -1) {
                        WriteAlbumFooter(row);
                        // An album shared by two artists gets a heading under each of them.
                        album = -1;
                    }
                    if (artist != -1)
                        WriteArtistFooter(row);
                    if (sampler) {
                        // In a sampler folder the artist stays at -1, so no artist heading or
                        // footer is written and an album keeps its tracks together although the
                        // artists change.
                        artist = -1;
                    } else {
                        WriteArtistHeader(row);
                        Status(row.FieldByName(QStringLiteral("ArtistName"))->AsString());
                        artist = a;
                    }
                }
            }
            const int al = row.FieldByName(QStringLiteral("albumid"))->AsInteger();
            if (al != album) {
                if (album != -1)
                    WriteAlbumFooter(row);
                WriteAlbumHeader(row);
                album = al;
                if (sampler)
                    Status(row.FieldByName(QStringLiteral("AlbumName"))->AsString());
            }
            WriteTrack(row, sampler);
        }
        if (rows < PageSize || m_cancel)
            break;
    }
    // The closing footers need a current row, and the loop has usually run past the end. An empty
    // last page has none to go back to.
    if (page->RecordCount() > 0)
        page->Last();
    if (album != -1)
        WriteAlbumFooter(*page);
    if (artist != -1)
        WriteArtistFooter(*page);
    if (folder != -1)
        WriteFolderFooter(folder);
}

bool TXLSExporter::ChooseFileName(QString& fileName)
{
    // A preset name is taken without asking. With neither a name nor a dialog the answer is false,
    // and Export returns without a message.
    if (!fileName.isEmpty())
        return true;
    if (!SaveDialog)
        return false;
    return SaveDialog(fileName, QStringLiteral(".xlsx"),
                      MmkTr("Excel-Dateien") + QStringLiteral(" (*.xlsx; *.xls)|*.xlsx;*.xls|") + MmkTr("Alle Dateien")
                          + QStringLiteral(" (*.*)|*.*"));
}

// ---- spreadsheet writing ------------------------------------------------------------

void TXLSExporter::BeginDocument()
{
    m_rowCount = 0;
    m_pictureFlag = false;
    Status(MmkTr("Excel wird gestartet..."));
    const QString part = PartName(m_fileName);
    // Clears away what an earlier, interrupted export may have left under the temporary name.
    QFile::remove(part);
    // In constant-memory mode libxlsxwriter keeps only the current row, so cells have to be
    // written row by row downwards. The writing methods keep to this by only ever raising m_row;
    // going back to an earlier row would lose data.
    m_book = std::make_unique<TSpreadsheetWriter>(part, m_firstPageRows >= ConstantMemoryRows);
    m_book->AddSheet();
    m_bold = m_book->AddFormat(TSheetFormat().WithBold().WithCentered().WithVerticallyCentered().WithWrap());
    m_folderFormat = m_book->AddFormat(TSheetFormat().WithBold().WithFontSize(14).WithFontColor(0x0A0AFF));
    m_artistFormat = m_book->AddFormat(TSheetFormat().WithBold().WithFontSize(12).WithFill(0xC8C8C8));
    m_artistFill = m_book->AddFormat(TSheetFormat().WithFill(0xC8C8C8));
    m_albumFormat = m_book->AddFormat(TSheetFormat().WithBold().WithFontSize(12).WithFill(0xDBEEF3));
    m_albumFill = m_book->AddFormat(TSheetFormat().WithFill(0xDBEEF3));
    m_grey = m_book->AddFormat(TSheetFormat().WithFontColor(0x9B9B9B));
    for (int c = 0; c < 26; ++c)
        m_book->WriteText(0, c, SheetCaption(c), m_bold);
    m_book->SetColumnWidth(1, 3, 30);
    m_book->SetColumnWidth(4, 25, 12);
    // m_row counts sheet rows from 1, while the writer's rows start at 0, hence the m_row - 1
    // below. Without pictures, the first folder heading lands in sheet row 3, the artist in 5, the
    // album in 7 and its first title in 8.
    m_row = 1;
}

void TXLSExporter::WriteFolderHeader(int folderId)
{
    // Comes first in each heading, while m_rowCount and m_pictureFlag still describe the album
    // before; both are reset afterwards.
    PadAfterPicture();
    m_row += 2;
    m_book->WriteText(m_row - 1, 0, GetFolderName(folderId), m_folderFormat);
    m_row += 1;
    m_rowCount = 0;
    m_pictureFlag = false;
}

void TXLSExporter::WriteArtistHeader(TMP3UniDACQuery& row)
{
    PadAfterPicture();
    m_row += 1;
    const int r = m_row - 1;
    m_book->WriteText(r, 1, row.FieldByName(QStringLiteral("Artistname"))->AsString(), m_artistFormat);
    // The empty cells are written for their fill alone, so that the coloured band reaches the last
    // column.
    for (int c = 2; c < 26; ++c)
        m_book->WriteBlank(r, c, m_artistFill);
    m_row += 1;
    m_rowCount = 0;
    m_pictureFlag = false;
}

void TXLSExporter::WriteAlbumHeader(TMP3UniDACQuery& row)
{
    PadAfterPicture();
    m_row += 1;
    const int r = m_row - 1;
    m_book->WriteText(r, 2, row.FieldByName(QStringLiteral("AlbumName"))->AsString(), m_albumFormat);
    m_book->WriteBlank(r, 3, m_albumFill);
    m_book->WriteNumber(r, 4, row.FieldByName(QStringLiteral("DiscNumber"))->AsInteger(), m_albumFill);
    for (int c = 5; c < 26; ++c)
        m_book->WriteBlank(r, c, m_albumFill);
    // Cleared before the picture step so that the flag speaks for this album only. m_row moves on
    // after that step, so m_row - 1 is still the heading's row while the picture is placed.
    m_pictureFlag = false;
    PlaceAlbumPicture(row);
    m_row += 1;
    m_rowCount = 0;
}

// The sheet needs no closing rows, since each heading makes its own distance, but the walk calls
// the footers for the descendants that do.
void TXLSExporter::WriteFolderFooter(int) {}
void TXLSExporter::WriteArtistFooter(TMP3UniDACQuery&) {}
void TXLSExporter::WriteAlbumFooter(TMP3UniDACQuery&) {}

void TXLSExporter::WriteTrack(TMP3UniDACQuery& row, bool)
{
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    const int r = m_row - 1;
    auto text = [&](int c, const QString& v, TFormat fmt = TSpreadsheetWriter::NoFormat) {
        // Empty texts leave the cell unwritten, and number below does the same for null, so a
        // missing value does not show up as 0.
        if (!v.isEmpty())
            m_book->WriteText(r, c, v, fmt);
    };
    auto number = [&](int c, TField* field) {
        if (!field->IsNull())
            m_book->WriteNumber(r, c, field->AsFloat());
    };
    // Column 0 stays free on title rows, as the folder name stands only in its heading. Artist and
    // album are repeated in grey so that each row can be read, sorted or filtered by itself.
    text(1, f("Artistname")->AsString(), m_grey);
    text(2, f("AlbumName")->AsString(), m_grey);
    text(3, f("TrackName")->AsString());
    number(4, f("TrackNumber"));
    text(5, DurationText(f("Duration")->AsFloat()));
    text(6, f("Genre")->AsString());
    number(7, f("ID3Year"));
    text(8, FormatFileSize(true, f("filesize")->AsLargeInt()));
    text(9, f("FileType")->AsString());
    text(10, ChannelModeToText(f("channelmode")->AsInteger()));
    number(11, f("bitrate"));
    m_book->WriteBoolean(r, 12, VarIntAsBoolean(f("IsVBR")->Value()));
    number(13, f("samplerate"));
    number(14, f("DiscNumber"));
    text(15, f("Orchestra")->AsString());
    text(16, f("Conductor")->AsString());
    text(17, f("Composer")->AsString());
    text(18, f("remixartist")->AsString());
    text(19, f("comment")->AsString());
    // Titles without the flag keep both gain columns empty, whatever the fields hold.
    if (f("hasReplayGain")->AsBoolean()) {
        number(20, f("trackgain"));
        number(21, f("albumgain"));
    }
    number(22, f("piccount"));
    const QString file = f("filename")->AsString();
    // The source file name steps in when the title has no file name of its own.
    text(23, file.isEmpty() ? f("sourcefilename")->AsString() : file);
    QString libraries, tags;
    GetTrackTagTexts(f("trackid")->AsInteger(), libraries, tags);
    text(24, libraries);
    text(25, tags);
    m_row += 1;
    m_rowCount += 1;
}

void TXLSExporter::EndDocument() {}

void TXLSExporter::Finish(const QString& fileName)
{
    Status(MmkTr("Datei wird gespeichert..."));
    if (!m_book)
        throw EMelomark(QStringLiteral("The export file is not open"));
    // Taking the workbook out of m_book closes the export to further writing. If the rename then
    // fails, Export still calls Abandon, which removes the temporary file by its name.
    const std::unique_ptr<TSpreadsheetWriter> book = std::move(m_book);
    // The finished workbook replaces the target only now.
    book->CloseOver(fileName);
    // Runs after the file has its final name, also for a cancelled export. An exception from here
    // makes Export fail, but the finished file stays.
    if (OpenExportedFile)
        OpenExportedFile(fileName);
}

void TXLSExporter::Abandon()
{
    // The writer goes before its file is deleted. Only the temporary name is removed, so an older
    // file under the target's name survives a failed export.
    m_book.reset();
    QFile::remove(PartName(m_fileName));
}

std::unique_ptr<TXLSExporter> CreateListExporter(const QString& fileName, const TExportProgress& progress,
                                                 const TExportStatus& status)
{
    // Only the last extension counts, in either letter case: "list.old.CSV" is a CSV file. A name
    // without one falls through to tab-separated text.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    std::unique_ptr<TXLSExporter> e;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm")) {
        e = std::make_unique<THTMLExporter>(progress, status);
    } else if (ext == QLatin1String("xml")) {
        // Callers have to check for null before they use the exporter.
        return nullptr;
    } else if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx")) {
        // Both extensions get the same writer, so a target ending in ".xls" is also written by
        // TSpreadsheetWriter.
        e = std::make_unique<TXLSExporter>(progress, status);
    } else {
        auto t = std::make_unique<TTextExporter>(progress, status);
        if (ext == QLatin1String("csv")) {
            t->SetSeparator(";");
            t->SetSpreadsheetCells(true);
            // False when the setting is missing. Other text files keep the encoding the exporter
            // was constructed with.
            t->SetUtf8(TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("CsvUtf8"), false));
        } else {
            t->SetSeparator("\t");
        }
        e = std::move(t);
    }
    e->SetFileName(fileName);
    return e;
}
