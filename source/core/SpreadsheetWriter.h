#pragma once
// Workbooks (.xlsx) over libxlsxwriter, for the list export, the album list
// and the statistics report. The writer owns its workbook: Close writes the
// file and says why when it cannot; a writer dropped before Close writes
// nothing at all.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The look of a cell. The defaults leave each property as the sheet has it;
// the With... setters chain: TSheetFormat().WithBold().WithFill(0xC8C8C8).
struct TSheetFormat {
    bool Bold = false;
    // Points; 0 keeps the default size.
    double FontSize = 0;
    // 0xRRGGBB; -1 keeps the default colour.
    int FontColor = -1;
    // Background 0xRRGGBB; -1 for none.
    int Fill = -1;
    bool Centered = false;
    bool VerticallyCentered = false;
    bool Wrapped = false;
    bool ThickBorder = false;
    // An Excel number format ("#,##0", "0.0%"); empty for the general one.
    QString NumberFormat;

    TSheetFormat& WithBold() { Bold = true; return *this; }
    TSheetFormat& WithFontSize(double points) { FontSize = points; return *this; }
    TSheetFormat& WithFontColor(int rgb) { FontColor = rgb; return *this; }
    TSheetFormat& WithFill(int rgb) { Fill = rgb; return *this; }
    TSheetFormat& WithCentered() { Centered = true; return *this; }
    TSheetFormat& WithVerticallyCentered() { VerticallyCentered = true; return *this; }
    TSheetFormat& WithWrap() { Wrapped = true; return *this; }
    TSheetFormat& WithThickBorder() { ThickBorder = true; return *this; }
    TSheetFormat& WithNumberFormat(const QString& format) { NumberFormat = format; return *this; }
};

class TSpreadsheetWriter {
public:
    // A format made by AddFormat; NoFormat is the cell's default look.
    using TFormat = int;
    static constexpr TFormat NoFormat = -1;

    // Starts a workbook that Close writes to fileName. In constant-memory
    // mode a row is written out once a later row is begun (texts then stand
    // inline in the sheet), so the rows are written in order. Raises
    // EMelomark when the workbook cannot be started.
    explicit TSpreadsheetWriter(const QString& fileName, bool constantMemory = false);
    ~TSpreadsheetWriter();
    TSpreadsheetWriter(const TSpreadsheetWriter&) = delete;
    TSpreadsheetWriter& operator=(const TSpreadsheetWriter&) = delete;

    QString FileName() const { return m_fileName; }
    bool IsOpen() const { return m_book != nullptr; }

    // Adds a worksheet ("SheetN" when the name is empty); the cells written
    // from now on go to it. Raises EMelomark when it cannot be added.
    void AddSheet(const QString& name = QString());
    TFormat AddFormat(const TSheetFormat& format);

    // Rows and columns count from 0. A write that the library refuses (a
    // cell outside the sheet, an earlier row in constant-memory mode) leaves
    // the cell empty.
    void WriteText(int row, int column, const QString& text, TFormat format = NoFormat);
    void WriteNumber(int row, int column, double value, TFormat format = NoFormat);
    void WriteBoolean(int row, int column, bool value, TFormat format = NoFormat);
    void WriteBlank(int row, int column, TFormat format);
    // The texts of one row from firstColumn on, all in one format: a header.
    void WriteTextRow(int row, int firstColumn, const QStringList& texts, TFormat format = NoFormat);
    // The width of the columns firstColumn to lastColumn, in characters.
    void SetColumnWidth(int firstColumn, int lastColumn, double width);
    // A picture (the bytes of a PNG, JPEG, GIF or BMP file) with its top
    // left corner at the cell, scaled by scale both ways; it moves with the
    // cells but keeps its size. Empty on success, else the library's reason.
    QString InsertPicture(int row, int column, const QByteArray& bytes, double scale);

    // Writes the file. On failure raises EMelomark "Cannot write the workbook
    // "<name>": <reason>", the name being shownName or, when that is empty,
    // the file's own.
    void Close(const QString& shownName = QString());
    // For a workbook written beside its target, so that a failed export
    // leaves an older target as it was: closes as Close (the message naming
    // the target), then the written file replaces the target. On failure the
    // written file is removed and EMelomark raised.
    void CloseOver(const QString& target);

private:
    lxw_worksheet* sheet() const;
    lxw_format* format(TFormat f) const;

    QString m_fileName;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QList<lxw_format*> m_formats;
};
