#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of the start and About windows, drawn at run time: the
// communicator with its loop-extension blocks N1 .. N7, and the emblem "256".
namespace CelvaroPictures {

QPixmap communicatorWithBlocks(const QSize &size);
QPixmap emblem(const QSize &size);

} // namespace CelvaroPictures
