#pragma once
// The user catalog import: a delimited text file (the user's own list of
// albums and their tracks) fills the table usercatalog. A full import reads
// the whole file first and replaces the catalog in one transaction at the
// end, so a bad file or a cancel leaves the old catalog; an incremental
// import replaces the rows of each album (and each foreign key) it meets and
// commits record by record.
#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TUserCatalogImport {
public:
    // The catalog columns the mapping lists offer, in list order (matched
    // without regard to case).
    static const QStringList& CatalogColumns();
    // The file column titles the mapping page chooses each column by.
    static const QList<QStringList>& RecognisedTitles();

    // 1-based file column.
    void SetFieldMapping(int position, const QString& columnName);
    // Raises when the file cannot be read or is no text file; the catalog is
    // then unchanged.
    void ImportFile(const QString& fileName);
    void Cancel() { m_cancel = true; }

    QChar Separator = QChar(u'\t');
    QChar Quote = QLatin1Char('"');
    bool HasHeader = false;
    bool FullImport = true;
    std::function<void(int position, int maximum)> OnProgress;

    bool Cancelled() const { return m_cancel; }
    int RecordsImported() const { return m_imported; }
    int Errors() const { return m_errors; }

private:
    // One catalog row: column names and values, in the order they are set.
    struct TRow {
        QStringList Columns;
        QVariantList Values;
        QString Text;
    };
    bool PrepareRecord(const QString& record, TRow& row);
    void Cleanup(const QStringList& fields);
    void CleanupColumn(const QString& column, const QString& value, int discNumber, QSet<QString>& seen);
    void InsertRow(const TRow& row);
    int MappedPosition(const QString& column) const;

    QStringList m_mapping;
    QString m_fileName;
    bool m_cancel = false;
    bool m_skipNext = false;
    int m_imported = 0;
    int m_errors = 0;
    int m_albumPos = -1, m_discIdPos = -1, m_foreignPos = -1, m_discNumberPos = -1;
    QSet<QString> m_cleanedAlbums, m_cleanedDiscIds;
    QString m_albumKey;
    int m_runningNumber = 0;
};
