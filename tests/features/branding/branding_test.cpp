#include "core/db/app_db.h"
#include "features/branding/brand_logo_cache.h"
#include "features/branding/branding_providers.h"
#include "support/await.h"
#include "support/backend_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pos;

class BrandingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::BackendFixture> m_fx;
    std::shared_ptr<AppDb> m_db;
    std::unique_ptr<BrandLogoCache> m_cache;

    QString brandDir() const { return m_dir->filePath(QStringLiteral("brand")); }
    fakebackend::FakeBackend& backend() { return m_fx->backend; }

    // The backend's branding with this logo address, saved as a sync would.
    void brandWith(const std::optional<std::string>& logoUrl)
    {
        backend().update(
            [&](fakebackend::BackendState& s) { s.branding["logo_url"] = logoUrl ? Json(*logoUrl) : Json(nullptr); });
        const TerminalInfo info = test::await(m_fx->api->me());
        test::await(m_db->saveTerminal(info, QStringLiteral("install-1"), m_fx->clock.now(), m_fx->clock.now()));
    }
    std::string serveLogo(const std::string& path, std::size_t size)
    {
        backend().setStaticFile(path, std::string(size, 'x'), "image/png");
        return backend().urlFor(path);
    }
    std::optional<QString> logoPath() { return test::await(m_db->getConfig())->logoPath; }
    QStringList files() const { return QDir(brandDir()).entryList(QDir::Files); }
    void refresh() { test::await(m_cache->refresh()); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fx = std::make_unique<test::BackendFixture>();
        m_fx->signIn();
        auto store = std::shared_ptr<SecureStore>(m_fx->store.get(), [](SecureStore*) {});
        m_db = std::shared_ptr<AppDb>(AppDb::encrypted(store, m_dir->path(), m_fx->clock));
        const QString dir = brandDir();
        m_cache = std::make_unique<BrandLogoCache>(std::shared_ptr<TerminalConfigStore>(m_db, m_db.get()), [dir] { return dir; });
    }
    void cleanup()
    {
        m_cache.reset();
        m_db.reset();
        m_fx.reset();
    }

    void fileNameFor()
    {
        const QString url = QStringLiteral("https://cdn.example.in/brand/logo.png");
        QCOMPARE(BrandLogoCache::fileNameFor(url), QStringLiteral("logo_5b55a26aad8f4c6a"));
        QCOMPARE(BrandLogoCache::fileNameFor(url), BrandLogoCache::fileNameFor(QString(url)));
        QVERIFY(BrandLogoCache::fileNameFor(url + QLatin1Char('?')) != BrandLogoCache::fileNameFor(url));
    }

    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("stored");
        QTest::newRow("exactly 2 MiB") << qint64(2097152) << true;
        QTest::newRow("a byte more") << qint64(2097153) << false;
        QTest::newRow("empty") << qint64(0) << false;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, stored);
        const std::string url = serveLogo("/logos/a.png", std::size_t(size));
        brandWith(url);
        refresh();
        QCOMPARE(logoPath().has_value(), stored);
        QCOMPARE(files().size(), stored ? 1 : 0);
        if (stored) {
            QCOMPARE(QFileInfo(*logoPath()).size(), size);
        }
        // Never stored, so asked for again at every refresh.
        refresh();
        QCOMPARE(backend().callCount("GET", "/logos/a.png"), stored ? 1 : 2);
    }

    // Without a length the download is cut off once past the limit.
    void oversizedStreamNotStored()
    {
        backend().setStaticFile("/logos/big.png", std::string(3 * 1024 * 1024, 'x'), "image/png", true);
        brandWith(backend().urlFor("/logos/big.png"));
        refresh();
        QVERIFY(!logoPath());
        QVERIFY(files().isEmpty());
    }

    // Only HTTPS, or plain HTTP to this machine, is fetched; anything else
    // is left alone and the earlier logo stays.
    void unsafeAddressIgnored_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain http elsewhere") << "http://cdn.example.in/logo.png";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://cdn.example.in/logo.png";
    }
    void unsafeAddressIgnored()
    {
        QFETCH(QString, address);
        brandWith(serveLogo("/logos/a.png", 10));
        refresh();
        const std::optional<QString> before = logoPath();
        QVERIFY(before);

        brandWith(address.toStdString());
        refresh();
        QCOMPARE(logoPath(), before);
        QCOMPARE(files(), QStringList{QFileInfo(*before).fileName()});
    }

    void logoLifecycle()
    {
        const std::string first = serveLogo("/logos/a.png", 10);
        brandWith(first);
        refresh();
        const QString firstPath = *logoPath();
        QCOMPARE(QFileInfo(firstPath).fileName(), BrandLogoCache::fileNameFor(QString::fromStdString(first)));
        QCOMPARE(QFileInfo(firstPath).absolutePath(), QFileInfo(brandDir()).absoluteFilePath());

        // Current: no second download.
        refresh();
        QCOMPARE(backend().callCount("GET", "/logos/a.png"), 1);

        // Deleted by hand: fetched again under the same name.
        QFile::remove(firstPath);
        refresh();
        QCOMPARE(backend().callCount("GET", "/logos/a.png"), 2);
        QCOMPARE(*logoPath(), firstPath);
        QVERIFY(QFile::exists(firstPath));

        // A new address: the new file is stored, the old one and strays go.
        QFile stray(QDir(brandDir()).filePath(QStringLiteral("old.png")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        QVERIFY(QDir(brandDir()).mkdir(QStringLiteral("keep")));
        const std::string second = serveLogo("/logos/b.png", 20);
        brandWith(second);
        refresh();
        QCOMPARE(files(), QStringList{BrandLogoCache::fileNameFor(QString::fromStdString(second))});

        // The logo goes: no path, an empty folder (sub-folders stay).
        brandWith(std::nullopt);
        refresh();
        QVERIFY(!logoPath());
        QVERIFY(files().isEmpty());
        QVERIFY(QDir(brandDir()).exists(QStringLiteral("keep")));
        backend().clearLog();
        refresh();
        QVERIFY(backend().requests().size() == 0);
    }

    void failedDownloadKeepsEarlierLogo()
    {
        brandWith(serveLogo("/logos/a.png", 10));
        refresh();
        const QString kept = *logoPath();
        backend().forceAnswer("GET", "/logos/c.png", 404, fakebackend::Json(nullptr));
        brandWith(backend().urlFor("/logos/c.png"));
        refresh();
        QCOMPARE(*logoPath(), kept);
        QVERIFY(QFile::exists(kept));
    }

    // The branding follows only its own column of the terminal row.
    void brandingNotifier()
    {
        auto config = std::make_shared<TerminalConfigNotifier>(m_db->watchConfig(), m_db);
        BrandingNotifier branding(config);
        LogoPathNotifier path(config);
        QTRY_VERIFY(config->state().hasValue());
        QCOMPARE(branding.state(), PosBranding{});
        QVERIFY(!path.state());

        QSignalSpy brandingChanges(&branding, &Notifier::changed);
        backend().update([](fakebackend::BackendState& s) { s.branding["app_name"] = "Sharma Mart"; });
        brandWith(std::nullopt);
        QTRY_COMPARE(branding.state().appName, QStringLiteral("Sharma Mart"));
        QCOMPARE(brandingChanges.size(), 1);

        test::await(m_db->setLogoPath(QStringLiteral("/tmp/logo_x")));
        QTRY_COMPARE(path.state(), std::optional<QString>(QStringLiteral("/tmp/logo_x")));
        QCOMPARE(brandingChanges.size(), 1);
    }
};

QTEST_GUILESS_MAIN(BrandingTest)
#include "branding_test.moc"
