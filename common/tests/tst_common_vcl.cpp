// The VCL-like widgets: a radio group, a string grid, OnClick and OnChange
// as VCL fires them, tags, file filters, and the port settings dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSerialPort>
#include <QSignalSpy>

#include "common/serial/serialline.h"
#include "common/vcl/portsettingsdialog.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/testmain.h"

using namespace corvalde;

// Builds each widget on the stack, drives it from code or through the signal a user's action would
// send, and compares the state and call counts that result. The slots share nothing, so each can
// run alone or in any order. Within a slot the steps build on each other: counts are running
// totals, and later indices rely on what earlier calls added. The dialog slots pass a SerialLine
// in with setLine(), act on the combo boxes and look at what the dialog then returns or shows.
class TestCommonVcl : public QObject
{
    Q_OBJECT
private slots:
    void vclRadioGroup()
    {
        vcl::RadioGroup group(QStringLiteral("Интерфейс УД"), {QStringLiteral("Touch Memory"), QStringLiteral("Wiegand")});
        QSignalSpy clicks(&group, &vcl::RadioGroup::click);
        QCOMPARE(group.itemIndex(), -1);
        group.setItemIndex(1); // by code: runs the reaction
        QCOMPARE(clicks.count(), 1);
        group.setItemIndex(1); // unchanged: nothing
        QCOMPARE(clicks.count(), 1);
        // Index 1 is still selected here, so this click is a real change and brings the total to
        // 2.
        group.button(0)->click(); // by the user
        QCOMPARE(group.itemIndex(), 0);
        QCOMPARE(clicks.count(), 2);
        // Clearing the selection changes the index too, yet must not count as a click: the total
        // stays 2.
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
        QCOMPARE(clicks.count(), 2);
    }

    void vclControls()
    {
        vcl::StringGrid grid(3, 1);
        QCOMPARE(grid.rowCount(), 2); // the header and one row
        // setCells() takes the column first, while QTableWidget-style item() takes the row first:
        // (2, 0) here is item(0, 2) below.
        grid.setCells(2, 0, QStringLiteral("Зона"));
        // Row 4 lies beyond the two rows present, so the write itself grows the grid to 4 + 1 = 5
        // rows.
        grid.setCells(1, 4, QStringLiteral("ГЗ"));
        QCOMPARE(grid.item(0, 2)->text(), QStringLiteral("Зона"));
        QCOMPARE(grid.cells(1, 4), QStringLiteral("ГЗ"));
        QCOMPARE(grid.rowCount(), 5);
        QVERIFY(!(grid.item(0, 2)->flags() & Qt::ItemIsSelectable));
        // Even a request for 0 rows leaves the header and one row.
        grid.setRowCountVcl(0);
        QCOMPARE(grid.rowCount(), 2);

        QCheckBox box;
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // A local class cannot carry Q_OBJECT; the handlers are passed as member function
        // pointers, which need no moc.
        struct Counter : QObject
        {
            int clicks = 0;
            int changes = 0;
            void click() { ++clicks; }
            void change() { ++changes; }
        } counter;
        vcl::onClick(&box, &counter, &Counter::click);
        vcl::onChange(&combo, &counter, &Counter::change);
        box.setChecked(true);      // by code: runs OnClick
        box.setChecked(true);      // unchanged: nothing
        // Filling an empty combo box selects index 0, so this is a real change, and the zero count
        // below is not due to an unchanged index.
        combo.setCurrentIndex(1);  // by code: no OnChange
        QCOMPARE(counter.changes, 0);
        emit combo.activated(0);   // as the user would
        QCOMPARE(counter.changes, 1);
        QCOMPARE(counter.clicks, 1);

        vcl::setTag(&box, 3);
        QCOMPARE(vcl::tag(&box), 3);
        QCOMPARE(vcl::tag(&combo), 0);
        QCOMPARE(vcl::qtFileFilter(QStringLiteral("Firmware file (.bin)|*.bin|All files|*")),
                 QStringLiteral("Firmware file (.bin) (*.bin);;All files (*)"));
        // A filter as the forms write it, as the dialogs seam's suffix table has it.
        QCOMPARE(vcl::qtFileFilter(QStringLiteral("Configuration files (*.cfg)|*.cfg|All files (*.*)|*.*")),
                 QStringLiteral("Configuration files (*.cfg) (*.cfg);;All files (*.*) (*.*)"));
    }

    void portSettingsDialog()
    {
        vcl::PortSettingsDialog dialog;
        SerialLine line;
        line.port = QStringLiteral("/dev/pts/61");
        line.baudRate = 12345;
        line.parity = QSerialPort::EvenParity;
        line.stopBits = QSerialPort::TwoStop;
        dialog.setLine(line, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/pts/60")});
        // The line's port is not among the two offered, so it is added in front of them: three
        // entries, with "/dev/pts/60" at index 2.
        QCOMPARE(dialog.ComboBoxPort->count(), 3);
        QCOMPARE(dialog.ComboBoxPort->itemText(0), QStringLiteral("/dev/pts/61"));
        QVERIFY(dialog.line() == line);
        dialog.ComboBoxPort->setCurrentIndex(2);
        // findText() gives -1 for a missing text, which would clear the selection instead of
        // choosing a rate.
        dialog.ComboBoxBaudRate->setCurrentIndex(dialog.ComboBoxBaudRate->findText(QStringLiteral("57600")));
        dialog.ComboBoxFlowControl->setCurrentIndex(dialog.ComboBoxFlowControl->findText(QStringLiteral("Hardware")));
        const SerialLine chosen = dialog.line();
        QCOMPARE(chosen.port, QStringLiteral("/dev/pts/60"));
        QCOMPARE(chosen.baudRate, 57600);
        QCOMPARE(chosen.flowControl, QSerialPort::HardwareControl);
        // Parity was not touched after setLine(), so it must survive the other changes.
        QCOMPARE(chosen.parity, QSerialPort::EvenParity);
    }

    // A simulator's port is a long path: the dialog shows it whole.
    void portSettingsDialogShowsALongPort()
    {
        vcl::PortSettingsDialog dialog;
        SerialLine line;
        line.port = QStringLiteral("/tmp/corvalde-ports/adapter-3f9a2c");
        dialog.setLine(line, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/tmp/corvalde-ports/extender-0b1c2d")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A closed combo box shows only its current entry, so each one is selected in turn before
        // checking.
        for (int i = 0; i < dialog.ComboBoxPort->count(); ++i) {
            dialog.ComboBoxPort->setCurrentIndex(i);
            const QStringList faults = testing::clippedChoices(&dialog);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }
};

CORVALDE_TEST_MAIN(TestCommonVcl)
#include "tst_common_vcl.moc"
