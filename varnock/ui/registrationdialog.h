/*
 * Declares the registration dialog and its interface to the owner. The owner feeds it through the
 * public slots and acts on its signals, which ask to start or stop the search, to register a
 * device, or to switch a device's indication.
 */
#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "varnock/link/linkrecords.h"

class QAction;
class QMenu;
class QRegExpValidator;
class QStandardItemModel;
namespace Ui {
class RegistrationDialog;
}

// Registers one loop device at one address: lists the devices waiting for
// registration, takes one of them or a typed ID and model, and starts.
class RegistrationDialog : public QDialog
{
    Q_OBJECT
public:
    // The order is shared with kColumns and with the order in which updateRegistrationList builds
    // a row's cells.
    enum Column { NameColumn, IdColumn, VersionColumn, DateColumn, ChannelsColumn, IsolatorColumn, LightColumn,
                  SoundColumn, ColumnCount };
    // rowCount is a uchar, so this limit must not pass 255.
    static constexpr int kMaxRows = 250;
    // registrationSet_t::mode bits.
    static constexpr quint8 kResetDevice = 0x01;
    static constexpr quint8 kUseId = 0x02;

    static QColor rowColor(uchar mode);

    explicit RegistrationDialog(QWidget *parent = nullptr);
    ~RegistrationDialog() override;

signals:
    void startUpdateRegistrationList();
    void stopUpdateRegistrationList();
    void startRegistration(registrationSet_t registrationSet);
    void startIDindDetection(uint ID, bool indON);

public slots:
    void openRegistrationDialog(QString title, infoRegistrationDialog_t info);
    void updateRegistrationList(uchar mode, deviceInformation_t deviceInformation);
    void haveStopUpdateRegistrationList();
    void clearRegistrationList();

private slots:
    void on_idLine_textChanged(QString arg1);
    void on_regListButton_clicked();
    void doubleClickedRegList(QModelIndex index);
    void regListMenuRequested(QPoint pos);
    void prepareIndDetectionON();
    void prepareIndDetectionOFF();
    void prepareStartRegistration();

private:
    struct ModelEntry
    {
        uchar code = 0;
        QString name;
    };

    int rowOfId(quint32 id) const;
    // The typed ID, or false when it is no 32-bit number.
    bool typedId(quint32 *id) const;

    Ui::RegistrationDialog *ui;
    QRegExpValidator *idValidator;
    QStandardItemModel *regListModel;
    QPointer<QMenu> regListMenu;
    QPointer<QAction> indOnAction;
    QPointer<QAction> indOffAction;
    uchar address = 0;
    // Kept equal to regListModel's row count; change the two together.
    uchar rowCount = 0;
    // models[i] stands in modelBox at row i + 1, after the any-model entry.
    QList<ModelEntry> models;
    // Set when the context menu opens, read when one of its actions fires.
    uint indicationID = 0;
};
