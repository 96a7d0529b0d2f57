#pragma once
// The preview of a folder's user-defined path mask: sample titles of the
// folder (made-up ones up to 100), each expanded by the merge engine, the
// paths merged into one tree whose siblings sort case-insensitively.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMerge;

struct TMaskSample {
    QString TrackID, Artist, Album, Genre, Year, Conductor, Composer, Orchestra, Comment, RemixArtist;
};

struct TMaskNode {
    QString Name;
    QList<TMaskNode> Children;
};

class TUserPathMask {
public:
    TUserPathMask();
    ~TUserPathMask();

    QList<TMaskSample> Samples;
    TMaskNode Root;
    // Seeds the made-up samples (0: from the clock).
    quint32 Seed = 0;

    // Up to 500 titles of the folder, then made-up ones up to 100.
    void LoadSamples(int folderId);
    // "\\" and "\" become "/", doubled separators one, and the ends trimmed.
    static QString CleanMask(const QString& text);
    // Builds Root from the samples under the mask; false (and Error) for a
    // mask that leaves the library folder.
    bool UpdatePreview(const QString& mask);
    QString Error;
    // One line per node, indented by two blanks per level.
    QStringList Lines() const;
    static void Insert(TMaskNode& node, const QStringList& names, int i);
    static const QStringList& BuiltInMasks();

private:
    std::unique_ptr<TMerge> m_merge;
};
