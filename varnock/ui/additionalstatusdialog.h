#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>

class QLabel;
namespace Ui {
class AdditionalStatusDialog;
}

// The detailed state of one loop device: up to fifteen coloured lines.
class AdditionalStatusDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLines = 15;
    // Texts longer than this are broken once onto two lines.
    static constexpr int kLineLength = 16;
    // Width of a line's box at least.
    static constexpr int kLineWidth = 130;

    explicit AdditionalStatusDialog(QWidget *parent = nullptr);
    ~AdditionalStatusDialog() override;

    // The text as the line shows it.
    static QString brokenText(QString text);

public slots:
    void setCountAdditionalStatus(uchar countStatus);
    void setAdditionalStatus(uchar index, QString text, QColor color);
    // Empties every line, so nothing of the device shown before remains.
    void clearAdditionalStatus();

private:
    Ui::AdditionalStatusDialog *ui;
    std::array<QLabel *, kLines> statusLabels{};
};
