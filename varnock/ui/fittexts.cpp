/*
 * Raises width limits to the size hints that Qt computes from the current font and text, and
 * doesn't narrow anything.
 */
#include "varnock/ui/fittexts.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

void fitTexts(QWidget *form)
{
    const auto widen = [](QWidget *w) {
        const int needs = w->sizeHint().width();
        // A minimum of 0 means none was set, so it stays for the layout to decide; a maximum below
        // the need would cut the text.
        if (w->minimumWidth() > 0 && w->minimumWidth() < needs)
            w->setMinimumWidth(needs);
        if (w->maximumWidth() < needs)
            w->setMaximumWidth(needs);
    };
    const auto labels = form->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (!l->text().isEmpty())
            widen(l);
    }
    const auto buttons = form->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (!b->text().isEmpty())
            widen(b);
    }
}

void setReadableColumnWidth(QTableView *table, int column, int width)
{
    table->setColumnWidth(column, qMax(width, table->horizontalHeader()->sectionSizeHint(column)));
}
