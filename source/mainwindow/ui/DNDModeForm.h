#pragma once
// The drag-and-drop collector: a small always-on-top window at the bottom
// right of the screen. Each drop of local files is imported at once inside
// a nested transaction level of its own and shown in the preview
// (TDNDPreviewForm): OK keeps the drop's titles as ordinary previews (dnd
// NULL), Cancel takes exactly that drop back.
#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class TDNDPreviewForm;
class TMP3Explorer;

class TDNDModeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDNDModeForm(QWidget* parent = nullptr);
    ~TDNDModeForm() override;

    // Resets the marks of earlier drops (dnd 0), remembers the explorer
    // whose transaction the first drop opens (may be nullptr) and places the
    // window. Once, before the window shows.
    void Initialize(TMP3Explorer* explorer);

    bool Imported() const { return m_imported; }
    bool RolledBack() const { return m_rolledBack; }
    int AlbumFolderID() const { return m_albumFolder; }
    int SamplerFolderID() const { return m_samplerFolder; }

    // A drop (also the driver's): the data's local file addresses.
    void DropData(const QMimeData* data);
    void OnImportProgress(int position, int maximum);

    // The preview while one shows.
    TDNDPreviewForm* Preview() const { return m_preview; }

    QListWidget* List = nullptr;
    QLabel* Label1 = nullptr;
    QMenu* pmList = nullptr;
    QMenu* mnA = nullptr;
    QMenu* mnS = nullptr;
    QAction* mnQuit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillFolderMenus();
    void placeAtScreenCorner();

    TMP3Explorer* m_explorer = nullptr;
    TDNDPreviewForm* m_preview = nullptr;
    int m_albumFolder = 1;
    int m_samplerFolder = 2;
    bool m_explorerTransOpened = false;
    bool m_imported = false;
    bool m_rolledBack = false;
};
