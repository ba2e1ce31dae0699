#pragma once

#include <QString>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace pos {

// A stored printer setup that cannot be read: a field of the wrong type
// spoils the whole setup, and the caller falls back to the defaults.
struct PrinterSetupUnreadable { };

// Reads the fields of one stored printer setup (the receipt and the label
// printer keep theirs alike). An absent or null field gives the fallback; a
// field of the wrong type throws PrinterSetupUnreadable, except where a
// reader says it keeps the fallback.
class PrinterSetupReader {
public:
    using SetupJson = nlohmann::json;

    explicit PrinterSetupReader(const SetupJson& obj) : m_obj(obj) { }

    // The field, or null when absent or null.
    const SetupJson* field(const char* key) const;
    // Empty when absent.
    QString text(const char* key) const;
    // An integer of any size; a huge unsigned one saturates.
    qint64 integer(const char* key, qint64 fallback) const;
    // An integer that fits an int; a larger one is unreadable.
    int whole(const char* key, int fallback) const;
    double decimal(const char* key, double fallback) const;
    // Only an exact boolean changes the fallback.
    bool flag(const char* key, bool fallback) const;

    // The value whose name is the stored text; anything else (another name,
    // a number) keeps the fallback.
    template <class E, std::size_t N>
    E pick(const E (&values)[N], QString (*nameOf)(E), const char* key, E fallback) const
    {
        const SetupJson* v = field(key);
        if (!v || !v->is_string()) {
            return fallback;
        }
        const QString stored = QString::fromStdString(v->get<std::string>());
        for (E e : values) {
            if (nameOf(e) == stored) {
                return e;
            }
        }
        return fallback;
    }

    // Never fails: no text, text that is not one JSON object, or any field
    // that cannot be read gives the defaults (`Setup{}`).
    template <class Setup, class Read>
    static Setup read(const std::optional<QString>& stored, Read readFields)
    {
        if (!stored) {
            return {};
        }
        try {
            const SetupJson obj = SetupJson::parse(stored->toStdString());
            if (!obj.is_object()) {
                return {};
            }
            return readFields(PrinterSetupReader(obj));
        } catch (const PrinterSetupUnreadable&) {
            return {};
        } catch (const std::invalid_argument&) {
            return {};
        } catch (const SetupJson::exception&) {
            return {};
        }
    }

private:
    const SetupJson& m_obj;
};

} // namespace pos
