#pragma once
// One of the research session's three lists as a table model: rows and cell
// texts as the session has them, the captions of the mode, and for library
// titles their files as drag data.
#include <QAbstractTableModel>

class TResearchSession;

class TResearchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TResearchListModel(TResearchSession& session, int list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The session rebuilt or resorted the rows.
    void Reset();
    // The rows stay, their texts changed (selection and scroll stay too).
    void RowsRead();
    int List() const { return m_list; }
    // Cells show their text as a hint (the setting ShowHintList).
    bool ShowHints = true;

private:
    TResearchSession& m_session;
    const int m_list;
};
