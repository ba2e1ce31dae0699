#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QList>
#include <QString>

namespace pos {

// One waiting request to print barcode labels. The sidebar only counts them;
// the labels page fills in what it needs.
struct LabelRequest {
    QString id;

    bool operator==(const LabelRequest&) const = default;
};

// The waiting label requests. Loading until the labels work fetches them;
// the sidebar shows 0 meanwhile.
class LabelRequestsNotifier final : public StateNotifier<AsyncState<QList<LabelRequest>>> {
    Q_OBJECT
public:
    explicit LabelRequestsNotifier(AsyncState<QList<LabelRequest>> initial = {}) :
        StateNotifier<AsyncState<QList<LabelRequest>>>(std::move(initial))
    {
    }
};

// Only read by a screen whose cashier may print labels; goes when the last
// such screen does.
extern const Provider<LabelRequestsNotifier> labelRequestsProvider;

} // namespace pos
