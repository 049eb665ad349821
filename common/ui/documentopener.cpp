#include "common/ui/documentopener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace corvalde {

DocumentOpenResult openDocument(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return DocumentOpenResult::NotFound;
    if (!info.isReadable())
        return DocumentOpenResult::Failed;
    // Qt tells only success or failure; a readable file that will not open
    // means no program is associated with it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? DocumentOpenResult::Opened
                                                                                  : DocumentOpenResult::NoApplication;
}

} // namespace corvalde
