/*
 * Builds an .xlsx workbook through libxlsxwriter and turns the library's failures to create or
 * save it into exceptions. A sheet must be added before any cell is written, since the writes go
 * to the sheet added last. Formats are handed out as indexes into a list and looked up again at
 * each write. The workbook owns its sheets and formats, so closing it ends the use of all of them,
 * and format numbers from before are void.
 */
#include "core/SpreadsheetWriter.h"

#include "core/Errors.h"

#include <QFile>

#include <xlsxwriter.h>

TSpreadsheetWriter::TSpreadsheetWriter(const QString& fileName, bool constantMemory) : m_fileName(fileName)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray path = QFile::encodeName(fileName);
    m_book = workbook_new_opt(path.constData(), &options);
    if (!m_book)
        throw EMelomark(QStringLiteral("Cannot create the workbook \"%1\"").arg(fileName));
}

TSpreadsheetWriter::~TSpreadsheetWriter()
{
    // An unfinished workbook is dropped without writing its file.
    if (m_book)
        lxw_workbook_free(m_book);
}

// The cell, column and picture methods get their sheet here, so a call before AddSheet or after
// Close raises instead of passing null to the library.
lxw_worksheet* TSpreadsheetWriter::sheet() const
{
    if (!m_sheet)
        throw EMelomark(QStringLiteral("The workbook \"%1\" has no open sheet").arg(m_fileName));
    return m_sheet;
}

// NoFormat (-1) and numbers outside the list give null, which the library takes as the default
// look.
lxw_format* TSpreadsheetWriter::format(TFormat f) const { return f >= 0 && f < m_formats.size() ? m_formats.at(f) : nullptr; }

void TSpreadsheetWriter::AddSheet(const QString& name)
{
    if (!m_book)
        throw EMelomark(QStringLiteral("The workbook \"%1\" is closed").arg(m_fileName));
    const QByteArray utf8 = name.toUtf8();
    // A null name makes the library choose the next default one.
    lxw_worksheet* added = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : utf8.constData());
    if (!added)
        throw EMelomark(QStringLiteral("Cannot add the sheet \"%1\" to the workbook \"%2\"").arg(name, m_fileName));
    // Set only after success, so a refused name leaves the former sheet current.
    m_sheet = added;
}

TSpreadsheetWriter::TFormat TSpreadsheetWriter::AddFormat(const TSheetFormat& look)
{
    if (!m_book)
        throw EMelomark(QStringLiteral("The workbook \"%1\" is closed").arg(m_fileName));
    lxw_format* f = workbook_add_format(m_book);
    if (!f)
        throw EMelomark(QStringLiteral("Cannot add a cell format to the workbook \"%1\"").arg(m_fileName));
    if (look.Bold)
        format_set_bold(f);
    if (look.FontSize > 0)
        format_set_font_size(f, look.FontSize);
    // 0 is a real colour, black, so only negative values mean unset; the same holds for the fill.
    if (look.FontColor >= 0)
        format_set_font_color(f, lxw_color_t(look.FontColor));
    if (look.Fill >= 0)
        format_set_bg_color(f, lxw_color_t(look.Fill));
    if (look.Centered)
        format_set_align(f, LXW_ALIGN_CENTER);
    // The library keeps horizontal and vertical alignment apart, so this does not undo the
    // centering above.
    if (look.VerticallyCentered)
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (look.Wrapped)
        format_set_text_wrap(f);
    if (look.ThickBorder)
        format_set_border(f, LXW_BORDER_THICK);
    if (!look.NumberFormat.isEmpty())
        format_set_num_format(f, look.NumberFormat.toUtf8().constData());
    m_formats << f;
    // The number is the position in the list: the first format gets 0, the second 1.
    return TFormat(m_formats.size() - 1);
}

void TSpreadsheetWriter::WriteText(int row, int column, const QString& text, TFormat f)
{
    worksheet_write_string(sheet(), lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format(f));
}

void TSpreadsheetWriter::WriteNumber(int row, int column, double value, TFormat f)
{
    worksheet_write_number(sheet(), lxw_row_t(row), lxw_col_t(column), value, format(f));
}

void TSpreadsheetWriter::WriteBoolean(int row, int column, bool value, TFormat f)
{
    worksheet_write_boolean(sheet(), lxw_row_t(row), lxw_col_t(column), value ? 1 : 0, format(f));
}

void TSpreadsheetWriter::WriteBlank(int row, int column, TFormat f)
{
    worksheet_write_blank(sheet(), lxw_row_t(row), lxw_col_t(column), format(f));
}

void TSpreadsheetWriter::WriteTextRow(int row, int firstColumn, const QStringList& texts, TFormat f)
{
    // Three texts from column 2 fill columns 2, 3 and 4; an empty list writes nothing.
    for (int i = 0; i < texts.size(); ++i)
        WriteText(row, firstColumn + i, texts.at(i), f);
}

void TSpreadsheetWriter::SetColumnWidth(int firstColumn, int lastColumn, double width)
{
    worksheet_set_column(sheet(), lxw_col_t(firstColumn), lxw_col_t(lastColumn), width, nullptr);
}

QString TSpreadsheetWriter::InsertPicture(int row, int column, const QByteArray& bytes, double scale)
{
    lxw_image_options options{};
    options.x_scale = scale;
    options.y_scale = scale;
    // The picture follows its cell when rows or columns shift, but resizing them does not stretch
    // it.
    options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    const lxw_error error = worksheet_insert_image_buffer_opt(sheet(), lxw_row_t(row), lxw_col_t(column),
                                                              reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                              size_t(bytes.size()), &options);
    // A refused picture is reported as text rather than raised, so the caller can carry on with
    // the rest of the sheet.
    return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
}

void TSpreadsheetWriter::Close(const QString& shownName)
{
    // A second Close does nothing and raises nothing.
    if (!m_book)
        return;
    lxw_workbook* book = m_book;
    // workbook_close frees the workbook even when it fails. The members are cleared beforehand so
    // that the destructor cannot free it again after the exception, and no sheet or format pointer
    // outlives it.
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw EMelomark(QStringLiteral("Cannot write the workbook \"%1\": %2")
                            .arg(shownName.isEmpty() ? m_fileName : shownName, QString::fromUtf8(lxw_strerror(error))));
}

void TSpreadsheetWriter::CloseOver(const QString& target)
{
    try {
        Close(target);
    } catch (const EMelomark&) {
        // A failed close may leave a partial file behind; it is removed before the same exception
        // goes on to the caller.
        QFile::remove(m_fileName);
        throw;
    }
    // QFile::rename does not replace an existing file, so the old target has to go first. This
    // point is reached only once the new workbook is completely written.
    QFile::remove(target);
    if (!QFile::rename(m_fileName, target)) {
        QFile::remove(m_fileName);
        throw EMelomark(QStringLiteral("Cannot write \"%1\"").arg(target));
    }
}
