#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

namespace corvalde::testing {

// A command line as main gets it: argc and a null-terminated argv that stay
// valid for the object's life.
struct Arguments
{
    explicit Arguments(const QStringList &list)
    {
        for (const QString &a : list)
            bytes.append(a.toUtf8());
        for (QByteArray &b : bytes)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(bytes.size()); }
    char **argv() { return pointers.data(); }

    QList<QByteArray> bytes;
    std::vector<char *> pointers;
};

} // namespace corvalde::testing
