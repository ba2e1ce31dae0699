#include "core/config/env.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class EnvTest : public QObject {
    Q_OBJECT

private slots:
    void versionDropsTheBuildNumber_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "1.4.2"
                               << "1.4.2";
        QTest::newRow("with build") << "1.4.2+17"
                                    << "1.4.2";
        QTest::newRow("unreadable") << "throw"
                                    << "";
    }
    void versionDropsTheBuildNumber()
    {
        QFETCH(QString, reported);
        QFETCH(QString, stored);
        // Static, so that the lambda below can use it with an empty capture list.
        static QString s_reported;
        s_reported = reported;
        Env::loadAppVersion([]() -> PackageInfo {
            if (s_reported == QLatin1String("throw")) {
                throw std::runtime_error("no package information");
            }
            return {s_reported, QStringLiteral("9")};
        });
        QCOMPARE(Env::appVersion, stored);
        // Env::appVersion is shared by the whole program, so loading again without a reader puts
        // the real version back for whatever runs next.
        Env::loadAppVersion();
        QCOMPARE(Env::appVersion, QStringLiteral(VANTREL_TEST_VERSION));
    }
};

POS_TEST_GUILESS_MAIN(EnvTest)
#include "env_test.moc"
