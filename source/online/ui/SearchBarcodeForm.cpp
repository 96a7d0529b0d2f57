/*
 * Searches MusicBrainz for the digits of a barcode and lists the releases found, one of which the
 * user picks. Search creates a client for each run, and m_client points to it just as long as the
 * run lasts, which is how reject, FormCloseQuery and the guard's callback know there is something
 * to cancel. They only cancel and set flags; Search cleans up and closes the dialog after the
 * wait. Row n of cAlbums describes item n of m_found, so both are cleared and filled together.
 */
#include "online/ui/SearchBarcodeForm.h"

#include "core/EventLoopWait.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WaitingWindowGuard.h"
#include "online/ResearchText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TSearchBarcodeForm::TSearchBarcodeForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("SearchBarcodeForm"))
{
    m_waits = new TWaitingWindowGuard(this, [this] {
        if (m_client)
            m_client->Cancel();
    });
    ResizeDesignedDialog(this, 480, 400);
    lblDialog->setText(tr("Album per EAN oder UPC suchen"));
    lblDialogDescription->setText(tr("Geben Sie die Barcode (EAN oder UPC) des Albums ein. Wählen Sie das passende Album aus der Liste. "
                                     "Danach können Sie die Titelzuordnung bearbeiten."));
    lBarcode = new QLabel(tr("Barcode (EAN oder UPC)"), this);
    lBarcode->setObjectName(QStringLiteral("lBarcode"));
    lBarcode->setGeometry(8, 78, 464, 17);
    SetAnchors(lBarcode, akLeft | akTop | akRight);
    m_plainCaption = lBarcode->text();
    sBarcode = new QLineEdit(this);
    sBarcode->setObjectName(QStringLiteral("sBarcode"));
    sBarcode->setGeometry(8, 98, 350, 23);
    SetAnchors(sBarcode, akLeft | akTop | akRight);
    lBarcode->setBuddy(sBarcode);
    btSearch = new QPushButton(tr("Suchen"), this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    btSearch->setAutoDefault(false);
    btSearch->setGeometry(366, 97, 106, 25);
    SetAnchors(btSearch, akTop | akRight);
    Label1 = new QLabel(tr("Gefundene Alben"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 130, 464, 17);
    cAlbums = new QListWidget(this);
    cAlbums->setObjectName(QStringLiteral("cAlbums"));
    cAlbums->setGeometry(8, 150, 464, 140);
    SetAnchors(cAlbums, akAll);
    Label1->setBuddy(cAlbums);
    // The three boxes start hidden and are shown on demand. They sit 20 pixels apart from y 296,
    // just below the list, which ends at 150 + 140 = 290, and are anchored to the bottom so the
    // list can grow above them.
    auto box = [this](QCheckBox*& b, const char* name, const QString& text, int y) {
        b = new QCheckBox(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(8, y, 464, 19);
        SetAnchors(b, akLeft | akBottom | akRight);
        b->hide();
    };
    box(cNewAlbum, "cNewAlbum", tr("Titelinfos als neues Album importieren"), 296);
    box(cEditComment, "cEditComment", tr("CD-Kommentar erfassen"), 316);
    box(cShowAlbumNotFoundDialog, "cShowAlbumNotFoundDialog", tr("Dialog anzeigen, wenn Album nicht gefunden wurde"), 336);

    connect(sBarcode, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(btSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(cAlbums, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Goes through the OK button, so a double click does nothing while OK is disabled and
    // otherwise takes the same path as a press.
    connect(cAlbums, &QListWidget::itemDoubleClicked, this, [this] {
        if (cAlbums->count() > 0 && cAlbums->currentRow() >= 0)
            btnOK->click();
    });
    // Uses clicked and not toggled: ticking the box from code must not swap the captions.
    connect(cNewAlbum, &QCheckBox::clicked, this, [this] { newAlbumClicked(); });
    sBarcode->installEventFilter(this);
    UpdateButtons();
}

void TSearchBarcodeForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(27);
}

void TSearchBarcodeForm::SetCallerCaption(const QString& caption)
{
    // m_plainCaption is left alone, so PlainCaption() still gives the designed text after a
    // caller's caption is set.
    m_callerCaption = caption;
    lBarcode->setText(caption);
    QFont f = lBarcode->font();
    f.setBold(true);
    lBarcode->setFont(f);
}

bool TSearchBarcodeForm::eventFilter(QObject* watched, QEvent* event)
{
    // While the barcode edit has the focus, Enter starts the search; elsewhere it confirms the
    // dialog. The old default is removed before the new one is set, and the event is passed on so
    // the edit still handles its focus change.
    if (watched == sBarcode) {
        if (event->type() == QEvent::FocusIn) {
            btnOK->setDefault(false);
            btSearch->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            btSearch->setDefault(false);
            btnOK->setDefault(true);
        }
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

void TSearchBarcodeForm::UpdateButtons()
{
    // At least nine digits are needed, and other characters don't count: "1234-5678" has eight and
    // keeps the button disabled, "1234-56789" has nine and enables it.
    btSearch->setEnabled(DigitsOnly(sBarcode->text()).size() > 8);
    btnOK->setEnabled(cAlbums->count() > 0 && cAlbums->currentRow() >= 0);
}

void TSearchBarcodeForm::Search()
{
    // The old result goes before the length check, so a code that is too short also leaves an
    // empty list and OK disabled.
    cAlbums->clear();
    m_found.Clear();
    const QString code = DigitsOnly(sBarcode->text());
    if (code.size() <= 8) {
        UpdateButtons();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString unreachable;
    bool cancelled = false;
    // Forgets a close request from an earlier search, which would otherwise close the dialog when
    // this one is merely cancelled.
    m_closeAfterSearch = false;
    btSearch->setEnabled(false);
    try {
        // A client from MakeClient keeps its own RunBlocking if it has one; the default is filled
        // in only when it is unset.
        std::unique_ptr<TMusicBrainz> client = MakeClient ? MakeClient() : std::make_unique<TMusicBrainz>();
        // The answer is waited for off the window's thread: the dialog
        // paints, and its Cancel (or closing it) ends the wait at once.
        if (!client->RunBlocking)
            client->RunBlocking = RunKeepingEventsAlive;
        m_client = client.get();
        // Resets m_client on every way out of the try block, exceptions included. It is declared
        // after client and therefore destroyed before it, so m_client never points to a deleted
        // client.
        struct TForget {
            TMusicBrainz*& Client;
            ~TForget() { Client = nullptr; }
        } forget{m_client};
        {
            const TWaitingWindowGuard::TScope wait(m_waits);
            client->SearchBarcode(code, m_found, 25);
        }
        // Gone meanwhile: what it found is shown to no one.
        cancelled = client->Cancelled || m_waits->Closed();
        // The error text is copied out here because the client is gone once the try block ends.
        if (m_found.IsEmpty() && client->Unreachable())
            unreachable = client->LastError;
    } catch (const std::exception& e) {
        // The client has reported request errors; what else failed is logged.
        LogException("TSearchBarcodeForm", QStringLiteral("SearchBarcode %1").arg(code), &e);
        // Partial results of a failed search are dropped, so it ends in the "not found" warning
        // below.
        m_found.Clear();
    }
    // Restored before any message, so the warning does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (cancelled) {
        // A cancelled search shows no message and leaves an empty list. The dialog closes only if
        // closing was what cancelled it; a cancel through the guard's callback alone leaves it
        // open.
        m_found.Clear();
        UpdateButtons();
        if (m_closeAfterSearch && isVisible())
            TDialogBaseForm::reject();
        return;
    }
    if (m_found.IsEmpty()) {
        UpdateButtons();
        // A catalogue that gave no answer found nothing either way.
        ShowWarning(unreachable.isEmpty() ? tr("Das gesuchte Album wurde nicht gefunden.") : unreachable);
        return;
    }
    for (const TAlbumItem* a : m_found)
        cAlbums->addItem(BarcodeAlbumLine(*a));
    cAlbums->setCurrentRow(0);
    // Also enables btSearch again, which was disabled for the wait.
    UpdateButtons();
    // Taking the focus from the barcode edit makes OK the default button again through
    // eventFilter, so Enter now accepts the first album.
    btnOK->setFocus();
}

bool TSearchBarcodeForm::FormCloseQuery()
{
    // Search is still running further up the stack and uses this dialog's members, so the close is
    // refused and carried out by Search after the wait.
    if (m_client) {
        m_client->Cancel();
        m_closeAfterSearch = true;
        return false;
    }
    return TDialogBaseForm::FormCloseQuery();
}

void TSearchBarcodeForm::reject()
{
    if (m_client) {
        m_client->Cancel();
        m_closeAfterSearch = true;
        return;
    }
    TDialogBaseForm::reject();
}

int TSearchBarcodeForm::ChosenIndex() const { return cAlbums->currentRow(); }

const TAlbumItem* TSearchBarcodeForm::ChosenAlbum() const { return m_found.GetItem(ChosenIndex()); }

void TSearchBarcodeForm::newAlbumClicked()
{
    if (m_offerEditComment)
        cEditComment->show();
    QFont f = lBarcode->font();
    // The label's present text is saved before it is replaced, so each click swaps the two
    // captions: ticked shows the plain one in normal weight, unticked the caller's in bold.
    if (cNewAlbum->isChecked()) {
        m_callerCaption = lBarcode->text();
        lBarcode->setText(m_plainCaption);
        f.setBold(false);
    } else {
        m_plainCaption = lBarcode->text();
        lBarcode->setText(m_callerCaption);
        f.setBold(true);
    }
    lBarcode->setFont(f);
}
