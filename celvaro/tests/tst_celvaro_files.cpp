/*
 * Checks the file key, the settings file and the keys backup file from both sides. Layouts are
 * compared byte for byte with sums and ciphers computed directly by zlib and libcrypto, so an
 * error shared by the program's encoder and decoder cannot hide. Refused files are made by
 * changing one thing in a good file, and putCrc() then repairs the CRC so that the check behind it
 * is reached. Refused input must also leave the caller's outputs as they were.
 */
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <openssl/evp.h>
#include <zlib.h>

#include "celvaro/configfile.h"
#include "celvaro/filekey.h"
#include "celvaro/keysbackupfile.h"
#include "common/core/inifile.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using celvaro::ConfigFile;
using celvaro::FileKey;
using celvaro::KeysBackupFile;
using corvalde::testing::TempFolder;
using sentrel::DeviceIdent;

namespace {

// What FileKey gives for its default text: eight digits and eight zero bytes.
const QByteArray kDefaultKey = QByteArray("53840271") + QByteArray(8, '\0');

// The pattern of the fixtures in testing/fixtures/celvaro.
QByteArray fixtureRecord()
{
    QByteArray r(4537, '\0');
    // The first term repeats after 256 bytes; the exclusive-or with i >> 8 makes the runs differ,
    // so data moved by 256 bytes is noticed. Byte 0 is 3 and byte 256 is 3 ^ 1 = 2.
    for (int i = 0; i < r.size(); ++i)
        r[i] = char(((i * 7 + 3) ^ (i >> 8)) & 0xFF);
    return r;
}

// The first value has four different bytes, so the byte order in the file can be seen.
DeviceIdent fixtureIdent()
{
    DeviceIdent ident;
    ident.values = {0x01020304, 49, 1, 2};
    return ident;
}

quint32 zlibCrc(const QByteArray &bytes)
{
    return quint32(::crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Writes the CRC of over, lowest byte first, at position at. The four bytes there must already
// exist, and over must leave them out: the settings file has them at the start, the keys file at
// the end.
void putCrc(QByteArray &bytes, int at, const QByteArray &over)
{
    qToLittleEndian(zlibCrc(over), bytes.data() + at);
}

// Straight through libcrypto, not through the program's cipher.
QByteArray aes(bool encrypt, const QByteArray &key, const QByteArray &in, bool padding = true)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0);
    // With padding switched off, decryption returns the padding bytes as they are, which lets a
    // test look at them.
    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
    QByteArray out(in.size() + 16, '\0');
    int a = 0;
    int b = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    const int ok = EVP_CipherUpdate(ctx, o, &a, reinterpret_cast<const unsigned char *>(in.constData()), in.size())
                   && EVP_CipherFinal_ex(ctx, o + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    // A failure gives an empty array, which then differs from the data a test expects.
    return ok ? out.left(a + b) : QByteArray();
}

// A value to fill outputs with beforehand, so that a write into a record that should stay
// unchanged is seen.
QByteArray sentinelRecord() { return QByteArray(4537, char(0x5A)); }

} // namespace

// The tests share no members, and those that write files make a folder of their own, so their
// order does not matter.
class TestCelvaroFiles : public QObject
{
    Q_OBJECT

private slots:
    // The letter, blank and unicode rows have exactly eight characters, so they pass the length
    // check and must be refused for their characters.
    void fileKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << QStringLiteral("53840271") << true;
        QTest::newRow("other digits") << QStringLiteral("00000000") << true;
        QTest::newRow("seven digits") << QStringLiteral("5384027") << false;
        QTest::newRow("nine digits") << QStringLiteral("538402710") << false;
        QTest::newRow("letter") << QStringLiteral("5384027a") << false;
        QTest::newRow("blank") << QStringLiteral("5384 271") << false;
        QTest::newRow("empty") << QString() << false;
        // These are decimal digits to Unicode, but not in the range '0' to '9'.
        QTest::newRow("other digits of unicode") << QStringLiteral("٥٣٨٤٠٢٧١") << false;
    }
    void fileKey()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const QByteArray key = FileKey::fromText(text);
        if (!valid) {
            QVERIFY(key.isEmpty());
            return;
        }
        QCOMPARE(key, text.toLatin1() + QByteArray(8, '\0'));
    }

    // One ini file goes through four states: missing, without a key, with a good key and with a
    // bad one.
    void fileKeyFromIni()
    {
        TempFolder folder;
        const QString ini = folder.filePath(QStringLiteral("Celvaro.ini"));
        QCOMPARE(FileKey::fromIni(ini), kDefaultKey); // no file
        QVERIFY(!QFile::exists(ini));                   // and nothing written
        corvalde::IniFile(ini).writeString(QStringLiteral("ComPort"), QStringLiteral("Port"), QStringLiteral("COM3"));
        QCOMPARE(FileKey::fromIni(ini), kDefaultKey); // no key in the file
        corvalde::IniFile(ini).writeString(QStringLiteral("Files"), QStringLiteral("Key"), QStringLiteral("12345678"));
        QCOMPARE(FileKey::fromIni(ini), QByteArray("12345678") + QByteArray(8, '\0'));
        // A bad text must not fall back to the default key: the result is empty, which the caller
        // can notice.
        corvalde::IniFile(ini).writeString(QStringLiteral("Files"), QStringLiteral("Key"), QStringLiteral("1234"));
        QVERIFY(FileKey::fromIni(ini).isEmpty());
    }

    // The layout byte for byte, checked with zlib and libcrypto directly.
    void configFileLayout()
    {
        QByteArray record = fixtureRecord();
        // Two equal plain blocks at the start of the encrypted part.
        record.replace(185 + 16, 16, record.mid(185, 16));
        const QByteArray file = ConfigFile::encode(record, fixtureIdent(), kDefaultKey);
        // The parts add up: CRC 4, signature 4, clear head 185, length 4, cipher 2304, clear tail
        // 2057 and ident 16 make 4574.
        QCOMPARE(file.size(), 4574);
        QCOMPARE(file.mid(4, 4), QByteArray("RPEE"));
        // 2304 is 0x0900, stored with the lowest byte first. It is the length of the cipher, not
        // of the 2295 plain bytes.
        QCOMPARE(file.mid(193, 4).toHex(' '), QByteArray("00 09 00 00"));
        QCOMPARE(qFromLittleEndian<quint32>(file.constData()), zlibCrc(file.mid(4)));
        QCOMPARE(file.mid(8, 185), record.left(185));
        const QByteArray cipher = file.mid(197, 2304);
        QCOMPARE(aes(false, kDefaultKey, cipher), record.mid(185, 2295));
        // ECB encrypts equal blocks to equal blocks; a chained mode would fail here.
        QCOMPARE(cipher.mid(0, 16), cipher.mid(16, 16));
        // The last block: 7 data bytes and 9 bytes of value 9.
        QCOMPARE(aes(false, kDefaultKey, cipher.right(16), false),
                 record.mid(185 + 2288, 7) + QByteArray(9, char(9)));
        QCOMPARE(file.mid(2501, 2057), record.mid(2480));
        // Four 32-bit values, lowest byte first: 0x01020304 becomes 04 03 02 01, and 49 becomes 31
        // 00 00 00.
        QCOMPARE(file.right(16).toHex(' '), QByteArray("04 03 02 01 31 00 00 00 01 00 00 00 02 00 00 00"));

        const QByteArray empty = ConfigFile::encode(QByteArray(4537, '\0'), DeviceIdent(), kDefaultKey);
        QCOMPARE(empty.size(), 4574);
        QCOMPARE(qFromLittleEndian<quint32>(empty.constData() + 193), 2304u);
    }

    void configFileFixtureAndRoundTrip()
    {
        // The record starts with other contents, so the match below can only come from decode().
        QByteArray record = sentinelRecord();
        DeviceIdent ident;
        QCOMPARE(int(ConfigFile::decode(corvalde::testing::readFixture(QStringLiteral("celvaro/settings.cfg")),
                                        kDefaultKey, &record, &ident)),
                 0);
        QCOMPARE(record, fixtureRecord());
        QCOMPARE(ident, fixtureIdent());

        TempFolder folder;
        const QString path = folder.filePath(QStringLiteral("a.cfg"));
        DeviceIdent other;
        // Negative values have to survive the way through the file as well.
        other.values = {-1, 52, -7, 3};
        QByteArray saved = fixtureRecord();
        // Changes the last byte of the record, so a tail cut short by one byte would be noticed.
        saved[4536] = char(0xEE);
        QCOMPARE(celvaro::SaveConfigFile(path, saved, other, kDefaultKey), 0);
        QCOMPARE(QFileInfo(path).size(), 4574);
        QCOMPARE(celvaro::LoadConfigFile(path, &record, &ident, kDefaultKey), 0);
        QCOMPARE(record, saved);
        QCOMPARE(ident, other);
        QCOMPARE(celvaro::LoadConfigFile(folder.filePath(QStringLiteral("none.cfg")), &record, &ident, kDefaultKey), -1);
    }

    // Every refused file leaves the outputs as they were.
    void configFileRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("code");
        const QByteArray good = ConfigFile::encode(fixtureRecord(), fixtureIdent(), kDefaultKey);
        const QByteArray otherKey = QByteArray("12345678") + QByteArray(8, '\0');

        QTest::newRow("empty") << QByteArray() << kDefaultKey << -2;
        QTest::newRow("three bytes") << good.left(3) << kDefaultKey << -2;
        // One position in each part: CRC, signature, clear head, length, cipher and ident. All
        // give -2, even the changed signature, because the CRC is checked first.
        for (int at : {0, 4, 100, 195, 1000, 4573}) {
            QByteArray changed = good;
            changed[at] = char(changed.at(at) ^ 0x01);
            QTest::addRow("byte %d changed", at) << changed << kDefaultKey << -2;
        }
        QByteArray truncated = good.left(4000);
        QTest::newRow("truncated") << truncated << kDefaultKey << -2;
        // With the CRC put right the file gets past that check, and the wrong size is refused with
        // -4 instead.
        putCrc(truncated, 0, truncated.mid(4));
        QTest::newRow("truncated, CRC recomputed") << truncated << kDefaultKey << -4;
        QByteArray signature = good;
        signature[7] = 'F';
        putCrc(signature, 0, signature.mid(4));
        QTest::newRow("re-signed") << signature << kDefaultKey << -3;
        // 150 bytes end inside the clear head, before the length field at 193.
        QByteArray header = good.left(150);
        putCrc(header, 0, header.mid(4));
        QTest::newRow("header only") << header << kDefaultKey << -4;
        // All four are multiples of 16, so they cannot be refused for alignment alone: none, one
        // block too few, one block too many, and a value that would be -16 if read as signed.
        for (quint32 n : {0u, 2288u, 2320u, 0xFFFFFFF0u}) {
            QByteArray length = good;
            qToLittleEndian(n, length.data() + 193);
            putCrc(length, 0, length.mid(4));
            QTest::addRow("length %u", n) << length << kDefaultKey << -4;
        }
        QByteArray longer = good + QByteArray(16, '\0');
        putCrc(longer, 0, longer.mid(4));
        QTest::newRow("longer than its length") << longer << kDefaultKey << -4;
        // 2296 bytes padded to the same 2304: valid padding, one byte too many.
        QByteArray repadded = good;
        repadded.replace(197, 2304, aes(true, kDefaultKey, fixtureRecord().mid(185, 2296)));
        putCrc(repadded, 0, repadded.mid(4));
        QTest::newRow("re-padded") << repadded << kDefaultKey << -4;
        QByteArray garbled = good;
        // Byte 2300 lies in the last cipher block, 2288 to 2303. Changing it garbles that whole
        // block when decrypted, and its padding with it.
        garbled[197 + 2300] = char(garbled.at(197 + 2300) ^ 0x40);
        putCrc(garbled, 0, garbled.mid(4));
        QTest::newRow("last cipher block garbled") << garbled << kDefaultKey << -4;
        QTest::newRow("saved under another key") << ConfigFile::encode(fixtureRecord(), fixtureIdent(), otherKey)
                                                 << kDefaultKey << -4;
    }
    void configFileRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, key);
        QFETCH(int, code);
        QByteArray record = sentinelRecord();
        DeviceIdent ident;
        // Values the good files do not contain, so a partly written ident would show.
        ident.values = {9, 9, 9, 9};
        const DeviceIdent before = ident;
        QCOMPARE(int(ConfigFile::decode(file, key, &record, &ident)), code);
        QCOMPARE(record, sentinelRecord());
        QCOMPARE(ident, before);
    }

    // A save that fails must leave the old file whole and no other file beside it.
    void configFileSaveAllOrNothing()
    {
        TempFolder folder;
        const QString path = folder.filePath(QStringLiteral("kept.cfg"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        {
            // A limit of 1000 bytes stops the 4574-byte file partway. The inner block ends the
            // limit before the old file is read back.
            corvalde::testing::WriteLimit limit(1000);
            if (!limit.isActive())
                QSKIP("no write limit on this system");
            QCOMPARE(celvaro::SaveConfigFile(path, fixtureRecord(), fixtureIdent(), kDefaultKey), -1);
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.cfg")});
        QCOMPARE(celvaro::SaveConfigFile(folder.filePath(QStringLiteral("no/such/dir.cfg")), fixtureRecord(),
                                         fixtureIdent(), kDefaultKey),
                 -1);
    }

    void keysFileLayoutAndFixture()
    {
        const QByteArray record = fixtureRecord();
        const QByteArray file = KeysBackupFile::encode(record, kDefaultKey);
        QCOMPARE(file.size(), 600);
        QCOMPARE(file.left(4), QByteArray("RPEE"));
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 596), zlibCrc(file.left(596)));
        QCOMPARE(aes(false, kDefaultKey, file.mid(4, 592)), record.mid(1904, 576));
        // 576 is a whole number of blocks, so the padding is a block of its own: 16 bytes of value
        // 16.
        QCOMPARE(aes(false, kDefaultKey, file.mid(4 + 576, 16), false), QByteArray(16, char(16)));
        // The fixture's bytes are fixed, so a change made to encoder and decoder alike still fails
        // here.
        QCOMPARE(file, corvalde::testing::readFixture(QStringLiteral("celvaro/keys_backup.dat")));

        QByteArray block;
        QString error;
        QVERIFY(KeysBackupFile::decode(file, kDefaultKey, &block, &error));
        QCOMPARE(block, record.mid(1904, 576));
    }

    void keysFileRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        const QByteArray good = KeysBackupFile::encode(fixtureRecord(), kDefaultKey);
        QTest::newRow("empty") << QByteArray() << KeysBackupFile::kBadFormat;
        // One byte below the minimum of 12.
        QTest::newRow("11 bytes") << good.left(11) << KeysBackupFile::kBadFormat;
        // The smallest size let through: 4 bytes of signature, 4 of cipher and 4 of CRC. The
        // cipher part is then found too short for the keys.
        QByteArray twelve = QByteArray("RPEE") + QByteArray(4, '\x11');
        twelve.append(QByteArray(4, '\0'));
        putCrc(twelve, 8, twelve.left(8));
        QTest::newRow("12 bytes, good signature and CRC") << twelve << KeysBackupFile::kTooFewKeys;
        QByteArray signature = good;
        signature[0] = 'X';
        putCrc(signature, 596, signature.left(596));
        QTest::newRow("wrong signature") << signature << KeysBackupFile::kBadSignature;
        QByteArray changed = good;
        changed[300] = char(changed.at(300) ^ 0x80);
        QTest::newRow("changed byte") << changed << KeysBackupFile::kBadCrc;
        QByteArray truncated = good.left(500);
        QTest::newRow("truncated") << truncated << KeysBackupFile::kBadCrc;
        // The CRC now covers 496 bytes, which leaves 492 of cipher. That is not a whole number of
        // blocks, but the size is judged before the failed decryption.
        putCrc(truncated, 496, truncated.left(496));
        QTest::newRow("truncated, CRC recomputed") << truncated << KeysBackupFile::kTooFewKeys;
        // 560 bytes that decrypt well: fewer than 64 keys.
        QByteArray shortBlock = QByteArray("RPEE") + aes(true, kDefaultKey, fixtureRecord().left(560));
        shortBlock.append(QByteArray(4, '\0'));
        putCrc(shortBlock, shortBlock.size() - 4, shortBlock.left(shortBlock.size() - 4));
        QTest::newRow("560 bytes decrypted") << shortBlock << KeysBackupFile::kTooFewKeys;
        // The size is right and the CRC fits, so only the padding left by the wrong key gives this
        // file away.
        QByteArray otherKey = KeysBackupFile::encode(fixtureRecord(), QByteArray("11111111") + QByteArray(8, '\0'));
        QTest::newRow("another key") << otherKey << KeysBackupFile::kBadFormat;
        QByteArray repadded = good;
        // 577 bytes are padded by 15 to 592, the size of a normal file's cipher.
        repadded.replace(4, 592, aes(true, kDefaultKey, fixtureRecord().left(577)) );
        putCrc(repadded, 596, repadded.left(596));
        QTest::newRow("re-padded to 577") << repadded << QString(); // 577 bytes: the first 576 are taken
    }
    void keysFileRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QByteArray block("untouched");
        QString message;
        const bool ok = KeysBackupFile::decode(file, kDefaultKey, &block, &message);
        // An empty error text marks a row that must be accepted.
        if (error.isEmpty()) {
            QVERIFY(ok);
            QCOMPARE(block, fixtureRecord().left(576));
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(message, error);
        QCOMPARE(block, QByteArray("untouched"));
    }

    void keysFileLongerBlock()
    {
        const QByteArray plain = fixtureRecord().left(600);
        QByteArray file = QByteArray("RPEE") + aes(true, kDefaultKey, plain);
        // 600 plain bytes are padded by 8 to 608, so the file is longer than the usual 600 bytes
        // and is still accepted; the bytes behind the first 576 are dropped.
        QCOMPARE(file.size(), 4 + 608);
        file.append(QByteArray(4, '\0'));
        putCrc(file, file.size() - 4, file.left(file.size() - 4));
        QByteArray block;
        QString error;
        QVERIFY(KeysBackupFile::decode(file, kDefaultKey, &block, &error));
        QCOMPARE(block, plain.left(576));
    }
};

// The moc output comes last because it needs the full definition of the test class above.
CORVALDE_TEST_MAIN(TestCelvaroFiles)
#include "tst_celvaro_files.moc"
