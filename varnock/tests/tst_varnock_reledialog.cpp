/*
 * Exercises the ReleConfig dialog, which reads, edits and writes the events, addresses and models
 * of eight relays with eight records each. The test plays the coordinator: request signals are
 * logged and answered from its own tables through queued calls, and the dialog sends the next
 * request only after an answer. Edits are made through the real lists and buttons, then checked
 * both in the lists and in configuration(). Silencing or refusing the answers halfway shows how an
 * interrupted transfer ends. The tables, logs and handlers are rebuilt before each test, since one
 * object serves them all.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "varnock/link/linkrecords.h"
#include "varnock/ui/releconfig.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::ScriptedDialogs;

namespace {
constexpr int kWaitMs = 5000;

// The 64 record bytes of a record with an event, the addresses and the models given.
eventScriptInfo_t script(quint8 event, const QList<int> &addresses = {}, const QList<int> &models = {})
{
    eventScriptInfo_t s;
    s.event = event;
    for (int a : addresses)
        s.setAddress(a);
    for (int m : models)
        s.setModel(m);
    return s;
}

// One write request as it was received. The record is kept as bytes so that masks and reserved
// bytes are compared along with the event.
struct Write
{
    int rele;
    int config;
    int event;
    QByteArray record;
};
} // namespace

// The relay dialog against a coordinator played by the test: requests are
// answered from the test's own tables, one at a time, as the command layer does.
class TestReleDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReleConfig> dialog;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // What the coordinator holds.
    eventScriptInfo_t stored[8][8];
    // One byte for each relay. Bit 0 is the inversion shown by the check box; the dialog must hand
    // the other bits back as it got them.
    quint8 config[8] = {};
    // Requests in order of arrival, as relay and record, both counted from 0.
    QList<QPair<int, int>> reads;
    QList<Write> writes;
    // While false, requests are still logged but get no answer, which lets the dialog run into its
    // timeout.
    bool answering = true;

    // Looks a widget or action up by its object name. A missing one ends the whole run with its
    // name, since every later step would dereference null.
    template <class T> T *child(const char *name) const
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QListWidget *list(const char *name) const { return child<QListWidget>(name); }
    static QStringList texts(const QListWidget *w)
    {
        QStringList t;
        for (int i = 0; i < w->count(); ++i)
            t << w->item(i)->text();
        return t;
    }
    QAction *action(const char *name) const { return child<QAction>(name); }
    // Reads the whole configuration and waits for the dialog to show.
    void readAll()
    {
        // The dialog shows itself through a queued call after the last answer, so an idle sequence
        // alone could be seen too early. Visibility alone would pass at once if the dialog were
        // already open from an earlier read.
        action("readAction")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible() && dialog->sequence() == ReleConfig::Sequence::None, kWaitMs);
    }
    // Makes exactly one row both selected and current. The Select flag adds the row to the
    // selection without toggling it off again.
    void selectRow(QListWidget *w, int row)
    {
        w->clearSelection();
        w->item(row)->setSelected(true);
        w->setCurrentRow(row, QItemSelectionModel::Select);
    }
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is emitted by hand to reach the dialog's slot.
    void chooseRele(int index)
    {
        auto *box = child<QComboBox>("selectReleBox");
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

private slots:
    // The answers pass an eventScriptInfo_t by queued call, which needs the registered type. The
    // small screen applies to all tests and makes the fitting of the texts a strict check.
    void initTestCase()
    {
        registerLinkRecords();
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
    }

    void init()
    {
        // Qt Test runs all functions on one object, so whatever an earlier test stored has to be
        // cleared here.
        for (auto &r : stored)
            for (auto &s : r)
                s = eventScriptInfo_t();
        std::fill(std::begin(config), std::end(config), 0);
        reads.clear();
        writes.clear();
        answering = true;
        // Created before the dialog, so that a message raised at any point of the dialog's life
        // meets the scripted answers and not a real, blocking box.
        dialogs = std::make_unique<ScriptedDialogs>();
        dialog = std::make_unique<ReleConfig>();
        // The dialog does not show, close or disable itself; it asks its owner by signal. These
        // four connections play that owner, and without them readAll would wait in vain.
        connect(dialog.get(), &ReleConfig::readyToStart, dialog.get(), &QWidget::show, Qt::QueuedConnection);
        connect(dialog.get(), &ReleConfig::finishReleConfig, dialog.get(), &QWidget::close);
        connect(dialog.get(), &ReleConfig::setMeDisable, dialog.get(), [this] { dialog->setEnabled(false); });
        connect(dialog.get(), &ReleConfig::setMeEnable, dialog.get(), [this] { dialog->setEnabled(true); });
        // The answer is queued, so the dialog's emit returns before the answer arrives, as with a
        // real link. The argument is copied when the request comes in; a later change to the table
        // does not affect an answer on its way.
        connect(dialog.get(), &ReleConfig::getReleConfig, this, [this](uchar r, uchar e) {
            reads.append({r, e});
            if (answering)
                QMetaObject::invokeMethod(dialog.get(), "recReleConfig", Qt::QueuedConnection, Q_ARG(uchar, config[r]),
                                          Q_ARG(eventScriptInfo_t, stored[r][e]));
        });
        connect(dialog.get(), &ReleConfig::writeReleConfig, this,
                [this](uchar r, uchar c, uchar e, eventScriptInfo_t s) {
                    // Logged even when unanswered; the tables change only for an answered write,
                    // so they show exactly what the coordinator would have accepted.
                    writes.append({r, c, e, recordBytes(s)});
                    if (!answering)
                        return;
                    config[r] = c;
                    stored[r][e] = s;
                    QMetaObject::invokeMethod(dialog.get(), "doneWriteReleConfig", Qt::QueuedConnection);
                });
    }
    // The dialog goes first, because it may still raise a message that needs the scripted dialogs.
    void cleanup()
    {
        dialog.reset();
        dialogs.reset();
    }

    void formAndMenus()
    {
        QCOMPARE(dialog->objectName(), QStringLiteral("ReleConfig"));
        QCOMPARE(dialog->minimumSize(), QSize(900, 500));
        auto *box = child<QComboBox>("selectReleBox");
        QCOMPARE(box->count(), 8);
        QCOMPARE(box->itemText(0), QStringLiteral("RELAY 1"));
        QCOMPARE(box->itemText(7), QStringLiteral("RELAY 8"));
        QCOMPARE(action("readAction")->text(), QStringLiteral("Считать"));
        QCOMPARE(action("writeAction")->text(), QStringLiteral("Записать"));
        QCOMPARE(action("defaultAction")->text(), QStringLiteral("Заводские настройки"));
        QCOMPARE(list("eventListWidget")->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list("selectEventListWidget")->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list("addressListWidget")->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list("selectModelListWidget")->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!dialog->isVisible());
        QVERIFY(reads.isEmpty()); // nothing is read before it is asked

        // The signals, then the slots, in their documented order.
        const QMetaObject *meta = dialog->metaObject();
        // The order is part of the check: moc numbers a class's signals first and then its slots,
        // each in order of declaration. Moving or inserting a declaration in the dialog makes this
        // list fail.
        const QList<QByteArray> names{
            "getReleConfig", "writeReleConfig", "readyToStart", "startFastWorkConnection", "finishReleConfig",
            "setMeDisable", "setMeEnable", "initReadReleConfig", "recReleConfig", "setDefaultConfig",
            "initWriteConfig", "doneWriteReleConfig", "SelectEventSlot", "selectReleBox_activated",
            "inversionCheckBoxChanged", "AddingEvent", "DeleteEvent", "ReInitEventList", "AddSelectAddress",
            "DelSelectAddress", "ReInitAddressList", "AddSelectModel", "DelSelectModel", "ReInitModelList"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(meta->method(meta->methodOffset() + i).name(), names.at(i));
        // Seven signals come first, so index 6 is setMeEnable, the last of them, and index 7 is
        // initReadReleConfig, the first slot.
        QCOMPARE(meta->method(meta->methodOffset() + 6).methodType(), QMetaMethod::Signal);
        QCOMPARE(meta->method(meta->methodOffset() + 7).methodType(), QMetaMethod::Slot);
    }

    // Follows one full read: the order of the requests, the locking of the dialog meanwhile and
    // the way two differently filled relays are shown.
    void readSendsSixtyFourRequestsThenShows()
    {
        // Bit 0 is the inversion; bit 7 has no control in the dialog and serves to show that it
        // survives an edit.
        config[2] = 0x81;
        stored[2][3] = script(23, {1, 250}, {0, 21});
        stored[0][1] = script(41, {7}, {3});
        QSignalSpy fast(dialog.get(), &ReleConfig::startFastWorkConnection);
        QSignalSpy ready(dialog.get(), &ReleConfig::readyToStart);
        action("readAction")->trigger();
        // The lock is already in place when trigger() returns, before any answer was processed, so
        // the user cannot edit during the read.
        QVERIFY(!dialog->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kWaitMs);
        QList<QPair<int, int>> expected;
        for (int r = 0; r < 8; ++r)
            for (int e = 0; e < 8; ++e)
                expected.append({r, e});
        QCOMPARE(reads, expected);
        // The signal is sent anew for each request, not once for the whole read.
        QCOMPARE(fast.size(), 64);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), kWaitMs);
        QVERIFY(dialog->isEnabled());
        QCOMPARE(child<QComboBox>("selectReleBox")->currentIndex(), 0);
        // The only event of relay 1 lies in record 1, not record 0; it is listed and made current
        // all the same, and its filters fill the other lists.
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("Тревога")});
        QCOMPARE(list("selectEventListWidget")->currentRow(), 0);
        QCOMPARE(texts(list("selectAddressListWidget")), QStringList{QStringLiteral("Адрес 7")});
        QCOMPARE(texts(list("selectModelListWidget")), QStringList{QStringLiteral("Grelt-А(3)")});
        // What is chosen leaves the list of what is available: 58 known events less one, 250
        // addresses less one, and the 22 models 0 to 21 less one.
        QCOMPARE(list("eventListWidget")->count(), 57);
        QCOMPARE(list("addressListWidget")->count(), 249);
        QCOMPARE(list("modelListWidget")->count(), 21);

        // Relay index 2 holds the second prepared record, with the lowest and highest address and
        // the lowest and highest model on offer.
        chooseRele(2);
        QVERIFY(child<QCheckBox>("inversionCheckBox")->isChecked());
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("Пожар")});
        QCOMPARE(texts(list("selectAddressListWidget")),
                 (QStringList{QStringLiteral("Адрес 1"), QStringLiteral("Адрес 250")}));
        QCOMPARE(texts(list("selectModelListWidget")),
                 (QStringList{QStringLiteral("Координатор"), QStringLiteral("ИДВ Murmex-5(21)")}));
        // The check box changes bit 0 of that relay alone.
        child<QCheckBox>("inversionCheckBox")->setChecked(false);
        // 0x81 without bit 0 is 0x80, so bit 7 is preserved.
        QCOMPARE(int(dialog->configuration().outputConfig[2]), 0x80);
        QCOMPARE(int(dialog->configuration().outputConfig[0]), 0);
    }

    void emptyRelayShowsAllEvents()
    {
        readAll();
        chooseRele(5);
        // With no event used, all 58 known ones are on offer.
        QCOMPARE(list("eventListWidget")->count(), 58);
        QCOMPARE(list("eventListWidget")->item(0)->text(), QStringLiteral("Доступ"));
        QCOMPARE(list("eventListWidget")->item(12)->text(), QStringLiteral("Неисправность в канале 8"));
        QCOMPARE(list("eventListWidget")->item(50)->text(), QStringLiteral("(ПАМ)Тревога в канале 1"));
        QCOMPARE(list("eventListWidget")->item(57)->text(), QStringLiteral("(ПАМ)Тревога в канале 8"));
        QCOMPARE(list("selectEventListWidget")->count(), 0);
        // Addresses and models belong to an event. Without one, even the lists of available
        // entries stay empty, so there is nothing to add to no record.
        QCOMPARE(list("addressListWidget")->count(), 0);
        QCOMPARE(list("selectModelListWidget")->count(), 0);
        QCOMPARE(list("modelListWidget")->count(), 0);
    }

    // Records 0 and 2 are in use, so the gap at record 1 must be filled first, and the existing
    // records must not move.
    void addedEventTakesTheFirstFreeRecord()
    {
        stored[1][0] = script(5, {3}, {1});
        stored[1][2] = script(23, {4}, {2});
        stored[1][1].addressMask[0] = 0xFF; // left from an earlier use
        readAll();
        chooseRele(1);
        QCOMPARE(texts(list("selectEventListWidget")),
                 (QStringList{QStringLiteral("Неисправность"), QStringLiteral("Пожар")}));
        // Two of the 58 events are in use and missing from the list, so the last row is found by
        // count and not by a fixed number.
        selectRow(list("eventListWidget"), list("eventListWidget")->count() - 1); // "(ПАМ)Тревога в канале 8"
        child<QPushButton>("addEventButton")->click();
        QCOMPARE(texts(list("selectEventListWidget")),
                 (QStringList{QStringLiteral("Неисправность"), QStringLiteral("Пожар"),
                              QStringLiteral("(ПАМ)Тревога в канале 8")}));
        // The new event is shown in row 2 but stored in record 1: a row of this list is not a
        // record number.
        QCOMPARE(list("selectEventListWidget")->currentRow(), 2);
        const eventScriptInfo_t added = dialog->configuration().scripts[1][1];
        QCOMPARE(int(added.event), 58);
        // 40 bytes are the 32 of the address mask and the 8 of the model mask. The leftover 0xFF
        // must be gone, or the new event would react to addresses 1 to 8 unasked.
        QCOMPARE(recordBytes(added).mid(1, 40), QByteArray(40, '\0'));
        QCOMPARE(list("selectAddressListWidget")->count(), 0);
        // With the mask empty, all 250 addresses are on offer again.
        QCOMPARE(list("addressListWidget")->count(), 250);
        QCOMPARE(list("selectModelListWidget")->count(), 0);
        QCOMPARE(int(dialog->configuration().scripts[1][2].event), 23);
    }

    void eightEventsDisableAdding()
    {
        // Events 10 to 16 fill records 0 to 6, leaving just record 7 free.
        for (int e = 0; e < 7; ++e)
            stored[4][e] = script(quint8(10 + e));
        readAll();
        chooseRele(4);
        auto *add = child<QPushButton>("addEventButton");
        QVERIFY(add->isEnabled());
        // Code 1 is not in use, so it is the first row on offer and must end up in record 7.
        selectRow(list("eventListWidget"), 0);
        add->click();
        QCOMPARE(list("selectEventListWidget")->count(), 8);
        // All eight records are taken, so the button is locked until a deletion frees one.
        QVERIFY(!add->isEnabled());
        QCOMPARE(int(dialog->configuration().scripts[4][7].event), 1);
        selectRow(list("selectEventListWidget"), 3);
        child<QPushButton>("delEventButton")->click();
        QVERIFY(add->isEnabled());
        QCOMPARE(list("selectEventListWidget")->count(), 7);
    }

    void unknownCodeShownAndNotOfferedAfterDelete()
    {
        // Code 77 lies outside the 58 known events. It must still be shown with its number, since
        // it is what the coordinator holds.
        stored[3][0] = script(77, {9});
        readAll();
        chooseRele(3);
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("Неизвестное (77)")});
        // The unknown event takes nothing away from the list on offer, which keeps all 58 entries.
        QCOMPARE(list("eventListWidget")->count(), 58);
        selectRow(list("selectEventListWidget"), 0);
        child<QPushButton>("delEventButton")->click();
        QCOMPARE(list("selectEventListWidget")->count(), 0);
        // A deleted known event would return to this list; the unknown one must not, or there
        // would be 59 rows.
        QCOMPARE(list("eventListWidget")->count(), 58);
        for (const QString &t : texts(list("eventListWidget")))
            QVERIFY(!t.contains(QStringLiteral("Неизвестное")));
        // Deleting the last event empties the four filter lists.
        QCOMPARE(list("selectAddressListWidget")->count(), 0);
        QCOMPARE(list("addressListWidget")->count(), 0);
        QCOMPARE(list("selectModelListWidget")->count(), 0);
        QCOMPARE(list("modelListWidget")->count(), 0);
        // Adding after it still takes a known code and maps rows to codes.
        selectRow(list("eventListWidget"), 2);
        child<QPushButton>("addEventButton")->click();
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("Потеря связи")});
    }

    void movingSeveralAddressesKeepsOrder()
    {
        // With 10 and 40 taken, the available list has 248 rows and rows no longer equal address
        // minus one. From row 9 on it skips 10, so row 31 is address 33.
        stored[0][0] = script(1, {10, 40});
        readAll();
        auto *available = list("addressListWidget");
        available->clearSelection();
        // Selected from the highest to the lowest, so that an order taken from the selection
        // instead of the address would show.
        for (int row : {31, 4, 0}) // addresses 33, 5 and 1 in the available list
            available->item(row)->setSelected(true);
        QCOMPARE(available->item(31)->text(), QStringLiteral("Адрес 33"));
        child<QPushButton>("addAddressButton")->click();
        QCOMPARE(texts(list("selectAddressListWidget")),
                 (QStringList{QStringLiteral("Адрес 1"), QStringLiteral("Адрес 5"), QStringLiteral("Адрес 10"),
                              QStringLiteral("Адрес 33"), QStringLiteral("Адрес 40")}));
        // 248 rows less the three that were moved.
        QCOMPARE(available->count(), 245);
        const eventScriptInfo_t s = dialog->configuration().scripts[0][0];
        for (int a : {1, 5, 10, 33, 40})
            QVERIFY(s.hasAddress(a));
        QVERIFY(!s.hasAddress(2));

        auto *chosen = list("selectAddressListWidget");
        chosen->clearSelection();
        // Rows 0 and 4 of the chosen list are addresses 1 and 40, the two ends. Removing the first
        // must not shift the choice of the second.
        chosen->item(0)->setSelected(true);
        chosen->item(4)->setSelected(true);
        child<QPushButton>("delAddressButton")->click();
        QCOMPARE(texts(chosen), (QStringList{QStringLiteral("Адрес 5"), QStringLiteral("Адрес 10"), QStringLiteral("Адрес 33")}));
        // A removed address goes back to its sorted place, not to the end of the list.
        QCOMPARE(available->item(0)->text(), QStringLiteral("Адрес 1"));
        QVERIFY(!dialog->configuration().scripts[0][0].hasAddress(40));

        auto *models = list("modelListWidget");
        models->clearSelection();
        // No model is chosen yet, so the row equals the model number here. The higher one is
        // selected first and must still be listed last.
        models->item(21)->setSelected(true);
        models->item(0)->setSelected(true);
        child<QPushButton>("addModelButton")->click();
        QCOMPARE(texts(list("selectModelListWidget")),
                 (QStringList{QStringLiteral("Координатор"), QStringLiteral("ИДВ Murmex-5(21)")}));
        QVERIFY(dialog->configuration().scripts[0][0].hasModel(21));
    }

    void unusedMaskBitsClearedOnlyWhenShown()
    {
        stored[0][0] = script(1, {250});
        // Replaces the byte that setAddress filled: 0xFE has bits 1 to 7 set and leaves out bit 0,
        // which is address 249.
        stored[0][0].addressMask[31] = 0xFE; // 250 and the bits of 251..256
        stored[0][0].modelMask[7] = 0x80;     // model 63
        stored[6][4] = stored[0][0];          // never shown
        const QByteArray untouched = recordBytes(stored[6][4]);
        readAll();
        const relayConfiguration_t c = dialog->configuration();
        // Relay 1 with its first event is shown as soon as the read ends, and showing it trims the
        // masks: of 0xFE only bit 1, address 250, is left, and model 63 goes as well.
        QCOMPARE(int(c.scripts[0][0].addressMask[31]), 0x02);
        QCOMPARE(int(c.scripts[0][0].modelMask[7]), 0);
        action("writeAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(writes.size(), 64, kWaitMs);
        // Writes come in the order relay * 8 + record, so relay 6, record 4 is number 52. It was
        // not displayed and goes back byte for byte, stray bits included.
        QCOMPARE(writes.at(6 * 8 + 4).record, untouched);
        QCOMPARE(writes.at(0).record.mid(1, 32), QByteArray(31, '\0') + QByteArray(1, char(0x02)));
    }

    void writeSendsAllRecordsAndCloses()
    {
        stored[2][5] = script(3, {1});
        // Without an event the masks mean nothing, so the dialog is expected to send such a record
        // as 64 zero bytes.
        stored[2][6].addressMask[3] = 0x55; // an empty record with leftovers
        stored[2][6].reserved[2] = 0x11;
        config[5] = 0x40;
        readAll();
        QSignalSpy finished(dialog.get(), &ReleConfig::finishReleConfig);
        action("writeAction")->trigger();
        QVERIFY(!dialog->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
        QCOMPARE(writes.size(), 64);
        // All 64 records are written, whether changed or not, relay by relay in the same order as
        // they are read.
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(writes.at(i).rele, i / 8);
            QCOMPARE(writes.at(i).event, i % 8);
        }
        QCOMPARE(writes.at(2 * 8 + 6).record, QByteArray(64, '\0'));
        QCOMPARE(writes.at(2 * 8 + 5).record, recordBytes(script(3, {1})));
        // The relay's configuration byte goes out with its records, here record 3 of relay 5, and
        // 0x40 is passed through unchanged.
        QCOMPARE(writes.at(5 * 8 + 3).config, 0x40);
        // The close was connected in init, before the spy, so it has already run when the spy
        // counts the signal.
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->isEnabled());
    }

    void factorySettingsThenWrite()
    {
        // An event where the factory set has none, to show that the defaults replace the whole
        // configuration and do not merely add to it.
        stored[7][7] = script(9, {1});
        readAll();
        action("defaultAction")->trigger();
        QVERIFY(writes.isEmpty()); // local only
        // Relay 1 is still the selected one, and its lists change at once to its only factory
        // event, code 42.
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("Тревога в канале 1")});
        QCOMPARE(texts(list("selectModelListWidget")),
                 (QStringList{QStringLiteral("Grelt-А(3)"), QStringLiteral("ПДВ Murmex-5(16)"),
                              QStringLiteral("ИДВ Murmex-5(21)")}));
        QCOMPARE(list("selectAddressListWidget")->count(), 250);
        action("writeAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(writes.size(), 64, kWaitMs);
        // The last write is logged before its answer is processed, so the closing of the dialog
        // has to be awaited separately.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), kWaitMs);
        const relayConfiguration_t defaults = relayConfiguration_t::factoryDefaults();
        for (int r = 0; r < 8; ++r) {
            QCOMPARE(int(config[r]), r == 7 ? 1 : 0);
            for (int e = 0; e < 8; ++e)
                QCOMPARE(recordBytes(stored[r][e]), recordBytes(defaults.scripts[r][e]));
        }
        QCOMPARE(recordBytes(stored[2][1]).mid(1, 32), QByteArray(31, char(0xFF)) + QByteArray(1, char(0x03)));
        QCOMPARE(int(stored[2][1].event), 5);
        QVERIFY(stored[2][1].hasModel(0));
        // The record filled at the start was overwritten by a blank one.
        QCOMPARE(int(stored[7][7].event), 0);
    }

    // Two ways for a read to stop: the link reports an error through stopReleConfig, or no answer
    // arrives before the timeout. Both must end in the same state and differ only in the reason
    // given.
    void refusedReadStopsWithAMessage_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("refused") << false;
        QTest::newRow("unanswered") << true;
    }
    void refusedReadStopsWithAMessage()
    {
        QFETCH(bool, timeOut);
        // The first, complete read gives the dialog earlier values, so that kept and newly read
        // ones can be told apart afterwards.
        stored[0][0] = script(1, {1});
        readAll();
        stored[0][0] = script(2, {2});
        stored[3][0] = script(5, {5});
        // Shortens the wait for an answer so that the silent case ends quickly.
        dialog->timings.answerMs = 100;
        // The answers stop after relay 1 record 2 was read.
        connect(dialog.get(), &ReleConfig::getReleConfig, this, [this, timeOut](uchar r, uchar e) {
            // Slots run in the order they were connected, so the handler from init has already
            // queued the answer for record 2 when this one turns the answers off. The silence
            // begins with the request for record 3.
            if (r == 1 && e == 2) {
                answering = false;
                if (!timeOut)
                    QMetaObject::invokeMethod(dialog.get(), "stopReleConfig", Qt::QueuedConnection,
                                              Q_ARG(QString, QStringLiteral("Ошибка: недопустимые параметры")));
            }
        });
        action("readAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->asked().size(), 1, kWaitMs);
        const QString reason = timeOut ? QStringLiteral("нет ответа") : QStringLiteral("Ошибка: недопустимые параметры");
        // Eight records of the first relay and records 0, 1 and 2 of the second make 11. The
        // refusal is queued behind the last answer, so the count is the same in both rows.
        QCOMPARE(dialogs->asked().first().text,
                 QStringLiteral("Чтение конфигурации реле остановлено: %1.\nСчитано записей: 11 из 64.").arg(reason));
        QCOMPARE(dialogs->asked().first().icon, corvalde::Dialogs::Icon::Warning);
        QVERIFY(dialog->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->sequence(), ReleConfig::Sequence::None);
        // What was read is kept and shown; what was not keeps its earlier value.
        QCOMPARE(texts(list("selectEventListWidget")), QStringList{QStringLiteral("(ПАМ)Доступ")});
        // Relay index 3 was not reached: the dialog still has the 0 of the first read, not the 5
        // now stored.
        QCOMPARE(int(dialog->configuration().scripts[3][0].event), 0);
        // A late answer changes nothing; a new read starts over and completes.
        const int asked = reads.size();
        // Without a connection type the call runs at once in the same thread, so its effect can be
        // checked on the next line. An answer taken by mistake would cause another request or fill
        // record 3 of relay index 1, where the read stopped.
        QMetaObject::invokeMethod(dialog.get(), "recReleConfig", Q_ARG(uchar, 0), Q_ARG(eventScriptInfo_t, script(7)));
        QCOMPARE(reads.size(), asked);
        QCOMPARE(int(dialog->configuration().scripts[1][3].event), 0);
        answering = true;
        dialog->timings.answerMs = 5000;
        // Removes both handlers. The second would turn the answers off again at the same record,
        // so a single one that keeps answering takes their place.
        disconnect(dialog.get(), &ReleConfig::getReleConfig, this, nullptr);
        connect(dialog.get(), &ReleConfig::getReleConfig, this, [this](uchar r, uchar e) {
            QMetaObject::invokeMethod(dialog.get(), "recReleConfig", Qt::QueuedConnection, Q_ARG(uchar, config[r]),
                                      Q_ARG(eventScriptInfo_t, stored[r][e]));
        });
        // Created only now, so it counts the completion of the new read and not that of the first.
        QSignalSpy ready(dialog.get(), &ReleConfig::readyToStart);
        action("readAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kWaitMs);
        QCOMPARE(int(dialog->configuration().scripts[3][0].event), 5);
    }

    // The write counterpart: what was acknowledged before the silence stays with the coordinator,
    // and the dialog stays open for another attempt.
    void stoppedWriteKeepsWhatWasWritten()
    {
        readAll();
        action("defaultAction")->trigger();
        dialog->timings.answerMs = 100;
        // Runs after the handler from init, so record 7 of relay index 1 is still stored and
        // acknowledged. Two full relays make the 16 records of the message.
        connect(dialog.get(), &ReleConfig::writeReleConfig, this, [this](uchar r, uchar, uchar e, eventScriptInfo_t) {
            if (r == 1 && e == 7)
                answering = false;
        }, Qt::DirectConnection);
        action("writeAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->asked().size(), 1, kWaitMs);
        QCOMPARE(dialogs->asked().first().text,
                 QStringLiteral("Запись конфигурации реле остановлена: нет ответа.\nЗаписано записей: 16 из 64."));
        QVERIFY(dialog->isEnabled());
        QVERIFY(dialog->isVisible());
        // 43 is the factory event of the last relay written; the next relay would have received
        // event 3 and still has 0.
        QCOMPARE(int(stored[1][0].event), 43);
        QCOMPARE(int(stored[2][0].event), 0);
        // Written again, it completes.
        answering = true;
        // Takes away the handler that stops the answers along with the one from init, and connects
        // one that accepts all records.
        disconnect(dialog.get(), &ReleConfig::writeReleConfig, this, nullptr);
        connect(dialog.get(), &ReleConfig::writeReleConfig, this, [this](uchar r, uchar c, uchar e, eventScriptInfo_t s) {
            config[r] = c;
            stored[r][e] = s;
            QMetaObject::invokeMethod(dialog.get(), "doneWriteReleConfig", Qt::QueuedConnection);
        });
        action("writeAction")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), kWaitMs);
        // The second attempt begins again with the first record and gets past the point where the
        // first one stopped.
        QCOMPARE(int(stored[2][0].event), 3);
        // Still the one message of the stopped write; the successful one adds none.
        QCOMPARE(dialogs->asked().size(), 1);
    }

    void textsAreReadable()
    {
        // Fills the chosen lists with an entry each, so that their texts are laid out and measured
        // too.
        stored[0][0] = script(33, {1}, {14});
        readAll();
        const QStringList clipped = corvalde::testing::clippedTexts(dialog.get());
        // On failure the message lists the clipped texts, one to a line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

// The program's own font setup is passed in, since whether a text is clipped depends on the font.
CORVALDE_PROGRAM_TEST_MAIN(TestReleDialog, setVarnockApplicationFont)
#include "tst_varnock_reledialog.moc"
