#pragma once
// The review of an automatic track assignment: one row per searched local
// track beside the catalogue track found for it, a check box per row, a
// column in which another found result can be chosen, and pre-listening of
// the local file. The caller writes the marked rows after OK.
#include "core/ui/DialogBaseForm.h"
#include "online/OnlineResults.h"
#include "player/ToolPlayer.h"

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class TAutoAssignResultForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAutoAssignResultForm(QWidget* parent = nullptr);
    ~TAutoAssignResultForm() override;

    // Rows for the tracks (MatchedItem: the search result or none); a row is
    // marked when its result scores above 75. The tracks stay the caller's.
    void Fill(const std::vector<std::unique_ptr<TTrackItem>>& tracks);
    // Chooses another candidate of a row's result (as the column-5 editor).
    void ChooseCandidate(int row, int candidate);
    void SetMark(int row, bool marked);
    QTreeWidget* Tree() const { return m_tree; }

    // The player the local file of a row plays through (nullptr: none); it
    // must outlive the dialog or be replaced before.
    void SetPlayer(TToolPlayer* player) { m_player = player; }

private:
    void Refresh(int row);
    void PlayFocused();
    // Winds the pre-listened title by this many seconds (back when negative).
    void Skip(int seconds);
    QTreeWidget* m_tree = nullptr;
    QList<TTrackItem*> m_tracks;
    TToolPlayer* m_player = nullptr;
    bool m_filling = false;
    bool m_playing = false;
};
