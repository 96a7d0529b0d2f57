#pragma once
// The window that asks how an artist or an album that still has titles is
// deleted: with its titles, moving them to the trash, only the artist's empty
// albums, or not at all. InstallConfirmDeleteForm makes it the merge engine's
// window for these questions.
#include "core/ui/DialogBaseForm.h"
#include "import/ConfirmDelete.h"

#include <QList>

class QLabel;
class QPushButton;
class QRadioButton;

class TConfirmDeleteForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TConfirmDeleteForm(QWidget* parent = nullptr);

    virtual void SetTitleCount(int count) { m_request.Titles = count; }
    void SetAlbumCount(int count) { m_request.Albums = count; }
    void SetEmptyAlbumCount(int count) { m_request.EmptyAlbums = count; }
    void SetKind(int kind) { m_request.Kind = kind; }
    void SetMoveAllowed(bool allowed);
    void SetDetails(const QStringList& details) { m_request.Details = details; }
    const TConfirmDeleteRequest& Request() const { return m_request; }

    // Texts and options from the fields (done when the window is shown).
    void Prepare();
    // The option checked (1…), 0 when none.
    int CheckedOption() const;
    void CheckOption(int option);
    int OptionCount() const;
    // Shows the details box.
    void btDetailsClick();
    // Height at 96 dpi.
    int Height96() const;

    QList<QRadioButton*> rbOptions;
    QList<QLabel*> lblNotes;
    QPushButton* btDetails = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TConfirmDeleteRequest m_request;
    bool m_prepared = false;
};

// Shows the window modally with the request; the option checked at OK, 0 on Cancel.
int ShowConfirmDeleteForm(QWidget* owner, const TConfirmDeleteRequest& r);
// Makes the window the merge engine's confirmation (over the active window).
void InstallConfirmDeleteForm();
