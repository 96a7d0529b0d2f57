#pragma once
// The record reader of the delimited-text imports (user catalog, title
// properties): the file's encoding by its byte-order mark, lines at CR LF
// only, records that go on over lines while a quote is open, and the
// splitting of a record into fields.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The file's text: UTF-16 LE/BE or UTF-8 by byte-order mark, else UTF-8 when
// it is valid UTF-8 and Windows-1252 otherwise.
QString DecodeDelimitedFile(const QByteArray& bytes);
// The records of a text (an unclosed last record included).
QStringList SplitDelimitedRecords(const QString& text, QChar quote);
// The same, record by record over the text's lines: beforeLine runs before
// each line, cancelled is asked after it and stops the run (an unfinished
// record is then dropped), record gets each record as it is complete.
void ForEachDelimitedRecord(const QStringList& lines, QChar quote, const std::function<void(int line)>& beforeLine,
                            const std::function<bool()>& cancelled, const std::function<void(const QString&)>& record);
// The fields of one record.
QStringList SplitDelimitedFields(const QString& record, QChar separator, QChar quote);

// What the mapping page of an import shows before the import: the first
// lines of the file and the fields of its first non-empty record (named
// "Spalte N" when the file has no header line).
struct TDelimitedPreview {
    QStringList Lines;
    // Every field whose trimmed text is not empty: 0-based position and title.
    QList<QPair<int, QString>> Fields;
    // Fields of the first record, empty ones included.
    int FieldCount = 0;
    // Lines of the whole file.
    int LineCount = 0;
};
// Raises EMelomark when the file cannot be read or is no text file.
TDelimitedPreview ReadDelimitedPreview(const QString& fileName, QChar separator, QChar quote, bool hasHeader,
                                       int maxLines = 51);
// The position of the last field whose title equals one of the titles
// (without regard to case); -1 when none does.
int ChooseMappingField(const QList<QPair<int, QString>>& fields, const QStringList& titles);
