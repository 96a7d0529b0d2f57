#pragma once
// "AlbumInfo": a small tool window that lists the titles of one library
// album, a normal album chosen by artist and album or a compilation chosen
// from the list of compilations. It only reads the library, and reads it
// again when a window or a tool changes it. The main window opens a new one
// on F11; the fingerprint result window points one at the album a candidate
// would go to. It frees itself when closed.
#include "analysis/AlbumInfo.h"
#include "core/ui/RootForm.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

class TAlbumInfoForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAlbumInfoForm(QWidget* parent = nullptr);
    ~TAlbumInfoForm() override;

    // A normal album selects its artist and album on the normal page, a
    // compilation itself on the compilation page; both show their titles. An
    // album that is not a main, undeleted row (or -1) clears every selection
    // and both lists.
    void ShowAlbum(int albumId);
    // The normal page with the artist selected, its albums offered and no titles.
    void ShowArtist(int artistId);
    // Called with the window when it closes, before it frees itself.
    void SetOnClose(std::function<void(TAlbumInfoForm*)> onClose) { m_onClose = std::move(onClose); }

    // Refills the artist and compilation lists, keeping the selected artist
    // (with its album) and compilation when they still exist.
    void Reload();
    // Whether a change to the library is yet to reach the lists: the notices
    // of a burst are still being gathered, or the catch-up after a dialog is
    // queued. Rows changed behind a dialog that is still open do not count.
    bool RefreshPending() const;
    bool CompilationMode() const { return m_compilationMode; }
    const TTrackDetailList& NormalTracks() const { return m_normalTracks; }
    const TTrackDetailList& CompilationTracks() const { return m_compilationTracks; }
    // Sorts a list by a column as a click on its header does: ascending, the
    // same column again reverses.
    void SortByColumn(QTreeWidget* tree, int column);

    QTabWidget* PageControl = nullptr;
    QWidget* tsNormal = nullptr;
    QWidget* tsSampler = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cbArtistA = nullptr;
    QComboBox* cbAlbumA = nullptr;
    QComboBox* cbSamplerA = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QWidget* pnlLv1 = nullptr;
    QWidget* pnlLv2 = nullptr;
    QTreeWidget* lvNormal = nullptr;
    QTreeWidget* lvSampler = nullptr;

    // Escape closes the window (and frees it) like its close button.
    void reject() override;

protected:
    void FormCreate() override;
    void FormClose() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* makeTree(QWidget* panel, const QString& name, bool compilation);
    void fillAlbums(int artistId);
    void showTracks(bool compilation, int albumId);
    void clearTracks(bool compilation);
    void artistChanged();
    void albumChanged();
    void compilationChanged();
    void libraryChanged();

    TTrackDetailList m_normalTracks;
    TTrackDetailList m_compilationTracks;
    std::function<void(TAlbumInfoForm*)> m_onClose;
    bool m_compilationMode = false;
    // Set while the lists are filled by the window itself: their change
    // signals then do nothing.
    bool m_filling = false;
    bool m_closed = false;
    // Rows changed while a dialog ran: the lists catch up when it hides.
    bool m_stale = false;
    QPointer<QWidget> m_blockingDialog;
    bool m_catchUpQueued = false;
    // Gathers a burst of library notices into one refresh.
    QTimer* m_libraryNotices = nullptr;
};
