#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <optional>

namespace pos {

// One figure of the dashboard with its label, a trend against an earlier
// period (or a quiet note) and an optional red alert line. Stateless.
class StatCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QIcon icon;
        QColor color;
        QString label;
        QString value;
        std::optional<QString> trend;
        std::optional<QString> trendCaption;
        std::optional<QString> note;
        std::optional<QString> alert;
    };

    explicit StatCard(const Params& params, QWidget* parent = nullptr);

    // Falling trends are red, everything else green.
    static QColor trendColor(const QString& trend);
};

} // namespace pos
