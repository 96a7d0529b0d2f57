#pragma once
// A small window that shows the library explorer, tree beside track list,
// and answers the explorer's messages to the main window (1801–1821) until
// the main window itself takes that over.
#include <QWidget>

#include <memory>

class QLabel;
class QSplitter;
class TMP3Explorer;
class TVirtualTree;
class TExplorerView;

class TExplorerHostForm : public QWidget {
    Q_OBJECT
public:
    explicit TExplorerHostForm(QWidget* parent = nullptr);
    ~TExplorerHostForm() override;

    TMP3Explorer* Explorer() const { return m_explorer.get(); }
    TExplorerView* TreeView() const { return m_treeView; }
    TExplorerView* ListView() const { return m_listView; }
    QString StatusText() const;
    // Stores the layout (also done when the window closes).
    void SaveLayout();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void handleMessage(int id, qintptr wParam, qintptr lParam);

    std::unique_ptr<TVirtualTree> m_treeModel;
    std::unique_ptr<TVirtualTree> m_listModel;
    std::unique_ptr<TMP3Explorer> m_explorer;
    TExplorerView* m_treeView = nullptr;
    TExplorerView* m_listView = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_status = nullptr;
    bool m_saved = false;
};
