#pragma once
// Editor links: the small objects through which a tree or grid edits one
// cell in place. A link creates one editor control over the cell (a line
// edit or an auto-widening combo box), passes keys between editor and view
// and writes the result into the row's data when editing ends. What the
// owner then does with the changed row (renaming, tagging, reassigning) is
// the owner's business: it learns of the change through the node's edited
// flag or its own end-of-edit handling.
//
// Order of use: create -> PrepareEdit -> SetBounds -> BeginEdit -> (keys,
// bounds) -> EndEdit or CancelEdit -> destroy. Destroying a link detaches
// its editor and hands it to the garbage collector for 60 s: the control
// may still be processing its own events. A view lets its link go through
// TEditLinkPtr, which frees it only once control is back in the event loop:
// the view closes an edit from inside the link's own handlers (a key ends
// the edit, the view closes it and lets the link go).
//
// The links of other windows read their rows from the grid's model under
// EditLinkRowRole (a TEditLinkRow* of the row interface below, handed out as
// QVariant::fromValue<void*>) and the cells' texts under Qt::DisplayRole.
#include "core/ColumnIds.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemView;
class QComboBox;
class QEvent;
class QKeyEvent;
class QWidget;
class TVirtualTree;
struct TExplorerNode;

// Set by a tree's owner while it ends or cancels an edit because the focus
// leaves the tree: links then do not give the focus back.
extern bool EditLinkFocusLeaving;
// True while the flag is set, and when the focus is on a widget outside the
// view (a click elsewhere ends the edit): nothing gives it back then.
bool EditFocusLeaving(const QWidget* view);

// The delay after which a detached editor is freed.
constexpr int EditorFreeDelayMs = 60000;
// A suggestion fill above this many seconds asks the main window to
// suggest switching the lists off (message 1818).
constexpr double SuggestionFillLimit = 0.3;

class IVTEditLink {
public:
    virtual ~IVTEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) = 0;
    virtual QRect GetBounds() const = 0;
    // Hands an event to the editor; false when there is no editor.
    virtual bool ProcessMessage(QEvent* event) = 0;
    virtual void SetBounds(const QRect& rect) = 0;
};

// The explorer's tree (artist, album and folder nodes).
class TMP3PropertyEditLink : public QObject, public IVTEditLink {
    Q_OBJECT
public:
    explicit TMP3PropertyEditLink(bool readOnly);
    ~TMP3PropertyEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;
    QRect GetBounds() const override;
    bool ProcessMessage(QEvent* event) override;
    void SetBounds(const QRect& rect) override;

    QWidget* EditControl() const { return FEditControl; }
    bool Cancelled() const { return FCancelled; }
    // The owner closes the edit: the link asks for no end of its own any
    // more (while the editor closes, its own signals would: a combo box
    // that loses the focus activates the item its text names).
    void Finish() { FFinished = true; }
    // Finish, detach the editor, and free the link once control is back in
    // the event loop that let it go.
    void Release();
    // The user changed the editor's text (typed, even back to the start
    // text, or chose another one).
    bool Touched() const;
    bool HintPosted() const { return FHintPosted; }
    // How the link asks the view to end (true) or cancel (false) the edit;
    // unset, the link ends or cancels itself.
    std::function<void(bool commit)> OnTreeEndEditing;
    // The last key the editor saw (0 none) and its modifiers.
    int LastKey = 0;
    Qt::KeyboardModifiers LastModifiers;

protected:
    // The key handler of the editors (true: the key is consumed).
    virtual bool EditKeyDown(int key, Qt::KeyboardModifiers shift);
    // Tab still down when the editor loses the focus ends the edit.
    void EditExit();
    void ComboCloseUp();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The view's editable option (and the write protection).
    bool TreeEditable() const;
    TVirtualTree* Model() const;
    TExplorerNode* Node() const;
    // The cell's text as the view shows it.
    QString CellText() const;
    void DisposeEditor();
    // Asks the view (or the link itself) to end or cancel the edit, once:
    // while an end runs, the editor's own handlers may ask again.
    void TreeEndEditing(bool commit);
    bool EndingOrFinished() const { return FEndAsked || FEnding || FFinished; }
    QWidget* NewLineEdit(const QString& text, bool readOnly);
    QComboBox* NewCombo(const QString& text, const QStringList& items, const QList<int>& ids, bool dropDownList,
                        int rows, bool sorted);
    // False when the focus change (which runs the editor's own handlers)
    // let the link go: the caller then touches nothing of it.
    bool FocusTreeAndHide();
    // A post of the key to the view, which moves to the neighbouring row.
    bool PassUpDown(int key, Qt::KeyboardModifiers shift);

    QPointer<QWidget> FEditControl;
    // The text the editor was made with.
    QString FStartText;
    QPointer<QAbstractItemView> FTree;
    QPersistentModelIndex FNode;
    int FColumn = -1;
    bool FEnding = false;
    bool FEndAsked = false;
    bool FFinished = false;
    bool FHintPosted = false;
    bool FCancelled = false;
    bool FReadOnly = false;
    bool FExitHandler = false;
    bool FOwnKeys = false;
};

// The explorer's track list (column = list column id).
class TMP3GridEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    explicit TMP3GridEditLink(bool readOnlyColumn);
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;

private:
    bool FReadOnlyColumn = false;
};

// The owner of a view's link: letting it go (reset, a new link, the owner's
// end) releases it as TMP3PropertyEditLink::Release does.
struct TEditLinkRelease {
    void operator()(TMP3PropertyEditLink* link) const
    {
        if (link)
            link->Release();
    }
};
template <class T = TMP3PropertyEditLink>
using TEditLinkPtr = std::unique_ptr<T, TEditLinkRelease>;

// ---- rows of other windows -----------------------------------------------------------------------

class TEditLinkRow {
public:
    virtual ~TEditLinkRow() = default;
};
constexpr int EditLinkRowRole = Qt::UserRole + 77;

// One candidate release of the synchronisation window's album row.
struct TMBCandidateText {
    QString Title;
    int TrackCount = 0;
    QStringList Formats;
    QString ReleaseType;
    QString ReleaseDates;
    double Score = 0;
};
struct TMBTrackText {
    int Number = 0;
    QString Title;
    double Duration = 0; // days, as the duration formatter takes it
};
QString MBCandidateItemText(const TMBCandidateText& c);
QString MBTrackItemText(const TMBTrackText& t);

// The cells of the synchronisation window's two lists that its link edits,
// by column number: an album row's name and its comparison album (the
// candidates), a title row's name and track number.
enum class TMBSyncGridColumn : int {
    Name = 0,
    TrackNumber = 1,
    Candidate = 2,
};
constexpr TMBSyncGridColumn MBSyncGridCol(int column) { return ColumnOf<TMBSyncGridColumn>(column); }

// A row of the MusicBrainz/Discogs synchronisation grid.
class TMBSyncGridRow : public TEditLinkRow {
public:
    virtual bool IsAlbumRow() const = 0;
    virtual QString Name() const = 0; // album name or title
    virtual void SetName(const QString& name) = 0; // album: also sets its name-edited mark
    virtual int TrackNumber() const = 0;
    virtual void SetTrackNumber(int number) = 0;
    virtual void SetChecked(bool checked) = 0; // recorded as the user's choice
    // Album row: its candidates; title row: the tracks of the chosen release.
    virtual QList<TMBCandidateText> Candidates() const = 0;
    virtual QList<TMBTrackText> Tracks() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedCandidate(int index) = 0;
    // Title row: the chosen track becomes a candidate with score 100 and the selected one.
    virtual void AppendTrackCandidate(int trackIndex) = 0;
};

struct TAAAlternativeText {
    double Score = 0;
    QString Title, Artist, Album;
    int TrackNumber = 0;
    int DurationSeconds = 0;
    bool HasRelease = false;
    QString ReleaseText, Country;
    int Year = 0;
    int AlbumTrackCount = 0;
};
QString AAAlternativeItemText(const TAAAlternativeText& a);

// The columns of the automatic assignment's result grid: the title as it
// is, then as assigned. The new title's cell chooses among the alternatives.
enum class TAutoAssignGridColumn : int {
    OrgTitle = 0,
    OrgAlbum = 1,
    OrgTrackNumber = 2,
    OrgDuration = 3,
    OrgArtist = 4,
    NewTitle = 5,
    NewAlbum = 6,
    NewTrackNumber = 7,
    NewDuration = 8,
    NewRating = 9,
    NewArtist = 10,
};
constexpr TAutoAssignGridColumn AutoAssignGridCol(int column) { return ColumnOf<TAutoAssignGridColumn>(column); }

class TAutoAssignGridRow : public TEditLinkRow {
public:
    virtual QList<TAAAlternativeText> Alternatives() const = 0;
    virtual int SelectedAlternative() const = 0;
    virtual void SetSelectedAlternative(int index) = 0;
};

// The columns of the CD ripping grid; title and artist are edited.
enum class TCDRipGridColumn : int {
    TrackNumber = 0,
    Title = 1,
    Artist = 2,
    Duration = 3,
};
constexpr TCDRipGridColumn CDRipGridCol(int column) { return ColumnOf<TCDRipGridColumn>(column); }

class TCDRipGridRow : public TEditLinkRow {
public:
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetArtist(const QString& artist) = 0;
    virtual void ClearAdditionalArtists() = 0;
    virtual void AddAdditionalArtist(const QString& name, const QString& joining) = 0;
};

// The columns of the user catalogue's tag grid; track number and duration
// are read-only.
enum class TUserCatalogGridColumn : int {
    TrackNumber = 0,
    Title = 1,
    Artist = 2,
    Duration = 3,
    Genre = 4,
    Year = 5,
};
constexpr TUserCatalogGridColumn UserCatalogGridCol(int column) { return ColumnOf<TUserCatalogGridColumn>(column); }

class TUserCatalogGridRow : public TEditLinkRow {
public:
    virtual void SetColumnText(int column, const QString& text) = 0; // Title, Artist, Genre
    virtual int Number() const = 0;
    virtual void SetNumber(int number) = 0; // Year
};

class TSearchSamplerGridRow : public TEditLinkRow {
public:
    enum TKind { rkGroup, rkAlbum, rkTitle };
    virtual TKind Kind() const = 0;
    virtual QString Name() const = 0;
    virtual void SetName(const QString& name) = 0;
};

class TMBGridEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    TMBGridEditLink() : TMP3PropertyEditLink(false) {}
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;
};

class TAAGridEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    TAAGridEditLink() : TMP3PropertyEditLink(false) {}
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;
};

class TUnicodeReadOnlyEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    TUnicodeReadOnlyEditLink() : TMP3PropertyEditLink(false) {}
    bool EndEdit() override { return true; }
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;

protected:
    bool EditKeyDown(int key, Qt::KeyboardModifiers shift) override;
};

class TCDRipEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    TCDRipEditLink() : TMP3PropertyEditLink(false) {}
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;
};

class TUserCatalogEditLink : public TMP3PropertyEditLink {
    Q_OBJECT
public:
    TUserCatalogEditLink() : TMP3PropertyEditLink(false) {}
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;

protected:
    bool EditKeyDown(int key, Qt::KeyboardModifiers shift) override;
};

class TSearchSamplerEditLink : public TCDRipEditLink {
    Q_OBJECT
public:
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column) override;
};
