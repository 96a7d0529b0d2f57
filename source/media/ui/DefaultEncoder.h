#pragma once
// The preset menu of a dialog's user-defined encoder page: "Standard-
// einstellungen für MP3 laden..." and so on; choosing one overwrites the
// command-line and extension edits (their own change handlers run as for
// typed text). It is the context menu of both edits and of the page.
#include <QObject>

class QLineEdit;
class QMenu;
class QWidget;

class TDefaultEncoder : public QObject {
    Q_OBJECT
public:
    // mode 0: the encoder reads standard input; 1: it reads a file; any other
    // mode sets only the extension. popupTarget (a tab page, edit, dialog or
    // panel) gets the menu too; other controls and nullptr are left alone.
    TDefaultEncoder(int mode, QWidget* owner, QLineEdit* commandLineEdit, QLineEdit* extensionEdit,
                    QWidget* popupTarget = nullptr);
    ~TDefaultEncoder() override;

    QMenu* PresetMenu() const { return m_menu; }
    int Mode() const { return m_mode; }
    // What choosing the menu item with this tag does.
    void PresetClick(int tag);
    // The controls that show the menu (for tests).
    bool Attached(const QWidget* w) const;

private:
    void Attach(QWidget* w);

    int m_mode;
    QLineEdit* m_commandLine;
    QLineEdit* m_extension;
    QMenu* m_menu = nullptr;
    QList<QWidget*> m_attached;
};
