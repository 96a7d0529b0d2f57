#pragma once
// The device choices of the player's two outputs as the main window's menus
// show them, the move of an output to another device, and the repair after
// devices came and went: the main output whose device vanished falls back to
// the default device (logged) and a title it played goes on there.
#include <QList>
#include <QString>

class TBassAccess;

struct TDeviceChoice {
    int Id = -2;
    QString Name;
    bool Enabled = false;
    bool Checked = false;
};

struct TDeviceMenus {
    // "No sound" (device 0) first, then the devices 1..n.
    QList<TDeviceChoice> Main;
    // The enabled devices 1..n; the pre-listen output's device ticked (never
    // the main output's).
    QList<TDeviceChoice> Prelisten;
    // More than one enabled device: pre-listening is offered.
    bool HasSecondDevice = false;
    // At least one device was listed.
    bool AnyDevice = false;
    // The device the ticked pre-listen item stands for (-2 none).
    int PrelistenDevice = -2;
};

// Lists the devices for bass (null: no player, empty menus).
TDeviceMenus BuildDeviceMenus(TBassAccess* bass);

// Moves an output (0 main, 1 pre-listen) to a device and stores the choice;
// the player keeps the two outputs apart. A title that played on the moved
// output goes on at its position.
void SelectOutputDevice(TBassAccess& bass, int channel, int device);

// After a device-change notice or when the player menu opens: the main
// output's device is checked; when it is gone, "Previously selected device
// with ID n is no longer available. Retrying with default device..." is
// logged and the main output moves to the default device, continuing what it
// played. Otherwise both outputs are initialised again from the settings.
// True when the main output had to fall back.
bool RepairOutputDevices(TBassAccess& bass);

// The device an output plays on, as the driver reports it: its name, or
// "none".
QString OutputDeviceName(TBassAccess* bass, int channel);
