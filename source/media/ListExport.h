#pragma once
// The list export: a set of library titles (a complete search statement, the
// "condition", or a list of track ids) walked in folder, artist and album
// order and written by one of the writers: a spreadsheet (TXLSExporter,
// libxlsxwriter), an HTML page (THTMLExporter) or delimited text
// (TTextExporter). The walk and its paging belong to TXLSExporter; the
// descendants override only the twelve writing operations.
//
// Every writer writes into a temporary file beside the target and renames it
// over the target when the export ends (also after a cancel), so a failed
// export never leaves a half-written file under the target's name.
#include "core/ColumnIds.h"
#include "core/SpreadsheetWriter.h"
#include "database/TagSupport.h"

#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMP3UniDACQuery;

using TExportProgress = std::function<void(int position, int maximum)>;
using TExportStatus = std::function<void(const QString& text)>;

class TXLSExporter {
public:
    TXLSExporter(const TExportProgress& progress, const TExportStatus& status);
    virtual ~TXLSExporter();
    TXLSExporter(const TXLSExporter&) = delete;
    TXLSExporter& operator=(const TXLSExporter&) = delete;

    void SetFileName(const QString& name) { m_fileName = name; }
    QString FileName() const { return m_fileName; }
    // Runs one export; nothing at all without a condition and without ids.
    void Export(const QString& condition, const QList<int>* trackIds);
    virtual void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }

    // The statement the walk runs (before paging): public for the tests and
    // the driver.
    static QString BuildStatement(const QString& condition, const QList<int>* trackIds);

    // Rows per page of the walk's statement.
    static int PageSize;
    // From this number of rows in the first page on, the workbook is written
    // in libxlsxwriter's constant-memory mode (strings then go inline).
    static int ConstantMemoryRows;
    // Called by Finish with the finished file (the shell's "open"); no
    // opener, no opening.
    static std::function<void(const QString& fileName)> OpenExportedFile;
    // The save dialog of ChooseFileName when no target was preset: gets the
    // default extension and the filter, sets the name and answers whether
    // the user confirmed. Without one, no target is chosen.
    static std::function<bool(QString& fileName, const QString& defaultExt, const QString& filter)> SaveDialog;

    double ProgressScale = 1.0;
    double ProgressOffset = 0.0;

protected:
    // The twelve writing operations, in the slot order of the walk.
    virtual void WriteFolderHeader(int folderId);
    virtual void WriteArtistHeader(TMP3UniDACQuery& row);
    virtual void WriteAlbumHeader(TMP3UniDACQuery& row);
    virtual void WriteFolderFooter(int folderId);
    virtual void WriteArtistFooter(TMP3UniDACQuery& row);
    virtual void WriteAlbumFooter(TMP3UniDACQuery& row);
    virtual void WriteTrack(TMP3UniDACQuery& row, bool sampler);
    virtual void BeginDocument();
    virtual void EndDocument();
    virtual bool ChooseFileName(QString& fileName);
    virtual void Finish(const QString& fileName);
    // Drops a partly written target after a failure.
    virtual void Abandon();

    void Status(const QString& text);
    void Progress(int position, int maximum);
    // Library and user-tag texts of a title: names joined with ",".
    void GetTrackTagTexts(int trackId, QString& libraries, QString& userTags) const;
    // The temporary name beside the target that the writers write into.
    static QString PartName(const QString& fileName);

    bool m_cancel = false;
    int m_firstPageRows = 0;
    QString m_fileName;

private:
    void WriteTracks(const QString& condition, const QList<int>* trackIds, bool& began);
    void WriteSheetRow(int row, const QStringList& cells);

    TExportProgress m_progress;
    TExportStatus m_status;
    TTagList m_libraries;
    TTagList m_userTags;
    QHash<int, int> m_libraryIndex;
    QHash<int, int> m_userTagIndex;

    // The spreadsheet writer's state.
    using TFormat = TSpreadsheetWriter::TFormat;
    std::unique_ptr<TSpreadsheetWriter> m_book;
    TFormat m_bold = TSpreadsheetWriter::NoFormat;
    TFormat m_folderFormat = TSpreadsheetWriter::NoFormat;
    TFormat m_artistFormat = TSpreadsheetWriter::NoFormat;
    TFormat m_artistFill = TSpreadsheetWriter::NoFormat;
    TFormat m_albumFormat = TSpreadsheetWriter::NoFormat;
    TFormat m_albumFill = TSpreadsheetWriter::NoFormat;
    TFormat m_grey = TSpreadsheetWriter::NoFormat;
    int m_row = 1;
    int m_rowCount = 0;
    // Whether the last album heading placed a cover picture, and the folder
    // pictures are taken out of music files into.
    bool m_pictureFlag = false;
    QString m_pictureFolder;
    // A heading after an album with a picture and only one or two rows
    // starts below the picture.
    void PadAfterPicture();
    // The album's picture file (see ListExportCovers.cpp); empty when none.
    QString AlbumPicture(TMP3UniDACQuery& row);
    void PlaceAlbumPicture(TMP3UniDACQuery& row);
};

// One HTML page: a section per folder, artist and album and a table of the
// album's titles. Every cell text is HTML-escaped.
class THTMLExporter : public TXLSExporter {
public:
    THTMLExporter(const TExportProgress& progress, const TExportStatus& status);
    ~THTMLExporter() override;
    // Cell text: "&nbsp;" for blank text, else UTF-8 with HTML escapes.
    static QByteArray EncodeCell(const QString& text);

protected:
    void WriteFolderHeader(int folderId) override;
    void WriteArtistHeader(TMP3UniDACQuery& row) override;
    void WriteAlbumHeader(TMP3UniDACQuery& row) override;
    void WriteFolderFooter(int folderId) override;
    void WriteArtistFooter(TMP3UniDACQuery& row) override;
    void WriteAlbumFooter(TMP3UniDACQuery& row) override;
    void WriteTrack(TMP3UniDACQuery& row, bool sampler) override;
    void BeginDocument() override;
    void EndDocument() override;
    bool ChooseFileName(QString& fileName) override;
    void Finish(const QString& fileName) override;
    void Abandon() override;

    // Creates the output beside the target; raises when it cannot.
    void OpenOutput();
    void WriteBytes(const QByteArray& bytes);
    void WriteLine(const QByteArray& line);
    void Indent() { m_indent += ' '; }
    void Outdent() { m_indent.chop(1); }

    bool m_utf8 = true;
    std::unique_ptr<QSaveFile> m_out;

private:
    bool m_tableOpen = false;
    QByteArray m_indent;
};

// The text export's columns by index among its keys (TTextExporter::
// ColumnKeys, in this order); the configured column order names them by key.
enum class TTextExportColumn : int {
    ArtistName = 0,
    AlbumName = 1,
    TrackName = 2,
    TrackNumber = 3,
    Duration = 4,
    Genre = 5,
    Year = 6,
    FileSize = 7,
    FileType = 8,
    ChannelMode = 9,
    Bitrate = 10,
    VBR = 11,
    SampleRate = 12,
    DiscNumber = 13,
    Orchestra = 14,
    Conductor = 15,
    Composer = 16,
    RemixArtist = 17,
    Comment = 18,
    TrackGain = 19,
    AlbumGain = 20,
    PictureCount = 21,
    Lyrics = 22,
    PlayCount = 23,
    LastPlayed = 24,
    Rating = 25,
    MaxFrequency = 26,
    EstimatedBitrate = 27,
    FileName = 28,
    BPM = 29,
    Fingerprint = 30,
};

// Between the indexes as the exporter passes them and their names.
constexpr TTextExportColumn TextExportCol(int index) { return ColumnOf<TTextExportColumn>(index); }
constexpr int TextExportColumnCount = ColId(TTextExportColumn::Fingerprint) + 1;

// One line per title with the configured columns, TAB- or ";"-separated.
class TTextExporter : public THTMLExporter {
public:
    TTextExporter(const TExportProgress& progress, const TExportStatus& status);
    void SetSeparator(const QByteArray& separator) { m_separator = separator; }
    // Cells a spreadsheet would run as formulas are written as text
    // (SpreadsheetSafeText): on for CSV files.
    void SetSpreadsheetCells(bool on) { m_spreadsheetCells = on; }
    void SetUtf8(bool on) { m_utf8 = on; }
    void SetColumnOrder(const QString& commaText);
    QString ColumnOrder() const { return m_order; }
    static QString GetDefaultColumnOrder();
    // The 31 column keys and their captions, in default order.
    static const QStringList& ColumnKeys();
    static QString ColumnCaption(int index);
    // The index of a key among the 31, letter case ignored; -1 for none.
    static int KeyIndex(const QString& key);
    // Quoting of QuoteIfNeeded: empty stays empty, a text already enclosed in
    // double quotes stays, every other text is quoted with its quotes doubled.
    static QString QuoteField(const QString& text);

protected:
    void WriteFolderHeader(int) override {}
    void WriteArtistHeader(TMP3UniDACQuery&) override {}
    void WriteAlbumHeader(TMP3UniDACQuery&) override {}
    void WriteFolderFooter(int) override {}
    void WriteArtistFooter(TMP3UniDACQuery&) override {}
    void WriteAlbumFooter(TMP3UniDACQuery&) override {}
    void WriteTrack(TMP3UniDACQuery& row, bool sampler) override;
    void BeginDocument() override;
    void EndDocument() override {}
    bool ChooseFileName(QString& fileName) override;

private:
    void WriteTextLine(const QStringList& fields);
    QString FieldValue(int key, TMP3UniDACQuery& row) const;

    QByteArray m_separator = "\t";
    bool m_spreadsheetCells = false;
    QString m_order;
    QStringList m_columns;
};

// The exporter for a target name by its extension, set up as the main window
// sets it up (".csv": ";" and the setting CsvUtf8; other texts: TAB).
// ".xml" is not a list export (TXMLExporter) and gives null.
std::unique_ptr<TXLSExporter> CreateListExporter(const QString& fileName, const TExportProgress& progress,
                                                 const TExportStatus& status);
