#pragma once
// The iTunes import of the import wizard without its window: the options of
// its iTunes page (stored under "Settings") and the run that takes the
// tracks from the iTunes library XML file or from iTunes itself instead of a
// folder scan. The wizard (sync/ui/WizardImportITunesForm.h) and mmkcli use it.
#include <QString>

class TMerge;
class TiTunesAccess;
class TImportRunTally;

struct TITunesImportOptions {
    bool Rating = true, Artist = true, Album = true, Title = true, Genre = true, Number = true, Composer = true;
    bool DeleteFiles = false; // never checked: the box is disabled
    bool Compare = false;
    int Library = -1;

    static TITunesImportOptions Load();
    void Store() const;
};

// What Finish sets on the access from the page: the tag boxes, the delete
// option and compare-only mode. In compare mode the old compare log goes.
void ConfigureITunesAccess(TiTunesAccess& a, const TITunesImportOptions& o);

// The iTunes branch of the import run (the engine's handlers are the
// wizard's already): connects the access to the engine, loads the XML file
// (XML mode; a file that cannot be loaded ends the run after the access's
// own error message) and imports, then rebuilds the statistics, normalises
// the disc numbers and recounts the albums (not in compare-only mode, which
// changes nothing). Ratings are always taken over.
// Returns false when the XML file could not be loaded.
bool RunITunesImport(TMerge& m, TiTunesAccess& a, bool useCOM, const QString& xmlFile, const QString& userTags, int library,
                     TImportRunTally& tally);
