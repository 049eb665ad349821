#pragma once

#include <QByteArray>
#include <QStringList>

namespace corvalde {

// The line format of the engine / Relvane mailbox, for both sides. One
// zero-terminated line at a time; its first three characters say who it is for:
//   "0: " a command of the engine: words joined by single blanks
//   "1: " the engine's answer to Relvane's last request: hex pairs, or
//         exactly "No_Answer" or "Port_Error"
//   "2: " a request of Relvane: hex pairs
// Hex pairs are lowercase and separated by single blanks.
namespace mailboxline {

constexpr char kCommandPrefix[] = "0: ";
constexpr char kAnswerPrefix[] = "1: ";
constexpr char kRequestPrefix[] = "2: ";
constexpr int kPrefixLength = 3;
constexpr char kNoAnswer[] = "No_Answer";
constexpr char kPortError[] = "Port_Error";

bool isCommand(const QByteArray &line);
bool isAnswer(const QByteArray &line);
bool isRequest(const QByteArray &line);

QByteArray requestLine(const QByteArray &request);
// data: the answer's bytes, or the text "No_Answer" or "Port_Error".
QByteArray answerLine(const QByteArray &data);
QByteArray commandLine(const QStringList &words);

} // namespace mailboxline
} // namespace corvalde
