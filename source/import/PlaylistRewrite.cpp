/*
 * Shares ownership of the installed rewriter and lends out a plain pointer, which callers must not
 * delete.
 */
#include "import/PlaylistRewrite.h"

namespace {
std::shared_ptr<IPlaylistRewriter> g_rewriter;
}

void SetPlaylistRewriter(std::shared_ptr<IPlaylistRewriter> rewriter) { g_rewriter = std::move(rewriter); }

IPlaylistRewriter* PlaylistRewriter() { return g_rewriter.get(); }
