#pragma once

#include <QMargins>
#include <QPoint>
#include <QScrollArea>
#include <QSize>

class QTableView;
class QWidget;

namespace corvalde {

// Room a window's frame (title bar and borders) takes on a desktop, kept free
// before the window is shown and its real frame is known.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;

// The margins window's frame takes: its real frame once the window is shown
// where the platform draws one, else the allowance above.
QMargins frameMargins(const QWidget *window);

// Each of these places a window's frame within its screen's available
// geometry, the room its window manager leaves. A frame the window cannot be
// made to fit in (its least size larger) keeps its top left corner at the
// room's, so that its title bar stays within reach, and goes past the room
// at the bottom and the right, never at the top or the left.

// Brings a top-level window, as a stored geometry placed it, within its
// screen's available geometry with its frame counted: no larger than that
// room and moved onto it where it lies partly or wholly off it. Before the
// window is shown its position is taken as its frame's, as it is stored;
// once it is shown and its real frame is known (or known to be none), the
// frame is put where it was meant to be, as far as the screen has the room,
// and again where a frame comes or goes later (a window manager started,
// restarted or ended). From then on, where its layout widens it past the
// screen's edge (a tab opened), it is moved back within; a move by its user
// is kept.
void keepOnScreen(QWidget *window);

// Sizes a top-level window to wanted (its size hint when empty), at least its
// minimum size and at most the available geometry of its screen less the
// frame, and centres its frame on that geometry: once shown, with its real
// frame (none without a window manager: then its client area), whenever the
// frame becomes known. From then on it is kept as keepOnScreen keeps it.
void fitToScreen(QWidget *window, const QSize &wanted = QSize());

// Centres a top-level window's frame over owner's, or over the nearest shown
// window of owner's chain (over its screen where none is shown), within the
// screen's available geometry, with its real frame once known, each time the
// window is shown: for a box or dialog that opens over the window it belongs to.
void centreOver(QWidget *window, const QWidget *owner);

// The width table takes to show all of its columns: the columns, its row
// header, its frame and, where it may show one, its vertical scroll bar.
int columnsWidth(const QTableView *table);
// Makes table at least that wide, so that a window around it shows all its
// columns where its screen has the room: never so wide that the window's
// least width, its frame counted, exceeds its screen's available width; the
// columns that do not fit then scroll.
void widenToColumns(QTableView *table);
// Makes widget at least height high, as far as its window's least height,
// its frame counted, stays within its screen's available height.
void heightenWithinScreen(QWidget *widget, int height);

// Puts content into a frameless scroll area: shown whole where the window
// has the room, scrolled where it has not. The area asks for the room the
// content asks for, and needs little itself, so a window around it can be
// made as small as its screen.
QScrollArea *scrollable(QWidget *content, QWidget *parent = nullptr);
// Gives window such a scroll area as its whole content and returns the
// widget inside it, on which the window's own layout goes.
QWidget *scrolledBody(QWidget *window);

} // namespace corvalde
