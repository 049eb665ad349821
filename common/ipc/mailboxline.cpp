/*
 * Builds mailbox lines and tells their kinds apart by prefix alone; what follows the prefix is not
 * checked.
 */
#include "common/ipc/mailboxline.h"

#include "common/core/hextext.h"

namespace corvalde::mailboxline {

bool isCommand(const QByteArray &line)
{
    return line.startsWith(kCommandPrefix);
}

bool isAnswer(const QByteArray &line)
{
    return line.startsWith(kAnswerPrefix);
}

bool isRequest(const QByteArray &line)
{
    return line.startsWith(kRequestPrefix);
}

QByteArray requestLine(const QByteArray &request)
{
    return kRequestPrefix + toHexText(request).toLatin1();
}

QByteArray answerLine(const QByteArray &data)
{
    // These two texts go out as they are; other data is written as hex.
    if (data == kNoAnswer || data == kPortError)
        return kAnswerPrefix + data;
    return kAnswerPrefix + toHexText(data).toLatin1();
}

QByteArray commandLine(const QStringList &words)
{
    // The words "a" and "b" give "0: a b"; a blank inside a word is not marked.
    return kCommandPrefix + words.join(QLatin1Char(' ')).toLatin1();
}

} // namespace corvalde::mailboxline
