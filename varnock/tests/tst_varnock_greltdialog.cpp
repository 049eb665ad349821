/*
 * Drives the dialog through its widgets and compares the record it sends, byte for byte, with the
 * expected one. Form finds the widgets by name, and saved() clicks the save button and takes the
 * record from the signal. In that record a limit is inverted against its slider (slider = 15 -
 * limit), 0x10 switches a range off, and the last byte is the angle plus 0x40 for the one-hit box.
 * The final test puts a model and a window around the dialog and follows the data from the
 * device's answer to the outgoing command.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include "testing/support/clippedtexts.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "varnock/models/greltaclass.h"
#include "varnock/tests/modelharness.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::clippedTexts;

namespace {
greltASettingsData_t record(quint8 a, quint8 b, quint8 c, quint8 d)
{
    greltASettingsData_t s;
    s.mechLimit = a;
    s.electrLimit = b;
    s.hammerLimit = c;
    s.angleLimit = d;
    return s;
}

QByteArray bytes(const greltASettingsData_t &s)
{
    // Copies the whole struct in memory order, so the comparisons with eight hex digits also fail
    // if padding or another field appears.
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof(s));
}

// The dialog's widgets by their form names.
struct Form
{
    explicit Form(const QWidget *dialog)
    {
        // The pointer passed in fixes the class that findChild searches for, so a widget that is
        // renamed or changes its class fails with its form name as the message.
        const auto get = [&](auto *&widget, const char *name) {
            widget = dialog->findChild<std::remove_reference_t<decltype(*widget)> *>(QString::fromLatin1(name));
            QVERIFY2(widget, name);
        };
        get(mechCheckBox, "mechCheckBox");
        get(electrCheckBox, "electrCheckBox");
        get(hammerCheckBox, "hammerCheckBox");
        get(oneHitCheckBox, "oneHitCheckBox");
        get(mechLimitSlider, "mechLimitSlider");
        get(electrLimitSlider, "electrLimitSlider");
        get(hammerLimitSlider, "hammerLimitSlider");
        get(angleLimitSlider, "angleLimitSlider");
        get(angleValueLabel, "angleValueLabel");
        get(NaklonGroupBox, "NaklonGroupBox");
        get(readButton, "readButton");
        get(saveButton, "saveButton");
        get(resetButton, "resetButton");
    }
    QCheckBox *mechCheckBox, *electrCheckBox, *hammerCheckBox, *oneHitCheckBox;
    QSlider *mechLimitSlider, *electrLimitSlider, *hammerLimitSlider, *angleLimitSlider;
    QLabel *angleValueLabel;
    QGroupBox *NaklonGroupBox;
    QPushButton *readButton, *saveButton, *resetButton;
};
// The record the dialog sends with "Установить".
QByteArray saved(GreltASettingsDialog &dialog)
{
    // The spy must exist before the click, as it records only what is emitted while it is
    // connected. Anything but exactly one signal gives an empty array, which equals none of the
    // expected records.
    QSignalSpy spy(&dialog, &GreltASettingsDialog::doneGreltASettingsDialog);
    Form(&dialog).saveButton->click();
    if (spy.size() != 1)
        return QByteArray();
    return bytes(spy.first().at(1).value<greltASettingsData_t>());
}
} // namespace

class TestVarnockGreltDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerLinkRecords();
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
    }

    void opensWithReceivedValues()
    {
        GreltASettingsDialog dialog;
        // 0x1F has the off bit 0x10 set, so its low part is dropped and the slider stands at 15.
        // 0x5E is 0x40 + 30: one-hit box on, angle 30°.
        dialog.openGreltASettingsDialog(9, record(0x1F, 0x0A, 0x04, 0x5E), true);
        const Form form(&dialog);
        const Form *ui = &form;
        QVERIFY(!ui->mechCheckBox->isChecked());
        QVERIFY(!ui->mechLimitSlider->isEnabled());
        QCOMPARE(ui->mechLimitSlider->value(), 15);
        QVERIFY(ui->electrCheckBox->isChecked());
        QCOMPARE(ui->electrLimitSlider->value(), 15 - 10);
        QCOMPARE(ui->hammerLimitSlider->value(), 15 - 4);
        QVERIFY(ui->oneHitCheckBox->isChecked());
        QCOMPARE(ui->angleLimitSlider->value(), 30);
        QCOMPARE(ui->angleValueLabel->text(), QStringLiteral("30°"));
        // Range 1 off at level 15 reads back as 0x10: not the received record.
        QVERIFY(ui->readButton->isEnabled());
        QCOMPARE(saved(dialog), QByteArray::fromHex("100a045e"));
    }

    void defaults()
    {
        GreltASettingsDialog dialog;
        // Limit 0 is a full slider with the range on. The record is both the reset state and the
        // received one, so neither button has anything to do.
        dialog.openGreltASettingsDialog(9, record(0, 0, 0, 5), true);
        const Form form(&dialog);
        const Form *ui = &form;
        for (QCheckBox *c : {ui->mechCheckBox, ui->electrCheckBox, ui->hammerCheckBox})
            QVERIFY(c->isChecked());
        for (QSlider *s : {ui->mechLimitSlider, ui->electrLimitSlider, ui->hammerLimitSlider}) {
            QCOMPARE(s->value(), 15);
            QVERIFY(s->isEnabled());
        }
        QCOMPARE(ui->angleValueLabel->text(), QStringLiteral("5°"));
        QVERIFY(!ui->oneHitCheckBox->isChecked());
        QVERIFY(!ui->resetButton->isEnabled());
        QVERIFY(!ui->readButton->isEnabled());
    }

    void uncheckingARange()
    {
        GreltASettingsDialog dialog;
        dialog.openGreltASettingsDialog(9, record(0, 0, 0x03, 5), true);
        const Form form(&dialog);
        const Form *ui = &form;
        // Limit 3 opened the slider at 12. Switching the range off moves it to 15 and forgets the
        // 12, so switching it on again saves 0x00 and not 0x03.
        ui->hammerCheckBox->setChecked(false);
        QCOMPARE(ui->hammerLimitSlider->value(), 15);
        QVERIFY(!ui->hammerLimitSlider->isEnabled());
        QCOMPARE(saved(dialog), QByteArray::fromHex("00001005"));
        ui->hammerCheckBox->setChecked(true);
        QVERIFY(ui->hammerLimitSlider->isEnabled());
        QCOMPARE(ui->hammerLimitSlider->value(), 15);
        QCOMPARE(saved(dialog), QByteArray::fromHex("00000005"));
    }

    void readRestores()
    {
        GreltASettingsDialog dialog;
        // Untouched, the form equals the received record, so read is disabled; reset is enabled
        // because the record is not 00 00 00 05.
        dialog.openGreltASettingsDialog(9, record(0x02, 0x03, 0x04, 0x14), true);
        const Form form(&dialog);
        const Form *ui = &form;
        QVERIFY(!ui->readButton->isEnabled());
        QVERIFY(ui->resetButton->isEnabled());
        ui->electrLimitSlider->setValue(0);
        ui->angleLimitSlider->setValue(45);
        QVERIFY(ui->readButton->isEnabled());
        // Read goes back to the record given on opening: 15 - 3 = 12 for the limit and 0x14 = 20
        // for the angle.
        ui->readButton->click();
        QCOMPARE(ui->electrLimitSlider->value(), 12);
        QCOMPARE(ui->angleLimitSlider->value(), 20);
        QVERIFY(!ui->readButton->isEnabled());
        ui->resetButton->click();
        QCOMPARE(saved(dialog), QByteArray::fromHex("00000005"));
        QVERIFY(!ui->resetButton->isEnabled());
    }

    void noTiltGroup()
    {
        GreltASettingsDialog dialog;
        // Shown first because isVisible() is false for the children of a hidden window; without
        // this the next check would pass whatever the flag did.
        dialog.show();
        dialog.openGreltASettingsDialog(4, record(0, 0, 0, 0x2A), false);
        QVERIFY(!Form(&dialog).NaklonGroupBox->isVisible());
        QSignalSpy spy(&dialog, &GreltASettingsDialog::doneGreltASettingsDialog);
        Form(&dialog).saveButton->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).value<uchar>(), uchar(4));
        // With the group hidden the angle byte still goes back as it came: 0x2A is 42° without the
        // 0x40 flag.
        QCOMPARE(bytes(spy.first().at(1).value<greltASettingsData_t>()), QByteArray::fromHex("0000002a"));
        dialog.openGreltASettingsDialog(4, record(0, 0, 0, 0x2A), true);
        QVERIFY(Form(&dialog).NaklonGroupBox->isVisible());
    }

    void layout()
    {
        GreltASettingsDialog dialog;
        QCOMPARE(dialog.size(), QSize(680, 500));
        // Equal minimum and maximum sizes keep the window from being resized, so a text that does
        // not fit would stay cut.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        dialog.openGreltASettingsDialog(9, record(0x1F, 0x0A, 0x04, 0x5E), true);
        dialog.show();
        const QStringList clipped = clippedTexts(&dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        QCOMPARE(Form(&dialog).angleLimitSlider->pageStep(), 5);
        QCOMPARE(Form(&dialog).angleLimitSlider->minimum(), 5);
        QCOMPARE(Form(&dialog).angleLimitSlider->maximum(), 45);
    }

    // The model's read answer opens the window's dialog; "Установить" writes 80 with five bytes.
    void throughModelAndWindow()
    {
        CoordWidget window(QStringLiteral("Координатор"), 1);
        GreltAclass model;
        ModelHarness h(&model);
        connect(&model, &ModelClass::openGreltASettingsDialog, &window, &CoordWidget::openGreltASettingsDialog);
        GreltASettingsDialog *dialog = window.greltASettingsDialog();
        QVERIFY(dialog);
        connect(dialog, &GreltASettingsDialog::doneGreltASettingsDialog, &model, &ModelClass::doneGreltASettingsDialog);
        connect(&model, &ModelClass::closeGreltASettingsDialog, dialog, &QWidget::close);
        // Tells the model that the dialog has closed, after which another click on save must not
        // become a command.
        connect(dialog, &QDialog::finished, &model, &ModelClass::rejectGreltASettingsDialog);

        h.registerDevice(ModelHarness::device(9, 3, 1, 0x0130));
        QVERIFY(h.feedStatus(9, QByteArray::fromHex("00000000a4") + QByteArray(10, '\0')));
        h.settingsMenu(9);
        // Without the flag a missing menu entry would leave the loop without effect and the
        // failure would show only later.
        bool chosen = false;
        for (const auto &entry : h.settingsMenus.first().actions) {
            if (entry.action && entry.action->text() == QStringLiteral("Чувств. ПК")) {
                entry.action->trigger();
                chosen = true;
            }
        }
        QVERIFY(chosen);
        structSendMessageASH_t answer;
        answer.kind = 2;
        answer.code = answer.recordCode = 81;
        answer.param = answer.recordParam = 10;
        answer.address = 9;
        // One leading byte, then the four bytes of the record.
        const QByteArray data = QByteArray::fromHex("001f0a045e");
        answer.received = quint8(data.size());
        answer.header = quint8(data.size());
        std::copy(data.constBegin(), data.constEnd(), answer.data);
        h.feedAnswer(9, answer);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес 9. Настройка чувствительности"));
        Form(dialog).resetButton->click();
        // Dropped so that the count covers only the save click: 0x10 followed by the reset record
        // 00 00 00 05.
        h.commands.clear();
        Form(dialog).saveButton->click();
        QCOMPARE(h.commands.size(), 1);
        QCOMPARE(int(h.commands.first().command.code), 80);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(h.commands.first().command.data),
                            h.commands.first().command.length),
                 QByteArray::fromHex("1000000005"));
        QVERIFY(!dialog->isVisible());
        // The dialog finished: a late result is ignored.
        Form(dialog).saveButton->click();
        QCOMPARE(h.commands.size(), 1);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestVarnockGreltDialog, setVarnockApplicationFont)
#include "tst_varnock_greltdialog.moc"
