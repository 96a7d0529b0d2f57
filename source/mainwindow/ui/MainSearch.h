#pragma once
// The main window's search: its search box in the tool band, the one
// type-ahead index (built on a worker thread when UseCoolSearch is on) and
// the result pop-up that each lookup fills. Hosts the pop-up's actions with
// what the window has.
#include "explorer/ui/SearchResultPopupForm.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <thread>

class TBassAccess;
class TLookupHandler;
class TMainForm;
class TMP3Explorer;

class TMainSearch : public QObject, public TSearchPopupHost {
    Q_OBJECT
public:
    TMainSearch(TMainForm* form, TSearchBox* box);
    ~TMainSearch() override;

    // Creates the type-ahead index when the setting asks for it; the box
    // switches to lookup mode once it is ready.
    void StartIndex();
    // Frees the index (a running build stops) and builds it anew from what
    // the library holds now: after jobs that add, commit or roll back names.
    void RebuildIndex();
    bool IndexReady() const { return m_ready; }
    // A lookup started and its callback not yet run.
    bool LookupPending() const { return m_pending; }
    TSearchResultPopupForm* Popup() const { return m_popup; }
    // Looks the box's text up (while the index exists) and focuses the box.
    void LookupBoxText();
    // A pop-up that failed to close is forgotten.
    void ForgetPopup() { m_popup = nullptr; }

    TSearchBox* SearchBox() override { return m_box; }
    void FocusSearchBox() override;
    void FocusTrackList() override;
    void ResetQuickSearch(bool refresh) override;
    // A result plays on the program's player (made on first use, on the
    // output device of the settings).
    void PlayFile(const QString& fileName) override;
    QString PlayingFile() const;
    // The window has no play-list editor yet.
    QString PlaylistUnavailableReason() const override;
    QList<std::pair<QString, int>> Libraries() override;
    int NewLibrary() override;
    void ModifyLibraryTracks(const QList<int>& tracks, const QList<int>& albums, bool add, int libraryId) override;

    // The width of the search band at 96 dpi in the settings store
    // ("Settings", "WidthSearchBox"), and back; the box never gets narrower
    // than its minimum.
    void StoreSearchBoxWidth();
    void RestoreSearchBoxWidth();

private:
    TMP3Explorer* explorer() const;
    void textChanged(const QString& text);
    void lookupDone();
    void searchChanged();
    void focusChanged(QWidget* old, QWidget* now);
    bool boxKey(QKeyEvent* e);
    void freeIndex();

    TMainForm* m_form;
    TSearchBox* m_box;
    QPointer<TSearchResultPopupForm> m_popup;
    std::unique_ptr<TLookupHandler> m_handler;
    std::unique_ptr<TBassAccess> m_player;
    int m_minimumBoxWidth = 0;
    std::thread m_builder;
    bool m_ready = false;
    bool m_pending = false;
    // Counts the builds, so that the end of a build that was replaced changes nothing.
    int m_build = 0;
};
