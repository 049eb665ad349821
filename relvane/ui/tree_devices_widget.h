#pragma once

#include <QSharedPointer>
#include <QWidget>

#include "relvane/data/executive_device_info.h"

class Device_Outputs_Model;
class QLabel;

namespace Ui {
class Tree_Devices_Widget;
}

// The column of the relay block and its terminals, each with its outputs, in which the
// user picks the output whose scripts the central widget edits, renames outputs and
// sets their initial states. The elements are the model's own frames: the panel places
// them, styles them, watches their events and keeps the selection. GUI thread only.
class Tree_Devices_Widget : public QWidget
{
    Q_OBJECT

public:
    Tree_Devices_Widget(QWidget *parent, QSharedPointer<Device_Outputs_Model> model);
    ~Tree_Devices_Widget() override;

    // The dock's title label; not owned.
    void Set_Title_Label(QLabel *label);
    // Shows, hides and restyles every element from the records.
    void Update_Tree();
    // output -1 stands for the device itself (its output 0 when the device changes).
    void Select_Output(int device, int output);
    void Set_Show_Outputs(int device, bool show);

    int Get_Current_Device() const { return Current_Device; }
    int Get_Current_Output() const { return Current_Output; }

signals:
    void sig_Set_Current_Output(QSharedPointer<st_Executive_Device_Info> device,
                                QSharedPointer<st_Executive_Output_Info> output);
    void sig_Update_Current_Output();

public slots:
    void sl_Update_Display_SelectedOutput();
    void sl_ClickBtn_ShowMore();
    void sl_ClickBtn_InitialState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build_Column();
    void Start_Rename(st_Executive_Output_Info &output);
    void Commit_Rename(st_Executive_Output_Info &output);

    Ui::Tree_Devices_Widget *ui = nullptr;
    QSharedPointer<Device_Outputs_Model> Model;
    QLabel *Title_Label = nullptr;
    int Current_Device = -1;
    int Current_Output = -1;
};
