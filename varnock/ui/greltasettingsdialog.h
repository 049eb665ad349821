#pragma once

#include <QDialog>

#include "varnock/link/linkrecords.h"

class Ui_GreltASettingsDialog;
class QCheckBox;
class QSlider;

// Edits the detailed settings of a shock detector: three detection ranges
// (on/off and a level), the single-shock alarm and the tilt angle. Knows
// nothing of the loop; its result leaves as doneGreltASettingsDialog.
class GreltASettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GreltASettingsDialog(QWidget *parent = nullptr);
    ~GreltASettingsDialog() override;

signals:
    void doneGreltASettingsDialog(uchar address, greltASettingsData_t settings);

public slots:
    void openGreltASettingsDialog(uchar address, greltASettingsData_t settings, bool angle);

private slots:
    void checkGreltASettings();
    void readButton_clicked();
    void saveButton_clicked();
    void resetButton_clicked();

private:
    struct Range
    {
        QCheckBox *check;
        QSlider *slider;
    };
    greltASettingsData_t currentSettings() const;
    void showSettings(const greltASettingsData_t &settings);
    Range range(int r) const;

    Ui_GreltASettingsDialog *ui;
    uchar address = 0;
    greltASettingsData_t deviceSettings;
    bool angle = false;
    greltASettingsData_t defaultSettings;
};
