/*
 * Checks the sound-file side of dictation: the header bytes of a WAV file, the life of a file on
 * disk from open through append to finish, and the recording format picked from what a device
 * supports. WavFormat runs through all three. The header and format checks are tables: a slot
 * ending in _data adds rows, and the slot of the same name runs once per row and fetches the
 * columns. The file check compares against wavHeader(), so it leans on the header table, where the
 * bytes are spelled out by hand.
 */
#include "consultations/dictation/AudioRecorder.h"
#include "consultations/dictation/QtAudioRecorder.h"
#include "consultations/dictation/WavWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Test columns keep their values in a QVariant, so WavFormat has to be known to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(WavFormat)

class TestDictationWav : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerBytes_data()
    {
        QTest::addColumn<WavFormat>("format");
        QTest::addColumn<quint32>("dataBytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("44.1 kHz stereo 16-bit, nothing recorded")
            << WavFormat{44100, 2, 16, false} << quint32(0)
            << QByteArray::fromHex("524946462400000057415645666d7420100000000100020044ac000010b10200040010006461746100000000");
        // One second is 44100 frames of 2 channels at 2 bytes, 176400 bytes or 0x02B110, stored
        // low byte first as 10b10200. The size after RIFF is 36 more, 176436, stored as 34b10200.
        QTest::newRow("44.1 kHz stereo 16-bit, one second")
            << WavFormat{44100, 2, 16, false} << quint32(176400)
            << QByteArray::fromHex("5249464634b1020057415645666d7420100000000100020044ac000010b10200040010006461746110b10200");
        QTest::newRow("16 kHz mono 16-bit, one second")
            << WavFormat{16000, 1, 16, false} << quint32(32000)
            << QByteArray::fromHex("52494646247d000057415645666d74201000000001000100803e0000007d00000200100064617461007d0000");
        // Float samples change the format code from 1 to 3. A frame takes 2 x 4 = 8 bytes, so the
        // byte rate is 48000 x 8 = 384000, the same number as the data size of this one second.
        QTest::newRow("48 kHz stereo 32-bit float")
            << WavFormat{48000, 2, 32, true} << quint32(384000)
            << QByteArray::fromHex("5249464624dc050057415645666d7420100000000300020080bb000000dc0500080020006461746100dc0500");
        QTest::newRow("8 kHz mono 8-bit, odd length")
            << WavFormat{8000, 1, 8, false} << quint32(8001)
            << QByteArray::fromHex("52494646651f000057415645666d74201000000001000100401f0000401f00000100080064617461411f0000");
    }

    void headerBytes()
    {
        QFETCH(WavFormat, format);
        QFETCH(quint32, dataBytes);
        QFETCH(QByteArray, expected);
        const QByteArray header = wavHeader(format, dataBytes);
        QCOMPARE(header.size(), 44);
        QCOMPARE(header.toHex(), expected.toHex());
    }

    void theFileIsAWavWhileRecordingAndGetsItsSizesAtTheEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("audio_1.wav"));
        const WavFormat format{44100, 2, 16, false};
        WavFileWriter writer;
        QVERIFY(writer.open(path, format));
        QVERIFY(writer.append(QByteArray(400, '\x01')));
        // The two blocks differ in value and length, so the final check can tell their order and
        // where they meet: 0x01 fills bytes 44 to 443, and 0x02 starts at 444.
        QVERIFY(writer.append(QByteArray(600, '\x02')));
        {
            // Cut short here, the file already reads as a WAV file.
            QFile early(path);
            // The writer still has the file open, so what this second handle reads must already
            // have left the writer's buffers.
            QVERIFY(early.open(QIODevice::ReadOnly));
            // The length 12 must be given because the text holds zero bytes; without it the array
            // would end after the fifth character. 0x24 is 36, the size that goes with no data.
            QCOMPARE(early.read(12), QByteArray("RIFF\x24\0\0\0WAVE", 12));
        }
        // Finishing has to go back to the header: the final bytes must equal a header made for
        // 1000 bytes, no longer the one for none.
        QVERIFY(writer.finish());
        QCOMPARE(writer.dataBytes(), quint32(1000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 1044);
        QCOMPARE(bytes.left(44), wavHeader(format, 1000));
        QCOMPARE(bytes.mid(44, 400), QByteArray(400, '\x01'));
        QCOMPARE(bytes.mid(444), QByteArray(600, '\x02'));
    }

    void aWriterThatCannotOpenSaysSo()
    {
        WavFileWriter writer;
        QVERIFY(!writer.open(QStringLiteral("/nonexistent-folder/audio.wav"), WavFormat{}));
        // After a failed open the writer must still answer append and finish with false, so a
        // caller may go on to them without tracking the failure.
        QVERIFY(!writer.append(QByteArray(10, '\0')));
        QVERIFY(!writer.finish());
    }

    void aDeviceGetsTheNearestFormatItTakes_data()
    {
        QTest::addColumn<int>("minRate");
        QTest::addColumn<int>("maxRate");
        QTest::addColumn<int>("minChannels");
        QTest::addColumn<int>("maxChannels");
        QTest::addColumn<QList<int>>("bits"); // negative: float samples of that size
        QTest::addColumn<WavFormat>("expected");
        QTest::newRow("takes the request") << 8000 << 96000 << 1 << 2 << QList<int>{8, 16, 32, -32}
                                           << WavFormat{44100, 2, 16, false};
        QTest::newRow("48 kHz only, mono") << 48000 << 48000 << 1 << 1 << QList<int>{16}
                                           << WavFormat{48000, 1, 16, false};
        // The highest rate here is 16000, below the 44100 expected where the range allows it, so
        // the nearest rate is the upper limit. Channels and sample size are not pulled down with
        // it.
        QTest::newRow("narrow band") << 8000 << 16000 << 1 << 2 << QList<int>{16, 32}
                                     << WavFormat{16000, 2, 16, false};
        QTest::newRow("float samples only") << 44100 << 48000 << 2 << 8 << QList<int>{-32}
                                            << WavFormat{44100, 2, 32, true};
    }

    void aDeviceGetsTheNearestFormatItTakes()
    {
        QFETCH(int, minRate);
        QFETCH(int, maxRate);
        QFETCH(int, minChannels);
        QFETCH(int, maxChannels);
        QFETCH(QList<int>, bits);
        QFETCH(WavFormat, expected);
        QtAudioRecorder::DeviceRange device;
        device.minimumSampleRate = minRate;
        device.maximumSampleRate = maxRate;
        device.minimumChannels = minChannels;
        device.maximumChannels = maxChannels;
        // The sign carries the sample kind: -32 becomes 32 bits with floatingPoint true. Rate and
        // channels stay 0 in these entries, since the ranges above supply them.
        for (int b : bits)
            device.sampleFormats.append(WavFormat{0, 0, qAbs(b), b < 0});
        // Taking the first entry means a row has to list at least one sample size.
        device.preferred = device.sampleFormats.first();
        // The request keeps its default values, so the expected columns depend on the defaults of
        // RecordConfig.
        RecordConfig asked;
        const WavFormat got = QtAudioRecorder::nearestFormat(asked, device);
        QCOMPARE(got.sampleRate, expected.sampleRate);
        QCOMPARE(got.channels, expected.channels);
        QCOMPARE(got.bitsPerSample, expected.bitsPerSample);
        QCOMPARE(got.floatingPoint, expected.floatingPoint);
    }
};

QTEST_GUILESS_MAIN(TestDictationWav)
#include "tst_dictation_wav.moc"
