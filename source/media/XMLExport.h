#pragma once
// The XML export: the titles of a search statement or of a list of track ids
// as nested Folder, Artist, Album and Track elements. The document is
// streamed into a temporary file beside the target and renamed over it at the
// end (also after a cancel, keeping the elements written so far).
#include "media/ListExport.h"

#include <QHash>
#include <QList>
#include <QString>

class QXmlStreamWriter;

class TXMLExporter {
public:
    TXMLExporter(const TExportProgress& progress, const TExportStatus& status);
    ~TXMLExporter();
    TXMLExporter(const TXMLExporter&) = delete;
    TXMLExporter& operator=(const TXMLExporter&) = delete;

    void SetFileName(const QString& name) { m_fileName = name; }
    void Export(const QString& condition, const QList<int>* trackIds);
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }

    static const char* const NamespaceUri;
    // "yyyy-mm-ddThh:nn:ss+hh:mm", the offset of the zone's standard time.
    static QString FormatXMLDateTime(const QDateTime& local);
    // The fixed scientific form of width 23 (" 4.56789012345678E+0004").
    static QString FormatScientific(double value);
    // "]]>" becomes "]]&gt;".
    static QString CDataText(const QString& text);

    double ProgressScale = 1.0;
    double ProgressOffset = 0.0;

private:
    void WriteTracks(QXmlStreamWriter& w, const QString& condition, const QList<int>* trackIds);
    void WriteTrack(QXmlStreamWriter& w, class TMP3UniDACQuery& row, bool sampler);
    void TextElement(QXmlStreamWriter& w, const QString& name, const QString& value);

    TExportProgress m_progress;
    TExportStatus m_status;
    QString m_fileName;
    bool m_cancel = false;
    TTagList m_libraries;
    TTagList m_userTags;
    QHash<int, int> m_libraryIndex;
    QHash<int, int> m_userTagIndex;
};
