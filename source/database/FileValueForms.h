#pragma once
// Which value a tag write gives a field: the library's, or the one the file
// holds already. The library keeps a tag text without the blanks and
// control characters around it, and an artist or album name of at most 255
// characters; a library value that is just that narrower form of what the
// file holds was nobody's edit. Every writer of library values into a file
// (the commit, the export's copies, the tag refresh, the encoder's copy)
// asks here, so that a file keeps its own long name, its blanks and its
// several values (which the tag engines leave as they read them when a
// field is set to what they read) unless the user changed the value.
#include <QString>

// file is the value the tag engine read from the file (or from the source of
// a copy); name says that the field is an artist or album name.
QString FileValueUnlessEdited(const QString& library, const QString& file, bool name = false);
