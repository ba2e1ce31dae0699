/*
 * Gathers facts about the till into one JSON report. The first collect() has build() read every
 * source, and later calls copy the cached result, gaps included. Each source is read in a guarded
 * step, so one that throws does not stop the rest. Null and empty entries are dropped at the end,
 * but from the top level only: what sits under device_info goes out as read.
 */
#include "core/api/platform_device_reporter.h"

#include <QLocale>
#include <QTimeZone>

namespace pos {

namespace {

// Runs one step of the collection; a failing step only loses its own keys.
template <typename Step>
void guarded(Step step)
{
    // Keys the step wrote before it threw stay in the report. An unset std::function throws when
    // called, so it ends here too.
    try {
        step();
    } catch (...) {
    }
}

} // namespace

PlatformDeviceReporter::Sources PlatformDeviceReporter::Sources::platform()
{
    Sources s;
    s.package = [] { return Env::buildPackageInfo(); };
    s.locale = [] { return QLocale::system().name(); };
    s.timeZone = [] { return QString::fromUtf8(QTimeZone::systemTimeZoneId()); };
    s.device = platformDeviceInfoSource();
    return s;
}

PlatformDeviceReporter::PlatformDeviceReporter(Sources sources) : m_sources(std::move(sources)) { }

QCoro::Task<Json> PlatformDeviceReporter::collect()
{
    if (!m_cached) {
        m_cached = build();
    }
    // Callers get their own copy to add keys to (co_return would move the
    // cached one away).
    Json copy = *m_cached;
    co_return copy;
}

Json PlatformDeviceReporter::build() const
{
    Json report = Json::object();
    Json device = Json::object();

    guarded([&] {
        const PackageInfo package = m_sources.package();
        report["app_version"] = toStd(package.version);
        report["app_build"] = toStd(package.buildNumber);
    });
    guarded([&] {
        QString locale = m_sources.locale();
        // A system locale of "en_US" is reported as "en-US".
        report["locale"] = toStd(locale.replace(QLatin1Char('_'), QLatin1Char('-')));
    });
    guarded([&] { report["timezone"] = toStd(m_sources.timeZone()); });
    guarded([&] {
        // Reading through a null pointer would not throw, so guarded() could not catch it.
        if (!m_sources.device) {
            return;
        }
        const PcFacts info = m_sources.device->read();
        report["model"] = toStd(info.productName);
        // Needs both parts: "Abc" with build 7 gives "Abc (build 7)", while an empty name would
        // leave only " (build 7)".
        if (!info.productName.isEmpty() && info.buildNumber) {
            report["os_version"] = toStd(QStringLiteral("%1 (build %2)").arg(info.productName).arg(*info.buildNumber));
        }
        report["hardware_id"] = toStd(info.machineId);
        device["computer_name"] = toStd(info.computerName);
        if (info.cores) {
            device["cores"] = *info.cores;
        }
        device["ram_mb"] = info.ramMb;
    });

    Json kept = Json::object();
    for (auto it = report.begin(); it != report.end(); ++it) {
        if (it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())) {
            continue;
        }
        kept[it.key()] = *it;
    }
    // Still empty when there is no device source or its read() threw; device_info is then left out
    // altogether.
    if (!device.empty()) {
        kept["device_info"] = device;
    }
    return kept;
}

} // namespace pos
