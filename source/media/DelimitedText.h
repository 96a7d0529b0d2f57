#pragma once
// The record reader of the delimited-text imports (user catalog, title
// properties): the file's encoding by its byte-order mark, lines at CR LF
// only, records that go on over lines while a quote is open, and the
// splitting of a record into fields.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The file's text: UTF-16 LE/BE or UTF-8 by byte-order mark, else UTF-8 when
// it is valid UTF-8 and Windows-1252 otherwise.
QString DecodeDelimitedFile(const QByteArray& bytes);
// The records of a text (an unclosed last record included).
QStringList SplitDelimitedRecords(const QString& text, QChar quote);
// The fields of one record.
QStringList SplitDelimitedFields(const QString& record, QChar separator, QChar quote);
