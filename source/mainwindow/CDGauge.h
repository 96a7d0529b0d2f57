#pragma once
// The capacity gauge of the CD page: where the used, the to-write and the
// free segments of a medium end on a bar of a given width, which colour the
// to-write segment takes, and whether the compilation can still be burned.
// Amounts are in the unit of the disc type: bytes for a data disc, minutes
// for an audio CD.

struct TCDGaugeLayout {
    int UsedEnd = 0;    // x1: end of the used segment (0 when nothing is used)
    int WriteEnd = 0;   // x2: end of the to-write segment
    int CapacityEnd = 0; // x3: the medium's end
    double Remaining = 0;
    bool Overflow = false; // used plus to-write exceed the capacity (magenta)
    // An audio compilation that does not fit cannot be burned; a data
    // compilation that overflows stays burnable (the writer refuses it with
    // its own message when it really does not fit).
    bool Burnable = true;
};

// The pixel column of an amount on a bar of width pixels.
int CDGaugeColumn(int width, double value, double capacity);
TCDGaugeLayout CDGaugeLayout(int width, double capacity, double used, double toWrite, bool audio);
