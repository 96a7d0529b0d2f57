#pragma once
// What the commit and the renaming of committed files ask of the playlist
// files: a registered playlist written anew with the names its titles get,
// or with the new name of a folder the commit renamed.
// The player's playlist tool installs the implementation; without one the
// lists stay as they are.
#include <QString>
#include <memory>

class TMerge;

class IPlaylistRewriter {
public:
    virtual ~IPlaylistRewriter() = default;
    // Rewrites the list registered under dataId from source to target with
    // the names the engine's naming options give its titles: those in
    // preview, or with renameCommitted the committed ones. writePlaylistInfo:
    // the PlaylistInfo rows of dataId are written anew. True when the list
    // was written (or needed no change); target is then the file written.
    // Database errors are raised.
    virtual bool Rewrite(TMerge& engine, int dataId, const QString& source, QString& target, bool writePlaylistInfo,
                         bool renameCommitted) = 0;
    // The commit renamed the folder from to to (exact spellings, without a
    // trailing "/"), and the library's rows follow it already: every
    // registered list's entries below from name the same files below to.
    // Running it again changes nothing, so a run that was cut short can be
    // settled by calling it once more. Failures are logged, never raised.
    virtual void FollowFolderMove(const QString& from, const QString& to) = 0;
};

void SetPlaylistRewriter(std::shared_ptr<IPlaylistRewriter> rewriter);
// The installed one, or nullptr.
IPlaylistRewriter* PlaylistRewriter();
