#pragma once
// Shows a most-recently-used list in a combo box: the entries fill its
// drop-down list, its text starts as the first entry, and Ctrl+Delete on a
// chosen entry removes it from the list and the store.
class QComboBox;
class TMRUList;

void BindMRUList(TMRUList& list, QComboBox* combo);
