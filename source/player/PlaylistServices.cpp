/*
 * Puts TPlaylistTool behind the commit's playlist interface. A rewrite reads the source list,
 * resolves its entries to titles and writes the list to the target, working with the caller's
 * engine and filename cache instead of loading its own. Folder moves go straight on to
 * FollowFolderMoveInPlaylists.
 */
#include "player/PlaylistServices.h"

#include "core/Logging.h"
#include "import/Merge.h"
#include "import/PlaylistRewrite.h"
#include "player/PlaylistFolderMove.h"
#include "player/PlaylistTool.h"

namespace {

class TPlaylistRewriter : public IPlaylistRewriter {
public:
    bool Rewrite(TMerge& engine, int dataId, const QString& source, QString& target, bool writePlaylistInfo,
                 bool renameCommitted) override
    {
        TPlaylistTool tool(dataId, target, source);
        // A list that failed to load still gets a kind from its extension, so ReadError has to be
        // tested too.
        if (tool.Kind == plkUnknown || !tool.ReadError.isEmpty()) {
            WriteLog("TPlaylistTool", LOG_WARN, QStringLiteral("Play list cannot be read: ") + source);
            return false;
        }
        tool.BorrowEngine(&engine);
        tool.FilenameCache = engine.FilenameCache.get();
        tool.WritePlaylistInfo = writePlaylistInfo;
        tool.SetRenameCommitted(renameCommitted);
        if (!tool.Update())
            return false;
        target = tool.FileName;
        return true;
    }
    void FollowFolderMove(const QString& from, const QString& to) override { FollowFolderMoveInPlaylists(from, to); }
};

} // namespace

void InstallPlaylistServices() { SetPlaylistRewriter(std::make_shared<TPlaylistRewriter>()); }
