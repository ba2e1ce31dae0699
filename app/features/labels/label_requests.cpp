#include "features/labels/label_requests.h"

namespace pos {

const Provider<LabelRequestsNotifier> labelRequestsProvider{
    "labelRequestsProvider",
    [](ProviderContainer&) { return std::make_shared<LabelRequestsNotifier>(); },
    true,
};

} // namespace pos
