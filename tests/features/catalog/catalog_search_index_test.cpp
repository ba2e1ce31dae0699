/*
 * The index must give the hits of a plain walk over the catalog, in the same order and up to the
 * same limit, and these tests hold it to that. A small made-up catalog feeds both sides, and the
 * walk uses matchesQuery, so the index can't drift from the rule the filters use. Further slots
 * chain searches that start from earlier hits, and build an index away from the caller, with or
 * without a previous one to start from. Results are compared as id lists, which checks order as
 * well as content.
 */
#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_search_index.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;

namespace {

CatalogEntry entry(const QString& id, const QString& name, const QString& sku, const QStringList& barcodes = {})
{
    CatalogRow row;
    row.id = id;
    row.name = name;
    row.sku = sku;
    const CatalogEntry e(row, std::nullopt, barcodes);
    return e;
}

// In catalog order (name, then SKU), as the catalog query gives them.
QList<CatalogEntry> catalog()
{
    // Order matters here: limited searches return the first hits, so moving an entry changes the
    // expected lists below.
    QList<CatalogEntry> out{
        entry("milk", "Amul Milk", "SKU-MILK", {"8902000000011"}),
        entry("tea", "Assam Tea", "SKU-TEA", {"8901000000017", "TEA-alt"}),
        entry("ghee", "Cow Ghee", "SKU-GHEE", {"11002"}),
        entry("dahi", QStringLiteral("Dahi \u00C4lt"), "SKU-DAHI"),
        entry("bread", "Milk Bread", "SKU-BREAD"),
    };
    // 45 rows outnumber the limit of 30 used below, so the cut is really tested. Two-digit names
    // keep them in name order, "Rice 02" before "Rice 10".
    for (int i = 0; i < 45; ++i) {
        out.append(entry(QStringLiteral("v%1").arg(i), QStringLiteral("Rice %1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("R-%1").arg(i)));
    }
    return out;
}

QStringList ids(const QList<CatalogEntry>& entries)
{
    QStringList out;
    for (const CatalogEntry& e : entries) {
        out << e.id();
    }
    return out;
}

// The plain walk the index stands in for.
QStringList walk(const QList<CatalogEntry>& entries, const QString& query, qsizetype limit)
{
    QStringList out;
    for (const CatalogEntry& e : entries) {
        // Once the limit is reached the loop runs on but adds nothing; a limit of 0 gives an empty
        // list.
        if (out.size() < limit && matchesQuery(query, e.barcodes(), e.name(), e.sku())) {
            out << e.id();
        }
    }
    return out;
}

} // namespace

class CatalogSearchIndexTest : public QObject {
    Q_OBJECT
private slots:
    void matchesAsTheWalk_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a word, any case, spaces") << "  MILK " << QStringList{"milk", "bread"};
        // The digits sit inside 11002, not at its start, so a prefix search would miss them.
        QTest::newRow("inside a barcode") << "1002" << QStringList{"ghee"};
        QTest::newRow("barcodes of two items") << "890" << QStringList{"milk", "tea"};
        QTest::newRow("a second barcode, any case") << "tea-ALT" << QStringList{"tea"};
        QTest::newRow("SKU") << "sku-gh" << QStringList{"ghee"};
        // The catalog has the capital letter and the query the small one, so case must be ignored
        // beyond ASCII too.
        QTest::newRow("beyond plain text") << QStringLiteral("\u00E4lt") << QStringList{"dahi"};
        // Name and SKU run together in no text of the catalog.
        QTest::newRow("across name and SKU") << "teasku" << QStringList{};
        // The first entry's name and SKU end in "milk" and the next name starts with "Assam"; a
        // hit must lie within one entry.
        QTest::newRow("across two entries") << "milkassam" << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        // No name, SKU or barcode holds this control character, so a query with it must find
        // nothing, even with "tea" and "sku" on either side.
        QTest::newRow("separator typed") << QStringLiteral("tea\u001Fsku") << QStringList{};
    }
    void matchesAsTheWalk()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const QList<CatalogEntry> entries = catalog();
        const CatalogSearchIndex index(entries);
        // The written-out list guards against the walk and the index being wrong in the same way;
        // the walk then ties the index to matchesQuery.
        QCOMPARE(ids(index.matches(query, 30)), expected);
        QCOMPARE(ids(index.matches(query, 30)), walk(entries, query, 30));
    }

    // At most `limit`, the first in catalog order; empty matches all.
    void limits()
    {
        const QList<CatalogEntry> entries = catalog();
        const CatalogSearchIndex index(entries);
        const QStringList rice = ids(index.matches(QStringLiteral("rice"), 30));
        QCOMPARE(rice.size(), 30);
        QCOMPARE(rice.first(), QStringLiteral("v0"));
        QCOMPARE(rice, walk(entries, QStringLiteral("rice"), 30));
        QCOMPARE(ids(index.matches(QString(), 3)), (QStringList{"milk", "tea", "ghee"}));
        QCOMPARE(index.matches(QStringLiteral("rice"), 0).size(), 0);
        // An index made without entries can be searched and finds nothing.
        QCOMPARE(CatalogSearchIndex().matches(QStringLiteral("rice"), 30).size(), 0);
    }

    // A query typed a key at a time narrows the last result, a short one
    // (the screen's rows) or one carried on further: every step gives the
    // hits of a fresh search of the same query and limit, also where the
    // query stops containing the last one.
    void growingQueryNarrowsToTheFreshHits_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("limit");
        // With limit 7, "rice" stops at Rice 00 to Rice 06, none of which holds "rice 1". The next
        // step must therefore search on past those hits to reach Rice 10 to Rice 16.
        QTest::newRow("a name, a screen of rows") << QStringList{"r", "ri", "ric", "rice", "rice ", "rice 1", "rice 12"} << 7;
        QTest::newRow("a name, the whole list") << QStringList{"r", "ri", "rice", "rice 4", "rice 44"} << 30;
        // With limit 1, "milk" stops at Amul Milk; "milk b" must drop it and go on to Milk Bread.
        QTest::newRow("hits run out mid-way") << QStringList{"m", "mi", "mil", "milk", "milk b"} << 1;
        QTest::newRow("a barcode") << QStringList{"8", "89", "890", "8901", "89010"} << 2;
        QTest::newRow("grows inside, not only at the end") << QStringList{"ic", "ice", "rice", "rice 0"} << 5;
        // "rice" no longer contains "rice 3", so the last hits are too few to narrow from and the
        // search must start over.
        QTest::newRow("taken back and changed") << QStringList{"rice 3", "rice ", "rice 2", "ghee", "gheex"} << 4;
        QTest::newRow("any case and spaces") << QStringList{" T", "TE ", " tea-", "TEA-ALT"} << 3;
        QTest::newRow("empty first") << QStringList{"", "a", "am"} << 3;
    }
    void growingQueryNarrowsToTheFreshHits()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, limit);
        const QList<CatalogEntry> entries = catalog();
        const CatalogSearchIndex index(entries);
        CatalogHits last;
        for (const QString& query : typed) {
            const CatalogHits narrowed = index.search(query, limit, last);
            const CatalogHits fresh = index.search(query, limit);
            QCOMPARE(ids(index.entriesOf(narrowed)), walk(entries, query, limit));
            QCOMPARE(narrowed.positions, fresh.positions);
            // Where the scan stopped has to agree too, since the next search continues from these
            // hits.
            QCOMPARE(narrowed.scannedTo, fresh.scannedTo);
            // Carried on to the whole list from the screen's rows.
            const CatalogHits more = index.search(query, 30, narrowed);
            QCOMPARE(ids(index.entriesOf(more)), walk(entries, query, 30));
            // Passing on the narrowed hits, not the fresh ones, lets a mistake in one step show up
            // in the later ones.
            last = narrowed;
        }
    }

    // Built over the index before it, it searches the new entries: their
    // texts when one was renamed, the new entry itself either way.
    void builtOverThePreviousIndex()
    {
        const QList<CatalogEntry> before = catalog();
        const auto previous = std::make_shared<const CatalogSearchIndex>(before);
        QList<CatalogEntry> sold = before;
        CatalogRow milk = sold[0].item();
        // A new entry with the same texts, the case where nothing searchable has changed since the
        // previous index.
        sold[0] = CatalogEntry(milk, std::nullopt, sold[0].barcodes());
        const auto kept = test::await(CatalogSearchIndex::build(CatalogSearchIndex(sold).entries(), previous));
        QCOMPARE(ids(kept->matches(QStringLiteral("milk"), 30)), (QStringList{"milk", "bread"}));
        QCOMPARE(kept->byId(QStringLiteral("milk"))->name(), QStringLiteral("Amul Milk"));

        QList<CatalogEntry> renamed = before;
        // The row is a local copy, so the rename touches neither the earlier lists nor the indexes
        // built from them.
        milk.name = QStringLiteral("Amul Curd");
        renamed[0] = CatalogEntry(milk, std::nullopt, renamed[0].barcodes());
        const auto again = test::await(CatalogSearchIndex::build(CatalogSearchIndex(renamed).entries(), kept));
        // Texts carried over from the previous index would still find the old name here.
        QCOMPARE(ids(again->matches(QStringLiteral("amul milk"), 30)), QStringList{});
        QCOMPARE(ids(again->matches(QStringLiteral("curd"), 30)), (QStringList{"milk"}));
    }

    // Built on a worker, it holds the same catalog; entries by variant id.
    void builtOnAWorker()
    {
        std::shared_ptr<const CatalogSearchIndex> index = test::await(CatalogSearchIndex::build(CatalogSearchIndex(catalog()).entries()));
        QCOMPARE(index->size(), catalog().size());
        QCOMPARE(ids(index->matches(QStringLiteral("milk"), 30)), (QStringList{"milk", "bread"}));
        // QVERIFY leaves the slot on failure, so the next line doesn't dereference a missing
        // entry.
        QVERIFY(index->byId(QStringLiteral("ghee")));
        QCOMPARE(index->byId(QStringLiteral("ghee"))->name(), QStringLiteral("Cow Ghee"));
        QVERIFY(!index->byId(QStringLiteral("gone")));
    }
};

POS_TEST_GUILESS_MAIN(CatalogSearchIndexTest)
#include "catalog_search_index_test.moc"
