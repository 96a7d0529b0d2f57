#pragma once
// A title's favourite video: title.videourl holds a reference, the service's
// name, ":" and the video id ("Vimeo:123"). It is no tag, so it goes
// straight into the library row (no preview, nothing waits for the commit);
// the caller chooses the transaction (the main window: the explorer's edit
// transaction, which its commit and rollback end).
#include <QString>

class TVideoAPI;

struct TVideoFavourite {
    // The reference of a link the user gives: a link to a video of one of
    // the services, or a reference as stored. Empty text gives an empty
    // reference (no favourite); a text that names no video of a service
    // raises EMelomark with the message for the user.
    static QString ReferenceOfInput(const TVideoAPI& api, const QString& text);
    // Writes the reference (empty: none) into the title's row; raises when
    // the library is read-only or the title does not exist.
    static void Store(int trackId, const QString& reference);
    static QString Stored(int trackId);
};
