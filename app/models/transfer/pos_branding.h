#pragma once

#include "models/transfer/branding_defaults.h"
#include "utils/json_fwd.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace pos {

// The business's branding as the backend sends it.
struct PosBranding {
    QString appName = QString::fromLatin1(kDefaultAppName);
    QString primaryColor = QStringLiteral("#2F6FED");
    std::optional<QString> sidebarColor;
    std::optional<QString> logoUrl;
    bool showPoweredBy = true;
    qint64 version = 0;

    // JSON null gives the default branding.
    static PosBranding fromJson(const Json& json);
    // Null or empty text gives the default branding.
    static PosBranding fromJsonString(const QString& text);
    Json toJson() const;
    QString toJsonString() const;

    // Whether the "Powered by Torv" line shows: only when asked for and the
    // app carries a name of the business's own, not the default one in any
    // case ("Torv POS" included).
    bool showsPoweredByLine() const;

    // Equal when their JSON texts are equal.
    bool operator==(const PosBranding& other) const { return toJsonString() == other.toJsonString(); }
};

inline size_t qHash(const PosBranding& branding, size_t seed = 0) { return qHash(branding.toJsonString(), seed); }

} // namespace pos
