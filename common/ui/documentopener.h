#pragma once

#include <QString>

namespace corvalde {

// Opens a document (the PDF instructions) in the program the system
// associates with it.
enum class DocumentOpenResult {
    Opened,
    NotFound,      // no such file
    NoApplication, // nothing on the system opens this kind of file
    Failed,
};

DocumentOpenResult openDocument(const QString &path);

} // namespace corvalde
