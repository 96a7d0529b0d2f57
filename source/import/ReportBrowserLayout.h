#pragma once
// The stored splitter positions of the report browser (settings store,
// section Storage\ReportBrowserForm), at 96 dpi: the width of the list of
// runs (Splitter1) and the height of the lower pane (Splitter2).

struct TReportBrowserLayout {
    int RunListWidth = 240;
    int LowerPaneHeight = 285;

    static TReportBrowserLayout Load();
    // Each value is saved only while its splitter has its two panes.
    void Save(bool withRunListWidth, bool withLowerPaneHeight) const;
};
