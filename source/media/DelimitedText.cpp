/*
 * Turns the bytes of a delimited file into text, then records, then fields. ForEachDelimitedRecord
 * joins lines while a quote is open, and SplitDelimitedFields cuts one record; both must get the
 * same quote character. ReadDelimitedPreview runs the whole chain on the first lines, and
 * ChooseMappingField picks a column from index and title pairs such as it returns.
 */
#include "media/DelimitedText.h"

#include "core/Errors.h"
#include "core/Language.h"

#include <QFile>
#include <QStringDecoder>

QString DecodeDelimitedFile(const QByteArray& bytes)
{
    // Byte order marks are tested first and cut off, so that none ends up in the first column
    // title.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Without a mark the text counts as UTF-8 only if it decodes without error; a lone byte E4
    // before a plain letter already rules it out.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // This decoder is not available in every Qt build; Latin-1 maps each byte and cannot fail.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

void ForEachDelimitedRecord(const QStringList& lines, QChar quote, const std::function<void(int line)>& beforeLine,
                            const std::function<bool()>& cancelled, const std::function<void(const QString&)>& record)
{
    QString buffer;
    bool inQuotes = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Runs before the cancel test, so a cancel raised in this callback stops at the same line;
        // the record gathered so far is dropped.
        if (beforeLine)
            beforeLine(i);
        if (cancelled && cancelled())
            return;
        const QString& line = lines.at(i);
        buffer += line;
        inQuotes ^= (line.count(quote) % 2) != 0;
        if (inQuotes) {
            buffer += QStringLiteral("\r\n");
            continue;
        }
        // Blank lines outside quotes yield no record.
        if (!buffer.isEmpty())
            record(buffer);
        buffer.clear();
    }
    // An unclosed last record ends without the line break the reader added.
    if (buffer.endsWith(QStringLiteral("\r\n")))
        buffer.chop(2);
    if (!buffer.isEmpty() && !(cancelled && cancelled()))
        record(buffer);
}

QStringList SplitDelimitedRecords(const QString& text, QChar quote)
{
    QStringList records;
    ForEachDelimitedRecord(text.split(QStringLiteral("\r\n")), quote, nullptr, nullptr,
                           [&records](const QString& r) { records << r; });
    return records;
}

QStringList SplitDelimitedFields(const QString& record, QChar separator, QChar quote)
{
    QString r = record;
    const QString emptyQuoted = QString(separator) + quote + quote + separator;
    const QString twoSeparators = QString(separator) + separator;
    // One pass is not enough, as neighbouring empty fields share a separator: a;"";"";b becomes
    // a;;"";b and only then a;;;b. This must precede the doubled-quote step, which would turn each
    // empty field into a literal quote.
    while (r.contains(emptyQuoted))
        r.replace(emptyQuoted, twoSeparators);
    // The first and last fields have a separator on one side only, so the loop above misses them.
    if (r.startsWith(QString(quote) + quote + separator))
        r.remove(0, 2);
    if (r.endsWith(QString(separator) + quote + quote))
        r.chop(2);
    // A doubled quote stands for one literal quote: it is set aside as a
    // character the record cannot hold and restored in the finished fields.
    const QChar literal(0xFFFF);
    r.replace(QString(quote) + quote, QString(literal));
    QStringList fields;
    QString field;
    bool inQuotes = false;
    // For example, 1;"a;b";"say ""hi""" gives the fields 1, a;b and say "hi".
    for (QChar c : r) {
        if (c == quote) {
            inQuotes = !inQuotes;
        } else if (c == separator && !inQuotes) {
            fields << field.replace(literal, quote);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it; even an empty record yields one field.
    fields << field.replace(literal, quote);
    return fields;
}

TDelimitedPreview ReadDelimitedPreview(const QString& fileName, QChar separator, QChar quote, bool hasHeader, int maxLines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    const QString text = DecodeDelimitedFile(file.readAll());
    // UTF-16 without a mark can pass as valid UTF-8, but its zero bytes show up here as null
    // characters.
    if (text.contains(QChar(0)))
        throw EMelomark(QStringLiteral("\"%1\" is not a text file in a known encoding").arg(fileName));
    TDelimitedPreview p;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A closing line break leaves one empty item after the split, which is no line of the file.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    p.LineCount = text.isEmpty() ? 0 : int(lines.size());
    p.Lines = lines.mid(0, maxLines);
    const QStringList records = SplitDelimitedRecords(p.Lines.join(QStringLiteral("\r\n")), quote);
    if (records.isEmpty())
        return p;
    const QStringList fields = SplitDelimitedFields(records.first(), separator, quote);
    p.FieldCount = int(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const QString title = hasHeader ? fields.at(i) : QStringLiteral("%1 %2").arg(MmkTr("Spalte"), QString::number(i + 1));
        // Blank cells get no entry but still count: Title;;Year gives FieldCount 3 and the indexes
        // 0 and 2.
        if (!fields.at(i).trimmed().isEmpty())
            p.Fields << qMakePair(i, title);
    }
    return p;
}

int ChooseMappingField(const QList<QPair<int, QString>>& fields, const QStringList& titles)
{
    int chosen = -1;
    // The last match wins, and -1 means none. Only the field's title is trimmed, so the wanted
    // titles must come without outer spaces.
    for (const auto& f : fields)
        if (titles.contains(f.second.trimmed(), Qt::CaseInsensitive))
            chosen = f.first;
    return chosen;
}
