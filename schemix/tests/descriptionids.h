#pragma once

#include <QStringList>

// Ids of a list of shared descriptions, in list order, for comparisons in tests.
template <typename List>
QStringList ids(const List &list)
{
    QStringList out;
    for (const auto &item : list)
        out << item->id();
    return out;
}
