#pragma once

class QTableView;
class TDBNavigator;
class TDriverTableModel;

// Puts a driver list model into its grid and navigator the same way in every
// window that edits drivers: only the four driver columns shown, a refused
// value told in a notice box, Post storing every pending edit, Cancel
// dropping them, Refresh reading the rows again. Called by the owning dialog
// whenever it makes a new model; GUI thread.
void BindDriverGrid(QTableView* grid, TDBNavigator* navigator, TDriverTableModel* model);
