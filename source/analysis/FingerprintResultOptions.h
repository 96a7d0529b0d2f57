#pragma once
// How the fingerprint result window shows itself, kept in the settings store
// under "Storage\FPResult": the sampler name of "Album zuweisen", the height
// of the lower list, the view switches and the two lists' columns. The cell
// hints and the expert-mode hint are switches of section "Settings".
#include <QList>
#include <QString>

struct TFPResultViewOptions {
    bool ShowCellHints = true;  // Settings\ShowHintFPR; set by the program options, only read here
    bool ShowExpertHint = true; // Settings\ShowFPExpertHint; cleared once by the hint's button
    QString SamplerName = QStringLiteral("Sampler");
    int Splitter1H = 270;       // height of the lower list
    bool Aggregate = false;     // stored from the expert mode only
    bool HideDeleted = true;
    bool AlbumMode = false;
    bool ShowDetails = true;
    bool ShowAlbum = true;      // the expert mode
    bool AutoSize = true;       // fit the columns to their contents on the next show

    static TFPResultViewOptions Load();
    // Everything the window stores when it closes; Aggregate only with
    // withAggregate (simple mode always aggregates and keeps the stored choice).
    void Save(bool withAggregate) const;
    // The columns were fitted once: AutoSize becomes 0.
    static void SaveAutoSizeDone();
    // "Nicht mehr anzeigen" of the expert-mode hint.
    static void SaveExpertHintDismissed();
};

// One column of a list of the window, stored as CW, V and Pos followed by
// the list's tag (1 files, 2 matches) and the column's index.
struct TFPResultColumn {
    int Width = 80;
    bool Visible = true;
    int Pos = 0; // defaults to the column's index
};

struct TFPResultColumnLayout {
    static QList<TFPResultColumn> Load(int tag, int count);
    // The width is written only with withWidth and the visibility only with
    // withVisible; the position always.
    static void Save(int tag, int index, const TFPResultColumn& column, bool withWidth, bool withVisible);
};
