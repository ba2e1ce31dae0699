#pragma once

#include <QWidget>

class QLabel;

namespace pos {

// "View All" and a chevron, styled as a link. No caller gives it a
// destination, so pressing it does nothing.
class ViewAllLink : public QWidget {
    Q_OBJECT
public:
    explicit ViewAllLink(const QString& label, QWidget* parent = nullptr);
};

} // namespace pos
