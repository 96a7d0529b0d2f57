#pragma once
// The statistics report: counts of the whole collection and of every library
// folder (titles, albums, artists, playing time, size and their averages) and
// their distribution over genres, user tags, libraries, years, ratings, file
// types, the last twenty years and the last decades. TStatistics gathers the
// figures and writes an HTML report into lines; TStatisticsXLS writes the same
// figures into a workbook.
#include "core/SpreadsheetWriter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Entry text and count, in the order the query or rule gives.
using TStatList = QList<QPair<QString, qint64>>;

class TStatistics {
public:
    TStatistics();
    virtual ~TStatistics();
    TStatistics(const TStatistics&) = delete;
    TStatistics& operator=(const TStatistics&) = delete;

    void SetOnProgress(const std::function<void(int position, int maximum)>& callback) { m_onProgress = callback; }
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }
    // Writes the whole report.
    void CreateReport();
    const QStringList& Lines() const { return m_lines; }
    // Writes the lines as UTF-8, each followed by CR LF, through a temporary
    // file renamed over the target.
    void SaveToFile(const QString& fileName) const;

    // A text longer than n: its first n - 3 characters and "..."; empty: "(leer)".
    static QString ShortenText(const QString& text, int n);
    // The entries a table shows: the first maxRows, then "Sonstige" with
    // the count of the rest when there is a rest.
    static TStatList ShownEntries(const TStatList& list, int maxRows);
    // The "Letzte Jahre" and "Letzte Jahrzehnte" lists of a years list.
    static TStatList LastYears(const TStatList& years, int currentYear);
    static TStatList LastDecades(const TStatList& years, int currentYear);
    // The current year (tests fix it).
    static int CurrentYearOverride;

protected:
    virtual void WriteTable(const QString& caption, const TStatList& list, qint64 total, int maxRows);
    virtual void BeginReport() {}
    virtual void WriteHeader();
    virtual void WriteFooter();
    virtual void WriteFolderSection(int folderId, qint64 artistCount, const TStatList& libraries,
                                    const TStatList& userTags, const TStatList& fileTypes, const TStatList& ratings,
                                    const TStatList& decades, const TStatList& lastYears, const TStatList& years,
                                    const TStatList& genres, qint64 totalSize, double totalDays, qint64 titleCount,
                                    qint64 albumCount);
    virtual void WriteTableOfContents(const QList<QPair<QString, int>>& folders);
    virtual void EndReport() {}

    // The summary rows: label and value text.
    static QList<QPair<QString, QString>> SummaryRows(qint64 artistCount, const TStatList& genres,
                                                      const TStatList& years, qint64 totalSize, double totalDays,
                                                      qint64 titleCount, qint64 albumCount);
    static QString SectionCaption(int folderId);
    QStringList m_lines;

private:
    void CollectStatistics(int folderId);
    // false once the cancel flag is set.
    bool Step();

    std::function<void(int, int)> m_onProgress;
    int m_position = 0;
    int m_maximum = 0;
    bool m_cancel = false;
};

class TStatisticsXLS : public TStatistics {
public:
    TStatisticsXLS();
    ~TStatisticsXLS() override;
    void SetFileName(const QString& name) { m_fileName = name; }

protected:
    void WriteTable(const QString& caption, const TStatList& list, qint64 total, int maxRows) override;
    void BeginReport() override;
    void WriteHeader() override {}
    void WriteFooter() override {}
    void WriteFolderSection(int folderId, qint64 artistCount, const TStatList& libraries, const TStatList& userTags,
                            const TStatList& fileTypes, const TStatList& ratings, const TStatList& decades,
                            const TStatList& lastYears, const TStatList& years, const TStatList& genres,
                            qint64 totalSize, double totalDays, qint64 titleCount, qint64 albumCount) override;
    void WriteTableOfContents(const QList<QPair<QString, int>>&) override {}
    void EndReport() override;

private:
    QString m_fileName;
    std::unique_ptr<TSpreadsheetWriter> m_book;
    TSpreadsheetWriter::TFormat m_caption = TSpreadsheetWriter::NoFormat;
    TSpreadsheetWriter::TFormat m_head = TSpreadsheetWriter::NoFormat;
    TSpreadsheetWriter::TFormat m_count = TSpreadsheetWriter::NoFormat;
    TSpreadsheetWriter::TFormat m_percent = TSpreadsheetWriter::NoFormat;
    int m_row = 0;
    int m_column = 0;
    int m_topRow = 0;
    int m_lowestRow = 0;
};
