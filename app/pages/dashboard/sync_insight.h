#pragma once

#include "pages/dashboard/dashboard_rules.h"

#include <QPointer>
#include <QWidget>

namespace pos {

class InsightCard;
class ProviderContainer;

// The dashboard's card on the connection and the uploads. It follows the
// sync loop, the terminal row, the upload counts and the catalog itself;
// the page tells it whether the figures came from the server.
class SyncInsight : public QWidget {
    Q_OBJECT
public:
    explicit SyncInsight(ProviderContainer& container, bool fromServer, QWidget* parent = nullptr);

    void setFromServer(bool fromServer);
    const SyncInsightView& view() const { return m_view; }

private:
    void refresh();

    SyncInsightFacts m_facts;
    SyncInsightView m_view;
    QPointer<InsightCard> m_card;
};

} // namespace pos
