#pragma once

#include <QBrush>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "testing/support/scripteddialogs.h"
#include "varnock/link/linkrecords.h"

class QAction;
class QSignalSpy;
class ModelClass;

// Drives one device-model object (or a command layer, whose relays carry the
// same signals) the way the coordinator window and the link do, and records
// everything it emits: table cells, event and setting lines, commands, menus,
// dialog requests. Answers the deletion prompt through scripted dialogs.
class ModelHarness : public QObject
{
    Q_OBJECT
public:
    struct Cell
    {
        int row = -1;
        int column = -1;
        QString text;
        QBrush brush;
    };
    struct Command
    {
        commandToSend_t command;
        QString shortName;
    };

    // Records the signals of source (a ModelClass or a ModelWork); model,
    // when given, is the object the harness drives directly.
    explicit ModelHarness(QObject *source, ModelClass *model = nullptr);
    explicit ModelHarness(ModelClass *model);
    ~ModelHarness() override;

    // A registration record as the coordinator reports it.
    static deviceInformation_t device(quint8 address, quint8 model, quint32 id = 0, quint16 version = 0,
                                      quint8 month = 1, quint8 year = 0, quint8 options = 0, quint8 mask = 0x01);
    // A status answer of the device: recordCode 1, the length byte (its low
    // five bits the count) and the data bytes.
    static structSendMessageASH_t statusAnswer(const QByteArray &status, int lengthByte = -1);
    // A 16-byte log record from hex text; missing bytes are 0.
    static logReleEvent_t logRecord(const QByteArray &hex);

    void registerDevice(const deviceInformation_t &information);
    // Feeds a status answer through processDeviceData; returns its result and
    // leaves the (possibly rewritten) answer in lastAnswer.
    bool feedStatus(quint8 address, const QByteArray &status, int lengthByte = -1);
    bool feedAnswer(quint8 address, structSendMessageASH_t answer);

    enum class Menu { Settings, Monitor };
    // Asks for the settings (or monitor) menu and returns the texts of its entries.
    QStringList settingsMenu(quint8 address);
    QStringList monitorMenu(quint8 address);
    // Triggers the entry of the last menu of that kind with this text; false when there is none.
    bool choose(const QString &text, Menu menu = Menu::Settings);
    // A double click on a settings-table cell of the device.
    void doubleClick(quint8 address, int column);
    // The answer to the next deletion prompt: 1 "Да", 2 "Нет", 0 cancel.
    void answerPrompt(int position) { dialogs.pushChoice(position); }

    // Waits until at least count events have been recorded (for queued relays).
    bool waitForEvents(int count, int timeoutMs = 2000);
    bool waitForCommands(int count, int timeoutMs = 2000);

    // The last cell written to (row, column) of a table; row -1 when none was.
    Cell settingsCell(int row, int column) const;
    Cell monitorCell(int row, int column) const;
    static QBrush gray();

    // The arguments of every emission of a signal of the source, by name
    // ("showAdditionalStatus"), in order; every signal the source declares
    // beyond QObject's is recorded.
    QList<QVariantList> emitted(const QByteArray &signalName) const;

    void clear();

    corvalde::testing::ScriptedDialogs dialogs;
    QList<Cell> settingsCells;
    QList<Cell> monitorCells;
    QStringList events;
    QStringList settings;
    QList<Command> commands;
    QList<quint8> registrationDialogs;
    QList<addMenuRequested_t> settingsMenus;
    QList<addMenuRequested_t> monitorMenus;
    // The first of the settings menus the last request brought (a model may add
    // its own entries before the common ones).
    int lastSettingsRequest = 0;
    int additionalStatusClosed = 0;
    int settingsDialogClosed = 0;
    structSendMessageASH_t lastAnswer;

private slots:
    void takeSettingsCell(int row, int column, QString text, QBrush color);
    void takeMonitorCell(int row, int column, QString text, QBrush color);
    void takeCommand(commandToSend_t command, QString shortName);
    void takeEvent(QString text) { events.append(text); }
    void takeSetting(QString text) { settings.append(text); }
    void takeRegistration(uchar address) { registrationDialogs.append(address); }
    void takeSettingsMenu(addMenuRequested_t menu) { settingsMenus.append(menu); }
    void takeMonitorMenu(addMenuRequested_t menu) { monitorMenus.append(menu); }
    void takeAdditionalStatusClosed() { ++additionalStatusClosed; }
    void takeSettingsDialogClosed() { ++settingsDialogClosed; }

private:
    // Connects the source's signal to the slot when the source has that signal.
    void record(QObject *source, const char *signal, const char *slot);
    static Cell lastCell(const QList<Cell> &cells, int row, int column);

    static QStringList entryTexts(const addMenuRequested_t &menu);

    QPointer<ModelClass> model;
    QMap<QByteArray, QSignalSpy *> spies;
};
