#pragma once
// The quick-search strip at the bottom of the main window: one edit per
// searchable field, the phonetic and whole-album switches and the buttons
// that apply, clear, close, save and load quick filters. The panel holds
// the controls and the two filter memories (saved and recent filters); the
// main window's quick-search commands (MainFormQuickSearch.cpp) decide what
// applying, resetting and loading do with the explorer.
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAutoArragnePanel;
class TMP3Explorer;
class TQuickFilterManager;

class TQuickSearchPanel : public QWidget {
    Q_OBJECT
public:
    // One searchable field: its edit and label, the caption the filter
    // descriptions use (empty: the label's caption), the explorer's setter
    // and whether the group shows before the user chose.
    struct TField {
        const char* Edit;
        const char* Label;
        const char* Caption;
        const char* Describe;
        void (TMP3Explorer::*Setter)(const QString&);
        bool Shown;
        double Percent;
    };
    static const TField* Fields(int* count);

    explicit TQuickSearchPanel(QWidget* parent = nullptr);
    ~TQuickSearchPanel() override;

    QList<QLineEdit*> Edits() const { return m_edits; }
    QLineEdit* Edit(const QString& name) const;
    QCheckBox* Phonetic() const { return m_phonetic; }
    QCheckBox* ShowEntireAlbum() const { return m_entireAlbum; }
    QCheckBox* ShowSamplerOnly() const { return m_samplerOnly; }
    QPushButton* GoButton() const { return m_go; }
    TAutoArragnePanel* Layout() const { return m_layout.get(); }
    TQuickFilterManager* QuickFilters() const { return m_saved.get(); }
    TQuickFilterManager* RecentQuickFilters() const { return m_recent.get(); }

    // The panel sits in a bar of the window's bottom edge when it has one:
    // showing and hiding act on that bar.
    bool Shown() const;
    void SetShown(bool on);

    // The filter memories save into the library: the window frees them
    // while it is still open (both answer nullptr afterwards).
    void ReleaseFilterMemories();

    // The focus is in one of the field edits.
    bool FocusInEdits() const;
    // The focus is where a press of "Go!" with a sender counts: the edits,
    // the phonetic and whole-album switches, the button itself.
    bool FocusInSearchControls() const;
    // Hands every field's text to the explorer and sets its phonetic switch;
    // answers the concatenation of the texts (plus "TRUE" when phonetic),
    // empty when nothing is searched.
    QString ApplyTo(TMP3Explorer& explorer) const;
    // Empties the field edits and unchecks the phonetic switch.
    void ClearFields();
    // The texts of the edits into a filter memory and back.
    void StoreInto(TQuickFilterManager& manager) const;
    void LoadFrom(const TQuickFilterManager& manager);
    // Places the groups over the panel's width.
    void Arrange();

    // Empties every search text the panel feeds (and the play-count text).
    static void ClearExplorer(TMP3Explorer& explorer);

    // What the last application searched: the fields' texts (empty: the
    // panel added nothing), the search box's keyword, and when the last
    // quick-search command with a sender came (window clock, -1: never).
    QString QuickSearchKey;
    QString SearchBoxKeyword;
    qint64 LastQuickSearchPress = -1;

    // The tag chooser beside the tag edit, help and configuration.
    QToolButton* TagButton() const { return m_tagButton; }

    // Fired by the buttons; the main window connects them.
    std::function<void(bool withSender)> OnGo;
    std::function<void()> OnClose, OnClear, OnLoadRecent, OnLoad, OnSave, OnHelp, OnConfigure, OnChooseTags;
    std::function<void()> OnEntireAlbum, OnSamplerOnly;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* toolButton(const char* name, const QString& hint, const QIcon& icon, std::function<void()>* handler);

    QList<QLineEdit*> m_edits;
    QList<QLabel*> m_labels;
    QCheckBox* m_phonetic = nullptr;
    QCheckBox* m_entireAlbum = nullptr;
    QCheckBox* m_samplerOnly = nullptr;
    QPushButton* m_go = nullptr;
    QToolButton* m_tagButton = nullptr;
    QWidget* m_buttons = nullptr;
    std::unique_ptr<TAutoArragnePanel> m_layout;
    std::unique_ptr<TQuickFilterManager> m_saved;
    std::unique_ptr<TQuickFilterManager> m_recent;
};
