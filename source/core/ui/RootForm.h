#pragma once
// The root of every program window and the base of tool windows.
//
// A form is built in two steps: the constructor lays out its designed
// controls (at 96 dots per inch), then FormCreate() gives it the program's
// common start: the user's dialog font, the caption, a stored placement,
// scaling to the screen and the font size, and the library's read-only mode.
// Create forms with CreateMmkForm<T>(…), which runs both steps; a form shown
// without FormCreate runs it at its first show.
#include "core/ui/FormScaling.h"

#include <QDialog>
#include <functional>
#include <memory>

class TFormStorage;

class TRootForm : public QDialog {
    Q_OBJECT
public:
    explicit TRootForm(QWidget* parent = nullptr, const QString& name = QString());
    ~TRootForm() override;

    void CreateForm();
    bool IsCreated() const { return m_created; }
    TFormStorage* Placement() const { return m_placement.get(); }
    bool FirstShow() const { return m_firstShow; }
    bool PlacementSaved() const { return m_placementSaved; }

    // The control that holds the window's header (hidden in the compact
    // layout), or nullptr.
    virtual QWidget* GetHeaderPanel() { return nullptr; }
    // Qt controls are Unicode already: kept as the hook where forms exchange
    // or prepare controls before scaling.
    virtual void ConvertToWideControls() {}
    // Edits and memos read-only; combo boxes, check boxes, radio buttons and
    // buttons named btnOk or btnApply disabled; recursively.
    virtual void ApplyWriteProtection(QWidget* container);

    // The library's read-only mode (the settings model switches it).
    static void SetReadOnlyMode(bool on);
    static bool ReadOnlyMode();

protected:
    virtual void FormCreate();
    virtual void FormShow();
    // False keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose();
    void SavePlacementNow(const char* context);
    // Transient for the window that opened it, centred over it when no
    // placement was stored, and fully on the screen.
    void placeOverOwner(bool firstShow);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool event(QEvent* event) override;

    bool m_firstShow = false;
    bool m_placementSaved = false;
    // Shown at least once (only then is there a placement to store).
    bool m_shownOnce = false;
    // The first show put a stored placement back.
    bool m_placementRestored = false;

private:
    bool m_created = false;
    std::unique_ptr<TFormStorage> m_placement;
};

// Non-modal tool windows with their own task-bar button.
class TBaseForm : public TRootForm {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr, const QString& name = QString());
    // The next show restores the window's layout anew.
    void RequestLayoutRestore() { m_baseFirstShow = true; }
    bool BaseFirstShow() const { return m_baseFirstShow; }
    bool FirstActivation() const { return m_firstActivation; }
protected:
    void FormCreate() override;
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    bool m_baseFirstShow = false;
    bool m_firstActivation = false;
};

// Runs both steps of a form's creation.
template <class T, class... Args>
T* CreateMmkForm(Args&&... args)
{
    T* form = new T(std::forward<Args>(args)...);
    form->CreateForm();
    return form;
}
