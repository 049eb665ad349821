/*
 * Paints two pictures into pixmaps of the requested size and returns them. Both start from a white
 * fill, because a new pixmap's content is undefined, and then draw back to front so that labels
 * end up on top.
 */
#include "celvaro/celvaropictures.h"

#include <QPainter>

namespace CelvaroPictures {

QPixmap communicatorWithBlocks(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    const QRectF hub(w * 0.04, h * 0.25, w * 0.22, h * 0.5);
    p.setBrush(QColor(210, 225, 245));
    p.drawRoundedRect(hub, 6, 6);
    p.drawText(hub, Qt::AlignCenter, QStringLiteral("VOD4"));
    const int blocks = 7;
    const double bw = w * 0.085;
    // The blocks and the gaps between them share 68% of the width. At w = 1000 a block is 85 wide
    // and a gap (680 - 595) / 6, about 14.2, so the last block ends at 980.
    const double gap = (w * 0.68 - blocks * bw) / (blocks - 1);
    // The line runs behind the blocks, so that it crosses none of their labels.
    p.drawLine(QPointF(hub.right(), h / 2.0), QPointF(w * 0.3 + (blocks - 1) * (bw + gap), h / 2.0));
    for (int n = 0; n < blocks; ++n) {
        const QRectF block(w * 0.3 + n * (bw + gap), h * 0.35, bw, h * 0.3);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(block);
        p.drawText(block, Qt::AlignCenter, QStringLiteral("N%1").arg(n + 1));
    }
    return pixmap;
}

QPixmap emblem(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(4, 4, size.width() - 8, size.height() - 8));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size.width() / 3);
    p.setFont(f);
    // Set after the ellipse, whose outline keeps the default pen.
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("256"));
    return pixmap;
}

} // namespace CelvaroPictures
