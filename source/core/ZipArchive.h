#pragma once
// Zip archives over minizip: TMiniZip writes one archive and reads one archive
// at a time, entry by entry; TCASMiniZip zips a list of files and patterns.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TMiniZip {
public:
    enum PrgsType { ptZip, ptUnzip, ptZipStart, ptZipping };
    // Result of ExtractCurrent for an entry that would leave the destination
    // folder (".." parts, absolute names) or is a link: nothing is written.
    static constexpr int UNSAFE_ENTRY = -200;
    // The name given to ExtractCurrent that selects extraction into memory.
    static const QString MemoryDestination;

    using TPrgsEvent = std::function<void(TMiniZip* sender, PrgsType type, const QString& fileName, qint64 size)>;
    using TUnzipFileEvent = std::function<void(TMiniZip* sender, const QDateTime& lastWriteTime, qint64 uncompressedSize,
                                               qint64 compressedSize, const QString& destFileName, bool& canOverwrite)>;

    TMiniZip();
    virtual ~TMiniZip();
    TMiniZip(const TMiniZip&) = delete;
    TMiniZip& operator=(const TMiniZip&) = delete;

    TPrgsEvent OnProgress;
    TUnzipFileEvent OnUnzipFile;
    bool UzWithoutPath = false;
    bool UzOverwrite = true;

    // A different name (exact comparison) closes the open archive of that
    // direction first; closing completes a written archive.
    void SetZipFileName(const QString& name);
    void SetUnzipFileName(const QString& name);
    QString ZipFileName() const { return m_zipFileName; }
    QString UnzipFileName() const { return m_unzipFileName; }
    // Completes the write archive and closes the read archive; false when the
    // written archive could not be completed.
    bool CloseArchives();

    // 0 on success, a minizip error code or -1.
    int AddString(const QByteArray& content, const QString& entryName);
    int AddFile(const QString& fileName, const QString& entryName);

    // Locates the entry ignoring case and extracts it.
    bool ExtractFile(const QString& entryName, const QString& destFolder);
    // On success MemoryStream() holds the entry; on failure it keeps its content.
    bool ExtractToMemory(const QString& entryName);
    // 0 on success, 1 when an existing file was kept, else a negative code.
    int ExtractCurrent(const QString& destination);
    const QByteArray& MemoryStream() const { return m_memory; }

    // Names of the entries of the read archive, in archive order.
    QStringList EntryNames();

protected:
    void Progress(PrgsType type, const QString& fileName, qint64 size);

private:
    bool OpenWrite();
    bool OpenRead();
    bool CloseWrite();
    void CloseRead();

    void* m_zip = nullptr;
    void* m_unzip = nullptr;
    QString m_zipFileName;
    QString m_unzipFileName;
    QByteArray m_buffer;
    QByteArray m_memory;
};

class TCASMiniZip : public TMiniZip {
public:
    using TStatusEvent = std::function<void(TCASMiniZip* sender, const QString& text, int percent, bool& cancel)>;
    using TFileProgressEvent = std::function<void(TCASMiniZip* sender, const QString& fileName, int percent, bool& cancel)>;

    TCASMiniZip();

    TStatusEvent OnStatus;
    TFileProgressEvent OnFileProgress;
    // Entry names keep the folder that holds the listed file ("b/c.txt").
    bool KeepLastFolderLevel = true;
    bool DeleteSources = false;

    // Zips every listed file and every file matching a listed pattern (folder
    // plus mask, searched recursively) into the zip file name set before.
    // Returns false when cancelled or an entry failed.
    bool CompressFiles(const QStringList& list);

private:
    void HandleProgress(PrgsType type, const QString& fileName, qint64 size);
    QString m_currentFile;
    qint64 m_currentSize = 1;
    qint64 m_currentDone = 0;
};
