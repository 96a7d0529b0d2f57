/*
 * Turns a file list into drag or clipboard data and reads dropped files back. FileDragFormatData
 * builds the bytes for each format; TMP3DataObject serves Qt's typed requests itself and passes
 * the others there. The formats are worked out from the current list, so SetFiles changes what is
 * offered.
 */
#include "core/DragData.h"

#include <QUrl>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlain = QStringLiteral("text/plain");
const QString kGnomeCopied = QStringLiteral("x-special/gnome-copied-files");

QByteArray uriLines(const QStringList& files, const char* separator)
{
    QByteArray out;
    for (const QString& f : files) {
        if (!out.isEmpty())
            out += separator;
        out += QUrl::fromLocalFile(f).toEncoded();
    }
    return out;
}
} // namespace

QByteArray FileDragFormatData(const QStringList& files, const QString& mimeType)
{
    // Without this an empty list would still yield a bare line break or "copy".
    if (files.isEmpty())
        return {};
    if (mimeType == kUriList)
        return uriLines(files, "\r\n") + "\r\n";
    if (mimeType == kPlain)
        return files.join(QLatin1Char('\n')).toUtf8();
    if (mimeType == kGnomeCopied)
        return "copy\n" + uriLines(files, "\n");
    return {};
}

QStringList FilesFromDropData(const QMimeData* data)
{
    QStringList out;
    if (!data)
        return out;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile())
            out << u.toLocalFile();
    return out;
}

TMP3DataObject::TMP3DataObject(const QStringList& files) : m_files(files) {}

void TMP3DataObject::SetFiles(const QStringList& files)
{
    m_files = files;
}

QStringList TMP3DataObject::formats() const
{
    if (m_files.isEmpty())
        return {};
    return {kUriList, kPlain, kGnomeCopied};
}

bool TMP3DataObject::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant TMP3DataObject::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (m_files.isEmpty())
        return {};
    // QMimeData::urls() asks for a list of variants, so it gets QUrl objects and no text has to be
    // parsed.
    if (mimeType == kUriList && type.id() == QMetaType::QVariantList) {
        QVariantList urls;
        for (const QString& f : m_files)
            urls << QUrl::fromLocalFile(f);
        return urls;
    }
    if (mimeType == kPlain && type.id() == QMetaType::QString)
        return m_files.join(QLatin1Char('\n'));
    const QByteArray bytes = FileDragFormatData(m_files, mimeType);
    if (bytes.isEmpty())
        return {};
    return bytes;
}
