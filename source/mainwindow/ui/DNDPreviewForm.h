#pragma once
// The preview of one drop on the drag-and-drop collector: the explorer over
// the titles of that drop only (dnd = 1), where the user can still edit or
// delete them. OK keeps them; Cancel (after the question) takes the drop back.
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QAction;
class QSplitter;
class TExplorerView;
class TMP3Explorer;
class TMerge;
class TVirtualTree;

class TDNDPreviewForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TDNDPreviewForm(QWidget* parent = nullptr);
    ~TDNDPreviewForm() override;

    TMP3Explorer* Explorer() const { return m_explorer.get(); }
    TExplorerView* Tree = nullptr;
    TExplorerView* List = nullptr;
    QAction* acShowEmptyAlbum = nullptr;
    QAction* acDelete = nullptr;

public slots:
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void deleteSelected();
    std::unique_ptr<TVirtualTree> m_treeModel;
    std::unique_ptr<TVirtualTree> m_listModel;
    std::unique_ptr<TMerge> m_merge;
    std::unique_ptr<TMP3Explorer> m_explorer;
    QSplitter* m_splitter = nullptr;
    QObject* m_previousReceiver = nullptr;
    bool m_askBeforeClosing = true;
    // The drop's level, open when the preview was made.
    int m_dropLevel = 0;
};
