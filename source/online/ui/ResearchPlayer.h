#pragma once
// What the research window asks of the main window's player, in one place:
// the opener fills it (the main window with its player, the test driver with
// a stand-in). Every hook may be unset: the commands that need it then do
// nothing.
#include <QString>
#include <QtGlobal>

#include <functional>

struct TResearchPlayer {
    // Plays or queues a file by a double-click mode (the setting
    // DoubleClickAction: 0 play, 1 append to the playlist, 2 play next,
    // 3 external player, 4 pre-listen, 5 properties, 6 nothing).
    std::function<void(const QString& fileName, int mode)> PlayFile;
    std::function<void()> Stop;
    // Position and length in bytes of the title on the main output; false
    // while it neither plays nor pauses.
    std::function<bool(qint64& position, qint64& length)> Position;
    std::function<void(qint64 bytes)> Seek;
    // The output volume 0..100; negative: no player.
    std::function<int()> Volume;
    std::function<void(int volume)> SetVolume;
    // The main window's pre-listen command ("Titel Vorhören") for a file.
    std::function<void(const QString& fileName)> PreListen;
};
