#pragma once
// Playlists after the commit renamed a library folder (a change of letter
// case, with everything in it): each entry that named a file below the old
// folder names it below the new one. Paths compare exactly, as the folders
// do; a relative entry stays relative (to where its list is now), an
// absolute one absolute, and an entry that still names its file keeps its
// text.
#include <QString>

// One list: fileName is where it is now, before where it was when its
// entries were written (they differ for a list that lay in the moved
// folder). True when the file was written. Raises EMelomark when it cannot
// be read or written; it is unchanged then.
bool FollowFolderMoveInPlaylist(const QString& fileName, const QString& before, const QString& from, const QString& to);

// Every registered list (undeleted metadata rows of playlist files), whose
// rows already name the folder's new path. A list that cannot be read or
// written is logged and left as it is. The number of lists written.
int FollowFolderMoveInPlaylists(const QString& from, const QString& to);
