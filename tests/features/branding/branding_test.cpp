#include "core/db/app_db.h"
#include "features/branding/brand_logo_cache.h"
#include "features/branding/brand_logo_image.h"
#include "features/branding/branding_providers.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/cpu_time.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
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
    // A real picture, padded after its end to `size` bytes when that is
    // more; nothing at all for 0.
    std::string serveLogo(const std::string& path, std::size_t size, QColor colour = Qt::red)
    {
        std::string body = size == 0 ? std::string() : png(QSize(8, 8), colour);
        if (body.size() < size) {
            body.resize(size, '\0');
        }
        backend().setStaticFile(path, body, "image/png");
        return backend().urlFor(path);
    }
    static std::string png(QSize size, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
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
        m_db = m_fx->openDb(m_dir->path());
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

    // Only what decodes as a logo-sized picture is kept: a sign-in page, a
    // program, or a few bytes claiming 100,000 pixels a side are not.
    void onlyAPictureIsKept_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("web page") << QByteArray("<!DOCTYPE html><html><body>Sign in to the Wi-Fi</body></html>");
        QTest::newRow("program") << QByteArray("MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff", 14);
        QTest::newRow("100000 x 1") << QByteArray::fromStdString(png(QSize(100000, 1)));
        QTest::newRow("4097 a side") << QByteArray::fromStdString(png(QSize(4097, 2)));
        QTest::newRow("cut short") << QByteArray::fromStdString(png(QSize(64, 64))).left(60);
    }
    void onlyAPictureIsKept()
    {
        QFETCH(QByteArray, body);
        brandWith(serveLogo("/logos/a.png", 10));
        refresh();
        const std::optional<QString> before = logoPath();
        QVERIFY(before);

        backend().setStaticFile("/logos/b.png", body.toStdString(), "image/png");
        brandWith(backend().urlFor("/logos/b.png"));
        refresh();
        QCOMPARE(backend().callCount("GET", "/logos/b.png"), 1);
        QCOMPARE(logoPath(), before);
        QCOMPARE(files(), QStringList{QFileInfo(*before).fileName()});
    }

    // Every hop of a redirect is held to the rule of the first address:
    // HTTPS, or plain HTTP to this machine only.
    void redirectsFollowTheSameRule_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("stored");
        // 0.0.0.0 is no loopback address by the rule, yet a connection there
        // reaches the fake backend: a hop followed shows in its log.
        QTest::newRow("http off this machine") << "http://0.0.0.0:%1/logos/a.png" << false;
        // Refused before any connection is tried.
        QTest::newRow("http to a private address") << "http://10.9.9.9/logo.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("http to this machine") << "http://localhost:%1/logos/a.png" << true;
        QTest::newRow("relative") << "/logos/a.png" << true;
    }
    void redirectsFollowTheSameRule()
    {
        QFETCH(QString, to);
        QFETCH(bool, stored);
        serveLogo("/logos/a.png", 10);
        const QString location = to.contains(QLatin1String("%1")) ? to.arg(backend().port()) : to;
        backend().forceAnswer("GET", "/logos/r.png", 302, std::string(), 1, {{"Location", location.toStdString()}});
        brandWith(backend().urlFor("/logos/r.png"));
        QElapsedTimer took;
        took.start();
        refresh();
        QVERIFY2(took.elapsed() < 5000, "a refused hop is refused at once, not after a time-out");
        QCOMPARE(logoPath().has_value(), stored);
        QCOMPARE(backend().callCount("GET", "/logos/a.png"), stored ? 1 : 0);
    }

    // The screens' logo: scaled to their box once, off the screen's thread,
    // and kept; a picture larger than a logo is refused from its header.
    void logoImageForTheScreens()
    {
        const QString wide = m_dir->filePath(QStringLiteral("wide.png"));
        const QString good = m_dir->filePath(QStringLiteral("good.png"));
        for (const auto& [path, bytes] : {std::pair{wide, png(QSize(100000, 1))}, std::pair{good, png(QSize(64, 32))}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes.data(), qint64(bytes.size()));
        }
        const qint64 before = test::processCpuMs();
        QVERIFY(test::await(BrandLogoImage::load(wide, QSize(32, 32))).isNull());
        QVERIFY(test::processCpuMs() - before < 1000);

        const QImage first = test::await(BrandLogoImage::load(good, QSize(32, 32)));
        QCOMPARE(first.size(), QSize(32, 16));
        QCOMPARE(first.pixelColor(16, 8), QColor(Qt::red));
        // Kept: the same pixels again, without decoding.
        QCOMPARE(test::await(BrandLogoImage::load(good, QSize(32, 32))).cacheKey(), first.cacheKey());
        QCOMPARE(test::await(BrandLogoImage::load(good, QSize(40, 40), Qt::KeepAspectRatioByExpanding)).size(), QSize(80, 40));
        QVERIFY(test::await(BrandLogoImage::load(m_dir->filePath(QStringLiteral("gone.png")), QSize(32, 32))).isNull());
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
        POS_TRY_VERIFY(config->state().hasValue());
        QCOMPARE(branding.state(), PosBranding{});
        QVERIFY(!path.state());

        QSignalSpy brandingChanges(&branding, &Notifier::changed);
        backend().update([](fakebackend::BackendState& s) { s.branding["app_name"] = "Sharma Mart"; });
        brandWith(std::nullopt);
        POS_TRY_COMPARE(branding.state().appName, QStringLiteral("Sharma Mart"));
        QCOMPARE(brandingChanges.size(), 1);

        test::await(m_db->setLogoPath(QStringLiteral("/tmp/logo_x")));
        POS_TRY_COMPARE(path.state(), std::optional<QString>(QStringLiteral("/tmp/logo_x")));
        QCOMPARE(brandingChanges.size(), 1);
    }
};

POS_TEST_GUILESS_MAIN(BrandingTest)
#include "branding_test.moc"
