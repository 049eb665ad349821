#pragma once

class QWidget;

// Widens every label and button under form whose text needs more room than
// the form's size gives it, so that the text is readable in the font in use.
void fitTexts(QWidget *form);

class QTableView;

// Sets a column's width, widened so that its header text can be read.
void setReadableColumnWidth(QTableView *table, int column, int width);
