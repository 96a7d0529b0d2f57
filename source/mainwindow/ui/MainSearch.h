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
    bool IndexReady() const { return m_ready; }
    // A lookup started and its callback not yet run.
    bool LookupPending() const { return m_pending; }
    TSearchResultPopupForm* Popup() const { return m_popup; }

    TSearchBox* SearchBox() override { return m_box; }
    void FocusSearchBox() override;
    void FocusTrackList() override;
    void ResetQuickSearch(bool refresh) override;

private:
    TMP3Explorer* explorer() const;
    void textChanged(const QString& text);
    void lookupDone();
    void searchChanged();
    void focusChanged(QWidget* old, QWidget* now);
    bool boxKey(QKeyEvent* e);

    TMainForm* m_form;
    TSearchBox* m_box;
    QPointer<TSearchResultPopupForm> m_popup;
    std::unique_ptr<TLookupHandler> m_handler;
    std::thread m_builder;
    bool m_ready = false;
    bool m_pending = false;
};
