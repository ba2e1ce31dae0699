/*
 * Replaces the notifier's state with the id of the tapped customer.
 */
#include "features/customers/selected_customer_notifier.h"

namespace pos {

void SelectedCustomerNotifier::select(const QString& id) { setState(id); }

} // namespace pos
