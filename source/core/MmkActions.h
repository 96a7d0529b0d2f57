#pragma once
// Repeatable last actions: small objects that describe what the user has just
// done to a selection of tracks, so that the main window can do it again (F4)
// on another selection. The work itself is the main window's, reached through
// the callback each action carries.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class TMmkAction;
using TMmkActionCallback = std::function<void(TMmkAction*)>;

// Name lookups the captions need; the database installs them. Missing ones
// answer empty texts.
struct TMmkActionLookups {
    std::function<QString(int folderId)> FolderName;
    std::function<QString(int artistId)> ArtistName;
    std::function<QString(int albumId)> AlbumName;
    std::function<QString(int tagId)> TagName;
    // A tag list back to one line (sorted names joined by blanks by default).
    std::function<QString(const QStringList& names)> TagNamesToText;
};
void SetMmkActionLookups(const TMmkActionLookups& lookups);
const TMmkActionLookups& MmkActionLookups();

class TMmkAction {
public:
    TMmkAction() = default;
    virtual ~TMmkAction() = default;
    TMmkAction(const TMmkAction&) = delete;
    TMmkAction& operator=(const TMmkAction&) = delete;

    virtual QString GetCaption() = 0;
    // Same class (or a class derived from this one's) and the same caption.
    virtual bool IsSameAs(TMmkAction* other);
    // The base keeps the view and where it was run; descendants then act.
    virtual bool Execute(QObject* view, bool fromTree);

    QObject* View() const { return m_view; }
    int FromTree() const { return m_fromTree; }
    const TMmkActionCallback& Callback() const { return m_callback; }

protected:
    bool RunCallback();
    TMmkActionCallback m_callback;

private:
    QPointer<QObject> m_view;
    int m_fromTree = 0;
};

class TMmkTagAction : public TMmkAction {
public:
    enum { Add = 0, Remove = 1, Set = 2, RemoveAll = 3 };
    // The tags as (name, tag id) pairs; the action keeps its own copy.
    TMmkTagAction(int mode, TMmkActionCallback callback, const QList<QPair<QString, int>>& tags);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    int Mode() const { return m_mode; }
    const QList<QPair<QString, int>>& Tags() const { return m_tags; }
private:
    int m_mode;
    QList<QPair<QString, int>> m_tags;
};

class TMmkPlaylistAction : public TMmkAction {
public:
    TMmkPlaylistAction(const QString& playlistFile, TMmkActionCallback callback);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    QString PlaylistFile() const { return m_file; }
private:
    QString m_file;
};

class TMmkSendToAction : public TMmkAction {
public:
    enum { ToFolder = 0, ToArtist = 1, ToAlbum = 2 };
    TMmkSendToAction(int mode, TMmkActionCallback callback, int albumId, int artistId, int folderId);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    int Mode() const { return m_mode; }
    int AlbumId() const { return m_albumId; }
    int ArtistId() const { return m_artistId; }
    int FolderId() const { return m_folderId; }
private:
    int m_mode, m_albumId, m_artistId, m_folderId;
    bool m_nameKnown = false;
    QString m_name;
};

class TMmkLibraryAction : public TMmkAction {
public:
    TMmkLibraryAction(bool remove, TMmkActionCallback callback, int libraryId);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    bool IsRemove() const { return m_remove; }
    int LibraryId() const { return m_libraryId; }
private:
    bool m_remove;
    int m_libraryId;
    QString m_name;
};

// Runs one entry of the open-with menu again. The action keeps its own copy of
// the entry (caption, tag, click handler).
class TMmkPlayExternalAction : public TMmkAction {
public:
    TMmkPlayExternalAction(const QString& menuCaption, int tag, std::function<void(int tag)> onClick);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    int Tag() const { return m_tag; }
private:
    QString m_caption;
    int m_tag;
    std::function<void(int)> m_onClick;
};

// Wraps an action of the main window (a QAction, not owned): its "text"
// property is the caption and its trigger() slot runs it.
class TMmkMenuAction : public TMmkAction {
public:
    explicit TMmkMenuAction(QObject* action);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
private:
    QPointer<QObject> m_action;
};

class TMmkModifyTagAction : public TMmkAction {
public:
    explicit TMmkModifyTagAction(TMmkActionCallback callback);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
};

class TMmkSendToDirectoryAction : public TMmkAction {
public:
    TMmkSendToDirectoryAction(const QString& targetFolder, TMmkActionCallback callback, int exportOption);
    QString GetCaption() override;
    bool Execute(QObject* view, bool fromTree) override;
    QString TargetFolder() const { return m_target; }
    int ExportOption() const { return m_option; }
private:
    QString m_target;
    int m_option;
};

// The main window's keeper of the last action: a new action that is the same
// as the kept one is discarded, any other replaces it. Takes ownership.
class TMmkLastAction {
public:
    ~TMmkLastAction();
    // True when the action was kept (it replaced the old one).
    bool Offer(TMmkAction* action);
    TMmkAction* Current() const { return m_current; }
    // "F4: " followed by the caption; empty without an action.
    QString StatusText() const;
    bool ExecuteOn(QObject* view, bool fromTree);
    void Clear();
private:
    TMmkAction* m_current = nullptr;
};
