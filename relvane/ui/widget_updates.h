#pragma once

#include <QString>

class QTabWidget;
class QWidget;

// The window is brought up to date far more often than what it shows changes
// (after every answer, every port-state report). A style sheet set again
// re-polishes the widget and all its children, and a tab enabled again lays
// the tab bar out anew, even with the same value; these setters leave the
// widget alone when it already has it. (Texts, enabled states of widgets and
// actions, and checked states are skipped by Qt itself when unchanged.)
// Each returns true when it changed something.
bool Update_Style_Sheet(QWidget *widget, const QString &style);
bool Update_Tab_Enabled(QTabWidget *tabs, int index, bool enabled);
