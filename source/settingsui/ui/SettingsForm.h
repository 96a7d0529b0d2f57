#pragma once
// The settings dialog: a tree of pages with a quick filter on the left, the
// chosen page on the right, OK, Apply and Cancel below. Every setting of the
// program has a control on one of its pages; which control shows which
// setting, and how, is the table of settingsui/SettingsBindings.h. Saving
// asks its questions first and changes the library and the stores only
// when none of them was refused.
#include "core/ui/RootForm.h"
#include "settingsui/SettingsBindings.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class QVBoxLayout;
class TMP3Explorer;
class TUserDictionaryTree;
class TSearchManagerDBUpdater;
class TMerge;
class TPageBuilder;

class TSettingsForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);
    ~TSettingsForm() override;

    // The library explorer whose open savepoint the library operations end
    // first; the dialog works without one.
    void SetExplorer(TMP3Explorer* explorer) { m_explorer = explorer; }
    // Shows a page by its key or sheet name ("N1", "tsFilenames"); false and
    // nothing changes for an unknown one.
    bool SelectPage(const QString& keyOrSheet);
    void ShowFilenamesPage() { SelectPage(QStringLiteral("tsFilenames")); }

    // What the main window reads after the dialog.
    bool RefreshTreeOnClose() const { return m_refreshTreeOnClose; }
    bool Modified() const { return m_modified; }
    bool DisplayModified() const { return m_displayModified; }
    void SetModified(bool value);
    void SetDisplayModified(bool value);

    void LoadPages();
    // True when the values were stored; false when a check refused or a
    // question was cancelled (nothing is stored then).
    bool SavePages();

    // The quick filter.
    void ApplyQuickFilter();
    void ClearQuickFilter();
    bool FilterActive() const;

    // Stops the player before files are renamed (the main window sets it).
    static std::function<void()> StopPlaying;
    // Shows a log file of a library update that had failures (the desktop's
    // viewer unless replaced).
    static std::function<void(const QString& file)> OpenLog;

    // For the driver and the tests.
    struct TPageState {
        QString Key;
        QString Group;
        QString Caption;
        bool Visible = false;
        bool Current = false;
    };
    QList<TPageState> PageStates() const;
    QString CurrentPageKey() const;
    // Every binding's value as the controls show it now.
    TShownValues ShownValues() const;
    // The controls the filter marks now.
    QStringList FilterHits() const;
    QWidget* Control(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    TUserDictionaryTree* RuleTree() const { return m_ruleTree; }

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void reject() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPageBuilder;
    struct TPage {
        int Def = -1;
        QWidget* Panel = nullptr;
        QTreeWidgetItem* Item = nullptr;
    };

    // Frame.
    void buildFrame();
    void buildPages();
    void buildPageTree();
    void pageTreeChange(QTreeWidgetItem* item);
    void showSelectedPage();
    bool highlightMatches(QWidget* container, const QString& filter, QStringList* hits) const;
    void setPromptMode(bool on);
    bool handleNavigationKey(QKeyEvent* key);
    void layoutRulePage();
    void showHelp();
    void btOKClick();
    void btApplyClick();
    void btCancelClick();
    void storeOnClose();
    const TPage* currentPage() const;

    // Page builders (one file each).
    void buildGeneralPages(TPageBuilder& b);
    void buildTagPages(TPageBuilder& b);
    void buildNamingPages(TPageBuilder& b);
    void buildDuplicatePages(TPageBuilder& b);
    void buildPlaybackPages(TPageBuilder& b);
    void buildDisplayPages(TPageBuilder& b);
    void buildRulePage(TPageBuilder& b);
    void connectHandlers();
    void connectNamingHandlers();
    void connectDisplayHandlers();
    void connectDuplicateHandlers();
    void connectPlaybackHandlers();
    void onClicked(const char* name, std::function<void()> f);
    void onToggled(const char* name, std::function<void()> f);
    void connectChangeTracking();

    // Control values.
    void setShown(const TSettingBinding& b, const QVariant& value);
    QVariant shownOf(const TSettingBinding& b) const;

    // Page actions.
    void updateDependentControls();
    void updateResizeControls();
    void updateID3OptionVisibility();
    void updateBitrateControls();
    void updateIncompleteControls();
    void updateHotKeyControls();
    void updatePrioButtons();
    void updateVBRReadout();
    void updatePreAmpReadout(const QString& slider, const QString& label);
    void updateFuzzyExamples();
    void updateFuzzyTryOut();
    void updatePreview(const QString& combo);
    void setProxyMode(int mode);
    void clampToUpDown(const QString& edit);
    bool validatePictureSize(const QString& edit);
    void normalizeRatingMemo(const QString& memo, bool allowWildcard);
    void changeDiscID();
    void chooseFont(bool listFont);
    void restoreDefaultDisplay();
    void refreshSplashPreview();
    bool backupSplashImage(const QString& path);
    void selectSplashImage();
    void previewSplash();
    void defaultSplash();
    void changeDataFolder();
    void selectCacheFolder();
    void configureLastFM();
    void updateLastFMBoxes();
    void prioMove(int delta);
    void prioDelete();
    void prioNew();
    void prioDefault();
    void configureTriggerFrequency();
    void ruleAdd();
    void ruleEdit();
    void ruleDelete();
    void ruleApply();
    void ruleExport();
    void ruleImport();

    // Saving.
    bool validateCacheSize();
    bool validateFadingValues();
    bool validateAlbumMetadataSubfolder();
    bool picturesValid();
    void showProgress(int position, int maximum);
    // The library-operation frame: input off, a merge engine reporting to the
    // progress bar, the explorer's savepoint ended first when asked.
    void runLibraryOperation(bool endExplorerTransaction, const std::function<void(TMerge&)>& work);
    void configureMasks(TMerge& merge) const;
    QStringList hiddenControls() const;

    QHash<QString, QPointer<QWidget>> m_controls;
    QList<TPage> m_pages;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_filter = nullptr;
    QToolButton* m_cancelFilter = nullptr;
    QLabel* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_details = nullptr;
    QVBoxLayout* m_detailsLayout = nullptr;
    QWidget* m_treeOuter = nullptr;
    QPushButton* m_btHelp = nullptr;
    QPushButton* m_btOK = nullptr;
    QPushButton* m_btApply = nullptr;
    QPushButton* m_btCancel = nullptr;
    QProgressBar* m_progress = nullptr;
    TUserDictionaryTree* m_ruleTree = nullptr;
    QWidget* m_rulePanel = nullptr;
    TMP3Explorer* m_explorer = nullptr;
    TSearchManagerDBUpdater* m_ruleRun = nullptr;

    bool m_modified = false;
    bool m_displayModified = false;
    bool m_refreshTreeOnClose = false;
    bool m_operationRunning = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_promptMode = true;
    bool m_muteFilter = false;
    bool m_vbrGuard = false;
    bool m_cbrGuard = false;
    bool m_sliderModeAtLoad = false;
    int m_proxyMode = -1;
    int m_loadedEncoding = 1;
    int m_loadedFormat = 0;
    int m_loadedLayout = 0;
    double m_proposedCache = 0;
    double m_maximumCache = 0;
    QString m_splashBackup;
    QString m_lastSplashDir;
    QList<QPointer<QObject>> m_inputObjects;
    QList<int> m_inputState;
    QHash<QString, QString> m_fontSizes;
};
