#pragma once
// The tracks of an audio CD as the rip reads them: numbers, lengths, titles
// (from CD-TEXT or "Track N"), artists, and the disc's two ids.
#include "database/AdditionalArtists.h"
#include "media/CDDrive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class TCDTrack {
public:
    TCDTrack(int number, const QString& title) : Number(number), Title(title) {}
    int Number = 0;
    // Whole seconds; -1 for a data track.
    int Length = 0;
    QString Title;
    bool TitleFromCDText = false;
    QString Artist;
    TAdditionalArtistList MoreArtists;
    bool IsDataTrack() const { return Length < 0; }
};

class TCDTrackList {
public:
    QByteArray CDDBDiscID;
    QByteArray MusicBrainzDiscID;
    // The table of contents the ids were made from.
    TCDToc Toc;

    int Count() const { return int(m_items.size()); }
    TCDTrack* GetItem(int index) const { return m_items.value(index).get(); }
    TCDTrack* operator[](int index) const { return GetItem(index); }
    void Add(TCDTrack* track) { m_items.append(std::shared_ptr<TCDTrack>(track)); }
    void Clear()
    {
        m_items.clear();
        CDDBDiscID.clear();
        MusicBrainzDiscID.clear();
        Toc = TCDToc();
    }

private:
    QList<std::shared_ptr<TCDTrack>> m_items;
};
