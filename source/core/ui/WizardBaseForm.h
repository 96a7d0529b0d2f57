#pragma once
// The base of all wizards: a form designed with one sheet per step becomes a
// wizard with a white page header (title and subtitle), a route map on the
// left and a button bar (Help, Back, Next, Finish, Cancel). Pages before the
// last collect options; Finish jumps to the last page and runs the wizard's
// job there.
//
// Descendants add their sheets in their constructor (AddSheet). A sheet's
// "Tag" property says how it is reached: -1 cannot be reached by Next or the
// route map and has no Back; -2 is a welcome page. A label on a sheet whose
// "Tag" property is not 0 is the sheet's subtitle.
#include "core/ui/RootForm.h"

#include <QList>
#include <QPixmap>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

class TWizardPage;
class TWizardRouteMap;

class TWizardBaseForm : public TRootForm {
    Q_OBJECT
public:
    TWizardBaseForm(QWidget* parent, const QString& title, const QString& assistantName,
                    const QString& name = QString());

    QString AssistentName() const { return m_assistentName; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    bool AlwaysAllowDone() const { return m_alwaysAllowDone; }
    void SetAlwaysAllowDone(bool on);
    bool DataChanged() const { return m_dataChanged; }
    // Stays false while the library is read-only.
    void SetDataChanged(bool on);
    void SetJobRunning(bool on) { m_jobRunning = on; }
    bool JobRunning() const { return m_jobRunning; }
    bool Finished() const { return m_finished; }
    // The job (Done handler) clears it to refuse finishing.
    bool Finishing() const { return m_finishing; }
    void SetFinishing(bool on) { m_finishing = on; }

    // A design sheet (width 423 at 96 dpi); the wizard takes ownership.
    QWidget* AddSheet(QWidget* sheet);
    QWidget* NewSheet(const QString& name, int tag = 0);
    // Puts a sheet at another place in the page order (a descendant's own
    // page among its base's); only before the wizard is built.
    void MoveSheet(QWidget* sheet, int index);
    int SheetCount() const { return int(m_sheets.size()); }

    QWidget* GetHeaderPanel() override { return nullptr; }
    virtual bool CanFinish() { return true; }
    virtual bool UseWizardLayout() { return true; }

    int GetActivePageIndex() const;
    QWidget* GetActivePage() const;
    // nullptr when the active page is the last.
    QWidget* GetNextPage() const;
    void SetActivePage(int index);
    void SetDialogImage(int index);
    // The form's help keyword ("HelpKeyword" property) becomes the active
    // sheet's, or the wizard's own when the sheet has none.
    void UpdateHelpKeyword();
    // Opens the help topic of the form's help keyword.
    bool ShowHelp();
    // A picture of the descendant's own for every page header (48 × 48 at 96
    // dpi, at the header's right edge).
    void SetHeaderImage(const QPixmap& picture);
    TWizardRouteMap* RouteMap() const;

    // What the tests and the route map read of a page.
    QString PageCaption(int index) const;
    QString PageHeaderTitle(int index) const;
    QString PageHeaderSubtitle(int index) const;
    bool PageCanJumpTo(int index) const;
    bool BackEnabled() const;
    bool NextEnabled() const;
    bool FinishEnabled() const;
    bool RouteEnabled() const;
    QWidget* WizardPageWidget(int index) const;

    // Button actions (the Finish button runs FinishClick).
    void NextClick();
    void BackClick();
    void FinishClick();
    void CancelClick();

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QWidget* PageControlDummy = nullptr;
    QStackedWidget* PagecontrolN = nullptr;
    QPushButton* btHelp = nullptr;
    QPushButton* btBackward = nullptr;
    QPushButton* btForward = nullptr;
    QPushButton* btDone = nullptr;
    QPushButton* btCancel = nullptr;

    QWidget* Wizard1 = nullptr;
    QListWidget* WizardRoute1 = nullptr;
    QStackedWidget* WizardPages = nullptr;
    QPushButton* WizHelp = nullptr;
    QPushButton* WizBack = nullptr;
    QPushButton* WizNext = nullptr;
    QPushButton* WizFinish = nullptr;
    QPushButton* WizCancel = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void reject() override;
    virtual void BuildWizard();
    // One page of the wizard from a design sheet: header (title, subtitle,
    // picture), the sheet's controls below it, the route-map line and the
    // page's button states.
    void BuildWizardPage(int index, QWidget* sheet);
    // The job of the wizard; the base marks the wizard finished and closes it.
    virtual void DoneClick();
    void ScaleWizard();

private:
    struct TPageState {
        bool back = true, next = true, finish = true;
    };
    void updateButtons();
    void layoutButtonBar();
    // The route map's width: its design width, more where a page's name
    // needs it, up to a limit beyond which the names wrap.
    int routeWidth() const;
    // The window grows where the route map took room from the pages.
    void fitRouteWidth();
    void classicForward();
    void classicBackward();

    QString m_assistentName, m_title;
    bool m_alwaysAllowDone = false, m_dataChanged = false, m_finished = false, m_jobRunning = false,
         m_finishing = false, m_wizardFirstShow = false;
    int m_dialogImage = -1;
    QList<QWidget*> m_sheets;
    QList<TPageState> m_pageStates;
    QList<QWidget*> m_pages;
    QList<QLabel*> m_titles, m_subtitles, m_headerImages;
    QList<QFrame*> m_headers;
    QList<QString> m_captions;
};
