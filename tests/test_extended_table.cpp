// SPDX-License-Identifier: GPL-3.0-or-later
// Ext against what x87's 80-bit type gave for the same cases, read from
// extended_table.txt (gen_extended_table writes it on x86): the named
// operations and conversions value by value, a million operand pairs per
// operation and the decimal texts as digests of blocks. test_extended asks
// the hardware itself; this runs where there is none, in the browser.
#include "c_number.h"
#include "extended.h"
#include "extended_cases.h"
#include "extended_ops.h"

#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <map>

using namespace extended_cases;

namespace {

std::string Read(const std::string& text)
{
    errno = 0;
    const LD v = static_cast<LD>(StrtoldC(text.c_str()));
    return Token(v) + (std::isinf(v) && errno == ERANGE ? " range" : "");
}

template <class T>
QByteArray BitsOf(T v)
{
    unsigned long long b = 0;
    std::memcpy(&b, &v, sizeof v);
    return QByteArray::number(b, 16);
}

}  // namespace

class TestExtendedTable : public QObject {
    Q_OBJECT

    // "kind index" to the rest of its line.
    std::map<QByteArray, QByteArray> table;

    QByteArray Expected(const QByteArray& key) const
    {
        const auto it = table.find(key);
        return it == table.end() ? QByteArray("(not in the table)") : it->second;
    }

    // Each block of a sweep against its digest; the first that differs.
    template <class Case>
    void CompareBlocks(const QByteArray& kind, int blocks, Case nextBlock)
    {
        for (int block = 1; block <= blocks; ++block) {
            const QByteArray key = kind + ' ' + QByteArray::number(block);
            const QByteArray got = QByteArray::fromStdString(nextBlock());
            QVERIFY2(got == Expected(key), qPrintable("block " + key + ": " + got + ", expected " + Expected(key)));
        }
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_ALL, "C");
        QFile file(QStringLiteral(":/extended_table.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() < 3)
                continue;
            const qsizetype keyWords = words[0] == "sweep" ? 3 : 2;
            table[words.mid(0, keyWords).join(' ')] = words.mid(keyWords).join(' ');
        }
        QVERIFY(!table.empty());
    }

    void operations_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<Operation> operations = Operations();
        for (std::size_t i = 0; i < operations.size(); ++i)
            QTest::newRow(operations[i].name) << int(i);
    }

    void operations()
    {
        QFETCH(int, index);
        const Operation o = Operations()[std::size_t(index)];
        const QByteArray got = QByteArray::fromStdString(Token(Emulated(o.op, o.a, o.b)));
        QCOMPARE(got, Expected("operation " + QByteArray::number(index)));
    }

    // The sweep must reach the cases where the quad lands on a midpoint, or
    // it would not show that they are decided right.
    void sweep_data()
    {
        QTest::addColumn<int>("op");
        for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Sqrt})
            QTest::newRow(Name(op)) << int(op);
    }

    void sweep()
    {
        QFETCH(int, op);
        Random r{SweepSeed(Op(op))};
        int onMidpoint = 0;
        CompareBlocks(QByteArray("sweep ") + Name(Op(op)), kSweepPairs / kSweepBlock, [&] {
            Digest d;
            for (int i = 0; i < kSweepBlock; ++i) {
                LD a, b;
                Operands(r, a, b);
                if (Op(op) == Op::Sqrt)
                    a = std::fabs(a);
                d.Add(Token(Emulated(Op(op), a, b)));
                onMidpoint += QuadOnMidpoint(Op(op), a, b);
            }
            return d.Text();
        });
        QVERIFY2(onMidpoint > 0, "no case where rounding twice would go wrong");
    }

    void conversions_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<LD> values = Conversions();
        for (std::size_t i = 0; i < values.size(); ++i)
            QTest::newRow(Token(values[i]).c_str()) << int(i);
    }

    void conversions()
    {
        QFETCH(int, index);
        const LD v = Conversions()[std::size_t(index)];
        const Ext e(v);
        QCOMPARE(QByteArray::fromStdString(Token(static_cast<LD>(e))), QByteArray::fromStdString(Token(v)));
        const double d = static_cast<double>(e);
        const float f = static_cast<float>(e);
        const long long whole = std::fabs(v) < 0x1p62L ? static_cast<long long>(e) : 0;
        QCOMPARE(BitsOf(d) + ' ' + BitsOf(f) + ' ' + QByteArray::number(whole),
                 Expected("conversion " + QByteArray::number(index)));
        QCOMPARE(static_cast<LD>(Ext(d)), static_cast<LD>(d));
        QCOMPARE(static_cast<LD>(Ext(f)), static_cast<LD>(f));
        const long long i = static_cast<long long>(std::fabs(v) < 0x1p61L ? v : 0x1p61L) * 3 + 1;
        QCOMPARE(static_cast<LD>(Ext(i)), static_cast<LD>(i));
    }

    void decimal_text_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<std::string> texts = NamedTexts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            QTest::newRow(texts[i].substr(0, 40).c_str()) << int(i);
    }

    void decimal_text()
    {
        QFETCH(int, index);
        const QByteArray got = QByteArray::fromStdString(Read(NamedTexts()[std::size_t(index)]));
        QCOMPARE(got, Expected("text " + QByteArray::number(index)));
    }

    // Texts exactly on a midpoint of two 64-bit values, and a hair beside it.
    void decimal_midpoints()
    {
        Random r{0xdec1};
        int value = 0;
        CompareBlocks("midpoints", kMidpointValues / kMidpointBlock, [&] {
            Digest d;
            for (int i = 0; i < kMidpointBlock; ++i, ++value)
                for (const std::string& text : MidpointTexts(r, value))
                    d.Add(Read(text));
            return d.Text();
        });
    }

    void decimal_sweep()
    {
        Random r{0x7e47};
        CompareBlocks("decimal", kDecimalTexts / kDecimalBlock, [&] {
            Digest d;
            for (int i = 0; i < kDecimalBlock; ++i)
                d.Add(Read(DecimalText(r)));
            return d.Text();
        });
    }
};

QTEST_APPLESS_MAIN(TestExtendedTable)
#include "test_extended_table.moc"
