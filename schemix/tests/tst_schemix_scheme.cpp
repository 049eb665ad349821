/*
 * Tests the data classes behind a device scheme: descriptions of properties, channels, terminals
 * and commands, the command set that finds a command by code, class or property, and the scheme
 * that holds the lists. No window or device takes part. Several cases fill a list with entries
 * that clash by id, DeviceId, code or hash key and check which of them stays, and in those cases
 * it is the first. The helpers at the top build descriptions with just the fields that such a
 * clash needs.
 */
#include "schemix/scheme/commandset.h"
#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/valuerange.h"
#include "schemix/tests/descriptionids.h"
#include "testing/support/testmain.h"

using namespace cc;

namespace {
// The coordinator flag decides whether a scheme also puts the property on its coordinator list.
PropertyDescriptionPtr prop(const QString &id, bool coordinator = false)
{
    auto p = std::make_shared<PropertyDescription>();
    p->setId(id);
    p->setCoordinatorProperty(coordinator);
    return p;
}

ChannelDescriptionPtr channel(const QString &id, const DeviceId &deviceId)
{
    auto c = std::make_shared<ChannelDescription>();
    c->setId(id);
    c->setDeviceId(deviceId);
    return c;
}

TerminalDescriptionPtr terminal(const QString &id, const DeviceId &deviceId)
{
    auto t = std::make_shared<TerminalDescription>();
    t->setId(id);
    t->setDeviceId(deviceId);
    return t;
}

// The property may be null, and the propertyId may differ from the id of the property.
// locationMatching() needs both, as either name can lead to a match.
PropertyLocation location(const PropertyDescriptionPtr &property, const QString &propertyId)
{
    PropertyLocation l;
    l.setProperty(property);
    // Set after the property, so the given id is the one that stands.
    l.propertyId = propertyId;
    return l;
}

// The system flag makes setGetters() list the command in the table of system commands too, where
// it is found by its code alone.
CommandDescription command(quint8 code, DeviceType cls, const PropertyLocations &in, const PropertyLocations &out,
                           bool system = false)
{
    CommandDescription c;
    c.setCode(code);
    c.setChannelClass(cls);
    c.setInput(in);
    c.setOutput(out);
    c.setSystem(system);
    return c;
}

} // namespace

class TestSchemixScheme : public QObject
{
    Q_OBJECT
private slots:
    void propertyDefaults()
    {
        const PropertyDescription p;
        QCOMPARE(p.id(), QStringLiteral("NewProperty"));
        QVERIFY(p.comment().isEmpty());
        QCOMPARE(int(p.type()), 0);
        QCOMPARE(p.bitLength(), 0);
        // Of the flags checked here, this is the one that starts as true.
        QVERIFY(p.logChanges());
        QVERIFY(!p.isControllable() && !p.isJoint() && !p.useInSurvey() && !p.isCoordinatorProperty()
                && !p.isBuiltIn());
    }

    void channelAndTerminal()
    {
        ChannelDescription c;
        QVERIFY(c.id().isEmpty());
        QCOMPARE(c.deviceId(), DeviceId());
        c.setDeviceId(DeviceId(0x1F, 0xFF, 0xFF));
        c.setChannelClass(0x30);
        // Only the upper half of the first byte is the class: 0x1F with class 0x30 becomes 0x3F,
        // and the lower half and the other two bytes stay.
        QCOMPARE(c.deviceId(), DeviceId(0x3F, 0xFF, 0xFF));
        QCOMPARE(int(c.channelClass()), 0x30);
        QCOMPARE(c.nodeId().type(), NodeType::Channel);
        QCOMPARE(int(c.nodeId().index()), 0xFF);

        TerminalDescription t;
        t.setChannels({channel("A", DeviceId(0x10, 3, 0)), channel("B", DeviceId(0x10, 3, 1))});
        // No DeviceId was set on the terminal; it takes that of its first channel.
        QCOMPARE(t.deviceId(), DeviceId(0x10, 3, 0));
        QVERIFY(t.hasChannelClass(0x10));
        QVERIFY(!t.hasChannelClass(0x20));
        t.addChannel(channel("C", DeviceId(0x20, 0, 0)));
        // A channel added later, even one of another class, does not change the terminal's
        // DeviceId.
        QCOMPARE(t.deviceId(), DeviceId(0x10, 3, 0));
        QCOMPARE(t.channels().size(), std::size_t(3));
        QCOMPARE(t.channelAt(2)->id(), QStringLiteral("C"));
        // An index past the end gives a null pointer, so callers have to check before they use the
        // result.
        QVERIFY(!t.channelAt(3));
        t.setChannels({});
        // Without channels the DeviceId falls back to the default one and does not keep its last
        // value.
        QCOMPARE(t.deviceId(), DeviceId());
        QVERIFY(!t.channelAt(0));
    }

    // A location matches by either of its two names, its own propertyId or the id of its property,
    // and a location without a property must not break the search.
    void locationMatching()
    {
        const auto zone = prop("Zone");
        CommandDescription c;
        c.setInput({location(nullptr, "Loose"), location(zone, "Declared")});
        QVERIFY(c.inputContains("Loose"));    // by its propertyId, no property
        QVERIFY(c.inputContains("Declared")); // by its propertyId
        QVERIFY(c.inputContains("Zone"));     // by its property's id
        QVERIFY(!c.inputContains("zone"));    // case-sensitive
        QVERIFY(!c.outputContains("Zone"));
        c.setOutput(c.input());
        QVERIFY(c.outputContains("Zone"));
        // This refers to the command's own list, so the next call gets its target as its source.
        // Emptying the target before copying would lose both entries.
        const PropertyLocations &same = c.outputRef();
        c.setOutput(same); // self-assignment keeps the content
        QCOMPARE(c.outputRef().size(), std::size_t(2));
        const CommandDescription fresh;
        QVERIFY(fresh.text().isEmpty() && fresh.channelClass() == 0 && fresh.code() == 0 && !fresh.isSystem());
        QVERIFY(fresh.inputRef().empty() && fresh.outputRef().empty());
    }

    // A lookup that fails returns a reference to the one shared emptyCommand() instead of a null
    // pointer. Callers recognise it by its address, which is why the checks compare addresses.
    void commandSetLookups()
    {
        const auto a = prop("A");
        const auto b = prop("B");
        CommandSet set;
        set.setGetters({command(0x61, 0x10, {}, {location(a, "A")}), command(0x62, 0x10, {}, {location(a, "A")}),
                        command(0x63, 0x20, {}, {location(b, "B")})});
        set.setSetters({command(0x71, 0x10, {location(a, "A")}, {}), command(0x72, 0x20, {location(b, "B")}, {})});

        // Both getters that deliver A are found, in the order in which they were set.
        QCOMPARE(set.getterCodesForProperty("A"), (std::vector<quint8>{0x61, 0x62}));
        QVERIFY(set.getterCodesForProperty("Z").empty());
        QCOMPARE(int(set.findSetter(0x71, 0x10).code()), 0x71);
        // Code and class must both match: 0x71 exists, but for class 0x10.
        QVERIFY(&set.findSetter(0x71, 0x20) == &CommandSet::emptyCommand());
        QCOMPARE(int(set.findSetterForProperty("B", 0x20).code()), 0x72);
        QVERIFY(&set.findSetterForProperty("B", 0x10) == &CommandSet::emptyCommand());
        // 0x61 and 0x62 both deliver A in class 0x10; the first in the list is returned.
        QCOMPARE(int(set.findGetterForProperty("A", 0x10).code()), 0x61);
        QCOMPARE(int(set.findGetter(0x63, 0x20).code()), 0x63);
        QVERIFY(&set.findGetter(0x63, 0x10) == &CommandSet::emptyCommand());
        QVERIFY(set.systemCommands().empty());
    }

    void systemCommandTable()
    {
        const auto a = prop("A");
        CommandSet set;
        set.setGetters({command(0x6C, 0x00, {}, {location(a, "first")}, true),
                        command(0x6C, 0x00, {}, {location(a, "second")}, true), command(0x61, 0x10, {}, {}, false)});
        // Two system getters share the code 0x6C and the first stays. 0x61 is not marked as a
        // system command and is left out.
        QCOMPARE(set.systemCommands().size(), std::size_t(1));
        QVERIFY(set.systemCommands().at(0x6C).outputContains("first"));
        QVERIFY(!set.systemCommands().at(0x6C).outputContains("second"));
        // getter lookup falls back to the system command of the code
        QVERIFY(set.findGetter(0x6C, 0x30).outputContains("first"));

        CommandSet::SystemCommands table;
        table[0x6D] = command(0x6D, 0x00, {location(a, "A")}, {}, true);
        // Replaces the table and does not add to it: 0x6C is gone, so the size is 1 again.
        set.setSystemCommands(table);
        QCOMPARE(set.systemCommands().size(), std::size_t(1));
        // A stands in the input of 0x6D and not in its output, so the search has to look at the
        // input.
        QCOMPARE(int(set.findSystemCommandForProperty("A").code()), 0x6D);
        QVERIFY(&set.findSystemCommandForProperty("B") == &CommandSet::emptyCommand());
    }

    void valueRange()
    {
        // The constructor puts the bounds in order, so lower() is never above upper() here: 9 and
        // 3 become 3 to 9.
        const ValueRange r(9, 3);
        QCOMPARE(r.lower(), 3);
        QCOMPARE(r.upper(), 9);
        QCOMPARE(ValueRange(-2, 5).lower(), -2);
    }

    // The list of properties and the coordinator list are filled separately. The second A is
    // dropped from the first list for its id but still enters the other.
    void duplicatePropertiesFirstWins()
    {
        DeviceScheme scheme;
        const auto a1 = prop("A");
        const auto b = prop("B");
        const auto a2 = prop("A", true);
        scheme.addProperties({a1, b, a2});
        QCOMPARE(ids(scheme.properties()), QStringList({"A", "B"}));
        QVERIFY(scheme.property("A") == a1);
        // the dropped second A still reaches the coordinator list
        QCOMPARE(scheme.coordinatorProperties().size(), std::size_t(1));
        QVERIFY(scheme.coordinatorProperties().front() == a2);
        scheme.addProperties({a2});
        // The coordinator list does not check for duplicates: a2 is added once more and now stands
        // in it twice.
        QCOMPARE(scheme.coordinatorProperties().size(), std::size_t(2));
        QVERIFY(!scheme.property("a"));
        QVERIFY(!scheme.property("C"));
    }

    // Both lists are emptied before the new properties go in, or the old A, a coordinator
    // property, would remain in either. Duplicates within the new list follow the same rule as
    // before.
    void setPropertiesReplaces()
    {
        DeviceScheme scheme;
        scheme.addProperties({prop("A", true), prop("B")});
        const auto c = prop("C", true);
        scheme.setProperties({c, prop("B"), prop("C")});
        QCOMPARE(ids(scheme.properties()), QStringList({"C", "B"}));
        QCOMPARE(scheme.coordinatorProperties().size(), std::size_t(1));
        QVERIFY(scheme.coordinatorProperties().front() == c);
        QVERIFY(!scheme.property("A"));
    }

    void channelDuplicates()
    {
        DeviceScheme scheme;
        // Y is dropped because X has its DeviceId, the second X because its id is taken, although
        // its DeviceId is free. X and Z remain.
        scheme.setChannels({channel("X", DeviceId(0x10, 3, 0)), channel("Y", DeviceId(0x10, 3, 0)),
                            channel("X", DeviceId(0x10, 3, 1)), channel("Z", DeviceId(0x10, 3, 2))});
        QCOMPARE(ids(scheme.channels()), QStringList({"X", "Z"}));
        QCOMPARE(scheme.channelById("X")->deviceId(), DeviceId(0x10, 3, 0));

        QVERIFY(scheme.addChannel(channel("W", DeviceId(0x10, 3, 0)))); // DeviceId taken: true, no change
        QCOMPARE(ids(scheme.channels()), QStringList({"X", "Z"}));
        // Here the id is taken while the DeviceId is new, and this clash returns false. Callers
        // therefore cannot read true as added, nor false as a taken DeviceId.
        QVERIFY(!scheme.addChannel(channel("Z", DeviceId(0x30, 0, 0))));
        QCOMPARE(ids(scheme.channels()), QStringList({"X", "Z"}));
        QVERIFY(scheme.addChannel(channel("V", DeviceId(0x30, 0, 0))));
        QCOMPARE(ids(scheme.channels()), QStringList({"X", "Z", "V"}));
        // Positions in the container follow the order of adding, so the new channel comes last.
        QCOMPARE(scheme.channelContainer().at(2)->id(), QStringLiteral("V"));

        scheme.setChannels({channel("Q", DeviceId(0x20, 0, 0))});
        QCOMPARE(ids(scheme.channels()), QStringList({"Q"}));
        QVERIFY(!scheme.channelById("X"));
    }

    void channelsWithCollidingHashes()
    {
        // 10 03 00 and 10 00 0c share their hash key; both stay and resolve apart
        DeviceScheme scheme;
        // The hash key alone cannot tell these two apart, so a lookup also has to compare the full
        // DeviceId.
        scheme.setChannels({channel("P", DeviceId(0x10, 0x03, 0x00)), channel("Q", DeviceId(0x10, 0x00, 0x0C))});
        QCOMPARE(scheme.channels().size(), std::size_t(2));
        QCOMPARE(scheme.channelDescription(DeviceId(0x10, 0x03, 0x00))->id(), QStringLiteral("P"));
        QCOMPARE(scheme.channelDescription(DeviceId(0x10, 0x00, 0x0C))->id(), QStringLiteral("Q"));
    }

    // An exact DeviceId comes first, and only then the default channel of the class, taken from
    // the upper half of the first byte. 0x12 leads to the default for 0x10, 0x22 to 0x20, which
    // has none.
    void defaultChannelFallback()
    {
        DeviceScheme scheme;
        const auto own = channel("Own", DeviceId(0x12, 5, 8));
        scheme.setChannels({own});
        const auto security = channel("Security", DeviceId(0x1F, 0xFF, 0xFF));
        // The second entry is present but null; a lookup through it gives a null pointer, just as
        // for a class without an entry.
        scheme.setDefaultChannels({{DeviceType(0x10), security}, {DeviceType(0x40), ChannelDescriptionPtr()}});
        QVERIFY(scheme.channelDescription(DeviceId(0x12, 5, 7)) == security);
        QVERIFY(scheme.channelDescription(DeviceId(0x12, 5, 8)) == own);
        QVERIFY(!scheme.channelDescription(DeviceId(0x22, 5, 7)));
        QVERIFY(!scheme.channelDescription(DeviceId(0x42, 5, 7))); // empty default
        QVERIFY(!scheme.channelDescription(DeviceId(0x52, 5, 7))); // no class
    }

    void terminalDuplicates()
    {
        DeviceScheme scheme;
        // T2 is dropped for its DeviceId. The second T1 stays, since its DeviceId is free and ids
        // may repeat here, unlike among channels.
        scheme.setTerminals({terminal("T1", DeviceId(0x10, 3, 0)), terminal("T2", DeviceId(0x10, 3, 0)),
                             terminal("T3", DeviceId(0x20, 1, 0)), terminal("T1", DeviceId(0x20, 2, 0))});
        QCOMPARE(ids(scheme.terminals()), QStringList({"T1", "T3", "T1"})); // terminals are unique by DeviceId only
        QCOMPARE(scheme.terminalDescription(DeviceId(0x20, 1, 0))->id(), QStringLiteral("T3"));
        // Terminals have no default to fall back on, so an unknown DeviceId gives a null pointer.
        QVERIFY(!scheme.terminalDescription(DeviceId(0x20, 9, 0)));
        scheme.setTerminals({terminal("T9", DeviceId(0x30, 0, 0))});
        QCOMPARE(ids(scheme.terminals()), QStringList({"T9"}));
        QCOMPARE(scheme.terminalContainer().at(0)->id(), QStringLiteral("T9"));
    }

    void newSchemeIsEmpty()
    {
        // Being const, the scheme also shows that these getters work without changing it.
        const DeviceScheme scheme;
        QVERIFY(scheme.properties().empty() && scheme.channels().empty() && scheme.terminals().empty());
        QVERIFY(scheme.coordinatorProperties().empty() && scheme.defaultChannels().isEmpty());
        QVERIFY(scheme.commandSet().gettersRef().empty() && scheme.commandSet().systemCommands().empty());
    }
};

CORVALDE_TEST_MAIN(TestSchemixScheme)
#include "tst_schemix_scheme.moc"
