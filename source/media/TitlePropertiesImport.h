#pragma once
// The title-properties import: a delimited text file whose records name a
// title by artist, album and title sets properties of the library's titles
// (genre, rating, year, comment, …) through the merge engine, as previews.
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;

class TTitlePropertiesImport {
public:
    TTitlePropertiesImport();
    ~TTitlePropertiesImport();
    TTitlePropertiesImport(const TTitlePropertiesImport&) = delete;
    TTitlePropertiesImport& operator=(const TTitlePropertiesImport&) = delete;

    // The title columns the mapping lists offer, by list number (1 to 17; 10
    // and 11 do not exist and are empty).
    static QString MappingColumn(int listNumber);
    static const QStringList& PropertyColumns();
    // 1-based file column.
    void SetFieldMapping(int position, const QString& columnName);
    // Raises when the file cannot be read or holds no text.
    void ImportFile(const QString& fileName);
    void Cancel() { m_cancel = true; }
    // Stars (up to 5) or a percentage as a rating of 0..100 in steps of 10;
    // raises for a text that is not a number.
    static QString ConvertRating(const QString& text);

    QChar Separator = QLatin1Char(';');
    QChar Quote = QLatin1Char('"');
    bool HasHeader = false;
    std::function<void(int position, int maximum)> OnProgress;

    bool Cancelled() const { return m_cancel; }
    int RecordsImported() const { return m_imported; }
    int Errors() const { return m_errors; }
    int RecordsRead() const { return m_recordsRead; }
    int LinesRead() const { return m_linesRead; }
    const QStringList& ErrorProtocol() const { return m_protocol; }
    // Title updates after which the import commits and goes on in a new
    // transaction.
    static int CommitEvery;

private:
    bool ImportRecord(const QString& record);
    void AddProtocol(const QString& text);

    QStringList m_mapping;
    std::unique_ptr<TMerge> m_merge;
    bool m_cancel = false;
    bool m_skipNext = false;
    int m_imported = 0;
    int m_errors = 0;
    int m_recordsRead = 0;
    int m_linesRead = 0;
    int m_updates = 0;
    bool m_committed = false;
    QStringList m_protocol;
};
