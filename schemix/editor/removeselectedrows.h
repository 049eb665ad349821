#pragma once

#include <QModelIndexList>

class QAbstractItemModel;

namespace cc::gui::kvo {

// Removes every row that holds one of the indexes, once. The indexes are made
// persistent first, so rows shifted by an earlier removal are still found and
// a row with several selected cells goes only once.
void removeSelectedRows(QAbstractItemModel *model, const QModelIndexList &indexes);

} // namespace cc::gui::kvo
