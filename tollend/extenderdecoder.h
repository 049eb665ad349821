#pragma once

#include <QString>
#include <QStringList>

// Turns an accepted extender answer into log texts and the progress of the
// running add or delete operation.
class ExtenderDecoder
{
public:
    enum OperationKind : quint8 { NoOperation = 0, DeleteOne = 1, DeleteAll = 2, AddOne = 3 };

    struct Result
    {
        QStringList texts;     // one log line each, in order
        bool captionSet = false;
        QString caption;
    };

    // The operation command the poll timer keeps asking about (0: none).
    quint8 PendingOperation = 0;
    quint8 OperationKind = NoOperation;
    quint8 DeviceNumber = 0;

    // comm: the command of the request; answer: checked and un-whitened, 0xAA
    // first, its length field within length.
    Result decode(quint8 comm, const quint8 *answer, int length);

    // The type name with one leading blank, padded to 13 characters (14 for code 12).
    static QString printType(quint8 ptr);
    QString operationText() const;

private:
    static QString stateTexts(quint8 type, quint8 b5, quint8 b6);
    static QString eventTexts(quint8 b5, quint8 b6);
    void decodeOperation(const quint8 *data, int n, Result *r);
};
