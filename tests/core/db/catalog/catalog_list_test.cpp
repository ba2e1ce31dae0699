#include "core/db/catalog_list.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

CatalogList catalogListOf(int n)
{
    CatalogList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        CatalogRow r;
        r.id = QStringLiteral("v%1").arg(i);
        r.name = r.id;
        list.append(CatalogEntry(r, std::nullopt, {}));
    }
    return list;
}

QStringList catalogListIds(const CatalogList& list)
{
    QStringList ids;
    for (const CatalogEntry& e : list) {
        ids << e.id();
    }
    return ids;
}

} // namespace

class CatalogListTest : public QObject {
    Q_OBJECT
private slots:
    // A copy patched in a few places keeps every other entry shared with
    // the list it came from, and the list it came from keeps all of its own,
    // at the ends of the list and on either side of where its blocks meet.
    void patchedCopyLeavesTheOriginal_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("replaced");
        QTest::newRow("one entry") << 1 << QList<int>{0};
        QTest::newRow("one short block, its last") << 300 << QList<int>{299};
        QTest::newRow("a full block, first and last") << 512 << QList<int>{0, 511};
        QTest::newRow("across a block boundary") << 513 << QList<int>{511, 512};
        QTest::newRow("many blocks, the same place twice") << 1500 << QList<int>{3, 1024, 1499, 1024};
    }
    void patchedCopyLeavesTheOriginal()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, replaced);
        const CatalogList original = catalogListOf(size);
        std::vector<CatalogList::Shared> before;
        for (int i = 0; i < size; ++i) {
            before.push_back(original.shared(i));
        }

        CatalogList patched = original;
        for (int at : replaced) {
            patched.replace(at, std::make_shared<const CatalogEntry>(original[at].withUnsent(7)));
        }
        // A copy of the patched list, patched again, leaves the first patch alone.
        CatalogList again = patched;
        again.replace(replaced.first(), original.shared(replaced.first()));

        QCOMPARE(patched.size(), size);
        for (int i = 0; i < size; ++i) {
            QVERIFY(original.shared(i) == before[std::size_t(i)]);
            QCOMPARE(patched.shared(i) == before[std::size_t(i)], !replaced.contains(i));
            QCOMPARE(patched[i].id(), original[i].id());
            QCOMPARE(patched[i].unsent(), qint64(replaced.contains(i) ? 7 : 0));
        }
        QVERIFY(patched.shared(replaced.first()) != before[std::size_t(replaced.first())]);
        QVERIFY(again.shared(replaced.first()) == before[std::size_t(replaced.first())]);
    }

    // Entries appended to a copy are its own; iteration gives every entry in
    // order, past block boundaries.
    void appendToACopy()
    {
        const CatalogList original = catalogListOf(512);
        CatalogList longer = original;
        CatalogRow r;
        r.id = QStringLiteral("extra");
        longer.append(CatalogEntry(r, std::nullopt, {}));

        QCOMPARE(original.size(), 512);
        QCOMPARE(longer.size(), 513);
        QCOMPARE(longer.last().id(), QStringLiteral("extra"));
        QCOMPARE(original.last().id(), QStringLiteral("v511"));
        QStringList expected = catalogListIds(original);
        expected << QStringLiteral("extra");
        QCOMPARE(catalogListIds(longer), expected);
        QCOMPARE(std::distance(longer.begin(), longer.end()), qsizetype(513));
        QCOMPARE((longer.begin() + 512)->id(), QStringLiteral("extra"));
    }
};

POS_TEST_GUILESS_MAIN(CatalogListTest)
#include "catalog_list_test.moc"
