#pragma once
// The data that trees hand to other programs when files are dragged out or
// copied: a list of full file paths in the formats file managers accept.
#include <QMimeData>
#include <QStringList>

// Offers "text/uri-list" (file:// URLs, CR LF separated), "text/plain" (the
// paths, one a line) and "x-special/gnome-copied-files" ("copy" then the
// URLs: the copy effect the drop target should prefer). Empty file list: no
// format is offered at all.
class TMP3DataObject : public QMimeData {
    Q_OBJECT
public:
    explicit TMP3DataObject(const QStringList& files = {});
    void SetFiles(const QStringList& files);
    const QStringList& Files() const { return m_files; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QStringList m_files;
};

// The bytes of one format for a list of files (empty for an unknown format or
// an empty list); what TMP3DataObject delivers.
QByteArray FileDragFormatData(const QStringList& files, const QString& mimeType);
// The file paths carried by a drop (local file URLs only, in order).
QStringList FilesFromDropData(const QMimeData* data);
