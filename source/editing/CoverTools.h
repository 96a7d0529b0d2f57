#pragma once
// The pictures embedded in a set of audio files, position by position, and
// their rewriting: the collection (files, distinct pictures, cache folder)
// and the rows the picture editor shows and saves.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Width and height from a picture file's header (PNG, JPEG, GIF, BMP); false
// for anything else.
bool ReadPictureSize(const QString& file, int& width, int& height);

struct TCoverItem {
    QString Description;
    int PictureType = 0;
    QString FileName; // name part of the file it came from
    QString Extension; // with the dot
    QString TypeName;
    qint64 Size = 0;
    QByteArray MD5; // upper-case hex MD5 of the whole picture file
    QString InfoText;
    int Width = 0, Height = 0;
    int Thumb = -1;
    int PictureIndex = -1; // position among the distinct pictures
    QString CacheFile;
};

class TCoverTools {
public:
    // One file that was opened with success, with its pictures in their
    // order in the file. (A type of this class: the library comparison has a
    // file item of its own.)
    struct TFileItem {
        QString FileName;
        int TrackID = -1;
        bool KeepsDescriptions = true;
        QList<TCoverItem> Pictures;
    };

    // Largest picture in pixels that is taken (a decoded copy must fit memory).
    static constexpr qint64 MaxPicturePixels = 36'000'000;

    // folder: the file-data folder; "~temp/" and "~cache/" are made below it.
    explicit TCoverTools(const QString& fileDataFolder);
    ~TCoverTools();

    QString TempFolder, CacheFolder;
    qint64 MaxSize; // MaxImageSizePreview
    QList<TFileItem> Files;
    QList<TCoverItem> Distinct;

    // The distinct picture of that file, collected when new; null for a file
    // that is no picture, too large in bytes or in pixels, or unreadable.
    const TCoverItem* AddCoverFile(const QString& file);
    // False for files whose format keeps no pictures (or that cannot be read).
    bool AddMusicFile(const QString& file, int trackId);
    int IndexOf(const QByteArray& md5) const { return m_index.value(md5, -1); }
    // Why the last AddCoverFile refused its file.
    QString LastError;

    static QByteArray FileMD5(const QString& file);
    static QString PictureInfoText(qint64 size, int width, int height);
    static void EmptyFolder(const QString& folder);

private:
    QHash<QByteArray, int> m_index;
};

// One row of the editor: position r of every file.
struct TCoverRow {
    int PictureType = 0;
    QString InfoText, TypeName, Extension, FileName, Description;
    QByteArray MD5;
    bool Differs = false;
    int PictureIndex = -1;
};

// Where a drop lands on the rows: on a row, in the upper or lower part of a
// row, or below the last one.
enum class TDropPlace { Above, On, Below, Nowhere };

class TPictureRows {
public:
    explicit TPictureRows(TCoverTools& tools) : m_tools(tools) {}

    QList<TCoverRow> Rows;
    bool Modified = false;
    bool Changed = false;
    bool SavedOnce = false;
    bool CancelRequested = false;
    bool WriteProtected = false;
    // Files written and failed by the last save.
    int SavedFiles = 0;
    QStringList FailedFiles;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void()> ProcessEvents;
    // Asked for a file whose tag could not be written: false stops the save.
    std::function<bool(const QString& file)> OnSaveFailed;
    // Before and after a file is rewritten (the player lets go of it).
    std::function<void(const QString& file)> BeforeFile, AfterFile;

    void Build();
    void SetModified(bool m);
    // Each returns false when nothing was done.
    bool Add(const QString& file);
    bool Replace(int row, const QString& file);
    void Remove(QList<int> rows);
    bool Move(int row, int delta);
    void SetType(const QList<int>& rows, int type);
    void SetDescription(const QList<int>& rows, const QString& text);
    void Accept(const QList<int>& rows);
    bool Step(int row, int delta);
    // The position a new row takes for a drop at target: before it (above or
    // on it), after it (below), at the end (no row).
    int InsertPosition(int target, TDropPlace place) const;
    // A picture file as a new row at pos; it and every row after it stop
    // differing. False when the file is refused.
    bool InsertFile(int pos, const QString& file);
    // A distinct picture dragged from the overview: on a row it takes that
    // row's place (type and description stay), elsewhere it becomes a new
    // row with all its fields. Answers the row that shows it, -1 for none.
    int DropDistinct(int pictureIndex, int target, TDropPlace place);
    // Rows of this list dragged onto target: moved, in their order, before it
    // (above or on it) or after it (below). Answers their new positions.
    QList<int> MoveRowsTo(QList<int> rows, int target, TDropPlace place);
    void Save();
    // "Bild Nr. %d wird für alle Dateien gespeichert." or the differing text.
    static TCoverRow RowOf(const TCoverItem& item);

private:
    TCoverTools& m_tools;
};
