#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/labels/label_cart_line.h"

#include <QList>
#include <QPair>
#include <memory>

namespace pos {

class SessionController;

// The labels to print in the next run, kept while the cashier moves between
// pages and emptied when another cashier (or nobody) is signed in; a lock
// keeps it. Lines stay in the order added.
class LabelCartNotifier final : public StateNotifier<QList<LabelCartLine>> {
    Q_OBJECT
public:
    // Without a session controller the list is never emptied on its own.
    explicit LabelCartNotifier(std::shared_ptr<SessionController> session = {});

    // One more label of a product, by hand.
    void add(const QString& variantId);
    // Clamped to 1..500; an unknown key changes nothing.
    void setCopies(const QString& key, int copies);
    // Takes over the lines of a request; quantities of 0 or less and lines
    // already taken over are skipped, so edited copies stay.
    void addRequest(const QString& requestId, const QList<QPair<QString, int>>& quantities);
    void remove(const QString& key);
    // Hand-added lines stay.
    void removeRequest(const QString& requestId);
    void clear();

    static int clampCopies(int copies);

private:
    void followCashier();

    std::shared_ptr<SessionController> m_session;
    QString m_cashierId;
};

// Made on first use and kept for the run.
extern const Provider<LabelCartNotifier> labelCartProvider;

} // namespace pos
