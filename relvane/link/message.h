/*
 * Carries one frame through its life on the link: a protocol class sets the request with its type
 * or boot command, answer gathers the received bytes, and Parse_Answer() turns them into parse
 * error, status and data. Prepare_Repeat() then puts the outcome back to its starting values for
 * another round. Nothing here locks, so threads must work on copies and not on one shared object.
 */
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

// One request of the coordinator link and, once it has ended, its outcome.
// A plain value: copies in different threads never share state.
class message
{
public:
    message() = default;

    // A repeated record differs from its fresh twin, because countRepeat takes part: 2 against 3.
    bool operator==(const message &other) const;
    bool operator!=(const message &other) const { return !(*this == other); }

    QByteArray Get_Request() const { return request; }
    void Set_Request(const QByteArray &r) { request = r; }
    bool Is_Empty() const { return request.isEmpty(); }

    QByteArray Get_Answer() const { return answer; }
    void Append_Answer(const QByteArray &bytes) { answer.append(bytes); }

    qint32 Get_Boot_Command() const { return bootCommand; }
    void Set_Boot_Command(qint32 c) { bootCommand = c; }

    quint32 Get_Type() const { return type; }
    void Set_Type(quint32 t) { type = t; }

    qint32 Get_Status() const { return status; }
    void Set_Status(qint32 s) { status = s; }

    QByteArray Get_Data() const { return data; }
    void Set_Data(const QByteArray &d) { data = d; }

    bool Is_No_Answer() const { return noAnswer; }
    // Can only be raised; Prepare_Repeat() lowers it again, together with portError.
    void Set_No_Answer() { noAnswer = true; }

    bool Is_Port_Error() const { return portError; }
    void Set_Port_Error() { portError = true; }

    qint32 Get_Parse_Error() const { return parseError; }
    void Set_Parse_Error(qint32 e) { parseError = e; }
    bool Is_Parsed() const { return parseError == 0; }

    quint8 Get_Count_Repeat() const { return countRepeat; }
    bool Has_Repeats() const { return countRepeat != 0; }

    quint8 Get_Param_1() const { return param1; }
    void Set_Param_1(quint8 p) { param1 = p; }
    quint8 Get_Param_2() const { return param2; }
    void Set_Param_2(quint8 p) { param2 = p; }

    void Set_Check_Data() { checkData = true; }
    bool Get_Check_Data() const { return checkData; }
    QByteArray Get_Data_For_Check() const { return dataForCheck; }

    quint8 Get_Priority() const { return priority; }
    void Set_Priority(quint8 p) { priority = p; }

    quint32 Get_Baudrate() const { return baudrate; }
    void Set_Baudrate(quint32 b) { baudrate = b; }

    // Readies a finished record to be queued again: outcome cleared, one repeat used.
    void Prepare_Repeat();

private:
    QByteArray request;
    QByteArray answer;
    qint32 bootCommand = 0;
    quint32 type = 0;
    // Both parsers also give 14 for a code they do not know, so look at parseError to tell that
    // from a record not parsed yet.
    qint32 status = 14;
    QByteArray data;
    bool noAnswer = false;
    bool portError = false;
    // Anything but 0 counts as not parsed, so a fresh record starts that way.
    qint32 parseError = 9;
    // Prepare_Repeat() counts this 3, 2, 1, 0 and then leaves it at 0, so it never wraps to 255.
    quint8 countRepeat = 3;
    quint8 param1 = 0;
    quint8 param2 = 0;
    bool checkData = false;
    QByteArray dataForCheck;
    quint8 priority = 100;
    quint32 baudrate = 57600;
};

Q_DECLARE_METATYPE(message)
