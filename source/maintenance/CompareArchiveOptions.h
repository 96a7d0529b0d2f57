#pragma once
// The options of comparing the library with the files below a folder
// (section Settings\CompArchive): what the comparison looks at, the day of
// the last comparison that reached its result, and what the result window
// shows and applies. The day is in the settings store, the rest in the
// library's settings.
#include <QString>

struct TCompareArchiveOptions {
    // The folder last compared; stored for the record, the window offers the
    // library root.
    QString BasePath;
    bool CompTags = true;
    bool DontCompPreview = false;
    bool CheckModificationTS = false;
    // Days since 30 Dec 1899; a week before today when none is stored.
    int LastSuccessfulCheck = 0;

    static TCompareArchiveOptions Load();
    // The folder and the three choices, kept when a comparison starts.
    void Save() const;
    // The day, kept when a comparison reaches its result.
    void SaveLastSuccessfulCheck() const;
};

struct TCompareArchiveResultOptions {
    bool ShowMeta = true;
    bool ShowPlaylist = true;
    bool DeleteMissing = true;
    bool ImportNew = true;
    bool ProcessChanged = true;
    bool ImportChanged = true;
    bool ChangedToPreview = false;

    static TCompareArchiveResultOptions Load();
    // What to show is always kept; each action's choices only while that
    // action could be chosen (ProcessChanged with ImportChanged and
    // ChangedToPreview).
    void Save(bool withDeleteMissing, bool withImportNew, bool withChanged) const;
};
