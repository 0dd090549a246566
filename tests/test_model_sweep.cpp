// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of figures against the results x86's extended type gave for
// them (model_sweep.txt, written by gen_model_sweep): angles to the bit,
// pixels, the fields' texts. On another number type, on Windows or in the
// browser, a difference in any last bit shows here.
#include "model_sweep.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

QList<QByteArray> Table()
{
    QFile file(QStringLiteral(":/model_sweep.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

}  // namespace

class TestModelSweep : public QObject {
    Q_OBJECT

    QList<QByteArray> expected;
    std::vector<model_sweep::Case> cases;

    QString Difference(int line, const std::string& got) const
    {
        return QStringLiteral("%1 (line %2):\n  got  %3\n  want %4")
            .arg(QString::fromStdString(model_sweep::Describe(cases[std::size_t(line - 1)])))
            .arg(line)
            .arg(QString::fromStdString(got), QString::fromLatin1(expected[line - 1]));
    }

private slots:
    void initTestCase()
    {
        expected = Table();
        cases = model_sweep::Cases();
        // One line per case and a last newline: the table belongs to these cases.
        QCOMPARE(expected.size(), qsizetype(cases.size()) + 1);
    }

    void every_case_as_on_x86()
    {
        int differ = 0;
        QString report;
        for (int line = 1; line <= int(cases.size()); ++line) {
            const std::string got = model_sweep::Line(cases[std::size_t(line - 1)]);
            if (expected[line - 1] == QByteArray::fromStdString(got))
                continue;
            if (++differ <= 10)
                report += "\n" + Difference(line, got);
        }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 cases differ:").arg(differ).arg(cases.size()) + report));
    }
};

QTEST_APPLESS_MAIN(TestModelSweep)
#include "test_model_sweep.moc"
