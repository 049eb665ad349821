/*
 * Drives the scheme's item delegates the way a user would, with clicks, keys and modal dialogs,
 * and then checks what ended up in the model. Most delegate tests put a delegate into a Table,
 * start an edit and compare the cell afterwards; the zones editor, node texts and icon import are
 * also called directly, without a view. Dialog tests read their results straight after edit(), so
 * they rely on the dialog running inside that call. whenModal() must therefore be armed before
 * edit(), because its timer has to fire while the dialog holds control.
 */
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/gui/channelclasscomboboxdelegate.h"
#include "schemix/scheme/gui/colordelegate.h"
#include "schemix/scheme/gui/comboboxdelegate.h"
#include "schemix/scheme/gui/comboboxmodeldelegate.h"
#include "schemix/scheme/gui/importicondelegate.h"
#include "schemix/scheme/gui/nodeiddelegate.h"
#include "schemix/scheme/gui/terminalzonesdelegate.h"
#include "schemix/scheme/gui/terminalzoneseditor.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "schemix/editor/mainwindow.h"

using namespace cc;
using namespace cc::gui;
using corvalde::testing::TempFolder;
using corvalde::testing::settle;

namespace {
// Role under which the tests store a row's DeviceId. The zones delegate is told the same role
// through setDeviceIdRole(), and the two must agree or it finds no id.
constexpr int kDeviceIdRole = Qt::UserRole + 2;

// Runs action on the modal dialog of that name once it shows. A dialog that
// never matches, or that the action leaves open, is rejected after a while
// so that the test fails instead of hanging.
void whenModal(const QString &name, const std::function<void(QDialog *)> &action)
{
    // Owned by the application because the watcher outlives this call; it does its work later,
    // from whichever event loop is then running, including the dialog's own.
    auto *timer = new QTimer(qApp);
    // The clock and the flag are shared pointers so that the non-mutable lambda can change them
    // and they live as long as the connection does.
    auto clock = std::make_shared<QElapsedTimer>();
    auto done = std::make_shared<bool>(false);
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, name, action, clock, done] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!*done && dialog && dialog->isVisible() && dialog->objectName() == name) {
            *done = true;
            // Gives the dialog a fresh five seconds to close after the action began, however long
            // it took to appear.
            clock->restart();
            action(dialog);
        } else if (clock->elapsed() > 5000 || (*done && !dialog)) {
            timer->stop();
            // Deferred deletion, because this code runs inside the timer's own timeout signal.
            timer->deleteLater();
            if (dialog)
                dialog->reject();
        }
    });
    timer->start(10);
}

// A one-column table over its own model, shown.
struct Table
{
    // Takes over the delegate, which must be created with new.
    explicit Table(QAbstractItemDelegate *delegate, int rows = 1)
        : model(rows, 1)
    {
        view.setModel(&model);
        // setItemDelegate() does not take ownership, so the parent is what gets the delegate
        // deleted, together with the view.
        delegate->setParent(&view);
        view.setItemDelegate(delegate);
        view.resize(400, 300);
        view.show();
    }
    QModelIndex index(int row = 0) const { return model.index(row, 0); }
    void doubleClick(int row = 0)
    {
        // visualRect() is in viewport coordinates, so the clicks go to the viewport and not to the
        // view itself.
        const QPoint centre = view.visualRect(index(row)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    // Starts an edit and waits for the list to pop up. Nothing here opens the list, so the
    // delegate has to do that itself. Returns null if no combo box was created or if its list
    // stays hidden until the wait times out, so callers check the result before using it.
    QComboBox *openDropDown(int row = 0)
    {
        view.edit(index(row));
        auto *combo = view.findChild<QComboBox *>();
        if (combo && !QTest::qWaitFor([combo] { return combo->view()->isVisible(); }))
            return nullptr;
        return combo;
    }

    // The editors the view shows (direct children of its viewport).
    QList<QWidget *> editors() const
    {
        // Restricted to direct children so that the inner parts of an editor, such as a spin box's
        // line edit, are not counted as editors.
        return view.viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Escape, as a user ends an edit the dialog left open.
    bool closeEditors()
    {
        for (QWidget *editor : editors())
            QTest::keyClick(editor, Qt::Key_Escape);
        // The view disposes of a closed editor through deleteLater(), so it disappears only once
        // events are processed.
        return QTest::qWaitFor([this] { return editors().isEmpty(); });
    }

    // Declared before the view so that it is destroyed after it; the view and its delegate do not
    // outlive the model they use.
    QStandardItemModel model;
    QTableView view;
};

// Picks the entry after the current one in the open list, as a user would.
void chooseNext(QComboBox *combo)
{
    // The keys go to the list and not to the combo box, since the open popup is what takes the
    // input. With the first entry current, Down and Return pick the second.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

void setDeviceId(QStandardItemModel &model, int row, const DeviceId &id)
{
    model.setData(model.index(row, 0), QVariant::fromValue(id), kDeviceIdRole);
}
} // namespace

// QTest runs the private slots as tests in the order they are declared. zonesEditor_data() is not
// a test itself but supplies the rows for zonesEditor(), which runs once per row.
class TestSchemixDelegates : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the tests, so they all work on the small screen; if it fails, QTest does not go
    // on to them.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // A double click flips a boolean cell in place, without an editor.
    void booleanToggle()
    {
        Table table(createBooleanComboBoxDelegate());
        table.model.setData(table.index(), true);
        table.doubleClick();
        QCOMPARE(table.model.data(table.index()), QVariant(false));
        table.doubleClick();
        QCOMPARE(table.model.data(table.index()), QVariant(true));
        // A value that is neither true nor false becomes true on the double click.
        table.model.setData(table.index(), QStringLiteral("maybe"));
        table.doubleClick();
        QCOMPARE(table.model.data(table.index()), QVariant(true));
        QVERIFY(!table.view.findChild<QComboBox *>()); // no editor opened

        // Toggling needs two values to flip between. With three items the double click opens the
        // drop-down even though toggling is on, and the cell keeps its 1 until something is
        // chosen.
        auto *three = new ComboBoxDelegate;
        three->setItems({{"A", QIcon(), 1}, {"B", QIcon(), 2}, {"C", QIcon(), 3}});
        three->setToggleOnDoubleClick(true);
        Table other(three);
        other.model.setData(other.index(), 1);
        other.doubleClick();
        QTRY_VERIFY(other.view.findChild<QComboBox *>());
        QCOMPARE(other.model.data(other.index()), QVariant(1));
    }

    // The value is compared right after the key press, without waiting, so the commit must happen
    // as the entry is chosen. Only the removal of the editor may come later.
    void dropDownsCommitAtOnce()
    {
        auto *fixed = new ComboBoxDelegate;
        fixed->setItems({{"one", QIcon(), 1}, {"two", QIcon(), 2}, {"three", QIcon(), 3}});
        Table table(fixed);
        table.model.setData(table.index(), QStringLiteral("one"));
        QComboBox *combo = table.openDropDown();
        QVERIFY(combo);
        QCOMPARE(comboTexts(combo), QStringList({"one", "two", "three"}));
        chooseNext(combo);
        // The item's data is stored, not its text: Down moves from "one" to "two", whose data is
        // 2.
        QCOMPARE(table.model.data(table.index()), QVariant(2));
        QTRY_VERIFY(!table.view.findChild<QComboBox *>());

        // Declared before its table so that it outlives the delegate that is given a pointer to
        // it.
        QStringListModel ids({"Zone", "Battery", "Tamper"});
        auto *byModel = new ComboBoxModelDelegate;
        byModel->setModel(&ids);
        byModel->setDataRole(Qt::DisplayRole);
        Table models(byModel);
        models.model.setData(models.index(), QStringLiteral("Zone"));
        combo = models.openDropDown();
        QVERIFY(combo);
        QCOMPARE(comboTexts(combo), ids.stringList());
        chooseNext(combo);
        QCOMPARE(models.model.data(models.index()), QVariant(QStringLiteral("Battery")));
        QTRY_VERIFY(!models.view.findChild<QComboBox *>());
        // The choice is written to the table's model; the list that supplies the entries must stay
        // as it was.
        QCOMPARE(ids.stringList(), QStringList({"Zone", "Battery", "Tamper"}));
    }

    void channelClasses()
    {
        Table table(new ChannelClassComboBoxDelegate);
        table.model.setData(table.index(), QStringLiteral("System"));
        QComboBox *combo = table.openDropDown();
        QVERIFY(combo);
        QCOMPARE(comboTexts(combo), QStringList({"System", "Security", "Executive", "Interface", "Analog"}));
        // The classes lie 0x10 apart in list order: System is 0x00, Security 0x10, and so on up to
        // Analog at 0x40.
        for (int i = 0; i < combo->count(); ++i)
            QCOMPARE(combo->itemData(i), QVariant::fromValue(DeviceType(0x10 * i)));
        chooseNext(combo);
        const QVariant written = table.model.data(table.index(), Qt::EditRole);
        // The type is checked apart from the number, because a plain int 16 in the cell would pass
        // the value check below.
        QCOMPARE(written.userType(), qMetaTypeId<DeviceType>());
        QCOMPARE(int(written.value<DeviceType>()), 0x10);
    }

    // Each delegate is handed a widget that is not its own kind of editor and must leave the cell
    // alone instead of casting it blindly.
    void setModelDataWithOtherEditors()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), 5);
        QWidget notACombo;
        ComboBoxDelegate().setModelData(&notACombo, &model, model.index(0, 0));
        ChannelClassComboBoxDelegate().setModelData(&notACombo, &model, model.index(0, 0));
        ColorDelegate().setModelData(&notACombo, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(5));
    }

    void nodeIdTexts()
    {
        NodeIdDelegate delegate;
        delegate.setNodeTexts({{NodeId(QStringLiteral("4 10 3 0")), "Door"},
                               {NodeId(QStringLiteral("4 10 3 0 2")), "Dropped"},
                               {NodeId(QStringLiteral("3 10 3 0")), "Detector"}});
        const QLocale locale;
        // This id has no entry of its own, yet it shows the text of "4 10 3 0", the entry that
        // matches its first four numbers. An id without any match, such as "4 20 1 0" below, is
        // shown as its own numbers.
        QCOMPARE(delegate.displayText(QVariant::fromValue(NodeId(QStringLiteral("4 10 3 0 1"))), locale),
                 QStringLiteral("Door"));
        QCOMPARE(delegate.displayText(QVariant::fromValue(NodeId(QStringLiteral("3 10 3 0"))), locale),
                 QStringLiteral("Detector"));
        QCOMPARE(delegate.displayText(QVariant::fromValue(NodeId(QStringLiteral("4 20 1 0"))), locale),
                 QStringLiteral("4 20 1 0"));
        QCOMPARE(delegate.displayText(QStringLiteral("plain"), locale), QStringLiteral("plain"));
        delegate.setNodeTexts({{NodeId::makeDefault(), "Any"}});
        // A value that holds no NodeId counts as the default id. Without an entry for that id,
        // "plain" was shown unchanged above; with one, the entry's text replaces it.
        QCOMPARE(delegate.displayText(QStringLiteral("plain"), locale), QStringLiteral("Any"));
    }

    void zonesEditorForm()
    {
        TerminalZonesEditor editor;
        QCOMPARE(editor.objectName(), QStringLiteral("cc__gui__TerminalZonesEditor"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Dialog"));
        const QStringList labels = {"&Zones", "Zone &1", "Zone &2", "Zone &3", "Zone &4", "He&x"};
        const QStringList buddies = {"zonesNumberCombo", "zone1Combo", "zone2Combo", "zone3Combo", "zone4Combo",
                                     "zone4Combo"};
        for (int i = 0; i < labels.size(); ++i) {
            // The labels are named "label", "label_2", "label_3" and so on, so index 1 looks for
            // "label_2".
            auto *label = editor.findChild<QLabel *>(i == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(i + 1));
            QVERIFY(label);
            QCOMPARE(label->text(), labels.at(i));
            QCOMPARE(label->buddy()->objectName(), buddies.at(i));
        }
        QCOMPARE(comboTexts(editor.findChild<QComboBox *>("zonesNumberCombo")), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(comboTexts(editor.findChild<QComboBox *>("zone3Combo")), QStringList({"Logic", "Analog"}));
        auto *hex = editor.findChild<QSpinBox *>("characteristicHexSpinBox");
        QVERIFY(hex->isReadOnly() && hex->maximum() == 255 && hex->displayIntegerBase() == 16);
        QCOMPARE(editor.findChild<QPushButton *>("acceptButton")->text(), QStringLiteral("Accept"));
        QCOMPARE(editor.findChild<QPushButton *>("cancelButton")->text(), QStringLiteral("Cancel"));

        editor.show();
        // The layout has to be applied at the window's real size before clipped texts can be
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QStringList clipped = corvalde::testing::clippedTexts(&editor);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }

    // The high hex digit is the number of zones and the low four bits are the zone types, bit 0
    // for zone 1, with a set bit meaning analog. 0x25 has two zones, and its low digit 0101 makes
    // zones 1 and 3 analog: "ALal", with zones 3 and 4 disabled. Choosing index 3, four zones,
    // gives 0x45.
    void zonesEditor_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("shownZones"); // zonesNumberCombo's index
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("types"); // zone combos: L logic, A analog; lower case disabled
        QTest::addColumn<int>("chosenZones");
        QTest::addColumn<int>("result");
        QTest::newRow("0x25") << 0x25 << 1 << 0x25 << "ALal" << 3 << 0x45;
        QTest::newRow("0x00") << 0x00 << -1 << 0x00 << "llll" << 0 << 0x10;
        // Five zones do not exist, so the count is dropped: no entry is selected and 0x0F is held.
        // The type bits survive, and the zone combos stay enabled, unlike for 0x00.
        QTest::newRow("0x5F") << 0x5F << -1 << 0x0F << "AAAA" << 1 << 0x2F;
        QTest::newRow("0x4A") << 0x4A << 3 << 0x4A << "LALA" << 0 << 0x1A;
    }

    void zonesEditor()
    {
        QFETCH(int, start);
        QFETCH(int, shownZones);
        QFETCH(int, held);
        QFETCH(QString, types);
        QFETCH(int, chosenZones);
        QFETCH(int, result);
        TerminalZonesEditor editor;
        editor.setCharacteristic(quint8(start));
        auto *zones = editor.findChild<QComboBox *>("zonesNumberCombo");
        auto *hex = editor.findChild<QSpinBox *>("characteristicHexSpinBox");
        QCOMPARE(zones->currentIndex(), shownZones);
        QCOMPARE(int(editor.characteristic()), held);
        QCOMPARE(hex->value(), held);
        QString shown;
        for (int i = 1; i <= 4; ++i) {
            auto *combo = editor.findChild<QComboBox *>(QStringLiteral("zone%1Combo").arg(i));
            const QChar type = combo->currentIndex() == 1 ? 'A' : 'L';
            shown += combo->isEnabled() ? type : type.toLower();
        }
        QCOMPARE(shown, types);

        // Only the high digit changes. The type bits are kept even for zones that become disabled:
        // 0x4A cut down to one zone gives 0x1A, with the bits of zones 2 and 4 still set.
        zones->setCurrentIndex(chosenZones);
        QCOMPARE(int(editor.characteristic()), result);
        QCOMPARE(hex->text(), QString::number(result, 16));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(editor.findChild<QComboBox *>(QStringLiteral("zone%1Combo").arg(i))->isEnabled(), i <= chosenZones + 1);

        // a zone's type is its bit
        auto *zone2 = editor.findChild<QComboBox *>("zone2Combo");
        // Zone 2 is bit 0x02, so 0x45 becomes 0x47 and 0x1A becomes 0x18. The rows that choose one
        // zone show that the bit follows the combo even while it is disabled.
        const int flipped = zone2->currentIndex() == 1 ? 0 : 1;
        zone2->setCurrentIndex(flipped);
        QCOMPARE(int(editor.characteristic()), flipped ? (result | 0x02) : (result & ~0x02));
    }

    // Row 0 has a device type of 0x10 and row 1 one of 0x02, which falls in the System class. Both
    // hold 37, which is 0x25, so the different editors they get come from the DeviceId and not
    // from the value.
    void zonesDelegate()
    {
        auto *delegate = new TerminalZonesDelegate;
        delegate->setDeviceIdRole(kDeviceIdRole);
        Table table(delegate, 3);
        table.model.setData(table.index(0), 37);
        setDeviceId(table.model, 0, DeviceId(0x10, 3, 0));
        table.model.setData(table.index(1), 37);
        setDeviceId(table.model, 1, DeviceId(0x02, 3, 0));
        table.model.setData(table.index(2), 0x10); // no DeviceId: not a System row
        QCOMPARE(delegate->displayText(37, QLocale()), QStringLiteral("25"));

        // No characteristic can be -1, so the comparison after edit() fails if the dialog did not
        // appear.
        int shown = -1;
        // The dialog is found by "EditorDialog", not by the object name the form has when it is
        // created on its own.
        whenModal("EditorDialog", [&shown](QDialog *dialog) {
            shown = static_cast<TerminalZonesEditor *>(dialog)->characteristic();
            dialog->findChild<QComboBox *>("zonesNumberCombo")->setCurrentIndex(3);
            dialog->findChild<QPushButton *>("acceptButton")->click();
        });
        table.view.edit(table.index(0));
        QCOMPARE(shown, 0x25);
        QTRY_COMPARE(table.model.data(table.index(0)), QVariant(0x45));

        // Changes the count before cancelling, so a wrongly committed edit would show up as 0x15
        // instead of 0x45.
        whenModal("EditorDialog", [](QDialog *dialog) {
            dialog->findChild<QComboBox *>("zonesNumberCombo")->setCurrentIndex(0);
            dialog->findChild<QPushButton *>("cancelButton")->click();
        });
        table.view.edit(table.index(0));
        // Leaves time for a late write to arrive; comparing at once could miss it.
        settle(200);
        QCOMPARE(table.model.data(table.index(0)), QVariant(0x45));
        QVERIFY(table.closeEditors()); // the empty container stays until then
        QCOMPARE(table.model.data(table.index(0)), QVariant(0x45));

        // a System channel gets the plain editor, without the dialog
        table.view.edit(table.index(1));
        QCOMPARE(table.editors().size(), 1);
        // Qt's default editor for an int is a spin box, which shows that the delegate fell back to
        // the standard editor.
        QVERIFY(qobject_cast<QSpinBox *>(table.editors().first()));
        QVERIFY(!table.view.findChild<TerminalZonesEditor *>());
        QVERIFY(table.closeEditors());

        // Accepting without a change must write back the same 0x10, and a row without a DeviceId
        // still gets the dialog.
        int third = -1;
        whenModal("EditorDialog", [&third](QDialog *dialog) {
            third = static_cast<TerminalZonesEditor *>(dialog)->characteristic();
            dialog->findChild<QPushButton *>("acceptButton")->click();
        });
        table.view.edit(table.index(2));
        QCOMPARE(third, 0x10);
        QTRY_VERIFY(table.editors().isEmpty());
        QCOMPARE(table.model.data(table.index(2)), QVariant(0x10));
    }

    // The delegate reads and writes different roles: the dialog starts from the cell's background
    // brush, and the chosen colour is stored as a QColor under the edit role.
    void colourDialog()
    {
        Table table(new ColorDelegate);
        table.model.setData(table.index(), QBrush(Qt::red), Qt::BackgroundRole);
        QColor started;
        whenModal("Dialog", [&started](QDialog *dialog) {
            auto *colours = qobject_cast<QColorDialog *>(dialog);
            started = colours->currentColor();
            colours->setCurrentColor(Qt::blue);
            colours->accept();
        });
        table.view.edit(table.index());
        QCOMPARE(started, QColor(Qt::red));
        QTRY_COMPARE(table.model.data(table.index(), Qt::EditRole), QVariant(QColor(Qt::blue)));
    }

    void importIcon()
    {
        TempFolder temp;
        const QString icons = temp.filePath("app/profiles/garden/icons/");
        const QString source = temp.writeFile("pictures/bell.png", "first");
        // The result is the path from "profiles/" onwards, without the folders above it; this is
        // the form kept in the cells.
        QCOMPARE(importIconFile(source, icons), QStringLiteral("profiles/garden/icons/bell.png"));
        QCOMPARE(temp.readFile("app/profiles/garden/icons/bell.png"), QByteArray("first"));

        // already in the folder: stored without copying
        const QString inPlace = icons + "bell.png";
        QCOMPARE(importIconFile(inPlace, icons), QStringLiteral("profiles/garden/icons/bell.png"));
        // Source and target are the same file here, so the content check shows that importing an
        // icon onto itself does not destroy it.
        QCOMPARE(temp.readFile("app/profiles/garden/icons/bell.png"), QByteArray("first"));

        // the same name replaces the icon; a failed copy keeps it
        const QString newer = temp.writeFile("other/bell.png", "second");
        QCOMPARE(importIconFile(newer, icons), QStringLiteral("profiles/garden/icons/bell.png"));
        QCOMPARE(temp.readFile("app/profiles/garden/icons/bell.png"), QByteArray("second"));
        QCOMPARE(importIconFile(temp.filePath("other/gone.png"), icons), QString());
        QVERIFY(!QFileInfo::exists(icons + "gone.png"));
        // The target bell.png already exists at this point, so the failing copy must not cost the
        // old icon: its content has to remain "second".
        QDir().mkpath(temp.filePath("unreadable/bell.png")); // a folder cannot be copied
        QCOMPARE(importIconFile(temp.filePath("unreadable/bell.png"), icons), QString());
        QCOMPARE(temp.readFile("app/profiles/garden/icons/bell.png"), QByteArray("second"));

        // A target folder without a "profiles" part gives no path to store, so the result is
        // empty, as it is for an empty folder.
        QCOMPARE(importIconFile(source, temp.filePath("elsewhere/icons/")), QString());
        QCOMPARE(importIconFile(source, QString()), QString());
    }

    void importIconDelegate()
    {
        TempFolder temp;
        const QString icons = temp.filePath("profiles/garden/icons/");
        QVERIFY(QDir().mkpath(icons));
        const QString source = temp.writeFile("pictures/lamp.png", "lamp");
        auto *delegate = new ImportIconDelegate;
        delegate->setIconsFolder(icons);
        Table table(delegate);
        table.model.setData(table.index(), QStringLiteral("profiles/garden/icons/old.png"));

        // Cancelling the file dialog must leave the old path in place, both straight away and
        // after the leftover editor is closed with Escape.
        whenModal("FileDialog", [](QDialog *dialog) { dialog->reject(); });
        table.view.edit(table.index());
        settle(200);
        QCOMPARE(table.model.data(table.index()).toString(), QStringLiteral("profiles/garden/icons/old.png"));
        QVERIFY(table.closeEditors());
        QCOMPARE(table.model.data(table.index()).toString(), QStringLiteral("profiles/garden/icons/old.png"));

        QString folder;
        whenModal("FileDialog", [&folder, source](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            // absolutePath() has no trailing slash while the icons folder does, so one is added
            // for the comparison below.
            folder = files->directory().absolutePath() + "/";
            // typed, as selectFile leaves a focused name field alone
            files->findChild<QLineEdit *>("fileNameEdit")->setText(source);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the cast still reaches the file dialog's own version.
            static_cast<QDialog *>(files)->accept(); // QFileDialog checks the file exists
        });
        table.view.edit(table.index());
        QCOMPARE(folder, icons);
        // One accepted dialog has two effects: the file is copied into the icons folder, and the
        // cell gets the relative path instead of the source path.
        QTRY_COMPARE(table.model.data(table.index()).toString(), QStringLiteral("profiles/garden/icons/lamp.png"));
        QCOMPARE(temp.readFile("profiles/garden/icons/lamp.png"), QByteArray("lamp"));
    }
};

// The test class is defined in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// after it for the meta-object code to see the full class.
CORVALDE_PROGRAM_TEST_MAIN(TestSchemixDelegates, cc::gui::kvo::setSchemixApplicationFont)
#include "tst_schemix_delegates.moc"
