/*
 * Copies one music file's tag values into a plain struct through a facade object that the reader
 * keeps and reuses for every call. Read does its work between lock and unlock, and turns standard
 * exceptions into a false result.
 */
#include "sync/ITunesTrackTags.h"

#include "core/Logging.h"
#include "tags/ID3Access.h"

TTrackTagReader::TTrackTagReader() : m_access(std::make_unique<TID3Access>()) {}

// Defined here because unique_ptr needs the complete TID3Access to delete it, and the header only
// forward-declares it.
TTrackTagReader::~TTrackTagReader() = default;

bool TTrackTagReader::Read(const QString& file, TTrackTags& tags, QString* error)
{
    tags = TTrackTags();
    QString ticket;
    bool ok = false;
    try {
        m_access->lock(this, "TTrackTagReader.Read", ticket);
        struct Unlock {
            TID3Access& a;
            QString& ticket;
            const TTrackTagReader* owner;
            // Runs on normal exit and on a throw, before the catch body; if lock itself throws, no
            // guard exists yet and nothing is unlocked.
            ~Unlock() { a.unlock(ticket, owner); }
        } unlock{*m_access, ticket, this};
        m_access->SetFileName(file);
        TID3AccessBase* a = m_access->GetAccess();
        ok = a && a->Valid && m_access->FileName == file;
        if (ok) {
            tags.Title = a->Title;
            tags.Artist = a->Artist;
            tags.AlbumArtist = a->AlbumArtist;
            tags.Album = a->Album;
            tags.Genre = a->Genre;
            tags.Composer = a->Composer;
            tags.TrackNumber = a->TrackNumber;
            tags.DiscNumber = a->DiscNumber;
            tags.DiscCount = a->DiscCount;
            tags.Compilation = a->Compilation;
        } else if (error) {
            *error = a ? a->GetLastErrorText() : QString();
            if (error->isEmpty())
                *error = QStringLiteral("Invalid music file");
        }
        // Comes after the last use of a, with the lock still held.
        m_access->Setactive(false);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        ok = false;
    }
    return ok;
}
