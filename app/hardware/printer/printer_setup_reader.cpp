/*
 * Turns the fields of one parsed JSON setup into typed values. The typed readers share one lookup,
 * which treats an absent field and a JSON null alike, and check the stored type before converting.
 * Most raise the exception on a mismatch, so one bad field makes the static read in the header
 * drop the whole setup for the defaults.
 */
#include "hardware/printer/printer_setup_reader.h"

#include <limits>

namespace pos {

const PrinterSetupReader::SetupJson* PrinterSetupReader::field(const char* key) const
{
    const auto it = m_obj.find(key);
    if (it == m_obj.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

QString PrinterSetupReader::text(const char* key) const
{
    const SetupJson* v = field(key);
    if (!v) {
        return {};
    }
    if (!v->is_string()) {
        throw PrinterSetupUnreadable{};
    }
    return QString::fromStdString(v->get<std::string>());
}

qint64 PrinterSetupReader::integer(const char* key, qint64 fallback) const
{
    const SetupJson* v = field(key);
    if (!v) {
        return fallback;
    }
    // A fraction is refused even when its value is whole: 9100.0 throws, 9100 is accepted.
    if (!v->is_number_integer()) {
        throw PrinterSetupUnreadable{};
    }
    // Converting a value above the signed range would make it negative, so 9223372036854775808
    // gives 9223372036854775807.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    return v->get<std::int64_t>();
}

int PrinterSetupReader::whole(const char* key, int fallback) const
{
    const qint64 i = integer(key, fallback);
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        throw PrinterSetupUnreadable{};
    }
    return int(i);
}

double PrinterSetupReader::decimal(const char* key, double fallback) const
{
    const SetupJson* v = field(key);
    if (!v) {
        return fallback;
    }
    if (!v->is_number()) {
        throw PrinterSetupUnreadable{};
    }
    return v->get<double>();
}

bool PrinterSetupReader::flag(const char* key, bool fallback) const
{
    const SetupJson* v = field(key);
    if (!v || !v->is_boolean()) {
        return fallback;
    }
    return v->get<bool>();
}

} // namespace pos
