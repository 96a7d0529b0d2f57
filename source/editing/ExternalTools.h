#pragma once
// The user's external tools: for the selected artist, album or title a menu
// of commands with placeholders ("${artist}", …) filled from the selection —
// web searches, look-ups on Last.fm and Amazon, and programs. The lists live
// in the library's registry table (section "Tools\Artist", "Tools\Album",
// "Tools\Title": "count", "command<n>", "caption<n>"), with built-in
// defaults.
//
// Headless: a build fills a menu description and an action list that the
// windows turn into menu entries and actions; running a tool is an
// operation here. A program tool never goes through a shell: its command
// line is split into arguments first and each placeholder is filled into
// its own argument.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

enum TToolKind : int { tkArtist = 0, tkAlbum = 1, tkTitle = 2 };

// One entry of a built tools menu.
struct TToolMenuItem {
    QString Caption;
    int ImageIndex = -1;
    int Tag = -1;        // slot of the filled command
    QString ActionName;  // the tool's action
    bool Separator = false;
    bool Configure = false; // the entry bound to the configure action
};

// An action of the owner's action list, as the tools keep it.
struct TToolAction {
    QString Name;
    QString Category;
    QString Caption;
    int Tag = -1;
    int ImageIndex = -1;
};

class TToolActionList {
public:
    QList<TToolAction> Actions;
    // Compared ignoring case; nullptr when absent.
    TToolAction* Find(const QString& name);
};

// A filled tool command. Web and pseudo-address commands are one text;
// a program is its argument vector (program first).
struct TToolCommand {
    QString Command;
    QStringList Arguments;
    bool IsProgram = false;
};

class TExternalTools {
public:
    static constexpr int ToolImageIndex = 178;

    // --- the stored lists (no instance needed) ----------------------------------
    static int GetToolCount(int kind);
    static QString GetToolCommand(int kind, int n);
    static QString GetToolCaption(int kind, int n);
    static int GetDefaultToolCount(int kind);
    static QString GetDefaultToolCommand(int kind, int n);
    static QString GetDefaultToolCaption(int kind, int n);
    static void SetToolCount(int kind, int count);
    static void SetToolCommand(int kind, int n, const QString& text);
    static void SetToolCaption(int kind, int n, const QString& text);
    static void ClearToolCache();
    static QString GetToolKindName(int kind);
    // "x" and the upper-case hex digest of the caption.
    static QString GetToolActionName(const QString& caption);
    static QString GetToolActionPrefix() { return QStringLiteral("x"); }
    // "1: " … "9: ", "A: " … "Z: " for 10 to 35, else empty.
    static QString FormatToolPrefix(int number);
    // The value as the command takes it: UTF-8 and URL-encoded for web
    // addresses, "&" made character 3 for "last.fm:" and "amazon:".
    static QString EncodeToolValue(const QString& value, const QString& command);

    // --- an instance (the main window's) -------------------------------------------
    TExternalTools(const QString& proxyHost, int proxyPort);

    // The values set by the owner before a build.
    QString Artist, Album, Title, FileName, Genre, Orchestra, Conductor, Composer, Year, ASIN;
    int TrackNumber = 0, TrackCount = 0, DiscNumber = 0, DiscCount = 0;
    void ClearValues();

    QString ProxyHost;
    int ProxyPort = 0;
    // Raised before a tool runs through its action, so the owner can refill
    // the values and rebuild the menus.
    std::function<void(TExternalTools* sender)> OnBeforeExecute;
    // The owner's action that opens the external-tools settings; shown as the
    // last entry of every menu.
    TToolAction ConfigureAction;

    // Replaces the menu's items by the kind's tools (each filled from the
    // values), a separator and the configure entry, and brings the kind's
    // actions in the list up to date.
    void BuildMenu(QList<TToolMenuItem>& menu, int kind, TToolActionList* actions);
    // The tool's command filled from the current values.
    TToolCommand FillCommand(int kind, int n) const;
    // Runs the command of a slot (a menu item's or action's tag). False when
    // nothing could be opened or started (the user has been told).
    bool ExecuteTool(int slot);
    // The body of a tool action: OnBeforeExecute, then the action of that
    // name from the latest build's list.
    bool ToolActionExecute(const QString& actionName);
    // The filled command of a slot; nullptr when there is none.
    const TToolCommand* Slot(int slot) const;
    int SlotCount() const { return int(m_slots.size()); }

    bool OpenLastFMTool(const QString& command);
    bool OpenAmazonTool(const QString& command);
    // The slot's tool looks its page up at a service first ("last.fm:"):
    // its run waits for the answer, which CancelLookup ends (any thread);
    // a lookup so ended opens nothing.
    bool LooksUpOnline(int slot) const;
    void CancelLookup() { m_cancelLookup = true; }

    // Starts a program with its arguments (detached, no shell). Tests and the
    // driver replace it; the default maps "explorer.exe /select,FILE" to the
    // desktop's file manager. error receives the reason of a failure.
    using TLauncher = std::function<bool(const QString& program, const QStringList& arguments, QString& error)>;
    static void SetLauncher(TLauncher launcher);
    // The album search of Amazon (the online services install it): fills the
    // detail-page address of the first result.
    using TAmazonAlbumSearch = std::function<bool(const QString& proxyHost, int proxyPort, const QString& artist,
                                                  const QString& album, const QString& title, QString& address)>;
    static void SetAmazonAlbumSearch(TAmazonAlbumSearch search);

private:
    int RegisterToolCommand(int kind, const QString& caption, const TToolCommand& command);
    void EnsureToolAction(const QString& name, const QString& caption, TToolActionList* actions, int slot);
    QString FillText(QString text, bool forProgramArgument) const;

    QList<TToolCommand> m_slots;
    QHash<QString, int> m_slotOfKey; // kind and caption (case as given) -> slot
    std::atomic<bool> m_cancelLookup{false};
    TToolActionList* m_actions = nullptr;
};

// The file manager shows the file selected (the desktop's FileManager1
// service), else opens its folder. False when neither worked.
bool ShowInFileManager(const QString& path, bool select);
